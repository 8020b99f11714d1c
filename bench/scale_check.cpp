// The scale check: exchange files far larger than a drawing, read whole. It prints figures and
// fails only when a file is not read whole; scripts/scale-check.sh builds and runs it.
//
//   scale_check generate FOLDER   writes two drawings of 200 MB in code page 932, one with short
//                                 numbers (drawing-200mb-short.txt, the most entities a file of
//                                 that size holds) and one with numbers of 15 significant digits
//                                 (drawing-200mb-precise.txt), and lines-5m.txt (5,000,000
//                                 lines of one character)
//   scale_check read FILE ENTITIES
//                                 reads FILE in this fresh process and prints the time (wall
//                                 clock, user, system, page faults), the entities read
//                                 (expected: ENTITIES) and the peak memory against the file's
//                                 size
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Usage.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"

namespace {

constexpr double kMB = 1e6;
constexpr std::uintmax_t kDrawingBytes = 200'000'000;
constexpr int kOneCharLines = 5'000'000;

// Peak resident memory of this process so far, in bytes.
double PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// A coordinate as the host writes it: with all 15 significant digits, or short ("123.4").
std::u16string Number(double v, bool precise) {
    char text[32];
    std::snprintf(text, sizeof text, precise ? "%.15g" : "%.1f", v);
    return std::u16string(text, text + std::strlen(text));
}

// One block of a drawing: 8 entities of the common kinds (a line, a circle, a Japanese text, a
// point, a four-point solid, a polyline run of three lines) after layer and pen lines, with
// numbers that change from block to block.
std::u16string DrawingBlock(int i, bool precise) {
    const auto n = [&](double k) {
        return Number(i * 0.7071067811865476 + k * 1.61803398875, precise);
    };
    const char16_t group = u"0123456789ABCDEF"[i % 16];
    const auto pen = static_cast<char16_t>(u'1' + i % 9);
    return u"lg" + std::u16string(1, group) + u"\r\nlc" + std::u16string(1, pen) + u"\r\n" + n(1) +
           u" " + n(2) + u" " + n(3) + u" " + n(4) + u"\r\nci " + n(5) + u" " + n(6) + u" " + n(7) +
           u"\r\nch " + n(8) + u" " + n(9) + u" 1 0 \"壁の寸法 テキスト " + n(10) + u"\r\npt " +
           n(11) + u" " + n(12) + u"\r\nsl 0 0 " + n(13) + u" 0 " + n(14) + u" " + n(15) + u" 0 " +
           n(16) + u"\r\npl\r\n0 0 " + n(17) + u" 0\r\n" + n(17) + u" 0 " + n(18) + u" " + n(19) +
           u"\r\n" + n(18) + u" " + n(19) + u" 0 0\r\n#\r\n";
}

int GenerateDrawing(const std::filesystem::path& file, bool precise) {
    platform::testing::PinAnsiCodePage(932);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "hk 0\r\nhzs 420 297\r\n";
    std::uintmax_t written = 0;
    int entities = 0;
    for (int i = 0; written < kDrawingBytes; ++i, entities += 8) {
        const std::string block = platform::EncodeAnsi(DrawingBlock(i, precise));
        out << block;
        written += block.size();
    }
    std::printf("%s: %.1f MB, %d entities\n", file.string().c_str(),
                static_cast<double>(written) / kMB, entities);
    return out ? 0 : 1;
}

int GenerateOneCharLines(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string chunk = [] {
        std::string lines;
        for (int i = 0; i < 1000; ++i)
            lines += "x\r\n";
        return lines;
    }();
    for (int i = 0; i < kOneCharLines / 1000; ++i)
        out << chunk;
    std::printf("%s: %d lines\n", file.string().c_str(), kOneCharLines);
    return out ? 0 : 1;
}

int Read(const std::filesystem::path& file, int expectedEntities) {
    platform::testing::PinAnsiCodePage(932);
    const double size = static_cast<double>(std::filesystem::file_size(file));
    const double before = PeakMemory();
    bool read = false;
    int entities = 0;
    const bench::Usage usage = bench::UsageOf([&] {
        TJGdata d;
        read = d.OpenTempFile(file.u16string());
        entities = d.EntN;
    });
    const double peak = PeakMemory();
    const bool whole = read && entities == expectedEntities;
    std::printf("%s\n  size %.1f MB, read %s, %d entities (expected %d)\n",
                file.filename().string().c_str(), size / kMB, whole ? "whole" : "NOT whole",
                entities, expectedEntities);
    std::printf("  reading and releasing: %s (%.1f MB/s)\n", bench::Format(usage).c_str(),
                size / kMB / usage.wall);
    std::printf(
        "  peak memory %.1f MB (%.1f MB before reading) = %.2f x the file size; "
        "goal: at most 4 x\n",
        peak / kMB, before / kMB, peak / size);
    return whole ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 3) {
        const std::filesystem::path folder = argv[2];
        return GenerateDrawing(folder / "drawing-200mb-short.txt", false) +
               GenerateDrawing(folder / "drawing-200mb-precise.txt", true) +
               GenerateOneCharLines(folder / "lines-5m.txt");
    }
    if (command == "read" && argc == 4) return Read(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: scale_check generate FOLDER | read FILE ENTITIES\n");
    return 2;
}
