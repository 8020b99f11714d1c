// The machine's cost of fresh memory, printed beside a benchmark's figures so that figures from two
// machines can be compared: on one machine a fresh page costs a fraction of a microsecond, on
// another (a virtual machine) ten or more, and a step that touches much fresh memory takes its
// time from that. Also whether the system grants large pages to memory that asks for them.
#pragma once

#include <sys/mman.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// The huge pages (in kB) the process holds now, from /proc; 0 where there is none.
inline double AnonHugePagesKB() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    while (rollup >> key) {
        if (key == "AnonHugePages:") {
            double kb = 0;
            rollup >> kb;
            return kb;
        }
        rollup.ignore(1 << 20, '\n');
    }
    return 0;
}

// The costs are processor time (the kernel's work for the process included), which other
// processes on the machine do not inflate as they do wall-clock time.
struct FreshMemory {
    double pageMicros = 0;     // one fresh 4 KiB page, faulted in by writing to it
    double hugeMBMicros = 0;   // one MB (10^6 bytes) of fresh memory that asked for huge pages
    bool hugeGranted = false;  // whether that memory got huge pages
    std::string hugeSetting;   // the system's setting, as /sys gives it; empty when unknown
};

namespace detail {

constexpr std::size_t kProbeBytes = std::size_t{16} << 20;
constexpr std::size_t kSmallPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

inline double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor seconds to write one byte of every 4 KiB page of a fresh mapping of kProbeBytes,
// asking for huge pages or refusing them; granted tells whether huge pages came.
inline double TouchFresh(bool huge, bool& granted) {
    const std::size_t mapped = kProbeBytes + kHugePage;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return 0;
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    auto* bytes = reinterpret_cast<volatile char*>((start + kHugePage - 1) & ~(kHugePage - 1));
    madvise(const_cast<char*>(bytes), kProbeBytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    const double before = AnonHugePagesKB();
    const double cpu = ProcessSeconds();
    for (std::size_t offset = 0; offset < kProbeBytes; offset += kSmallPage)
        bytes[offset] = 1;
    const double took = ProcessSeconds() - cpu;
    granted = AnonHugePagesKB() > before;
    munmap(map, mapped);
    return took;
}

}  // namespace detail

inline FreshMemory MeasureFreshMemory() {
    FreshMemory m;
    bool ignored = false;
    m.pageMicros = detail::TouchFresh(false, ignored) * 1e6 /
                   static_cast<double>(detail::kProbeBytes / detail::kSmallPage);
    m.hugeMBMicros = detail::TouchFresh(true, m.hugeGranted) * 1e6 /
                     (static_cast<double>(detail::kProbeBytes) / 1e6);
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::getline(setting, m.hugeSetting);
    return m;
}

// One line: the cost of a fresh 4 KiB page, and of a MB that asked for huge pages.
inline void PrintFreshMemory() {
    const FreshMemory m = MeasureFreshMemory();
    std::printf(
        "Fresh memory on this machine: a 4 KiB page %.2f us (%.0f us per MB); asking for huge "
        "pages: %s, %.0f us per MB (transparent huge pages: %s)\n",
        m.pageMicros, m.pageMicros * 1e6 / static_cast<double>(detail::kSmallPage),
        m.hugeGranted ? "granted" : "not granted", m.hugeMBMicros,
        m.hugeSetting.empty() ? "unknown" : m.hugeSetting.c_str());
}

}  // namespace bench
