// The entity store: attribute setters that change the state later entities capture, and adders
// that test an entity's geometry, drop it silently when it is degenerate, and otherwise append it
// to the array of its kind and to the order list, exactly as the reader does. Nothing here writes
// to the command buffer, and no setter touches a force flag.
#include <string>

#include "exchange/AddEntity.h"
#include "exchange/AttrValues.h"
#include "exchange/EntityKinds.h"
#include "exchange/EntityRules.h"
#include "lumo/Exchange.h"

using namespace lumo::detail;

using geometry::Point;

namespace {

// The fields of a text that come from the caller.
void SetText(TEntText& t, int no, double x1, double y1, double x2, double y2,
             const std::u16string& st) {
    t.no = no;
    t.x1 = x1;
    t.y1 = y1;
    t.x2 = x2;
    t.y2 = y2;
    t.st = st;
}

}  // namespace

// The fields a text or a dimension text takes from the state in force: the "cc" value, the
// style, the font. A style from 1 to 10 gives size and colour from its predefined entry, any
// other those of the free style; the text colour replaces the pen colour.
void TJGdata::TakeTextStyle(TEntText& t) {
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    const TMojisyu style =
        t.cn >= 1 && t.cn <= 10 ? Mojisyu[t.cn] : TMojisyu{w_MjsW, w_MjsH, w_MjsD, w_MjsC};
    t.mw = style.MjsW;
    t.mh = style.MjsH;
    t.md = style.MjsD;
    t.att.Col = style.MjsC;
    t.fo = w_Font;
}

void TJGdata::A_LGrp(int lgrp) {
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int lay) {
    w_Lay = lay;
}

void TJGdata::A_Col(int col, int mode) {
    if (mode == 1) col = ConvCol(col);
    w_Col = col;
    aCol = ColRGB(col);
}

void TJGdata::A_Ltp(int ltp, int mode) {
    if (mode == 1) ltp = ConvLtp(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int wid) {
    w_Wid = attr::Width(wid, CurWid);
}

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
    NormaliseMjs(mjs, mw, mh, md, col, mode);
    // The sizes and colour are kept whatever the style, also for a predefined one.
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = ColRGB(col);
}

void TJGdata::A_Mbs(int mbs) {
    w_Mbs = attr::Mbs(mbs);
}

void TJGdata::A_Font(const std::u16string& fnt) {
    w_Font = attr::Font(fnt, CurFont);
}

void TJGdata::A_PCol(int col, int mode) {
    if (mode == 1) col = ConvCol(col);
    w_PtCol = col;
    aCol = ColRGB(col);
}

void TJGdata::A_SCol(int col) {
    w_SlCol = attr::SolidColour(col);
    aSCol = w_SlCol;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
    w_SlCol = attr::SolidColourRGB(r, g, b);
    aSCol = w_SlCol;
}

void TJGdata::A_Attr(int att) {
    w_Attr = attr::Marks(att);
}

// Each adder tests its input first and appends nothing when it rejects it. A record is written
// whole after AddEntity, so no field of an element a caller dropped by lowering a count survives.

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    if (rules::SegmentMissing({ax1, ay1}, {ax2, ay2})) return;
    TEntLine& l = AddEntity<EntityKinds::Line>();
    l = {l.att, 0, ax1, ay1, ax2, ay2};  // CrvNo 0: a stored line is on its own
}

void TJGdata::A_Ten(double ax, double ay) {
    TEntPnt& p = AddEntity<EntityKinds::Point>();
    p = {p.att, ax, ay};
    p.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
    TEntMark& m = AddEntity<EntityKinds::Mark>();
    m = {m.att, ax, ay, rules::MarkScale(abai), aang, rules::MarkCode(acod)};
    m.att.Col = w_PtCol;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (geometry::RadiusMissing(ar)) return;
    TEntCircle& c = AddEntity<EntityKinds::Circle>();
    c = {c.att, ax, ay, ar};
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (geometry::RadiusMissing(ar)) return;
    TEntArc& a = AddEntity<EntityKinds::Arc>();
    // Unlike the arc command, which drops a flat ellipse, the store keeps it as a plain arc.
    a = {a.att, ax, ay, ar, asa, aea, geometry::IsZero(ah) ? 1.0 : ah, aka};
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    if (rules::TextSizeMissing(ax2, ay2) || rules::TextBlank(am)) return;
    TEntText& t = AddEntity<EntityKinds::Text>();
    SetText(t, rules::TextKind(ano), ax1, ay1, ax2, ay2, am);
    TakeTextStyle(t);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    if (rules::SegmentMissing({lx1, ly1}, {lx2, ly2}) || rules::TextSizeMissing(tx2, ty2)) return;
    const std::u16string text =
        rules::TextBlank(m) ? geometry::DimLengthText({lx1, ly1}, {lx2, ly2}) : m;
    TEntDim& d = AddEntity<EntityKinds::Dim>();
    d.lin = {d.att, 0, lx1, ly1, lx2, ly2};
    d.txt.att = d.att;
    SetText(d.txt, rules::kDimensionTextKind, tx1, ty1, tx2, ty2, text);
    TakeTextStyle(d.txt);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (rules::SegmentMissing({ax1, ay1}, {ax2, ay2})) return;
    TEntSld2& s = AddEntity<EntityKinds::Solid2>();
    s = {s.att, w_SlCol, ax1, ay1, ax2, ay2};
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (rules::TriangleMissing({ax1, ay1}, {ax2, ay2}, {ax3, ay3})) return;
    TEntSld3& s = AddEntity<EntityKinds::Solid3>();
    s = {s.att, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3};
}

// A quadrilateral with two adjacent corners on one another becomes the triangle of the other
// three, one with two opposite corners on one another is dropped.
void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    const Point p[4] = {{ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4}};
    const geometry::QuadCorners kept = geometry::ReduceQuad(p);
    if (kept.count == 3) {
        const Point& a = p[kept.index[0]];
        const Point& b = p[kept.index[1]];
        const Point& c = p[kept.index[2]];
        A_Solid3(a.x, a.y, b.x, b.y, c.x, c.y);
    } else if (kept.count == 4) {
        TEntSld4& s = AddEntity<EntityKinds::Solid4>();
        s = {s.att, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4};
    }
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
    if (rules::CircularSolidMissing(ar, ah) || !rules::SolidCCodeKnown(acod)) return;
    TEntSldC& s = AddEntity<EntityKinds::SolidC>();
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod};
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
    if (rules::CircularSolidMissing(ar, ah) || !rules::SolidDCodeKnown(acod)) return;
    TEntSldC& s = AddEntity<EntityKinds::SolidE>();
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod};
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (rules::RingSolidMissing(ar, ari, ah)) return;
    TEntSldD& s = AddEntity<EntityKinds::SolidO>();
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari};
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (rules::RingSolidMissing(ar, ari, ah)) return;
    TEntSldD& s = AddEntity<EntityKinds::SolidG>();
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari};
}
