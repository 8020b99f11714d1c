// Replay benchmark, in three parts:
// 1. A drawing built in memory through the entity store, replayed with S_EntAll and S_EntAllp and
//    written with SaveTempFile in both encodings.
// 2. 10,000 polyline runs of 10 lines replayed with S_EntAllp beside a plain scan of the order
//    list once per run number.
// 3. The way back as a tool goes it, in fresh processes: a generated drawing (the benchmark's
//    typical one and a text-heavy variant, each in code page 932 and as UTF-8 with byte-order
//    mark) is read with OpenTempFile, replayed with S_Init + S_EntAll (or S_EntAllp) and saved
//    with SaveTempFile. Prints the medians of each stage, the replay and save against the reading
//    time, the peak memory against the file's size, and a hash of the answer written.
// Every time is given as wall-clock, user and system time with the page faults of the step.
//
//   replay_bench [entities [runs]]       default 1000000 entities, 5 runs (fresh processes)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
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

using bench::Usage;
using bench::UsageOf;

void Report(const char* step, const Usage& u, double count, const char* unit) {
    std::printf("%-26s %s %10.0f %s/s  peak %6.1f MB\n", step, bench::Format(u).c_str(),
                count / u.wall, unit, bench::HighWaterMarkMB());
}

std::u16string Hex(int value) {
    return std::u16string(1, u"0123456789ABCDEF"[value & 15]);
}

// All 16 layer-group and 256 layer names, in Japanese.
void NameLayers(TJGdata& d) {
    for (int g = 0; g < 16; ++g) {
        d.LGrpName[g] = u"グループ" + Hex(g);
        for (int l = 0; l < 16; ++l)
            d.LayName[g * 16 + l] = u"レイヤ " + Hex(g) + Hex(l);
    }
}

// Attribute changes between entities: layer, pen, text and solid settings, marks.
void ChangeAttributes(TJGdata& d, std::mt19937& rng) {
    d.A_LGrp(static_cast<int>(rng() % 16));
    d.A_Lay(static_cast<int>(rng() % 16));
    d.A_Col(static_cast<int>(rng() % 9) + 1, 0);
    d.A_Ltp(static_cast<int>(rng() % 9) + 1, 0);
    d.A_Wid(static_cast<int>(rng() % 4));
    d.A_PCol(static_cast<int>(rng() % 9) + 1, 0);
    d.A_SColRGB(static_cast<int>(rng() % 256), 128, 64);
    d.A_Attr(rng() % 8 == 0 ? 1 : 0);
    if (rng() % 2 == 0) {
        d.A_Mjs(static_cast<int>(rng() % 10) + 1, 0, 0, 0, 0, 0);
    } else {
        d.A_Mjs(0, 2.5, 2.5, 0.5, static_cast<int>(rng() % 9) + 1, 0);
    }
    d.A_Mbs(static_cast<int>(rng() % 9));
    d.A_Font(rng() % 2 == 0 ? u"ＭＳ ゴシック" : u"ＭＳ 明朝");
}

// Mostly lines, every tenth group of them a polyline run; texts with Japanese strings, circles,
// arcs, points, solids; the attributes change every 20 entities.
void AddDrawing(TJGdata& d, int entities) {
    std::mt19937 rng(12345);
    static const char16_t* const kTexts[] = {u"壁の名前 1F", u"通り芯 X1", u"寸法 1,820 mm",
                                             u"窓 W-2 (ｱﾙﾐ)", u"階段 上り"};
    int run = 0;
    for (int i = 0; i < entities; ++i) {
        if (i % 20 == 0) ChangeAttributes(d, rng);
        const double x = i % 1000 * 1.25;
        const double y = i / 1000 * 0.75;
        const int pick = static_cast<int>(rng() % 100);
        if (pick < 60) {
            d.A_Line(x, y, x + 10.5, y + 3.25);
            if (i % 200 < 10) d.EntLine[d.EntLineN - 1].CrvNo = run + 1;
            if (i % 200 == 9) ++run;
        } else if (pick < 72) {
            d.A_Text(static_cast<int>(rng() % 10), x, y, 1, 0, kTexts[rng() % 5]);
        } else if (pick < 80) {
            d.A_Circle(x, y, 5.5);
        } else if (pick < 86) {
            d.A_Arc(x, y, 5.5, 30, 120, 0.5, 15);
        } else if (pick < 92) {
            d.A_Ten(x, y);
        } else if (pick < 94) {
            d.A_Solid2(x, y, x + 1, y + 1);
        } else if (pick < 96) {
            d.A_Solid3(x, y, x + 1, y, x + 1, y + 1);
        } else if (pick < 98) {
            d.A_Solid4(x, y, x + 1, y, x + 1, y + 1, x, y + 1);
        } else {
            d.A_SolidC(x, y, 2.5, 1, 0, 0, 360, 100);
        }
    }
}

void Save(TJGdata& d, const std::u16string& file, const char* step) {
    const Usage u = UsageOf([&] { d.SaveTempFile(file); });
    const auto bytes = static_cast<double>(std::filesystem::file_size(std::filesystem::path(file)));
    Report(step, u, bytes / 1e6, "MB");
}

void ReplayAll(TJGdata& d, bool grouped) {
    if (grouped) {
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
}

void Replay(TJGdata& d, bool grouped, const char* step) {
    d.StopExchange();
    d.S_Init();
    Report(step, UsageOf([&] { ReplayAll(d, grouped); }), d.EntN, "entities");
    std::printf("%-26s %d command lines\n", "", d.t_MemN);
}

void FullDrawing(const std::u16string& file, int entities) {
    TJGdata d;
    d.WidF = true;
    d.Zusun = true;
    NameLayers(d);
    std::printf("\nA drawing of %d entities built in memory through the entity store\n", entities);
    const Usage stored = UsageOf([&] { AddDrawing(d, entities); });
    Report("store", stored, d.EntN, "entities");

    Replay(d, false, "S_EntAll");
    d.MojiCode = true;
    Save(d, file, "SaveTempFile, UTF-8");
    platform::testing::PinAnsiCodePage(932);
    d.MojiCode = false;
    Save(d, file, "SaveTempFile, CP932");
    platform::testing::PinAnsiCodePage(0);

    Replay(d, true, "S_EntAllp");
    d.MojiCode = true;
    Save(d, file, "SaveTempFile, UTF-8");
}

// How long the grouping would take if it scanned the whole order list once per run number and
// searched forward from each line of the run for the next one; the count of lines found keeps
// the loop from being optimised away.
double PlainScanSeconds(const TJGdata& d, int runs, std::int64_t& found) {
    auto isLineOfRun = [&d](int pos, int run) {
        const TEntNo& e = d.EntNo[pos];
        return e.yn == 1 && d.EntLine[e.no].CrvNo == run;
    };
    const Usage start = Usage::Now();
    for (int j = 1; j <= runs; ++j) {
        for (int i = 0; i < d.EntN; ++i) {
            if (!isLineOfRun(i, j)) continue;
            int k = i + 1;
            while (k < d.EntN && !isLineOfRun(k, j))
                ++k;
            found += k;
        }
    }
    return (Usage::Now() - start).wall;
}

void ManyRuns() {
    constexpr int kRuns = 10000;
    constexpr int kLinesPerRun = 10;
    TJGdata d;
    for (int run = 1; run <= kRuns; ++run) {
        for (int i = 0; i < kLinesPerRun; ++i) {
            d.A_Line(i, run, i + 1, run);
            d.EntLine[d.EntLineN - 1].CrvNo = run;
        }
    }
    std::printf("\n10,000 polyline runs of 10 lines (100,000 order entries)\n");
    Replay(d, true, "S_EntAllp");
    std::int64_t found = 0;
    const double seconds = PlainScanSeconds(d, kRuns, found);
    std::printf("%-34s %8.3f s   (scan alone, no output; %lld)\n", "scan per run number", seconds,
                static_cast<long long>(found));
}

// ---- The way back in fresh processes ------------------------------------------------------

constexpr int kCodePage932 = 932;

// The stages of one run of a child process, its peak memory and the huge pages it held at the end.
struct WayBack {
    Usage read, replay, save;
    double peakMB = 0;
    double hugeMB = 0;
};

// The child's part: reads the drawing, replays it and saves the answer beside it, as a tool run
// does, and prints the figures of each stage.
int RunWayBack(const std::string& drawing, bool grouped) {
    platform::testing::PinAnsiCodePage(kCodePage932);
    const std::u16string in(drawing.begin(), drawing.end());
    const std::string answer = drawing + ".answer";
    TJGdata d;
    WayBack w;
    w.read = UsageOf([&] { d.OpenTempFile(in); });
    w.replay = UsageOf([&] {
        d.S_Init();
        ReplayAll(d, grouped);
    });
    w.save = UsageOf([&] { d.SaveTempFile(std::u16string(answer.begin(), answer.end())); });
    w.peakMB = bench::HighWaterMarkMB();
    w.hugeMB = bench::AnonHugePagesKB() * 1024 / 1e6;
    for (const Usage& u : {w.read, w.replay, w.save})
        std::printf("%.9f %.9f %.9f %.0f\n", u.wall, u.user, u.sys, u.faults);
    std::printf("%.3f %.3f\n", w.peakMB, w.hugeMB);
    return 0;
}

// Runs this program again with args, its standard output sent to outPath; true when it ended
// with exit code 0.
bool RunChild(std::vector<std::string> args, const std::string& outPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    args.insert(args.begin(), "/proc/self/exe");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::optional<WayBack> ReadWayBack(const std::string& path) {
    std::ifstream in(path);
    WayBack w;
    for (Usage* u : {&w.read, &w.replay, &w.save})
        in >> u->wall >> u->user >> u->sys >> u->faults;
    in >> w.peakMB >> w.hugeMB;
    if (!in) return std::nullopt;
    return w;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of each figure on its own.
Usage Median(const std::vector<Usage>& runs) {
    std::vector<double> wall, user, sys, faults;
    for (const Usage& u : runs) {
        wall.push_back(u.wall);
        user.push_back(u.user);
        sys.push_back(u.sys);
        faults.push_back(u.faults);
    }
    return {Median(wall), Median(user), Median(sys), Median(faults)};
}

// FNV-1a of the file's bytes, to see that two builds write the same answer.
std::uint64_t HashOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t hash = 14695981039346656037u;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        hash = (hash ^ static_cast<unsigned char>(*it)) * 1099511628211u;
    }
    return hash;
}

// The medians of runs fresh processes over one drawing file, with one replay method.
bool MeasureWayBack(const std::string& drawing, bool grouped, int runs, double sizeMB) {
    std::vector<Usage> read, replay, save, replayAndSave;
    std::vector<double> peak, huge;
    for (int r = 0; r < runs; ++r) {
        const std::string out = drawing + ".figures";
        if (!RunChild({"--way-back", drawing, grouped ? "allp" : "all"}, out)) return false;
        const std::optional<WayBack> w = ReadWayBack(out);
        if (!w) return false;
        read.push_back(w->read);
        replay.push_back(w->replay);
        save.push_back(w->save);
        replayAndSave.push_back(w->replay + w->save);
        peak.push_back(w->peakMB);
        huge.push_back(w->hugeMB);
    }
    const Usage readMedian = Median(read), back = Median(replayAndSave);
    const char* method = grouped ? "S_Init + S_EntAllp" : "S_Init + S_EntAll";
    std::printf("  %-22s %s\n", "OpenTempFile", bench::Format(readMedian).c_str());
    std::printf("  %-22s %s\n", method, bench::Format(Median(replay)).c_str());
    std::printf("  %-22s %s\n", "SaveTempFile", bench::Format(Median(save)).c_str());
    std::printf("  %-22s %s\n", "replay + save", bench::Format(back).c_str());
    std::printf(
        "  replay + save / read    wall %5.2f   user %5.2f   user+sys %5.2f  (goal <= 1.0)\n",
        back.wall / readMedian.wall, back.user / readMedian.user,
        (back.user + back.sys) / (readMedian.user + readMedian.sys));
    const double peakMB = Median(peak);
    const std::string answer = drawing + ".answer";
    std::printf(
        "  peak memory            %7.1f MB = %.2f x file  (goal <= 4.0); in huge pages at "
        "the end %.1f MB\n",
        peakMB, peakMB / sizeMB, Median(huge));
    std::printf("  answer                 %.1f MB, FNV-1a %016llx\n",
                static_cast<double>(std::filesystem::file_size(answer)) / 1e6,
                static_cast<unsigned long long>(HashOfFile(answer)));
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    return platform::WriteWholeFile(std::u16string(path.begin(), path.end()), bytes);
}

int WayBackBenchmark(const std::filesystem::path& folder, int entities, int runs) {
    std::printf(
        "The way back in fresh processes: read, replay, save; %d entities, medians of %d "
        "runs%s; MB = 10^6 bytes\n",
        entities, runs, runs < 5 ? " (fewer than 5: not for a report)" : "");
    for (const bool textHeavy : {false, true}) {
        const std::u16string text =
            drawing_generator::GenerateDrawing({.entities = entities, .textHeavy = textHeavy});
        platform::testing::PinAnsiCodePage(kCodePage932);
        const std::string encodings[2][2] = {
            {"CP932", platform::EncodeAnsi(text)},
            {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + platform::EncodeUtf8(text)}};
        platform::testing::PinAnsiCodePage(0);
        for (const auto& [name, bytes] : encodings) {
            const std::string drawing = (folder / "drawing.txt").string();
            if (!WriteFile(drawing, bytes)) return 1;
            const double sizeMB = static_cast<double>(bytes.size()) / 1e6;
            for (const bool grouped : {false, true}) {
                std::printf("\n%s drawing, %s, %.1f MB%s\n", textHeavy ? "text-heavy" : "typical",
                            name.c_str(), sizeMB, grouped ? ", polylines grouped" : "");
                if (!MeasureWayBack(drawing, grouped, runs, sizeMB)) {
                    std::fprintf(stderr, "a child process failed\n");
                    return 1;
                }
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--way-back") {
        return RunWayBack(argv[2], std::string(argv[3]) == "allp");
    }
    const int entities = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (entities <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [entities [runs]]\n", argv[0]);
        return 2;
    }
    char pattern[] = "/tmp/lumo-replay-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    std::printf("Replay benchmark\n");
    bench::PrintFreshMemory();
    // The parts in this process come first, so that their peak memory is their own.
    FullDrawing((folder / "answer.txt").u16string(), entities);
    ManyRuns();
    std::printf("\n");
    const int status = WayBackBenchmark(folder, entities, runs);
    std::filesystem::remove_all(folder);
    return status;
}
