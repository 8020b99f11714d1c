// Reading large drawings: generates a drawing of a million entities, writes it once in code page
// 932 and once as UTF-8 with byte-order mark, and prints for each file its size, the reading time
// (a fresh TJGdata and OpenTempFile, median of several runs) with the time of its first stages,
// the throughput, the peak memory of a process that reads it, and the ratio of the reading time
// to the time iconv takes to merely decode the same file, measured in the same run.
//
//   read_bench [entities [runs]]       default 1000000 entities, 5 runs
//
// Every time is given twice: wall-clock time, and processor time (user and system, page faults
// included). On a busy machine the wall-clock time also counts the time the process waited for a
// processor; the processor time does not, so its ratio stays meaningful there.
// The peak memory is measured in a fresh process (this program started again with
// --peak-memory FILE CODEPAGE), which prints its high-water mark before and after reading.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DrawingGenerator.h"
#include "exchange/Exchange.h"
#include "platform/Platform.h"

extern char** environ;

namespace {

constexpr double kMB = 1e6;

struct Case {
    const char* name;
    const char* iconvFrom;  // the encoding iconv decodes from
    int codePage;           // the ANSI code page pinned while reading; 0 leaves it alone
    std::string path;
    double sizeMB = 0;
};

// Seconds of one run, or medians of several.
struct Timing {
    double wall = 0;
    double cpu = 0;  // user and system time of the process
};

struct ReadFigures {
    Timing first;   // the first run, with the one-off set-up of the decoder
    Timing median;  // the median of all runs
    Timing lines;   // reading, decoding and splitting into lines alone
    int entities = 0;
    long lineCount = 0;
    std::u16string names;  // every layer-group and layer name, to compare the two files
};

struct Memory {
    double idleMB;  // the high-water mark of the reading process before it read
    double peakMB;  // and after
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Timing Median(const std::vector<Timing>& timings) {
    std::vector<double> wall, cpu;
    for (const Timing& t : timings) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    return {Median(wall), Median(cpu)};
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Fn>
Timing TimingOf(Fn&& fn) {
    const double wall = WallSeconds(), cpu = CpuSeconds();
    fn();
    return {WallSeconds() - wall, CpuSeconds() - cpu};
}

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs a program with its standard output sent to outPath; answers its exit status, -1 when it
// could not be started or did not exit normally, and its processor time in cpuSeconds.
int RunProgram(std::vector<std::string> args, const std::string& outPath,
               double* cpuSeconds = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    if (cpuSeconds != nullptr) *cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return WEXITSTATUS(status);
}

bool WriteDrawing(const std::string& path, const std::string& bytes) {
    return platform::WriteWholeFile(Widen(path), bytes);
}

// Writes the drawing in both encodings; the CP932 bytes come from the library's own encoder.
bool WriteFiles(int entities, Case& cp932, Case& utf8) {
    const std::u16string text = bench::GenerateDrawing(entities);
    platform::testing::PinAnsiCodePage(932);
    const std::string ansi = platform::EncodeAnsi(text);
    platform::testing::PinAnsiCodePage(0);
    cp932.sizeMB = static_cast<double>(ansi.size()) / kMB;
    const std::string withMark = "\xEF\xBB\xBF" + platform::EncodeUtf8(text);
    utf8.sizeMB = static_cast<double>(withMark.size()) / kMB;
    return WriteDrawing(cp932.path, ansi) && WriteDrawing(utf8.path, withMark);
}

std::u16string AllNames(const TJGdata& d) {
    std::u16string names;
    for (const auto* table : {&d.LGrpName, &d.LayName}) {
        for (const std::u16string& name : *table) {
            names += name;
            names += u'\n';
        }
    }
    return names;
}

// Times fn runs times; what fn answers is released outside the timing, as the tool releases its
// drawing only when the window closes.
template <class Fn>
std::vector<Timing> Timings(int runs, Fn&& fn) {
    std::vector<Timing> timings;
    for (int r = 0; r < runs; ++r) {
        decltype(fn()) kept{};
        timings.push_back(TimingOf([&] { kept = fn(); }));
    }
    return timings;
}

// The whole reading (decoding, splitting, tokenizing, dispatching and storing every entity), and
// its first stages on their own: reading and decoding the file and splitting it into lines.
ReadFigures TimeReading(const Case& c, int runs) {
    ReadFigures figures;
    const std::u16string path = Widen(c.path);
    platform::testing::PinAnsiCodePage(c.codePage);
    const std::vector<Timing> reading = Timings(runs, [&] {
        auto d = std::make_unique<TJGdata>();
        d->OpenTempFile(path);
        figures.entities = d->EntN;
        return d;
    });
    figures.lines = Median(Timings(runs, [&] {
        figures.lineCount = 0;
        return platform::ReadTextLines(path, [&](std::u16string_view) { ++figures.lineCount; });
    }));
    TJGdata d;
    d.OpenTempFile(path);
    figures.names = AllNames(d);
    platform::testing::PinAnsiCodePage(0);
    figures.first = reading.front();
    figures.median = Median(reading);
    return figures;
}

// The median time of iconv decoding the file to UTF-16 LE into /dev/null; nothing when iconv
// failed.
std::optional<Timing> TimeIconv(const Case& c, int runs) {
    std::vector<Timing> timings;
    for (int r = 0; r < runs; ++r) {
        int status = -1;
        double cpu = 0;
        Timing t = TimingOf([&] {
            status = RunProgram({"iconv", "-f", c.iconvFrom, "-t", "UTF-16LE", c.path}, "/dev/null",
                                &cpu);
        });
        if (status != 0) return std::nullopt;
        t.cpu = cpu;
        timings.push_back(t);
    }
    return Median(timings);
}

// The peak resident memory of this process so far, from /proc; 0 where there is none.
double HighWaterMarkMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb * 1024 / kMB;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// The child's part: read the file once and print the high-water mark before and after.
int PrintPeakMemory(const std::string& path, int codePage) {
    platform::testing::PinAnsiCodePage(codePage);
    const double idle = HighWaterMarkMB();
    {
        TJGdata d;
        d.OpenTempFile(Widen(path));
    }
    std::printf("%.3f %.3f\n", idle, HighWaterMarkMB());
    return 0;
}

std::optional<Memory> MeasurePeakMemory(const Case& c, const std::string& folder) {
    const std::string out = folder + "/memory.txt";
    const int status =
        RunProgram({"/proc/self/exe", "--peak-memory", c.path, std::to_string(c.codePage)}, out);
    Memory m{};
    std::FILE* f = std::fopen(out.c_str(), "r");
    const bool read = f != nullptr && std::fscanf(f, "%lf %lf", &m.idleMB, &m.peakMB) == 2;
    if (f != nullptr) std::fclose(f);
    if (status != 0 || !read || m.peakMB <= 0) return std::nullopt;
    return m;
}

void PrintTiming(const char* what, Timing t) {
    std::printf("  %-26s wall %7.1f ms   cpu %7.1f ms\n", what, t.wall * 1e3, t.cpu * 1e3);
}

void PrintCase(const Case& c, const ReadFigures& r, std::optional<Timing> iconv,
               std::optional<Memory> memory) {
    std::printf("\n%s  (%s)\n", c.name, c.path.c_str());
    std::printf("  file size                  %7.1f MB, %ld lines, %d entities read\n", c.sizeMB,
                r.lineCount, r.entities);
    PrintTiming("reading, median", r.median);
    PrintTiming("  first run", r.first);
    PrintTiming("  read, decode, split", r.lines);
    std::printf("  throughput                 wall %7.1f MB/s cpu %7.1f MB/s\n",
                c.sizeMB / r.median.wall, c.sizeMB / r.median.cpu);
    if (iconv) {
        const std::string what = std::string("iconv -f ") + c.iconvFrom + " -t UTF-16LE";
        PrintTiming(what.c_str(), *iconv);
        std::printf("  reading / iconv            wall %7.2f      cpu %7.2f      (goal <= 2.0)\n",
                    r.median.wall / iconv->wall, r.median.cpu / iconv->cpu);
    } else {
        std::printf("  iconv -f %s failed: no ratio\n", c.iconvFrom);
    }
    if (memory) {
        const double own = memory->peakMB - memory->idleMB;
        std::printf("  peak memory                %7.1f MB = %.2f x file   (goal <= 4.0)\n",
                    memory->peakMB, memory->peakMB / c.sizeMB);
        std::printf(
            "    of which before reading  %7.1f MB; the reading's own %.1f MB = %.2f x file\n",
            memory->idleMB, own, own / c.sizeMB);
    } else {
        std::printf("  peak memory                not measured (no /proc/self/status)\n");
    }
}

int RunBenchmark(int entities, int runs) {
    char pattern[] = "/tmp/lumo-read-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    Case cases[] = {{"CP932, no byte-order mark", "CP932", 932, folder + "/cp932.txt"},
                    {"UTF-8 with byte-order mark", "UTF-8", 0, folder + "/utf8.txt"}};
    std::printf("Reading a drawing of %d entities: medians of %d runs; MB = 10^6 bytes\n", entities,
                runs);
    if (!WriteFiles(entities, cases[0], cases[1])) {
        std::fprintf(stderr, "cannot write the drawings into %s\n", folder.c_str());
        return 1;
    }
    std::u16string names[2];
    for (int k = 0; k < 2; ++k) {
        const Case& c = cases[k];
        const ReadFigures r = TimeReading(c, runs);
        names[k] = r.names;
        PrintCase(c, r, TimeIconv(c, runs), MeasurePeakMemory(c, folder));
    }
    std::printf("\nlayer names read alike from both files: %s\n",
                names[0] == names[1] ? "yes" : "NO");
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--peak-memory") {
        return PrintPeakMemory(argv[2], std::atoi(argv[3]));
    }
    const int entities = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (entities <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [entities [runs]]\n", argv[0]);
        return 2;
    }
    return RunBenchmark(entities, runs);
}
