// Replay benchmark: builds a drawing of 1,000,000 entities in memory through the entity store,
// replays it with S_EntAll and S_EntAllp, and writes the commands with SaveTempFile; then replays
// 10,000 polyline runs of 10 lines with S_EntAllp beside a plain scan of the order list once per
// run number. Prints the time of each step, its throughput and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "exchange/Exchange.h"
#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

void Report(const char* step, double seconds, double count, const char* unit) {
    std::printf("%-34s %8.3f s %12.0f %s/s   peak %5ld MiB\n", step, seconds, count / seconds, unit,
                PeakMemoryMiB());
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
    const auto start = Clock::now();
    d.SaveTempFile(file);
    const double seconds = SecondsSince(start);
    const auto bytes = static_cast<double>(std::filesystem::file_size(std::filesystem::path(file)));
    Report(step, seconds, bytes / 1e6, "MB");
}

void Replay(TJGdata& d, bool grouped, const char* step) {
    d.StopExchange();
    d.S_Init();
    const auto start = Clock::now();
    if (grouped) {
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    const double seconds = SecondsSince(start);
    Report(step, seconds, d.EntN, "entities");
    std::printf("%-34s %8d command lines\n", "", d.t_MemN);
}

void FullDrawing(const std::u16string& file) {
    constexpr int kEntities = 1000000;
    TJGdata d;
    d.WidF = true;
    d.Zusun = true;
    NameLayers(d);
    auto start = Clock::now();
    AddDrawing(d, kEntities);
    Report("store 1,000,000 entities", SecondsSince(start), d.EntN, "entities");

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
    const auto start = Clock::now();
    for (int j = 1; j <= runs; ++j) {
        for (int i = 0; i < d.EntN; ++i) {
            if (!isLineOfRun(i, j)) continue;
            int k = i + 1;
            while (k < d.EntN && !isLineOfRun(k, j))
                ++k;
            found += k;
        }
    }
    return SecondsSince(start);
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

}  // namespace

int main() {
    const auto file = std::filesystem::temp_directory_path() / "lumo_replay_bench.txt";
    std::printf("Replay benchmark\n\n");
    FullDrawing(file.u16string());
    std::filesystem::remove(file);
    ManyRuns();
    return 0;
}
