// Generated exchange files, for the benchmarks and the tests: a header with the drawing settings,
// the names of all 16 layer groups and 256 layers, then entities of a typical mix with the
// attribute lines that the host writes between them.
#pragma once

#include <cstdint>
#include <string>

namespace drawing_generator {

struct DrawingOptions {
    // Entities as the reader counts them (a dimension, written as three lines, is one entity).
    int entities = 1000;
    // The same seed and options give the same text.
    std::uint32_t seed = 1;
    // About twice as many texts (some 15 % of the lines), every one a Japanese string.
    bool textHeavy = false;
    // Only what command lines carry back exactly, in every form the reader and the writer share:
    // numbers are quarters (exact in 15 significant digits), no geometry is degenerate, texts and
    // fonts are not blank and hold no control characters. Every entity may follow any attribute
    // line (marks "z1" to "z5" included), dimensions and polyline runs may hold attribute lines,
    // runs may be empty or lack their end, solids have two to four points or are "sc", "se",
    // "so", "sg", marked points have any code, the header is there or not, "bz" too, and half
    // the drawings have no line widths.
    bool roundTrip = false;
};

// The text of an exchange file with exactly `entities` entities; lines end with CR LF. Mostly
// plain coordinate lines, some of them in polyline runs; then texts, circles, arcs, points and
// marked points, solids, dimensions and block inserts. Every character is one that code page 932
// has, so the text can be written in it.
std::u16string GenerateDrawing(const DrawingOptions& options);

// The names the drawings give layer group `group` and layer `layer` of that group (each 0 to 15):
// Japanese, some with blanks, some empty, every layer's its own.
std::u16string GroupName(int group);
std::u16string LayerName(int group, int layer);

}  // namespace drawing_generator
