// movelayer_check DRAWING ANSWER GROUP LAYER: checks the exchange file that movelayer.exe left
// after the user chose that layer group and layer for the drawing.
// 1. It holds exactly what the library writes for the drawing: S_Init, then the replay with the
//    layer group and layer as overrides, in the encoding the drawing came in.
// 2. Read back with the library's reader, every entity lies on the chosen layer group and layer,
//    and every kind of entity of the drawing is there, except block inserts, which the replay
//    does not write.
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lumo/Exchange.h"

namespace {

constexpr int kKinds = 16;  // kind codes 1 to 15, by code
constexpr int kBlockInsert = 8;

std::u16string Text(const wchar_t* arg) {
    return reinterpret_cast<const char16_t*>(arg);
}

std::string Bytes(const std::u16string& file) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameAsLibrary(const std::u16string& drawingFile, const std::u16string& answerFile, int group,
                   int layer) {
    TJGdata drawing;
    drawing.OpenTempFile(drawingFile);
    drawing.S_Init();
    drawing.S_EntAllp(group, layer, -1, -1, -1, -1, -1, -1);
    const std::u16string expectedFile = answerFile + u".expected";
    drawing.SaveTempFile(expectedFile);
    if (Bytes(answerFile) == Bytes(expectedFile)) return true;
    std::puts("the answer is not what the library writes for the drawing (see *.expected)");
    return false;
}

// The number of entities of each kind, and of those on another layer than the chosen one.
struct Census {
    int kinds[kKinds] = {};
    int elsewhere = 0;
};

Census Count(const std::u16string& file, int group, int layer) {
    TJGdata d;
    d.OpenTempFile(file);
    Census census;
    for (int i = 0; i < d.EntN; ++i) {
        const TEntAttr* att = d.EntAttr(d.EntNo[i]);
        if (att == nullptr) continue;
        ++census.kinds[d.EntNo[i].yn];
        if (att->LGrp != group || att->Lay != layer) ++census.elsewhere;
    }
    return census;
}

bool ReadsBackOnTheLayer(const std::u16string& drawingFile, const std::u16string& answerFile,
                         int group, int layer) {
    const Census drawing = Count(drawingFile, group, layer);
    const Census answer = Count(answerFile, group, layer);
    bool ok = answer.elsewhere == 0;
    if (!ok) std::printf("%d entities are not on the chosen layer\n", answer.elsewhere);
    for (int kind = 1; kind < kKinds; ++kind) {
        const bool expected = kind != kBlockInsert && drawing.kinds[kind] > 0;
        if (expected != (answer.kinds[kind] > 0)) {
            std::printf("entities of kind %d: %d in the drawing, %d in the answer\n", kind,
                        drawing.kinds[kind], answer.kinds[kind]);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fputs("usage: movelayer_check DRAWING ANSWER GROUP LAYER\n", stderr);
        return 2;
    }
    const std::u16string drawing = Text(argv[1]);
    const std::u16string answer = Text(argv[2]);
    const int group = std::wcstol(argv[3], nullptr, 10);
    const int layer = std::wcstol(argv[4], nullptr, 10);
    const bool same = SameAsLibrary(drawing, answer, group, layer);
    const bool onLayer = ReadsBackOnTheLayer(drawing, answer, group, layer);
    return same && onLayer ? 0 : 1;
}
