// Reading large drawings: generates a drawing of a million entities and a text-heavy variant of
// it, writes each in code page 932, as UTF-8 with byte-order mark and as UTF-16 LE with
// byte-order mark, and prints for each file its size, the reading time (a fresh TJGdata and
// OpenTempFile), the throughput, the peak memory of the reading process, and the ratio of the
// reading time to the time iconv takes to merely decode the same file, measured in the same run
// by turns with the readings; then the same for reading the names only (OpenTempFileNames), as
// Lumo reads its drawing.
//
//   read_bench [entities [runs]]       default 1000000 entities, 5 runs
//
// Every reading runs in a fresh process, as the tool reads its drawing: this program started
// again with --read FILE CODEPAGE (or --names, or --bytes, which only reads the file's bytes in
// blocks), which reads the file once and prints what that cost. Figures
// are medians over the runs. Beside every wall-clock time stand the user and system time and the
// page faults: on a busy machine the wall-clock time also counts the time the process waited for
// a processor, and on a machine where a fresh page costs less the system time shrinks.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FreshMemory.h"
#include "Usage.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/DrawingGenerator.h"

extern char** environ;

namespace {

constexpr double kMB = 1e6;

struct Drawing {
    const char* name;
    bool textHeavy;
};

struct Encoding {
    const char* name;
    const char* iconvFrom;  // the encoding iconv decodes from
    int codePage;           // the ANSI code page pinned while reading; 0 leaves it alone
    const char* file;
};

// How a reading process reads its file.
enum class ReadMode { Full, NamesOnly, BytesOnly };

constexpr const char* kModeOptions[] = {"--read", "--names", "--bytes"};

// What one reading process printed: the cost of OpenTempFile, what it read, and the high-water
// mark of its memory before and after.
struct Reading {
    bench::Usage usage;
    int entities = 0;
    double idleMB = 0;
    double peakMB = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of each figure on its own.
bench::Usage Median(const std::vector<bench::Usage>& runs) {
    std::vector<double> wall, user, sys, faults;
    for (const bench::Usage& u : runs) {
        wall.push_back(u.wall);
        user.push_back(u.user);
        sys.push_back(u.sys);
        faults.push_back(u.faults);
    }
    return {Median(wall), Median(user), Median(sys), Median(faults)};
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs a program with its standard output sent to outPath; answers what the process cost, or
// nothing when it could not be started or did not exit with status 0.
std::optional<bench::Usage> RunProgram(std::vector<std::string> args, const std::string& outPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const bench::Usage start = bench::Usage::Now();
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return std::nullopt;
    int status = 0;
    rusage r{};
    if (wait4(pid, &status, 0, &r) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return bench::Usage{bench::Usage::Now().wall - start.wall, Seconds(r.ru_utime),
                        Seconds(r.ru_stime), static_cast<double>(r.ru_minflt + r.ru_majflt)};
}

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Writes the drawing in both encodings; the CP932 bytes come from the library's own encoder.
// Answers the sizes in MB.
std::optional<std::vector<double>> WriteFiles(const Drawing& drawing, int entities,
                                              const std::string& folder) {
    const std::u16string text =
        drawing_generator::GenerateDrawing({.entities = entities, .textHeavy = drawing.textHeavy});
    platform::testing::PinAnsiCodePage(932);
    const std::string ansi = platform::EncodeAnsi(text);
    platform::testing::PinAnsiCodePage(0);
    const std::string withMark = "\xEF\xBB\xBF" + platform::EncodeUtf8(text);
    std::string utf16 = "\xFF\xFE";
    for (const char16_t c : text) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    if (!platform::WriteWholeFile(Widen(folder + "/cp932.txt"), ansi) ||
        !platform::WriteWholeFile(Widen(folder + "/utf8.txt"), withMark) ||
        !platform::WriteWholeFile(Widen(folder + "/utf16le.txt"), utf16)) {
        return std::nullopt;
    }
    return std::vector<double>{static_cast<double>(ansi.size()) / kMB,
                               static_cast<double>(withMark.size()) / kMB,
                               static_cast<double>(utf16.size()) / kMB};
}

// Reads the file's bytes in blocks of the reader's size into one buffer, and nothing else.
void ReadBytes(const std::string& path) {
    std::vector<char> block(256 << 10);
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        while (std::fread(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
    }
}

// The child's part: reads the file once and prints the cost of reading, the entities read and the
// high-water mark of its memory before and after.
int ReadOnce(const std::string& path, int codePage, ReadMode mode) {
    platform::testing::PinAnsiCodePage(codePage);
    const double idle = bench::HighWaterMarkMB();
    TJGdata d;
    const bench::Usage u = bench::UsageOf([&] {
        if (mode == ReadMode::Full) d.OpenTempFile(Widen(path));
        if (mode == ReadMode::NamesOnly) d.OpenTempFileNames(Widen(path));
        if (mode == ReadMode::BytesOnly) ReadBytes(path);
    });
    std::printf("%.6f %.6f %.6f %.0f %d %.3f %.3f\n", u.wall, u.user, u.sys, u.faults, d.EntN, idle,
                bench::HighWaterMarkMB());
    return 0;
}

std::optional<Reading> ReadInFreshProcess(const std::string& path, int codePage, ReadMode mode,
                                          const std::string& folder) {
    const std::string out = folder + "/reading.txt";
    const char* option = kModeOptions[static_cast<int>(mode)];
    if (!RunProgram({"/proc/self/exe", option, path, std::to_string(codePage)}, out)) {
        return std::nullopt;
    }
    Reading r;
    std::FILE* f = std::fopen(out.c_str(), "r");
    const bool read = f != nullptr && std::fscanf(f, "%lf %lf %lf %lf %d %lf %lf", &r.usage.wall,
                                                  &r.usage.user, &r.usage.sys, &r.usage.faults,
                                                  &r.entities, &r.idleMB, &r.peakMB) == 7;
    if (f != nullptr) std::fclose(f);
    if (!read) return std::nullopt;
    return r;
}

void PrintRatio(const char* what, const bench::Usage& a, const bench::Usage& b, const char* goal) {
    std::printf("  %-30s wall %5.2f   user %5.2f   user+sys %5.2f   %s\n", what, a.wall / b.wall,
                a.user / b.user, (a.user + a.sys) / (b.user + b.sys), goal);
}

// The median cost and peak memory of reading the file in fresh processes, and the last reading.
struct Readings {
    bench::Usage usage;
    double peakMB = 0;
    Reading last;
};

std::optional<Readings> ReadInFreshProcesses(const std::string& path, int codePage, ReadMode mode,
                                             const std::string& folder, int runs) {
    std::vector<bench::Usage> usages;
    std::vector<double> peaks;
    Readings readings;
    for (int r = 0; r < runs; ++r) {
        const std::optional<Reading> reading = ReadInFreshProcess(path, codePage, mode, folder);
        if (!reading) {
            std::fprintf(stderr, "the reading process failed on %s\n", path.c_str());
            return std::nullopt;
        }
        usages.push_back(reading->usage);
        peaks.push_back(reading->peakMB);
        readings.last = *reading;
    }
    readings.usage = Median(usages);
    readings.peakMB = Median(peaks);
    return readings;
}

// The full readings of a file and iconv's decoding of it to UTF-16 LE into /dev/null (process
// start included), run by turns: a reading, a decoding, a reading, and so on, so that a machine
// whose speed drifts during the runs slows both sides alike. The medians; no decoding when iconv
// failed.
struct ReadingsAndDecoding {
    Readings full;
    std::optional<bench::Usage> iconv;
};

std::optional<ReadingsAndDecoding> ReadAndDecodeByTurns(const Encoding& e, const std::string& path,
                                                        const std::string& folder, int runs) {
    std::vector<bench::Usage> readings, decodings;
    std::vector<double> peaks;
    ReadingsAndDecoding both;
    bool iconvFailed = false;
    for (int r = 0; r < runs; ++r) {
        const std::optional<Reading> reading =
            ReadInFreshProcess(path, e.codePage, ReadMode::Full, folder);
        if (!reading) {
            std::fprintf(stderr, "the reading process failed on %s\n", path.c_str());
            return std::nullopt;
        }
        readings.push_back(reading->usage);
        peaks.push_back(reading->peakMB);
        both.full.last = *reading;
        if (iconvFailed) continue;
        const auto decoding =
            RunProgram({"iconv", "-f", e.iconvFrom, "-t", "UTF-16LE", path}, "/dev/null");
        if (decoding) decodings.push_back(*decoding);
        iconvFailed = !decoding;
    }
    both.full.usage = Median(readings);
    both.full.peakMB = Median(peaks);
    if (!iconvFailed) both.iconv = Median(decodings);
    return both;
}

bool MeasureCase(const Drawing& drawing, const Encoding& e, double sizeMB,
                 const std::string& folder, int runs) {
    const std::string path = folder + "/" + e.file;
    const auto full = ReadAndDecodeByTurns(e, path, folder, runs);
    const auto names = ReadInFreshProcesses(path, e.codePage, ReadMode::NamesOnly, folder, runs);
    if (!full || !names) return false;
    const bench::Usage& reading = full->full.usage;
    const double peak = full->full.peakMB;
    const Reading& last = full->full.last;
    std::printf("\n%s drawing, %s: %.1f MB, %d entities read\n", drawing.name, e.name, sizeMB,
                last.entities);
    std::printf("  %-30s %s   %6.1f MB/s\n", "reading (OpenTempFile)",
                bench::Format(reading).c_str(), sizeMB / reading.wall);
    const std::optional<bench::Usage>& iconv = full->iconv;
    if (iconv) {
        const std::string what = std::string("iconv -f ") + e.iconvFrom + " -t UTF-16LE";
        std::printf("  %-30s %s   %6.1f MB/s\n", what.c_str(), bench::Format(*iconv).c_str(),
                    sizeMB / iconv->wall);
        PrintRatio("reading / iconv", reading, *iconv, "(goal: wall <= 1.5)");
    } else {
        std::printf("  iconv -f %s failed: no ratio\n", e.iconvFrom);
    }
    std::printf("  %-30s %6.1f MB = %.2f x file (goal <= 2.0); %.1f MB before reading\n",
                "peak memory of the process", peak, peak / sizeMB, last.idleMB);
    std::printf("  %-30s %s   %6.1f MB/s\n", "names only (OpenTempFileNames)",
                bench::Format(names->usage).c_str(), sizeMB / names->usage.wall);
    std::printf("  %-30s %6.1f MB; %.1f MB before reading\n", "its peak memory", names->peakMB,
                names->last.idleMB);
    return true;
}

double LoadAverage() {
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

int RunBenchmark(int entities, int runs) {
    char pattern[] = "/tmp/lumo-read-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    const Drawing drawings[] = {{"Typical", false}, {"Text-heavy", true}};
    const Encoding encodings[] = {{"CP932, no byte-order mark", "CP932", 932, "cp932.txt"},
                                  {"UTF-8 with byte-order mark", "UTF-8", 0, "utf8.txt"},
                                  {"UTF-16 LE with byte-order mark", "UTF-16", 0, "utf16le.txt"}};
    std::printf(
        "Reading a drawing of %d entities in fresh processes: medians of %d runs; "
        "MB = 10^6 bytes; load average %.2f\n",
        entities, runs, LoadAverage());
    int status = 0;
    for (const Drawing& drawing : drawings) {
        const auto sizes = WriteFiles(drawing, entities, folder);
        if (!sizes) {
            std::fprintf(stderr, "cannot write the drawings into %s\n", folder.c_str());
            status = 1;
            break;
        }
        for (std::size_t k = 0; k < std::size(encodings); ++k) {
            if (!MeasureCase(drawing, encodings[k], (*sizes)[k], folder, runs)) status = 1;
        }
    }
    std::printf("\nload average now %.2f\n", LoadAverage());
    std::filesystem::remove_all(folder);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    for (const ReadMode mode : {ReadMode::Full, ReadMode::NamesOnly, ReadMode::BytesOnly}) {
        if (argc == 4 && std::string(argv[1]) == kModeOptions[static_cast<int>(mode)])
            return ReadOnce(argv[2], std::atoi(argv[3]), mode);
    }
    const int entities = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (entities <= 0 || runs <= 0) {
        std::fprintf(stderr,
                     "usage: %s [entities [runs]]\n       %s --read|--names|--bytes FILE "
                     "CODEPAGE\n",
                     argv[0], argv[0]);
        return 2;
    }
    bench::PrintFreshMemory();
    return RunBenchmark(entities, runs);
}
