// The range rules of the attribute values, shared by the attribute commands and the entity store's
// setters, so that a value written and a value stored are always the same.
#pragma once

#include <string>

#include "lumo/MyFunc.h"

namespace lumo::detail::attr {

inline int InRangeOr0(int value, int low, int high) {
    return value < low || value > high ? 0 : value;
}

// A width of -1 is the host's current width; widths outside 0 to 30000 become 0.
inline int Width(int wid, int curWid) {
    return InRangeOr0(wid == -1 ? curWid : wid, 0, 30000);
}

// The "cc" value, 0 to 8.
inline int Mbs(int mbs) {
    return InRangeOr0(mbs, 0, 8);
}

// A solid colour value, 0 to FFFFFF.
inline int SolidColour(int col) {
    return InRangeOr0(col, 0, 0xFFFFFF);
}

// A solid colour from components; a component outside 0 to 255 becomes 0.
inline int SolidColourRGB(int r, int g, int b) {
    return MyRGB(InRangeOr0(r, 0, 255), InRangeOr0(g, 0, 255), InRangeOr0(b, 0, 255));
}

// An empty font name or "<>" stands for the host's current font.
inline const std::u16string& Font(const std::u16string& fnt, const std::u16string& curFont) {
    return fnt.empty() || fnt == u"<>" ? curFont : fnt;
}

// The attribute marks as bits: 1 "z1", 2 "z2", 4 "z3", 8 "z4", 16 "z5". Marks 4 and 5 exclude
// each other and 5 wins; other bits are dropped.
inline int Marks(int att) {
    return (att & (1 | 2 | 4 | 16)) | ((att & 8) != 0 && (att & 16) == 0 ? 8 : 0);
}

}  // namespace lumo::detail::attr
