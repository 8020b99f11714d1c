// Attribute commands: pen, line type, width, text style, "cc" value, font, point and solid colour,
// attribute marks and the area. A setting is written only when its force flag is raised or its
// value differs from the one last written, so a run of entities carries each setting once.
#include <string>
#include <string_view>
#include <utility>

#include "exchange/AttrValues.h"
#include "exchange/CommandText.h"
#include "lumo/Exchange.h"

using namespace lumo::detail;

namespace {

// The common rule: a raised force flag or a new value takes the value and lowers the flag, and
// the caller writes its line; otherwise nothing changes. Returns whether the line is due.
template <typename T>
bool TakeSetting(bool& flag, T& current, const T& value) {
    if (!flag && value == current) return false;
    current = value;
    flag = false;
    return true;
}

}  // namespace

void TJGdata::NormaliseMjs(int& mjs, double& mw, double& mh, double& md, int& col, int mode) {
    if (mode == 1) col = ConvCol(col);
    if (mjs >= 0 && mjs <= 10) return;
    mjs = CurMjs;
    if (mjs != 0) return;
    mw = CurMjsW;
    mh = CurMjsH;
    md = CurMjsD;
    col = CurMjsC;
}

void TJGdata::S_Col(int col, int mode) {
    if (mode == 1) col = ConvCol(col);
    if (!TakeSetting(w_FlgCol, w_Col, col)) return;
    w_FlgSCol = false;
    SendMem(command::IntLine(u"lc", col));
}

void TJGdata::S_Ltp(int ltp, int mode) {
    if (mode == 1) ltp = ConvLtp(ltp);
    if (TakeSetting(w_FlgLtp, w_Ltp, ltp)) SendMem(command::IntLine(u"lt", ltp));
}

void TJGdata::S_Wid(int wid) {
    // Widths go only to a host that reported a width of its own.
    if (!WidF) return;
    wid = attr::Width(wid, CurWid);
    if (TakeSetting(w_FlgWid, w_Wid, wid)) SendMem(command::IntLine(u"lw", wid));
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
    NormaliseMjs(mjs, mw, mh, md, col, mode);
    const bool freeStyleChanged =
        mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeStyleChanged) return;
    w_Mjs = mjs;
    w_FlgMjs = false;
    if (mjs != 0) {
        SendMem(command::IntLine(u"cn", mjs));
        return;
    }
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    SendMem(command::LineBuilder(u"cn0 ").Numbers({mw, mh, md}).IntField(col).Done());
}

void TJGdata::S_Mbs(int mbs) {
    mbs = attr::Mbs(mbs);
    if (TakeSetting(w_FlgMbs, w_Mbs, mbs)) SendMem(command::IntLine(u"cc", mbs));
}

void TJGdata::S_Font(const std::u16string& fnt) {
    const std::u16string& name = attr::Font(fnt, CurFont);
    if (TakeSetting(w_FlgFont, w_Font, name)) SendMem(u"cn\"$" + name);
}

void TJGdata::S_PCol(int col, int mode) {
    if (mode == 1) col = ConvCol(col);
    if (TakeSetting(w_FlgPCol, w_PtCol, col)) SendMem(command::IntLine(u"pn", col));
}

void TJGdata::S_SCol(int col) {
    col = attr::SolidColour(col);
    // "lc10 " sets the pen colour 10 and the solid colour at once: it is due whenever either
    // differs, and afterwards both are known.
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = 10;
    w_FlgCol = false;
    SendMem(command::IntLine(u"lc10 ", col));
}

void TJGdata::S_SColRGB(int r, int g, int b) {
    // The same line as S_SCol, so the same pen-colour bookkeeping.
    S_SCol(attr::SolidColourRGB(r, g, b));
}

void TJGdata::S_Attr(int att) {
    // Most entities carry no mark: the replay asks this of every one.
    if ((att & 31) == 0) return;
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(int at1, int at2, int at3, int at4, int at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    // The marks apply to the next entity only.
    static constexpr std::u16string_view kLines[] = {u"z1", u"z2", u"z3", u"z4", u"z5"};
    const int marks =
        attr::Marks((at1 ? 1 : 0) | (at2 ? 2 : 0) | (at3 ? 4 : 0) | (at4 ? 8 : 0) | (at5 ? 16 : 0));
    for (int bit = 0; bit < 5; ++bit) {
        if ((marks & (1 << bit)) != 0) SendMem(kLines[bit]);
    }
}

void TJGdata::S_Area() {
    SendMem(command::NumberLine(u"hn ", {AreaX1, AreaY1, AreaX2, AreaY2}));
}
