// What a stretch of work cost the process: wall-clock time, user and system time and page faults.
// On a machine where a fresh page costs much, the system time and the faults explain the wall
// time; on a busy machine the user time stays meaningful when the wall time does not.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

struct Usage {
    double wall = 0;  // seconds
    double user = 0;
    double sys = 0;
    double faults = 0;  // minor and major page faults

    static Usage Now() {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        return {wall, Seconds(r.ru_utime), Seconds(r.ru_stime),
                static_cast<double>(r.ru_minflt + r.ru_majflt)};
    }

    Usage operator-(const Usage& o) const {
        return {wall - o.wall, user - o.user, sys - o.sys, faults - o.faults};
    }
    Usage operator+(const Usage& o) const {
        return {wall + o.wall, user + o.user, sys + o.sys, faults + o.faults};
    }

  private:
    static double Seconds(const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    }
};

// The cost of fn.
template <class Fn>
Usage UsageOf(Fn&& fn) {
    const Usage start = Usage::Now();
    fn();
    return Usage::Now() - start;
}

// "wall 123.4 ms  user 100.0 ms  sys 20.0 ms  faults 12345", one line's worth.
inline std::string Format(const Usage& u) {
    char text[128];
    std::snprintf(text, sizeof text, "wall %7.1f ms  user %7.1f ms  sys %7.1f ms  faults %8.0f",
                  u.wall * 1e3, u.user * 1e3, u.sys * 1e3, u.faults);
    return text;
}

// The peak resident memory of this process so far in MB (10^6 bytes), from /proc; 0 where there
// is none.
inline double HighWaterMarkMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb * 1024 / 1e6;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

}  // namespace bench
