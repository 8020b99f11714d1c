// Saves a large command list over an exchange file, for the test that kills it midway:
//   saver FILE LINES cp932|utf8
// Fills the command buffer with LINES entities (lines, texts with Japanese strings, circles),
// creates FILE.saving when it is about to save, saves in code page 932 or UTF-8 with byte-order
// mark, and creates FILE.saved when the save has returned. Exit code 0 when the save succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"

namespace {

void FillBuffer(TJGdata& d, int lines) {
    d.S_Init();
    for (int i = 0; i < lines; ++i) {
        const double x = i % 1000 * 1.25, y = i / 1000 * 0.75;
        d.S_Lay(i / 100 % 16);
        if (i % 5 == 0) {
            d.S_Text(1, x, y, 1, 0,
                     u"壁の仕上げ " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
        } else if (i % 7 == 0) {
            d.S_Circle(x, y, 2.5 + i % 10);
        } else {
            d.S_Line(x, y, x + 10.123456789, y + 3.25);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc == 4 ? std::atoi(argv[2]) : 0;
    const std::string encoding = argc == 4 ? argv[3] : "";
    if (lines <= 0 || (encoding != "cp932" && encoding != "utf8")) {
        std::fprintf(stderr, "usage: %s FILE LINES cp932|utf8\n", argv[0]);
        return 2;
    }
    platform::testing::PinAnsiCodePage(932);
    TJGdata d;
    d.MojiCode = encoding == "utf8";
    FillBuffer(d, lines);
    const std::string file = argv[1];
    const std::u16string path(file.begin(), file.end());
    if (!platform::WriteWholeFile(path + u".saving", "")) return 1;
    const bool saved = d.SaveTempFile(path);
    return saved && platform::WriteWholeFile(path + u".saved", "") ? 0 : 1;
}
