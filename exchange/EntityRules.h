// When an entity is accepted, shared by the entity commands and the entity store, so that an entity
// the store keeps is one the commands would write and the other way round. Each test answers true
// for an entity that is dropped without a trace. Also the text kinds' keywords, which the reader
// and the commands share.
#pragma once

#include <algorithm>
#include <string_view>

#include "exchange/Geometry.h"
#include "util/Blank.h"

namespace lumo::detail::rules {

using geometry::Coincide;
using geometry::IsZero;
using geometry::Point;
using geometry::RadiusMissing;

// A line, a two-point solid or a dimension line whose ends coincide.
inline bool SegmentMissing(Point p, Point q) {
    return Coincide(p, q);
}

// A triangle with two corners on one another.
inline bool TriangleMissing(Point p1, Point p2, Point p3) {
    return Coincide(p1, p2) || Coincide(p2, p3) || Coincide(p3, p1);
}

// The text kinds 0 to 9; any other is a plain text, kind 0.
inline int TextKind(int no) {
    return no < 0 || no > 9 ? 0 : no;
}

// The keywords of the text kinds 0 to 9; kind 2 is also a dimension's text.
inline constexpr std::u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                        u"cp", u"ct", u"ck", u"cz", u"c2"};
inline constexpr int kDimensionTextKind = 2;

// The keyword of a text kind.
inline std::u16string_view TextKeyword(int no) {
    return kTextKeywords[TextKind(no)];
}

// The text kind of a keyword "c" + second; -1 for none.
inline int TextKindOf(char16_t second) {
    for (int kind = 0; kind < 10; ++kind) {
        if (kTextKeywords[kind][1] == second) return kind;
    }
    return -1;
}

// A text's size vector (x2, y2) must not be zero.
inline bool TextSizeMissing(double x2, double y2) {
    return IsZero(x2) && IsZero(y2);
}

// A text of blanks only is no text; a dimension shows its length instead. The blanks are those
// MyDelSpace drops, looked for without building the text it would give: the replay asks this
// twice of every text.
inline bool TextBlank(std::u16string_view m) {
    return std::all_of(m.begin(), m.end(), lumo::detail::IsBlank);
}

// A circular solid needs a radius and a flatness.
inline bool CircularSolidMissing(double r, double h) {
    return RadiusMissing(r) || IsZero(h);
}

// A ring also needs an inner radius inside the outer one.
inline bool RingSolidMissing(double r, double ri, double h) {
    return CircularSolidMissing(r, h) || geometry::InnerRadiusMissing(r, ri);
}

// The codes a circular solid "sc" and a solid "se" accept.
inline bool SolidCCodeKnown(int cod) {
    return cod == -1 || cod == 0 || cod == 5 || cod == 100;
}

inline bool SolidDCodeKnown(int cod) {
    return cod == 0 || cod == 100;
}

// A marked point's code outside -7 to 11 becomes -3; a zero scale becomes 1.
inline int MarkCode(int cod) {
    return cod < -7 || cod > 11 ? -3 : cod;
}

inline double MarkScale(double bai) {
    return IsZero(bai) ? 1.0 : bai;
}

}  // namespace lumo::detail::rules
