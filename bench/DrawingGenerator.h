// Realistic exchange files for the benchmarks: a header with the drawing settings, the names of
// all 16 layer groups and 256 layers, then entities of a typical mix with the attribute lines
// that the host writes between them.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The text of an exchange file with exactly `entities` entities as the reader counts them (a
// dimension, written as three lines, is one entity). Lines end with CR LF. Mostly plain
// coordinate lines, some of them in polyline runs; then texts with Japanese strings, circles,
// arcs, points and marked points, solids, dimensions and block inserts. Every character is one
// that code page 932 has, so the text can be written in it. The same seed gives the same text.
// textHeavy: about twice as many texts (some 15 % of the lines), every one a Japanese string.
std::u16string GenerateDrawing(int entities, std::uint32_t seed = 1, bool textHeavy = false);

}  // namespace bench
