// The entity lines of the exchange file: each adds one record to the array of its kind, appends
// its order entry and captures the attribute state in force. The reader stores what the host
// wrote; only the corners of an "sl" solid are folded when they repeat.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "exchange/AddEntity.h"
#include "exchange/EntityKinds.h"
#include "exchange/EntityRules.h"
#include "exchange/Tokenizer.h"
#include "lumo/Exchange.h"

using namespace lumo::detail;

namespace {

using std::u16string_view;

// The reader's own tolerance for corners of a solid that coincide, tighter than the commands'
// 1e-10 (Geometry.h) and inclusive: it decides only how many corners a solid read from the file
// keeps, which fixes its kind (two-, three- or four-point) and so the lines its replay writes;
// another tolerance would change the answer for solids in files that tools already read.
constexpr double kCornerTolerance = 1e-12;

struct Corner {
    double x, y;
};

bool Coincide(Corner a, Corner b) {
    return std::fabs(a.x - b.x) <= kCornerTolerance && std::fabs(a.y - b.y) <= kCornerTolerance;
}

// Which of the given corners a solid keeps, in order.
struct Fold {
    int count;
    int pick[4];
};

Fold FoldThreeCorners(const Corner p[3]) {
    if (Coincide(p[0], p[1])) return {2, {0, 2}};
    if (Coincide(p[1], p[2])) return {2, {0, 1}};
    return {3, {0, 1, 2}};
}

Fold FoldFourCorners(const Corner p[4]) {
    const bool c12 = Coincide(p[0], p[1]), c13 = Coincide(p[0], p[2]);
    const bool c23 = Coincide(p[1], p[2]), c24 = Coincide(p[1], p[3]);
    const bool c34 = Coincide(p[2], p[3]), c14 = Coincide(p[0], p[3]);
    if (c12 && c13) return {2, {0, 3}};
    if (c23 && c24) return {2, {0, 1}};
    if (c12 && c34) return {2, {0, 2}};
    if (c14 || c24 || c34) return {3, {0, 1, 2}};
    if (c13 || c23) return {3, {0, 1, 3}};
    if (c12) return {3, {0, 2, 3}};
    return {4, {0, 1, 2, 3}};
}

void CopyCoordinates(const double* xy, std::initializer_list<double*> fields) {
    for (double* field : fields)
        *field = *xy++;
}

// The corners of an "sl" line with two, three or four corners (5, 7 or at least 9 tokens), folded
// where they repeat, as x, y pairs into xy; the number of corners kept, or 0 for another count.
int FoldedCorners(const TokenTable& t, double xy[8]) {
    const int n = t.Count();
    const int given = n == 5 ? 2 : n == 7 ? 3 : n >= 9 ? 4 : 0;
    Corner p[4] = {};
    for (int i = 0; i < given; ++i)
        p[i] = {t.F(2 * i + 1), t.F(2 * i + 2)};
    const Fold fold = given == 2   ? Fold{2, {0, 1}}
                      : given == 3 ? FoldThreeCorners(p)
                      : given == 4 ? FoldFourCorners(p)
                                   : Fold{0, {}};
    for (int i = 0; i < fold.count; ++i) {
        xy[2 * i] = p[fold.pick[i]].x;
        xy[2 * i + 1] = p[fold.pick[i]].y;
    }
    return fold.count;
}

// The last value of a circular solid: a form code ("sc", "se") or an inner radius ("so", "sg").
void ReadLastValue(TEntSldC& e, const TokenTable& t) {
    e.fl = t.I(8);
}

void ReadLastValue(TEntSldD& e, const TokenTable& t) {
    e.ri = t.F(8);
}

// "sc", "se", "so", "sg": centre, radius, flattening, tilt, the two angles and the last value.
template <class T>
void FillCircularSolid(T& e, const TokenTable& t, int color) {
    e.Color = color;
    t.ReadFloats(1, {&e.cx, &e.cy, &e.cr, &e.he, &e.ka, &e.sa, &e.da});
    ReadLastValue(e, t);
}

}  // namespace

// A line that is no setting: an entity keyword with the values its kind needs, which ends the
// polyline run and dimension mode; otherwise a line of four tokens, a plain coordinate line,
// which keeps both; any other line changes nothing. An entity clears the attribute bits and the
// index-point reference the lines before it declared.
void TJGdata::ReadEntityLine(const TokenTable& t) {
    if (ReadKeywordEntity(t)) {
        w_CrvFl = false;
        w_DimFl = false;
    } else if (t.Count() == 4) {
        ReadPlainLine(t);
    } else {
        return;
    }
    w_Attr = 0;
    w_IPNo = 0;
}

bool TJGdata::ReadKeywordEntity(const TokenTable& t) {
    // Every entity keyword has two characters; a line that starts with none of their first
    // characters, as lines of numbers do, is told apart by its first byte alone.
    const char16_t lead = t.Lead();
    if (lead != u'c' && lead != u'p' && lead != u'B' && lead != u's') return false;
    const u16string_view t0 = t[0];
    if (t0.size() != 2) return false;
    switch (lead) {
        case u'c':
            return ReadCircleOrText(t);
        case u'p':
            return t0[1] == u't' && ReadPoint(t);
        case u'B':
            return t0 == EntityKinds::Block::keyword && ReadBlock(t);
        case u's':
            return ReadSolid(t);
        default:
            return false;
    }
}

// "ci" with three values (circle) or seven (arc or ellipse); the text keywords with at least
// five values (text, or dimension for "cs" in dimension mode).
bool TJGdata::ReadCircleOrText(const TokenTable& t) {
    const int n = t.Count();
    const char16_t second = t[0][1];
    if (second == u'i' && n == 4) {
        TEntCircle& e = AddEntity<EntityKinds::Circle>();
        t.ReadFloats(1, {&e.cx, &e.cy, &e.cr});
    } else if (second == u'i' && n >= 8) {
        TEntArc& e = AddEntity<EntityKinds::Arc>();
        t.ReadFloats(1, {&e.cx, &e.cy, &e.cr, &e.sa, &e.ea, &e.he, &e.ka});
    } else {
        const int kind = rules::TextKindOf(second);
        if (kind < 0 || n < 6) return false;
        if (kind == rules::kDimensionTextKind && w_DimFl) {
            ReadDim(t);
        } else {
            FillText(AddEntity<EntityKinds::Text>(), t, kind);
        }
    }
    return true;
}

// The text fields after att; the style in force gives the rest, its colour replacing the pen
// colour (TakeTextStyle).
void TJGdata::FillText(TEntText& e, const TokenTable& t, int no) {
    e.no = no;
    TakeTextStyle(e);
    t.ReadFloats(1, {&e.x1, &e.y1, &e.x2, &e.y2});
    e.st.assign(t[5]);
}

// A dimension: the line held in EntSunLine with the attributes of its own line, the text and the
// dimension itself with the attributes in force now.
void TJGdata::ReadDim(const TokenTable& t) {
    TEntDim& e = AddEntity<EntityKinds::Dim>();
    e.lin = EntSunLine;
    e.lin.CrvNo = 0;
    GetEntAttr(e.txt.att);
    FillText(e.txt, t, rules::kDimensionTextKind);
}

// "pt" with two values (point) or five (marked point); both take the point colour.
bool TJGdata::ReadPoint(const TokenTable& t) {
    const int n = t.Count();
    if (n == 3) {
        TEntPnt& e = AddEntity<EntityKinds::Point>();
        e.att.Col = w_PtCol;
        t.ReadFloats(1, {&e.px, &e.py});
    } else if (n >= 6) {
        TEntMark& e = AddEntity<EntityKinds::Mark>();
        e.att.Col = w_PtCol;
        t.ReadFloats(1, {&e.px, &e.py, &e.bai, &e.ang});
        e.cod = t.I(5);
    } else {
        return false;
    }
    return true;
}

// "BL" x y name: a block insert.
bool TJGdata::ReadBlock(const TokenTable& t) {
    if (t.Count() < 4) return false;
    TEntBlk& e = AddEntity<EntityKinds::Block>();
    t.ReadFloats(1, {&e.px, &e.py});
    e.nam.assign(t[3]);
    return true;
}

// "sl" with two, three or four corners, and the circular solids "sc", "se", "so", "sg".
bool TJGdata::ReadSolid(const TokenTable& t) {
    if (t[0][1] == u'l') {
        double xy[8] = {};
        const int corners = FoldedCorners(t, xy);
        if (corners == 0) return false;
        StoreSolid(xy, corners);
        return true;
    }
    if (t.Count() < 9) return false;
    // The circular solid whose keyword the line has.
    const auto fill = [&](auto kind) {
        using Kind = decltype(kind);
        if (t[0] != Kind::keyword) return false;
        FillCircularSolid(AddEntity<Kind>(), t, w_SlCol);
        return true;
    };
    return fill(EntityKinds::SolidC{}) || fill(EntityKinds::SolidE{}) ||
           fill(EntityKinds::SolidO{}) || fill(EntityKinds::SolidG{});
}

// A solid of two, three or four corners (x, y pairs), in the solid colour in force.
void TJGdata::StoreSolid(const double* xy, int corners) {
    if (corners == 2) {
        TEntSld2& e = AddEntity<EntityKinds::Solid2>();
        e.Color = w_SlCol;
        CopyCoordinates(xy, {&e.x1, &e.y1, &e.x2, &e.y2});
    } else if (corners == 3) {
        TEntSld3& e = AddEntity<EntityKinds::Solid3>();
        e.Color = w_SlCol;
        CopyCoordinates(xy, {&e.x1, &e.y1, &e.x2, &e.y2, &e.x3, &e.y3});
    } else {
        TEntSld4& e = AddEntity<EntityKinds::Solid4>();
        e.Color = w_SlCol;
        CopyCoordinates(xy, {&e.x1, &e.y1, &e.x2, &e.y2, &e.x3, &e.y3, &e.x4, &e.y4});
    }
}

// Four numbers of any kind, token 0 included: a line, in a polyline run with the run's number;
// in dimension mode the dimension line held in EntSunLine for the next "cs" line.
void TJGdata::ReadPlainLine(const TokenTable& t) {
    TEntLine* e = &EntSunLine;
    if (w_DimFl) {
        GetEntAttr(EntSunLine.att);
        EntSunLine.CrvNo = 0;
    } else {
        e = &AddEntity<EntityKinds::Line>();
        e->CrvNo = w_CrvFl ? w_CrvNo : 0;
    }
    t.ReadFloats(0, {&e->x1, &e->y1, &e->x2, &e->y2});
}
