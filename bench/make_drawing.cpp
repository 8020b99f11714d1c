// Writes a generated drawing into a file, for measurements outside the benchmarks (the start-up
// of lumo.exe under Wine, profiling the reader):
//   make_drawing FILE ENTITIES cp932|utf8 [text-heavy]
// cp932 writes code page 932 without byte-order mark, utf8 UTF-8 with byte-order mark;
// text-heavy writes the benchmarks' text-heavy variant of the drawing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/DrawingGenerator.h"

int main(int argc, char** argv) {
    const bool known = argc == 4 || (argc == 5 && std::string(argv[4]) == "text-heavy");
    const std::string encoding = known ? argv[3] : "";
    const int entities = known ? std::atoi(argv[2]) : 0;
    if (entities < 0 || (encoding != "cp932" && encoding != "utf8")) {
        std::fprintf(stderr, "usage: %s FILE ENTITIES cp932|utf8 [text-heavy]\n", argv[0]);
        return 2;
    }
    const std::u16string text =
        drawing_generator::GenerateDrawing({.entities = entities, .textHeavy = argc == 5});
    std::string bytes;
    if (encoding == "utf8") {
        bytes = "\xEF\xBB\xBF" + platform::EncodeUtf8(text);
    } else {
        platform::testing::PinAnsiCodePage(932);
        bytes = platform::EncodeAnsi(text);
    }
    const std::string path = argv[1];
    if (!platform::WriteWholeFile(std::u16string(path.begin(), path.end()), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
