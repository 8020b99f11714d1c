// The replay: writes every stored entity back as command lines, in the order of the order list,
// through the layer selection, the attribute commands (which leave out what is already in
// effect) and the entity commands. Eight overrides can move every entity to one layer group or
// layer and replace its colour, line type, width or text attributes on the way out. The user can
// abort a long replay with Escape, which discards the whole command buffer.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "exchange/CommandBuffer.h"
#include "exchange/EntityKinds.h"
#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"

namespace {

// Solid colour number that stands for an RGB value.
constexpr int kRgbColour = 10;

// Escape is asked at every this many order positions of the main pass.
constexpr int kEscapeInterval = 100;

// The elements in use, never more than the array holds: counts and the order list are public
// fields a caller may have changed.
template <class T>
int InUse(int count, const std::vector<T>& items) {
    return std::clamp(count, 0, static_cast<int>(items.size()));
}

// Records of a kind that the replay can write; block inserts (kind 8) and unknown kinds have none.
int WritableCount(const TJGdata& d, int yn) {
    switch (yn) {
        case kind::kLine:
            return InUse(d.EntLineN, d.EntLine);
        case kind::kCircle:
            return InUse(d.EntCircN, d.EntCirc);
        case kind::kArc:
            return InUse(d.EntArcN, d.EntArc);
        case kind::kText:
            return InUse(d.EntTextN, d.EntText);
        case kind::kPoint:
            return InUse(d.EntPntN, d.EntPnt);
        case kind::kMark:
            return InUse(d.EntMarkN, d.EntMark);
        case kind::kDim:
            return InUse(d.EntDimN, d.EntDim);
        case kind::kSolid2:
            return InUse(d.EntSld2N, d.EntSld2);
        case kind::kSolid3:
            return InUse(d.EntSld3N, d.EntSld3);
        case kind::kSolid4:
            return InUse(d.EntSld4N, d.EntSld4);
        case kind::kSolidC:
            return InUse(d.EntSldCN, d.EntSldC);
        case kind::kSolidE:
            return InUse(d.EntSldEN, d.EntSldE);
        case kind::kSolidO:
            return InUse(d.EntSldON, d.EntSldO);
        case kind::kSolidG:
            return InUse(d.EntSldGN, d.EntSldG);
        default:
            return 0;
    }
}

bool Writable(const TJGdata& d, const TEntNo& e) {
    return e.no >= 0 && e.no < WritableCount(d, e.yn);
}

int OrderCount(const TJGdata& d) {
    return InUse(d.EntN, d.EntNo);
}

// The polyline run of the entry at an order position: the line's CrvNo, 0 for anything else.
int RunAt(const TJGdata& d, int pos) {
    if (pos < 0 || pos >= OrderCount(d)) return 0;
    const TEntNo& e = d.EntNo[pos];
    return e.yn == kind::kLine && Writable(d, e) ? d.EntLine[e.no].CrvNo : 0;
}

// a1 and a2: a layer group or layer from 0 to 15 replaces the entity's own.
int LayerOr(int override, int own) {
    return override >= 0 && override <= 15 ? override : own;
}

// a3 to a7: exactly -1 keeps the entity's own value.
int ValueOr(int override, int own) {
    return override == -1 ? own : override;
}

void SendLayer(TJGdata& d, const TEntAttr& att, int a1, int a2) {
    d.S_LGrp(LayerOr(a1, att.LGrp));
    d.S_Lay(LayerOr(a2, att.Lay));
}

void SendPen(TJGdata& d, const TEntAttr& att, int a3, int a4, int a5) {
    d.S_Col(ValueOr(a3, att.Col), 0);
    d.S_Ltp(ValueOr(a4, att.Ltp), 0);
    d.S_Wid(ValueOr(a5, att.Wid));
}

// Lines, circles and arcs: layer group, layer, pen colour, line type, width.
void SendLayerAndPen(TJGdata& d, const TEntAttr& att, int a1, int a2, int a3, int a4, int a5) {
    SendLayer(d, att, a1, a2);
    SendPen(d, att, a3, a4, a5);
}

// Points and marked points: layer group, layer, point colour, width, attribute marks.
void SendPointAttrs(TJGdata& d, const TEntAttr& att, int a1, int a2, int a3, int a5) {
    SendLayer(d, att, a1, a2);
    d.S_PCol(ValueOr(a3, att.Col), 0);
    d.S_Wid(ValueOr(a5, att.Wid));
    d.S_Attr(att.Attr);
}

// Solids: layer group, layer and the solid colour. A colour number of 10 means the RGB value:
// the solid's own when the colour is kept, a8 when a3 asks for 10.
void SendSolidLayerAndColour(TJGdata& d, const TEntAttr& att, int color, int a1, int a2, int a3,
                             int a8) {
    SendLayer(d, att, a1, a2);
    if (a3 == -1) {
        if (att.Col == kRgbColour) {
            d.S_SCol(color);
        } else {
            d.S_Col(att.Col, 0);
        }
    } else if (a3 == kRgbColour) {
        d.S_SCol(a8);
    } else {
        d.S_Col(a3, 0);
    }
}

// Text style, "cc" value and font of a text or a dimension text. A text colour in a6 writes the
// text in the free style with its own sizes and that colour.
void SendTextStyle(TJGdata& d, const TEntText& t, int a6, int a7) {
    if (a6 == -1) {
        d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        d.S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
    }
    d.S_Mbs(ValueOr(a7, t.cc));
    d.S_Font(t.fo);
}

// Ends the replay: an abort discards the whole buffer; either way the host's current layer group
// and layer are selected again.
void FinishReplay(TJGdata& d, bool aborted) {
    if (aborted) d.StopExchange();
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
}

// Most entities take one or two command lines with their attribute lines: room for two per
// entity, so that the buffer does not move while the replay fills it.
void ReserveReplayLines(TJGdata& d) {
    command::ReserveLines(d.t_Mem, d.t_MemN, 2 * static_cast<std::size_t>(OrderCount(d)));
}

}  // namespace

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
    const ReplayArgs a{a1, a2, a3, a4, a5, a6, a7, a8};
    ReserveReplayLines(*this);
    if (Zusun) SendMem(u"bz");
    FinishReplay(*this, !S_EntMainPass(a, nullptr));
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
    const ReplayArgs a{a1, a2, a3, a4, a5, a6, a7, a8};
    ReserveReplayLines(*this);
    if (Zusun) SendMem(u"bz");
    std::vector<RunLine> runs;
    const bool done = S_EntMainPass(a, &runs) && S_EntRunPass(runs, a);
    FinishReplay(*this, !done);
}

// Writes the order entries in order. With runs given, the lines of polyline runs are not written
// but collected there, in ascending order position. False when Escape aborted the pass.
bool TJGdata::S_EntMainPass(const ReplayArgs& a, std::vector<RunLine>* runs) {
    const int n = OrderCount(*this);
    for (int pos = 0; pos < n; ++pos) {
        if (pos % kEscapeInterval == 0 && MyEscKey()) return false;
        const int run = RunAt(*this, pos);
        if (runs != nullptr && run > 0) {
            runs->push_back({run, pos});
        } else {
            S_EntEntry(EntNo[pos], a);
        }
    }
    return true;
}

// Writes the polyline runs in ascending run number, each between the polyline start and end, its
// lines in order-list order. Escape is asked once for every run number from 1 to the highest,
// also for numbers no line carries. False when Escape aborted the pass.
//
// The output is that of scanning the whole order list once per run number and searching forward
// from each line for the next line of its run; sorting the collected lines by run number once
// gives the same sequence and the same "next line" positions in O(n log n) instead of O(runs * n).
bool TJGdata::S_EntRunPass(std::vector<RunLine>& runs, const ReplayArgs& a) {
    std::sort(runs.begin(), runs.end(), [](const RunLine& l, const RunLine& r) {
        return l.run != r.run ? l.run < r.run : l.pos < r.pos;
    });
    const std::int64_t highest = runs.empty() ? 0 : runs.back().run;
    const int afterLast = OrderCount(*this) + 1;  // tells S_EntLinep that the run ends here
    std::size_t k = 0;
    for (std::int64_t run = 1; run <= highest; ++run) {
        if (MyEscKey()) return false;
        int current = 0;
        for (; k < runs.size() && runs[k].run == run; ++k) {
            const bool last = k + 1 == runs.size() || runs[k + 1].run != run;
            const int p = last ? afterLast : runs[k + 1].pos - 1;
            S_EntLinep(EntNo[runs[k].pos].no, p, current, a.a1, a.a2, a.a3, a.a4, a.a5);
        }
    }
    return true;
}

// One order entry by its kind. Block inserts, unknown kinds and entries that point outside their
// array are skipped.
void TJGdata::S_EntEntry(const TEntNo& e, const ReplayArgs& a) {
    if (!Writable(*this, e)) return;
    const int i = e.no;
    switch (e.yn) {
        case kind::kLine:
            S_EntLine(i, a.a1, a.a2, a.a3, a.a4, a.a5);
            break;
        case kind::kCircle:
            S_EntCirc(i, a.a1, a.a2, a.a3, a.a4, a.a5);
            break;
        case kind::kArc:
            S_EntArc(i, a.a1, a.a2, a.a3, a.a4, a.a5);
            break;
        case kind::kText:
            S_EntText(i, a.a1, a.a2, a.a6, a.a7);
            break;
        case kind::kPoint:
            S_EntPnt(i, a.a1, a.a2, a.a3, a.a5);
            break;
        case kind::kMark:
            S_EntMark(i, a.a1, a.a2, a.a3, a.a5);
            break;
        case kind::kDim:
            S_EntDim(i, a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7);
            break;
        case kind::kSolid2:
            S_EntSld2(i, a.a1, a.a2, a.a3, a.a5, a.a8);
            break;
        case kind::kSolid3:
            S_EntSld3(i, a.a1, a.a2, a.a3, a.a8);
            break;
        case kind::kSolid4:
            S_EntSld4(i, a.a1, a.a2, a.a3, a.a8);
            break;
        case kind::kSolidC:
            S_EntSldC(i, a.a1, a.a2, a.a3, a.a8);
            break;
        case kind::kSolidE:
            S_EntSldE(i, a.a1, a.a2, a.a3, a.a5, a.a8);
            break;
        case kind::kSolidO:
            S_EntSldO(i, a.a1, a.a2, a.a3, a.a8);
            break;
        case kind::kSolidG:
            S_EntSldG(i, a.a1, a.a2, a.a3, a.a8);
            break;
        default:
            break;
    }
}

void TJGdata::S_EntLine(int i, int a1, int a2, int a3, int a4, int a5) {
    const TEntLine& l = EntLine[i];
    SendLayerAndPen(*this, l.att, a1, a2, a3, a4, a5);
    S_Attr(l.att.Attr);
    S_Line(l.x1, l.y1, l.x2, l.y2);
}

// A line of S_EntAllp. c is the run being written (0 for none): a line of another run opens a
// polyline after its pen settings, and the polyline ends unless the entry after position p is a
// line of the same run.
void TJGdata::S_EntLinep(int i, int p, int& c, int a1, int a2, int a3, int a4, int a5) {
    const TEntLine& l = EntLine[i];
    SendLayerAndPen(*this, l.att, a1, a2, a3, a4, a5);
    if (l.CrvNo > 0 && l.CrvNo != c) {
        S_PLineStart();
        c = l.CrvNo;
    }
    S_Attr(l.att.Attr);
    S_Line(l.x1, l.y1, l.x2, l.y2);
    if (c > 0 && RunAt(*this, p + 1) == c) return;
    if (c > 0) S_PLineEnd();
    c = 0;
}

void TJGdata::S_EntCirc(int i, int a1, int a2, int a3, int a4, int a5) {
    const TEntCircle& e = EntCirc[i];
    SendLayerAndPen(*this, e.att, a1, a2, a3, a4, a5);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int i, int a1, int a2, int a3, int a4, int a5) {
    const TEntArc& e = EntArc[i];
    SendLayerAndPen(*this, e.att, a1, a2, a3, a4, a5);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(int i, int a1, int a2, int a6, int a7) {
    const TEntText& t = EntText[i];
    SendLayer(*this, t.att, a1, a2);
    SendTextStyle(*this, t, a6, a7);
    S_Attr(t.att.Attr);
    S_Text(t.no, t.x1, t.y1, t.x2, t.y2, t.st);
}

void TJGdata::S_EntPnt(int i, int a1, int a2, int a3, int a5) {
    const TEntPnt& e = EntPnt[i];
    SendPointAttrs(*this, e.att, a1, a2, a3, a5);
    S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int i, int a1, int a2, int a3, int a5) {
    const TEntMark& e = EntMark[i];
    SendPointAttrs(*this, e.att, a1, a2, a3, a5);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

// A dimension takes its layer and marks from its own attributes, its pen from the line part and
// its text settings from the text part.
void TJGdata::S_EntDim(int i, int a1, int a2, int a3, int a4, int a5, int a6, int a7) {
    const TEntDim& e = EntDim[i];
    SendLayer(*this, e.att, a1, a2);
    SendPen(*this, e.lin.att, a3, a4, a5);
    SendTextStyle(*this, e.txt, a6, a7);
    S_Attr(e.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSld2(int i, int a1, int a2, int a3, int a5, int a8) {
    const TEntSld2& e = EntSld2[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Wid(ValueOr(a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSld3(int i, int a1, int a2, int a3, int a8) {
    const TEntSld3& e = EntSld3[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Attr(e.att.Attr);
    S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSld4(int i, int a1, int a2, int a3, int a8) {
    const TEntSld4& e = EntSld4[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Attr(e.att.Attr);
    S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSldC(int i, int a1, int a2, int a3, int a8) {
    const TEntSldC& e = EntSldC[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Attr(e.att.Attr);
    S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldE(int i, int a1, int a2, int a3, int a5, int a8) {
    const TEntSldC& e = EntSldE[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Wid(ValueOr(a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldO(int i, int a1, int a2, int a3, int a8) {
    const TEntSldD& e = EntSldO[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Attr(e.att.Attr);
    S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSldG(int i, int a1, int a2, int a3, int a8) {
    const TEntSldD& e = EntSldG[i];
    SendSolidLayerAndColour(*this, e.att, e.Color, a1, a2, a3, a8);
    S_Attr(e.att.Attr);
    S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}
