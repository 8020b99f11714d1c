// The replay: writes every stored entity back as command lines, in the order of the order list,
// through the layer selection, the attribute commands (which leave out what is already in
// effect) and the entity commands. Eight overrides can move every entity to one layer group or
// layer and replace its colour, line type, width or text attributes on the way out. The user can
// abort a long replay with Escape, which discards the whole command buffer; LastReplayAborted
// tells the caller. S_EntAllIf writes only the entries a caller's filter accepts, and EntAttr
// gives such a filter the attributes of an entry.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "exchange/CommandBuffer.h"
#include "exchange/EntityKinds.h"
#include "exchange/ReplayReport.h"
#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"

using namespace lumo::detail;

namespace {

// Solid colour number that stands for an RGB value.
constexpr int kRgbColour = 10;

// Escape is asked at every this many order positions of the main pass.
constexpr int kEscapeInterval = 100;

// The order entries in use, never more than the list holds: EntN is a public field a caller may
// have changed.
int OrderCount(const TJGdata& d) {
    return std::clamp(d.EntN, 0, static_cast<int>(d.EntNo.size()));
}

// The polyline run of the entry at an order position: the line's CrvNo, 0 for anything else.
int RunAt(const TJGdata& d, int pos) {
    if (pos < 0 || pos >= OrderCount(d)) return 0;
    using Line = EntityKinds::Line;
    const TEntNo& e = d.EntNo[static_cast<std::size_t>(pos)];
    return e.yn == Line::code && Holds<Line>(d, e.no) ? RecordAt<Line>(d, e.no).CrvNo : 0;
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
    S_EntFinish(!S_EntMainPass(a, nullptr, nullptr));
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
    ReserveReplayLines(*this);
    S_EntAllpKeeping(nullptr, {a1, a2, a3, a4, a5, a6, a7, a8});
}

void TJGdata::S_EntAllpIf(const EntryFilter& keep, int a1, int a2, int a3, int a4, int a5, int a6,
                          int a7, int a8) {
    S_EntAllpKeeping(keep ? &keep : nullptr, {a1, a2, a3, a4, a5, a6, a7, a8});
}

void TJGdata::S_EntAllpKeeping(const EntryFilter* keep, const ReplayArgs& a) {
    if (Zusun) SendMem(u"bz");
    std::vector<RunLine> runs;
    const bool done = S_EntMainPass(a, keep, &runs) && S_EntRunPass(runs, a);
    S_EntFinish(!done);
}

// No room is reserved: keep may accept few of the entries.
void TJGdata::S_EntAllIf(const EntryFilter& keep, int a1, int a2, int a3, int a4, int a5, int a6,
                         int a7, int a8) {
    const ReplayArgs a{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    S_EntFinish(!S_EntMainPass(a, keep ? &keep : nullptr, nullptr));
}

bool TJGdata::LastReplayAborted() const {
    return replayAborted_;
}

const TReplayReport& TJGdata::LastReplayReport() const {
    return replayReport_;
}

const TEntAttr* TJGdata::EntAttr(const TEntNo& e) const {
    const TEntAttr* att = nullptr;
    VisitKind(e.yn, [&](auto kind) {
        using Kind = decltype(kind);
        if (Holds<Kind>(*this, e.no)) att = &RecordAt<Kind>(*this, e.no).att;
    });
    return att;
}

// Ends the replay: an abort discards the whole buffer; either way the host's current layer group
// and layer are selected again.
void TJGdata::S_EntFinish(bool aborted) {
    replayAborted_ = aborted;
    if (aborted) StopExchange();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

// Writes the order entries keep accepts (every entry without keep) in order. With runs given, the
// lines of polyline runs are not written but collected there, in ascending order position. The
// order list is measured again at every position, and keep is given a copy of the entry, so that
// keep may change the drawing. Every entry written is noted in the replay's report. False when
// Escape aborted the pass.
bool TJGdata::S_EntMainPass(const ReplayArgs& a, const EntryFilter* keep,
                            std::vector<RunLine>* runs) {
    replayReport_ = {};
    for (int pos = 0; pos < OrderCount(*this); ++pos) {
        if (pos % kEscapeInterval == 0 && MyEscKey()) return false;
        const TEntNo e = EntNo[static_cast<std::size_t>(pos)];
        if (keep != nullptr && !(*keep)(e)) continue;
        replay::NoteEntry(replayReport_, *this, e, runs == nullptr);
        const int run = runs != nullptr ? RunAt(*this, pos) : 0;
        if (run > 0) {
            runs->push_back({run, pos});
        } else {
            S_EntEntry(e, a);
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
    // The reader numbers the runs in the order they begin, so that the lines, collected in order
    // position, are mostly in run order already: a check then saves the sort.
    const auto byRunThenPosition = [](const RunLine& l, const RunLine& r) {
        return l.run != r.run ? l.run < r.run : l.pos < r.pos;
    };
    if (!std::is_sorted(runs.begin(), runs.end(), byRunThenPosition)) {
        std::sort(runs.begin(), runs.end(), byRunThenPosition);
    }
    const std::int64_t highest = runs.empty() ? 0 : runs.back().run;
    const int afterLast = OrderCount(*this) + 1;  // tells S_EntLinep that the run ends here
    std::size_t k = 0;
    for (std::int64_t run = 1; run <= highest; ++run) {
        if (MyEscKey()) return false;
        int current = 0;
        for (; k < runs.size() && runs[k].run == run; ++k) {
            // A filter may have changed the drawing since the line was collected.
            if (RunAt(*this, runs[k].pos) != run) continue;
            const bool last = k + 1 == runs.size() || runs[k + 1].run != run;
            const int p = last ? afterLast : runs[k + 1].pos - 1;
            S_EntLinep(EntNo[static_cast<std::size_t>(runs[k].pos)].no, p, current, a);
        }
    }
    return true;
}

// One order entry by its kind. Block inserts, unknown kinds and entries that point outside their
// array are skipped.
void TJGdata::S_EntEntry(const TEntNo& e, const ReplayArgs& a) {
    VisitKind(e.yn, [&](auto kind) {
        using Kind = decltype(kind);
        if constexpr (Kind::writer != nullptr) {
            if (Holds<Kind>(*this, e.no)) (this->*Kind::writer)(e.no, a);
        }
    });
}

void TJGdata::S_EntLine(int i, const ReplayArgs& a) {
    const TEntLine& l = RecordAt<EntityKinds::Line>(*this, i);
    SendLayerAndPen(*this, l.att, a.a1, a.a2, a.a3, a.a4, a.a5);
    S_Attr(l.att.Attr);
    S_Line(l.x1, l.y1, l.x2, l.y2);
}

// A line of S_EntAllp. c is the run being written (0 for none): a line of another run opens a
// polyline after its pen settings, and the polyline ends unless the entry after position p is a
// line of the same run.
void TJGdata::S_EntLinep(int i, int p, int& c, const ReplayArgs& a) {
    const TEntLine& l = RecordAt<EntityKinds::Line>(*this, i);
    SendLayerAndPen(*this, l.att, a.a1, a.a2, a.a3, a.a4, a.a5);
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

void TJGdata::S_EntCirc(int i, const ReplayArgs& a) {
    const TEntCircle& e = RecordAt<EntityKinds::Circle>(*this, i);
    SendLayerAndPen(*this, e.att, a.a1, a.a2, a.a3, a.a4, a.a5);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int i, const ReplayArgs& a) {
    const TEntArc& e = RecordAt<EntityKinds::Arc>(*this, i);
    SendLayerAndPen(*this, e.att, a.a1, a.a2, a.a3, a.a4, a.a5);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(int i, const ReplayArgs& a) {
    const TEntText& t = RecordAt<EntityKinds::Text>(*this, i);
    SendLayer(*this, t.att, a.a1, a.a2);
    SendTextStyle(*this, t, a.a6, a.a7);
    S_Attr(t.att.Attr);
    S_Text(t.no, t.x1, t.y1, t.x2, t.y2, t.st);
}

void TJGdata::S_EntPnt(int i, const ReplayArgs& a) {
    const TEntPnt& e = RecordAt<EntityKinds::Point>(*this, i);
    SendPointAttrs(*this, e.att, a.a1, a.a2, a.a3, a.a5);
    S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int i, const ReplayArgs& a) {
    const TEntMark& e = RecordAt<EntityKinds::Mark>(*this, i);
    SendPointAttrs(*this, e.att, a.a1, a.a2, a.a3, a.a5);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

// A dimension takes its layer and marks from its own attributes, its pen from the line part and
// its text settings from the text part.
void TJGdata::S_EntDim(int i, const ReplayArgs& a) {
    const TEntDim& e = RecordAt<EntityKinds::Dim>(*this, i);
    SendLayer(*this, e.att, a.a1, a.a2);
    SendPen(*this, e.lin.att, a.a3, a.a4, a.a5);
    SendTextStyle(*this, e.txt, a.a6, a.a7);
    S_Attr(e.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

// Of the solids only the two-point and the "se" ones write a width. That is the replay's output
// as tools have always received it and as the tests hold it byte for byte; a width for the others
// would put new lines into every answer with solids.
void TJGdata::S_EntSld2(int i, const ReplayArgs& a) {
    const TEntSld2& e = RecordAt<EntityKinds::Solid2>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Wid(ValueOr(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSld3(int i, const ReplayArgs& a) {
    const TEntSld3& e = RecordAt<EntityKinds::Solid3>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Attr(e.att.Attr);
    S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSld4(int i, const ReplayArgs& a) {
    const TEntSld4& e = RecordAt<EntityKinds::Solid4>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Attr(e.att.Attr);
    S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSldC(int i, const ReplayArgs& a) {
    const TEntSldC& e = RecordAt<EntityKinds::SolidC>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Attr(e.att.Attr);
    S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldE(int i, const ReplayArgs& a) {
    const TEntSldC& e = RecordAt<EntityKinds::SolidE>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Wid(ValueOr(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldO(int i, const ReplayArgs& a) {
    const TEntSldD& e = RecordAt<EntityKinds::SolidO>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Attr(e.att.Attr);
    S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSldG(int i, const ReplayArgs& a) {
    const TEntSldD& e = RecordAt<EntityKinds::SolidG>(*this, i);
    SendSolidLayerAndColour(*this, e.att, e.Color, a.a1, a.a2, a.a3, a.a8);
    S_Attr(e.att.Attr);
    S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}
