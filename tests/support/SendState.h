// The send state as the public calls show it: what an entity added now takes (the attribute
// state, text style, point and solid colour) and what a command appends (a raised force flag, or
// a value other than the one in effect, writes its line). Each probe adds a record or lines, so a
// test asks it after everything else it checks.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ReadLines.h"
#include "lumo/Exchange.h"

// The attributes (layer group, layer, pen colour, line type, width, marks, index point) of a
// line added now.
inline TEntAttr NextAttr(TJGdata& d) {
    d.A_Line(0, 0, 1, 1);
    return d.EntLine[static_cast<std::size_t>(d.EntLineN) - 1].att;
}

// A text added now: its style (cn), size (mw, mh, md), colour (att.Col), "cc" value and font.
inline TEntText NextText(TJGdata& d) {
    d.A_Text(0, 0, 0, 1, 0, u"t");
    return d.EntText[static_cast<std::size_t>(d.EntTextN) - 1];
}

// The colour of a point added now.
inline int NextPointColour(TJGdata& d) {
    d.A_Ten(0, 0);
    return d.EntPnt[static_cast<std::size_t>(d.EntPntN) - 1].att.Col;
}

// The solid colour (Color) of a two-point solid added now.
inline int NextSolidColour(TJGdata& d) {
    d.A_Solid2(0, 0, 1, 1);
    return d.EntSld2[static_cast<std::size_t>(d.EntSld2N) - 1].Color;
}

// The free text style (sizes and colour) kept under a predefined style, as a "cn0" line without
// values brings it back for the next text.
struct FreeStyle {
    double mw, mh, md;
    int col;
    bool operator==(const FreeStyle&) const = default;
};
inline void PrintTo(const FreeStyle& s, std::ostream* os) {
    *os << "{mw " << s.mw << ", mh " << s.mh << ", md " << s.md << ", col " << s.col << "}";
}
inline FreeStyle FreeStyleKept(TJGdata& d) {
    ReadLines(d, {u"cn0"});
    const TEntText t = NextText(d);
    return {t.mw, t.mh, t.md, t.att.Col};
}

// The lines call(d) appends to the command buffer.
template <class Call>
std::vector<std::u16string> LinesWritten(TJGdata& d, Call call) {
    const auto before = static_cast<std::ptrdiff_t>(d.t_MemN);
    call(d);
    return {d.t_Mem.begin() + before, d.t_Mem.begin() + d.t_MemN};
}

// The reader's modes as the next lines read show them: the run number (CrvNo) a plain line read
// now takes, 0 outside a run and -1 when dimension mode takes it as the dimension line; and the
// same for a plain line read after a "pl", which opens the next run.
struct ReadModes {
    int lineRun;
    int nextRun;
    bool operator==(const ReadModes&) const = default;
};
inline ReadModes NextReadModes(TJGdata& d) {
    const auto runOfLineRead = [&d](std::initializer_list<std::u16string_view> lines) {
        const int before = d.EntLineN;
        ReadLines(d, lines);
        return d.EntLineN > before ? d.EntLine[static_cast<std::size_t>(before)].CrvNo : -1;
    };
    const int lineRun = runOfLineRead({u"0 0 1 1"});
    return {lineRun, runOfLineRead({u"pl", u"0 0 1 1"})};
}
