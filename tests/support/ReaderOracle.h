// The reader's reference: a file decoded whole, split into lines of text and every line tokenized
// as text, the way the reader read every file before it learnt to split byte encodings before
// decoding them (and still reads UTF-16). And the whole state of a TJGdata as text, so that two
// drawings compare field by field and a difference shows where it lies.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ReaderInputs.h"
#include "TJGdataTestAccess.h"
#include "exchange/EntityKinds.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

namespace reader_oracle {

// Reads the file as OpenTempFile does, through the reference path.
inline bool OpenTempFileByText(TJGdata& d, const std::u16string& fn) {
    d.MojiCode = false;
    if (!platform::FileExists(fn)) return false;
    const auto loaded = platform::LoadTextFile(fn);
    if (!loaded) return false;
    platform::ForEachLine(
        loaded->text, [&d](std::u16string_view line) { TJGdataTestAccess::ReadTempLine(d, line); });
    d.MojiCode = loaded->encoding == platform::TextEncoding::Utf8;
    return true;
}

// Writes values as text, exactly: doubles by their bits (so -0.0 differs from 0.0), texts by their
// code units.
class StateText {
  public:
    StateText& operator()(int v) {
        text_ += std::to_string(v) + ' ';
        return *this;
    }
    StateText& operator()(bool v) { return (*this)(static_cast<int>(v)); }
    StateText& operator()(double v) {
        char hex[40];
        std::snprintf(hex, sizeof hex, "%a ", v);
        text_ += hex;
        return *this;
    }
    StateText& operator()(const std::u16string& v) {
        text_ += '"';
        for (const char16_t c : v) {
            char unit[8];
            std::snprintf(unit, sizeof unit, c >= 0x20 && c < 0x7F ? "%c" : "<%04X>", c);
            text_ += unit;
        }
        text_ += "\" ";
        return *this;
    }
    template <class First, class Second, class... Rest>
    StateText& operator()(const First& first, const Second& second, const Rest&... rest) {
        (*this)(first);
        (*this)(second);
        ((*this)(rest), ...);
        return *this;
    }
    StateText& Line(const char* what) {
        text_ += '\n';
        text_ += what;
        text_ += ": ";
        return *this;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

inline void Put(StateText& s, const TEntAttr& a) {
    s(a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr);
}
inline void Put(StateText& s, const TEntNo& e) {
    s(e.yn, e.no);
}
inline void Put(StateText& s, const TIndPoint& p) {
    s(p.flg, p.x, p.y, p.sta);
}
inline void Put(StateText& s, const TEntLine& e) {
    Put(s, e.att);
    s(e.CrvNo, e.x1, e.y1, e.x2, e.y2);
}
inline void Put(StateText& s, const TEntCircle& e) {
    Put(s, e.att);
    s(e.cx, e.cy, e.cr);
}
inline void Put(StateText& s, const TEntArc& e) {
    Put(s, e.att);
    s(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}
inline void Put(StateText& s, const TEntText& e) {
    Put(s, e.att);
    s(e.no, e.cc, e.cn, e.mw, e.mh, e.md, e.x1, e.y1, e.x2, e.y2, e.fo, e.st);
}
inline void Put(StateText& s, const TEntPnt& e) {
    Put(s, e.att);
    s(e.px, e.py);
}
inline void Put(StateText& s, const TEntMark& e) {
    Put(s, e.att);
    s(e.px, e.py, e.bai, e.ang, e.cod);
}
inline void Put(StateText& s, const TEntDim& e) {
    Put(s, e.att);
    Put(s, e.lin);
    Put(s, e.txt);
}
inline void Put(StateText& s, const TEntBlk& e) {
    Put(s, e.att);
    s(e.px, e.py, e.nam);
}
inline void Put(StateText& s, const TEntSld2& e) {
    Put(s, e.att);
    s(e.Color, e.x1, e.y1, e.x2, e.y2);
}
inline void Put(StateText& s, const TEntSld3& e) {
    Put(s, e.att);
    s(e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
inline void Put(StateText& s, const TEntSld4& e) {
    Put(s, e.att);
    s(e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}
inline void Put(StateText& s, const TEntSldC& e) {
    Put(s, e.att);
    s(e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}
inline void Put(StateText& s, const TEntSldD& e) {
    Put(s, e.att);
    s(e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}
inline void Put(StateText& s, const TPLine& e) {
    s(e.x1, e.y1, e.x2, e.y2);
}
inline void Put(StateText& s, const TMojisyu& m) {
    s(m.MjsW, m.MjsH, m.MjsD, m.MjsC);
}
inline void Put(StateText& s, const std::u16string& v) {
    s(v);
}
inline void Put(StateText& s, int v) {
    s(v);
}
inline void Put(StateText& s, double v) {
    s(v);
}

// An array: its length, then every element, one line each.
template <class T>
void PutArray(StateText& s, const char* what, const std::vector<T>& items) {
    s.Line(what)(static_cast<int>(items.size()));
    for (const T& item : items)
        Put(s.Line(" "), item);
}
inline void PutArray(StateText& s, const char* what, const TCommandLines& lines) {
    s.Line(what)(static_cast<int>(lines.size()));
    for (const std::u16string_view line : lines)
        Put(s.Line(" "), std::u16string(line));
}
template <class T, std::size_t N>
void PutArray(StateText& s, const char* what, const T (&items)[N]) {
    s.Line(what);
    for (const T& item : items)
        Put(s, item);
}

// Every field of the drawing, the private send state included.
inline std::string DrawingState(TJGdata& d) {
    using A = TJGdataTestAccess;
    StateText s;
    s.Line("settings")(d.MojiCode, d.Jikukaku, d.ZumenFile, d.ZumenXsize, d.ZumenYsize, d.Zusun);
    s(d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2);
    PutArray(s, "LGrpScale", d.LGrpScale);
    PutArray(s, "Mojisyu", d.Mojisyu);
    PutArray(s, "RGB", d.RGB);
    s.Line("current")(d.CurLGrp, d.CurLay, d.CurCol, d.CurLtp, d.CurWid, d.CurMjs, d.CurMjsW);
    s(d.CurMjsH, d.CurMjsD, d.CurMjsC, d.CurFont);
    s.Line("counts")(d.IPointN, d.WidF, d.EntN);
    lumo::detail::ForEachKind([&](auto kind) { s(d.*decltype(kind)::count); });
    s(d.t_MemN, d.t_PLineN, d.aCol, d.aSCol);
    s.Line("flags")(A::w_FlgLGrp(d), A::w_FlgLay(d), A::w_FlgCol(d), A::w_FlgLtp(d));
    s(A::w_FlgWid(d), A::w_FlgMjs(d), A::w_FlgMbs(d), A::w_FlgFont(d), A::w_FlgPCol(d));
    s(A::w_FlgSCol(d));
    s.Line("send state")(A::w_IPNo(d), A::w_LGrp(d), A::w_Lay(d), A::w_Col(d), A::w_Ltp(d));
    s(A::w_Wid(d), A::w_Mjs(d), A::w_MjsW(d), A::w_MjsH(d), A::w_MjsD(d), A::w_MjsC(d));
    s(A::w_Mbs(d), A::w_Font(d), A::w_Attr(d), A::w_CrvNo(d), A::w_CrvFl(d), A::w_DimFl(d));
    s(A::w_PtCol(d), A::w_SlCol(d));
    Put(s.Line("EntSunLine"), d.EntSunLine);
    PutArray(s, "IPoints", d.IPoints);
    PutArray(s, "LGrpStat", d.LGrpStat);
    PutArray(s, "LGrpName", d.LGrpName);
    PutArray(s, "LayStat", d.LayStat);
    PutArray(s, "LayName", d.LayName);
    PutArray(s, "EntNo", d.EntNo);
    lumo::detail::ForEachKind([&](auto kind) {
        const std::string name = "kind " + std::to_string(decltype(kind)::code);
        PutArray(s, name.c_str(), d.*decltype(kind)::items);
    });
    PutArray(s, "t_Mem", d.t_Mem);
    PutArray(s, "t_PLine", d.t_PLine);
    return s.text();
}

// What a names-only reading (OpenTempFileNames) of a file must leave, from the full reading of
// it: a fresh drawing with the full reading's layer tables, CurLGrp, CurLay and MojiCode, and its
// layer selection in the send state.
inline std::string NamesOnlyState(TJGdata& full) {
    using A = TJGdataTestAccess;
    TJGdata d;
    d.MojiCode = full.MojiCode;
    d.CurLGrp = full.CurLGrp;
    d.CurLay = full.CurLay;
    d.LGrpStat = full.LGrpStat;
    d.LGrpName = full.LGrpName;
    d.LayStat = full.LayStat;
    d.LayName = full.LayName;
    A::w_FlgLGrp(d) = A::w_FlgLGrp(full);
    A::w_FlgLay(d) = A::w_FlgLay(full);
    A::w_LGrp(d) = A::w_LGrp(full);
    A::w_Lay(d) = A::w_Lay(full);
    return DrawingState(d);
}

// The first line where two state texts differ, with its number; empty when they are equal.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    const auto lineOf = [start](const std::string& s) {
        return s.substr(start, s.find('\n', start) - start);
    };
    return "state line " + std::to_string(line) + ": " + lineOf(a) + " | reference: " + lineOf(b);
}

// Reads the file in full and names only: where the names-only reading leaves another drawing or
// answer than NamesOnlyState asks; empty when it leaves that one.
inline std::string NamesReadDifference(const std::u16string& fn) {
    TJGdata full, names;
    const bool fullRead = full.OpenTempFile(fn);
    if (names.OpenTempFileNames(fn) != fullRead) return "the answers differ";
    if (names.FileBytesLookLike() != full.FileBytesLookLike())
        return "the guessed encodings differ";
    return FirstDifference(DrawingState(names), NamesOnlyState(full));
}

// The lines of a text in a byte encoding (its mark left out) that a names-only reading reads
// (HasLayerLead), each ended by CR LF: a file of them alone reads in full as the names-only
// reading reads the whole.
inline std::string LayerLinesOf(std::string_view bytes) {
    std::u16string units;
    for (const char b : bytes)
        units.push_back(static_cast<unsigned char>(b));
    std::string kept;
    platform::ForEachLine(units, [&kept](std::u16string_view line) {
        const std::string narrow(line.begin(), line.end());
        if (reader_inputs::HasLayerLead(narrow)) kept += narrow + "\r\n";
    });
    return kept;
}

}  // namespace reader_oracle
