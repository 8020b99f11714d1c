// The exchange-file reader: the file as a whole, the dispatch of a line by its first token, and
// every line that is not an entity (drawing settings, layer tables, attributes, modes, index
// points). The entity lines are in ReaderEntities.cpp.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "exchange/Arithmetic.h"
#include "exchange/EntityKinds.h"
#include "exchange/Growth.h"
#include "exchange/Tokenizer.h"
#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"
#include "platform/LineReader.h"
#include "platform/Memory.h"
#include "util/Digits.h"

using namespace lumo::detail;

namespace {

using std::u16string_view;

// The element at index i, or nothing when i lies outside the table: indices that come from the
// attribute state may have been set out of range by a caller.
template <class T>
T* At(std::vector<T>& items, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(i)];
}

// Index group * 16 + layer, or -1 when either lies outside 0 to 15.
int LayerIndex(int group, int layer) {
    if (group < 0 || group > 15 || layer < 0 || layer > 15) return -1;
    return group * 16 + layer;
}

// The hexadecimal digit at position i of t; 0 when there is none or it is no hexadecimal digit.
int HexDigitAt(u16string_view t, std::size_t i) {
    return i < t.size() ? std::max(HexDigitValue(t[i]), 0) : 0;
}

// "cc" + one digit from 0 to 8; anything else gives 0.
int CcValue(u16string_view t0) {
    const char16_t c = t0.size() > 2 ? t0[2] : u'\0';
    return c >= u'0' && c <= u'8' ? c - u'0' : 0;
}

// The first value of its kind is the host's current setting.
void TakeFirst(bool& flag, int& current, int value) {
    if (!flag) return;
    current = value;
    flag = false;
}

// An "lg" or "ly" line selects the layer group or layer value; the first of its kind is the
// host's current one.
void SelectLayer(bool& flag, int& current, int& selected, int value) {
    TakeFirst(flag, current, value);
    selected = value;
}

void SetFreeStyle(const TMojisyu& style, double& mw, double& mh, double& md, int& mc) {
    mw = style.MjsW;
    mh = style.MjsH;
    md = style.MjsD;
    mc = style.MjsC;
}

// A name is the rest of token 0 after its keyword, then every further token after one blank.
void ReadName(std::u16string* name, const TokenTable& t) {
    if (!name) return;
    name->assign(t[0].substr(3));
    for (int k = 1; k < t.Count(); ++k) {
        name->push_back(u' ');
        name->append(t[k]);
    }
}

// "hcw", "hch", "hcd", "hcc": one value for each of the ten text styles.
bool ReadStyleTable(TJGdata& d, const TokenTable& t) {
    const u16string_view t0 = t[0];
    if (t0.size() != 3 || !t0.starts_with(u"hc") || t.Count() < 11) return false;
    const char16_t which = t0[2];
    if (which != u'w' && which != u'h' && which != u'd' && which != u'c') return false;
    for (int k = 1; k <= 10; ++k) {
        TMojisyu& m = d.Mojisyu[k];
        if (which == u'w') m.MjsW = t.F(k);
        if (which == u'h') m.MjsH = t.F(k);
        if (which == u'd') m.MjsD = t.F(k);
        if (which == u'c') m.MjsC = t.I(k);
    }
    return true;
}

// "hrgb": as many colour values as the line has, up to the size of the table.
void ReadRgb(TJGdata& d, const TokenTable& t) {
    constexpr int kMax = static_cast<int>(std::extent_v<decltype(TJGdata::RGB)>);
    for (int k = 1; k < t.Count() && k <= kMax; ++k)
        d.RGB[k - 1] = t.I(k);
}

// The drawing-wide settings: "file=", "hk", "hs", "hzs", the style tables, "bz", "hn", "hrgb".
bool ReadDrawingSetting(TJGdata& d, const TokenTable& t) {
    const u16string_view t0 = t[0];
    const int n = t.Count();
    if (t0.starts_with(u"file=")) {
        d.ZumenFile.assign(t0.substr(5));
    } else if (t0 == u"hk" && n >= 2) {
        d.Jikukaku = t.F(1);
    } else if (t0 == u"hs" && n >= 17) {
        for (int k = 1; k <= 16; ++k)
            d.LGrpScale[k - 1] = t.F(k);
    } else if (t0 == u"hzs" && n >= 3) {
        t.ReadFloats(1, {&d.ZumenXsize, &d.ZumenYsize});
    } else if (t0 == u"bz") {
        d.Zusun = true;
    } else if (t0 == u"hn" && n >= 5) {
        t.ReadFloats(1, {&d.AreaX1, &d.AreaY1, &d.AreaX2, &d.AreaY2});
    } else if (t0 == u"hrgb" && n >= 9) {
        ReadRgb(d, t);
    } else {
        return ReadStyleTable(d, t);
    }
    return true;
}

// "hp" + number [+ marker] x y: index point 1 to 99. The last marker found in the order "-",
// "ln", "ci", "ch" gives how the point was given and ends the number.
void ReadIndexPoint(TJGdata& d, const TokenTable& t) {
    struct Marker {
        u16string_view text;
        int sta;
    };
    static constexpr Marker kMarkers[] = {{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}};
    const u16string_view t0 = t[0];
    u16string_view digits = t0.substr(2);
    int sta = 0;
    for (const Marker& m : kMarkers) {
        const std::size_t p = t0.find(m.text);
        if (p == u16string_view::npos || p < 2) continue;
        digits = t0.substr(2, p - 2);
        sta = m.sta;
    }
    const int k = MyStrToInt(digits);
    TIndPoint* point = k >= 1 && k <= 99 ? At(d.IPoints, k) : nullptr;
    if (!point) return;
    *point = {true, t.F(1), t.F(2), sta};
    d.IPointN = WrapAdd(d.IPointN, 1);
}

// "hhp" + number [+ marker]: the number of the index point the next entity refers to.
int IndexPointReference(u16string_view t0) {
    std::size_t len = t0.size();
    for (const u16string_view marker : {u"ln", u"ci", u"ch"}) {
        const std::size_t p = t0.find(marker);
        if (p != u16string_view::npos && p >= 3) len = p - 3;
    }
    return MyStrToInt(t0.substr(3, len));
}

// Calls fn(items, count) for the order list and every array of the entity store.
template <class Fn>
void ForEachCountedArray(TJGdata& d, Fn&& fn) {
    fn(d.EntNo, d.EntN);
    ForEachKind([&](auto kind) { fn(d.*decltype(kind)::items, d.*decltype(kind)::count); });
}

// After the first block of a large file: room for half as many elements again of each kind as
// the file will hold if the rest goes on as the part read so far. The arrays then grow by the
// growth rule without moving, and their fresh memory is prepared at once for what they are
// expected to hold; room beyond that is never touched, and gets no large pages either (a large
// page the expected part ends in would be faulted whole). A kind that turns out yet more frequent
// later grows as it would have anyway.
void ReserveForProjection(TJGdata& d, std::uint64_t done, std::uint64_t total) {
    if (done == 0 || total <= done) return;
    const double factor = static_cast<double>(total) / static_cast<double>(done);
    ForEachCountedArray(d, [factor](auto& items, int count) {
        if (count <= 0) return;
        const auto expected = static_cast<std::size_t>(count * factor);
        ReserveForCount(items, count,
                        expected + expected / 2 + 1000 - static_cast<std::size_t>(count));
        const std::size_t size = sizeof items[0];
        platform::PrepareFreshMemory(items.data(), expected * size, expected * size);
    });
}

// Whether token 0 of a line may begin with "lg" or "ly", from the line's first characters: the
// tokenizer passes over blanks and tabs before token 0 and drops control characters and a
// quotation mark, so token 0 begins with the first character that is none of these and goes on
// with the next one that is no control character or quotation mark. In a line of bytes, a byte
// from 0x80 on begins a character from U+0080 on (ByteDecoder), never an "l". A line let through
// may still be none (a blank after a quotation mark belongs to the token): its tokens decide.
template <class Char>
bool MayBeLayerLine(std::basic_string_view<Char> line) {
    const auto unit = [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c); };
    std::size_t i = 0;
    while (i < line.size() && (unit(line[i]) <= 0x20 || line[i] == Char{'"'}))
        ++i;
    if (i == line.size() || line[i] != Char{'l'}) return false;
    ++i;
    while (i < line.size() && (unit(line[i]) < 0x20 || line[i] == Char{'"'}))
        ++i;
    return i < line.size() && (line[i] == Char{'g'} || line[i] == Char{'y'});
}

// The lines a names-only reading needs: those that may begin with "lg" or "ly" (MayBeLayerLine).
constexpr platform::LineLead kLayerLead = {'l', {'g', 'y'}};

// A line that is a keyword selecting a layer or pen alone with its value, nothing else: "lg" or
// "ly" alone or followed by one hexadecimal digit, "lc", "lt" or "lw" followed by one or two
// decimal digits. That is the form of nearly every such line among a drawing's entities (some
// 15 lines in a hundred): one token that selects and sets no status, which is read at once
// without the tokenizer.
struct BareSelectLine {
    char kind;  // the keyword's second character
    int value;
};

// The line as a BareSelectLine, or nothing when it has any other form (the tokenizer reads it).
template <class Char>
std::optional<BareSelectLine> AsBareSelectLine(std::basic_string_view<Char> line) {
    if (line.size() < 2 || line.size() > 4 || line[0] != Char{'l'}) return std::nullopt;
    const Char kind = line[1];
    if (kind == Char{'g'} || kind == Char{'y'}) {
        if (line.size() > 3) return std::nullopt;
        const int value = line.size() == 3 ? HexDigitValue(line[2]) : 0;
        if (value < 0) return std::nullopt;
        return BareSelectLine{static_cast<char>(kind), value};
    }
    if (kind != Char{'c'} && kind != Char{'t'} && kind != Char{'w'}) return std::nullopt;
    if (line.size() < 3) return std::nullopt;
    int value = 0;
    for (std::size_t i = 2; i < line.size(); ++i) {
        if (!IsDecimalDigit(line[i])) return std::nullopt;
        value = value * 10 + static_cast<int>(line[i] - Char{'0'});
    }
    return BareSelectLine{static_cast<char>(kind), value};
}

// Hands the lines of a file to a TJGdata's line readers, all of them or those of a lead; remembers
// whether any line came or was passed over.
template <class ByteFn, class TextFn, class ProgressFn>
class LinesTo final : public platform::LineSink {
  public:
    LinesTo(ByteFn byteLine, TextFn textLine, ProgressFn progress, const platform::LineLead* lead)
        : byteLine_(byteLine), textLine_(textLine), progress_(progress), lead_(lead) {}

    void ByteLine(std::string_view line, const platform::ByteDecoder& decoder) override {
        linesRead_ = true;
        byteLine_(line, decoder);
    }
    void TextLine(u16string_view line) override {
        linesRead_ = true;
        textLine_(line);
    }
    void Progress(std::uint64_t done, std::uint64_t total) override { progress_(done, total); }
    const platform::LineLead* Lead() const override { return lead_; }
    void Passed() override { linesRead_ = true; }

    bool linesRead() const { return linesRead_; }

  private:
    ByteFn byteLine_;
    TextFn textLine_;
    ProgressFn progress_;
    const platform::LineLead* lead_;
    bool linesRead_ = false;
};

}  // namespace

// A file that fails to read midway leaves the state a fresh TJGdata has, as a file that cannot
// be read at all does.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
    return ReadExchangeFile(fn, false);
}

bool TJGdata::OpenTempFileNames(const std::u16string& fn) {
    return ReadExchangeFile(fn, true);
}

// A bare layer or pen line (BareSelectLine) selects at once what its row would select. Reading
// names only, a line that cannot be a layer line is passed over: in a byte encoding the
// platform's scan does not hand it over at all (kLayerLead), in UTF-16 or a code page decoded
// whole it is passed over at a glance; the others go through the tokenizer and the rows of the
// layer tables, as in a full reading.
bool TJGdata::ReadExchangeFile(const std::u16string& fn, bool namesOnly) {
    MojiCode = false;
    replacedChars_ = 0;
    bytesLookLike_ = 0;
    if (!MyFileExists(fn)) return false;
    // A line of bytes comes with its decoder, a line of text without one.
    const auto readLine = [this, namesOnly](auto line, const auto&... decoder) {
        if (const std::optional<BareSelectLine> bare = AsBareSelectLine(line)) {
            // A pen changes no name: a names-only reading passes over the pen lines.
            if (!namesOnly || bare->kind == 'g' || bare->kind == 'y') {
                SelectByLine(bare->kind, bare->value);
            }
            return;
        }
        if (!namesOnly) return ReadTempLine(line, decoder...);
        if (!MayBeLayerLine(line)) return;
        tokens_->Split(line, decoder...);
        ReadLayerTokens(*tokens_);
    };
    bool projected = namesOnly;  // no entity is read, so no array is reserved for them
    const auto progress = [this, &projected](std::uint64_t done, std::uint64_t total) {
        if (!projected) ReserveForProjection(*this, done, total);
        projected = true;
    };
    LinesTo lines(readLine, readLine, progress, namesOnly ? &kLayerLead : nullptr);
    std::size_t replaced = 0;
    int looksLike = 0;
    const auto encoding = platform::ReadLines(fn, lines, FileCodePage, &replaced, &looksLike);
    if (!encoding) {
        if (lines.linesRead()) DataInit();
        return false;
    }
    MojiCode = *encoding == platform::TextEncoding::Utf8;
    replacedChars_ = replaced;
    bytesLookLike_ = looksLike;
    return true;
}

int TJGdata::FileBytesLookLike() const {
    return bytesLookLike_;
}

int TJGdata::ReplacedChars() const {
    return static_cast<int>(std::min<std::size_t>(replacedChars_, INT_MAX));
}

// A line is split into tokens and goes to the readers of the lines that are no entities, chosen
// by the first character of its first token (ReadSettingLine); a line none of them takes goes to
// the entity lines (ReaderEntities.cpp). An empty line is nothing.
void TJGdata::ReadTempLine(u16string_view line) {
    tokens_->Split(line);
    ReadTokens(*tokens_);
}

void TJGdata::ReadTempLine(std::string_view line, const platform::ByteDecoder& decoder) {
    tokens_->Split(line, decoder);
    ReadTokens(*tokens_);
}

// The rows that a line whose token 0 begins with "lg" or "ly" reaches in ReadTokens.
void TJGdata::ReadLayerTokens(const TokenTable& t) {
    const u16string_view t0 = t[0];
    if (t0.starts_with(u"lg") || t0.starts_with(u"ly")) ReadLayerLine(t);
}

void TJGdata::ReadTokens(const TokenTable& t) {
    if (t.Count() == 1 && t.Lead() == u'\0') return;
    if (ReadSettingLine(t)) return;
    ReadEntityLine(t);
}

bool TJGdata::ReadSettingLine(const TokenTable& t) {
    switch (t.Lead()) {
        case u'f':
        case u'b':
            return ReadDrawingSetting(*this, t);
        case u'h':
            return ReadDrawingSetting(*this, t) || ReadIndexPointLine(t);
        case u'l':
            return ReadLayerLine(t);
        case u'c':
            return ReadTextAttrLine(t);
        case u'z':
        case u'p':
        case u'm':
        case u'#':
            return ReadAttrOrModeLine(t[0]);
        default:
            return false;
    }
}

// "lgn", "lyn" (names), "lg", "ly" (selection and status), "lc", "lt", "lw" (pen).
bool TJGdata::ReadLayerLine(const TokenTable& t) {
    const u16string_view t0 = t[0];
    if (t0.starts_with(u"lgn")) {
        ReadName(At(LGrpName, w_LGrp), t);
        return true;
    }
    if (t0.starts_with(u"lyn")) {
        ReadName(At(LayName, LayerIndex(w_LGrp, w_Lay)), t);
        return true;
    }
    const char16_t kind = t0.size() < 2 ? u'\0' : t0[1];
    int value = 0;
    if (kind == u'g' || kind == u'y') {
        value = HexDigitAt(t0, 2);
    } else if (kind == u'c' || kind == u't' || kind == u'w') {
        value = MyStrToInt(t0.substr(2));
    } else {
        return false;
    }
    SelectByLine(static_cast<char>(kind), value);
    if (t.Count() < 2) return true;
    // The status a layer group or layer line sets, and the colour of "lc10".
    if (kind == u'g') {
        if (int* status = At(LGrpStat, value)) *status = t.I(1);
    } else if (kind == u'y') {
        if (int* status = At(LayStat, LayerIndex(w_LGrp, value))) *status = t.I(1);
    } else if (kind == u'c' && value == 10) {
        w_SlCol = t.I(1);
    }
    return true;
}

// What an "lg", "ly", "lc", "lt" or "lw" line selects (kind: the keyword's second character),
// and, as every such line does, the end of a polyline run.
void TJGdata::SelectByLine(char kind, int value) {
    if (kind == 'g') {
        SelectLayer(w_FlgLGrp, CurLGrp, w_LGrp, value);
    } else if (kind == 'y') {
        SelectLayer(w_FlgLay, CurLay, w_Lay, value);
    } else if (kind == 'c') {
        w_Col = value;
        TakeFirst(w_FlgCol, CurCol, w_Col);
    } else if (kind == 't') {
        w_Ltp = value;
        TakeFirst(w_FlgLtp, CurLtp, w_Ltp);
    } else if (kind == 'w') {
        w_Wid = value;
        TakeFirst(w_FlgWid, CurWid, w_Wid);
        WidF = true;
    }
    w_CrvFl = false;
}

// "cn$" (font), "cn" (text style), "cc". Token 0 begins with "c" (ReadSettingLine), so its second
// character decides at once: text lines ("ch", "cs", ...) pass on without a comparison of keywords.
bool TJGdata::ReadTextAttrLine(const TokenTable& t) {
    const u16string_view t0 = t[0];
    const char16_t second = t0.size() < 2 ? u'\0' : t0[1];
    if (second == u'n' && t0.size() > 2 && t0[2] == u'$') {
        const u16string_view name = t0.substr(3);
        if (CurFont.empty()) CurFont.assign(name);
        w_Font.assign(name);
    } else if (second == u'n') {
        ReadTextStyle(t);
    } else if (second == u'c') {
        w_Mbs = CcValue(t0);
    } else {
        return false;
    }
    w_CrvFl = false;
    return true;
}

// "cn" + style; the free style 0 brings its width, height, spacing and colour along.
void TJGdata::ReadTextStyle(const TokenTable& t) {
    const int s = MyStrToInt(t[0].substr(2));
    const bool free = s == 0 && t.Count() >= 5;
    const TMojisyu style = free ? TMojisyu{t.F(1), t.F(2), t.F(3), t.I(4)} : TMojisyu{};
    if (w_FlgMjs) {
        CurMjs = s;
        if (free) SetFreeStyle(style, CurMjsW, CurMjsH, CurMjsD, CurMjsC);
        w_FlgMjs = false;
    }
    w_Mjs = s;
    if (free) SetFreeStyle(style, w_MjsW, w_MjsH, w_MjsD, w_MjsC);
}

// "z1" to "z5" (attribute bits for the next entity), "pn" (point colour), and the modes: "pl"
// opens a polyline run, "msg" enters dimension mode, "#" returns to the normal mode.
bool TJGdata::ReadAttrOrModeLine(u16string_view t0) {
    if (t0.size() == 2 && t0[0] == u'z' && t0[1] >= u'1' && t0[1] <= u'5') {
        w_Attr |= 1 << (t0[1] - u'1');
    } else if (t0.starts_with(u"pn")) {
        w_PtCol = MyStrToInt(t0.substr(2));
        w_CrvFl = false;
    } else if (t0 == u"pl") {
        w_CrvNo = WrapAdd(w_CrvNo, 1);
        w_CrvFl = true;
        w_DimFl = false;
    } else if (t0 == u"msg") {
        w_DimFl = true;
        w_CrvFl = false;
    } else if (t0 == u"#") {
        w_CrvFl = false;
        w_DimFl = false;
    } else {
        return false;
    }
    return true;
}

// "hp" (index point, at least three tokens) and "hhp" (index-point reference).
bool TJGdata::ReadIndexPointLine(const TokenTable& t) {
    const u16string_view t0 = t[0];
    if (t0.starts_with(u"hp")) {
        if (t.Count() < 3) return false;
        ReadIndexPoint(*this, t);
        return true;
    }
    if (t0.starts_with(u"hhp")) {
        w_IPNo = IndexPointReference(t0);
        return true;
    }
    return false;
}
