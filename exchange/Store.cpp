// The entity store: attribute setters that change the state later entities capture, and adders
// that test an entity's geometry, drop it silently when it is degenerate, and otherwise append it
// to the array of its kind and to the order list, exactly as the reader does. Nothing here writes
// to the command buffer, and no setter touches a force flag.
#include <string>

#include "exchange/EntityKinds.h"
#include "exchange/Exchange.h"
#include "exchange/Geometry.h"
#include "util/MyFunc.h"

using geometry::Coincide;
using geometry::InnerRadiusMissing;
using geometry::IsZero;
using geometry::Point;
using geometry::RadiusMissing;

namespace {

int InRangeOr0(int value, int low, int high) {
    return value < low || value > high ? 0 : value;
}

bool CircularSolidMissing(double r, double h) {
    return RadiusMissing(r) || IsZero(h);
}

bool RingSolidMissing(double r, double ri, double h) {
    return CircularSolidMissing(r, h) || InnerRadiusMissing(r, ri);
}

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
    if (wid == -1) wid = CurWid;
    w_Wid = InRangeOr0(wid, 0, 30000);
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
    w_Mbs = InRangeOr0(mbs, 0, 8);
}

void TJGdata::A_Font(const std::u16string& fnt) {
    w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

void TJGdata::A_PCol(int col, int mode) {
    if (mode == 1) col = ConvCol(col);
    w_PtCol = col;
    aCol = ColRGB(col);
}

void TJGdata::A_SCol(int col) {
    w_SlCol = InRangeOr0(col, 0, 0xFFFFFF);
    aSCol = w_SlCol;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
    w_SlCol = MyRGB(InRangeOr0(r, 0, 255), InRangeOr0(g, 0, 255), InRangeOr0(b, 0, 255));
    aSCol = w_SlCol;
}

void TJGdata::A_Attr(int att) {
    // Marks 4 ("z4", 8) and 5 ("z5", 16) exclude each other; 16 wins.
    w_Attr = (att & (1 | 2 | 4 | 16)) | ((att & 8) != 0 && (att & 16) == 0 ? 8 : 0);
}

// Each adder tests its input first and appends nothing when it rejects it. A record is written
// whole after AddEntity, so no field of an element a caller dropped by lowering a count survives.

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide({ax1, ay1}, {ax2, ay2})) return;
    TEntLine& l = AddEntity(kind::kLine, EntLine, EntLineN);
    l = {l.att, 0, ax1, ay1, ax2, ay2};  // CrvNo 0: a stored line is on its own
}

void TJGdata::A_Ten(double ax, double ay) {
    TEntPnt& p = AddEntity(kind::kPoint, EntPnt, EntPntN);
    p = {p.att, ax, ay};
    p.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
    const double bai = IsZero(abai) ? 1.0 : abai;
    const int cod = acod < -7 || acod > 11 ? -3 : acod;
    TEntMark& m = AddEntity(kind::kMark, EntMark, EntMarkN);
    m = {m.att, ax, ay, bai, aang, cod};
    m.att.Col = w_PtCol;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (RadiusMissing(ar)) return;
    TEntCircle& c = AddEntity(kind::kCircle, EntCirc, EntCircN);
    c = {c.att, ax, ay, ar};
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (RadiusMissing(ar)) return;
    TEntArc& a = AddEntity(kind::kArc, EntArc, EntArcN);
    // Unlike the arc command, which drops a flat ellipse, the store keeps it as a plain arc.
    a = {a.att, ax, ay, ar, asa, aea, IsZero(ah) ? 1.0 : ah, aka};
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    if (ano < 0 || ano > 9) ano = 0;
    if (IsZero(ax2) && IsZero(ay2)) return;
    if (MyDelSpace(am).empty()) return;
    TEntText& t = AddEntity(kind::kText, EntText, EntTextN);
    SetText(t, ano, ax1, ay1, ax2, ay2, am);
    TakeTextStyle(t);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    if (Coincide({lx1, ly1}, {lx2, ly2})) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    const std::u16string text =
        MyDelSpace(m).empty() ? geometry::DimLengthText({lx1, ly1}, {lx2, ly2}) : m;
    TEntDim& d = AddEntity(kind::kDim, EntDim, EntDimN);
    d.lin = {d.att, 0, lx1, ly1, lx2, ly2};
    d.txt.att = d.att;
    SetText(d.txt, 2, tx1, ty1, tx2, ty2, text);
    TakeTextStyle(d.txt);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide({ax1, ay1}, {ax2, ay2})) return;
    TEntSld2& s = AddEntity(kind::kSolid2, EntSld2, EntSld2N);
    s = {s.att, w_SlCol, ax1, ay1, ax2, ay2};
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    const Point p1{ax1, ay1}, p2{ax2, ay2}, p3{ax3, ay3};
    if (Coincide(p1, p2) || Coincide(p2, p3) || Coincide(p3, p1)) return;
    TEntSld3& s = AddEntity(kind::kSolid3, EntSld3, EntSld3N);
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
        TEntSld4& s = AddEntity(kind::kSolid4, EntSld4, EntSld4N);
        s = {s.att, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4};
    }
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
    const bool codeKnown = acod == 0 || acod == 5 || acod == 100 || acod == -1;
    if (CircularSolidMissing(ar, ah) || !codeKnown) return;
    TEntSldC& s = AddEntity(kind::kSolidC, EntSldC, EntSldCN);
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod};
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
    const bool codeKnown = acod == 0 || acod == 100;
    if (CircularSolidMissing(ar, ah) || !codeKnown) return;
    TEntSldC& s = AddEntity(kind::kSolidE, EntSldE, EntSldEN);
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod};
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (RingSolidMissing(ar, ari, ah)) return;
    TEntSldD& s = AddEntity(kind::kSolidO, EntSldO, EntSldON);
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari};
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (RingSolidMissing(ar, ari, ah)) return;
    TEntSldD& s = AddEntity(kind::kSolidG, EntSldG, EntSldGN);
    s = {s.att, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari};
}
