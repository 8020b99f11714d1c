// The exchange-file reader: the file, the tokenizer, and every line that is not an entity.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/Tokenizer.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "support/PinnedCodePage.h"
#include "support/ReadLines.h"
#include "support/SendState.h"
#include "support/TempDir.h"
#include "support/TestData.h"

namespace {

using lumo::detail::TokenTable;
using Lines = std::vector<std::u16string>;

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// The file.

// The fixtures reader_cp932.txt and reader_utf16be.txt hold these lines too.
constexpr std::u16string_view kLayerLines =
    u"lg2\r\nly3\r\nlyn\u58C1 \u4E0B\u5730\r\nlgn\u8868\uFF76\uFF85\r\nlc5\r\n";

TEST(ReaderFile, EveryEncodingGivesTheSameLines) {
    struct Case {
        const char* label;
        std::string bytes;
        bool mojiCode;
    };
    const Case cases[] = {
        {"UTF-8 with its mark",
         "\xEF\xBB\xBFlg2\r\nly3\r\nlyn\xE5\xA3\x81 \xE4\xB8\x8B\xE5\x9C\xB0\r\n"
         "lgn\xE8\xA1\xA8\xEF\xBD\xB6\xEF\xBE\x85\r\nlc5\r\n",
         true},
        {"UTF-16 LE with its mark", "\xFF\xFE" + Utf16LeBytes(kLayerLines), false},
        {"UTF-16 BE with its mark", ReadTestData("reader_utf16be.txt"), false},
        {"CP932 without a mark", ReadTestData("reader_cp932.txt"), false},
    };
    const PinnedCodePage cp932(932);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        TJGdata d;
        d.MojiCode = !c.mojiCode;
        EXPECT_TRUE(d.OpenTempFile(dir.write("JWC_TEMP.TXT", c.bytes)));
        EXPECT_EQ(d.MojiCode, c.mojiCode);
        EXPECT_EQ(d.LayName[2 * 16 + 3], u"\u58C1 \u4E0B\u5730");  // 壁 下地
        EXPECT_EQ(d.LGrpName[2], u"\u8868\uFF76\uFF85");  // 表ｶﾅ: half-width katakana are kept
        EXPECT_EQ(NextAttr(d).Col, 5);                    // the last line was read
    }
}

TEST(ReaderFile, LinesEndAtCrLfCrOrLf) {
    for (const char* br : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(br)));
        const std::string s(br);
        TempDir dir;
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.write(
            "JWC_TEMP.TXT", "lg1" + s + "lgnA  B" + s + "ly2" + s + "lynC" + s + s + "lw3")));
        EXPECT_EQ(d.LGrpName[1], u"A B");
        EXPECT_EQ(d.LayName[1 * 16 + 2], u"C");
        EXPECT_EQ(NextAttr(d).Wid, 3);  // the last line, without a final break
    }
}

TEST(ReaderFile, NulEndsTheText) {
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(dir.write("JWC_TEMP.TXT", std::string("lg1\nlgnA\0B\nly1\n", 15))));
    EXPECT_EQ(d.LGrpName[1], u"A");
    EXPECT_EQ(d.CurLay, 0);  // "ly1" after the NUL was not read
    EXPECT_EQ(NextAttr(d).Lay, 0);
}

TEST(ReaderFile, NoFileReadsNothingAndReportsFalse) {
    TempDir dir;
    const std::u16string names[] = {u"", dir.file("missing.txt"), dir.file("")};  // last: a folder
    for (const std::u16string& name : names) {
        TJGdata d;
        d.MojiCode = true;
        EXPECT_FALSE(d.OpenTempFile(name));
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(d.EntN, 0);
        EXPECT_EQ(LinesWritten(d, [](TJGdata& e) { e.S_LGrp(0); }), Lines{u"lg0"});  // still forced
    }
}

TEST(ReaderFile, EmptyFileIsReadWithoutLines) {
    TempDir dir;
    TJGdata d;
    EXPECT_TRUE(d.OpenTempFile(dir.write("JWC_TEMP.TXT", "")));
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(LinesWritten(d, [](TJGdata& e) { e.S_LGrp(0); }), Lines{u"lg0"});  // still forced
}

// ---------------------------------------------------------------------------------------------
// The tokenizer.

std::vector<std::u16string> Split(TokenTable& t, std::u16string_view line) {
    t.Split(line);
    std::vector<std::u16string> tokens;
    for (int k = 0; k < t.Count(); ++k)
        tokens.emplace_back(t[k]);
    return tokens;
}

TEST(Tokenizer, SplitsALineByItsRules) {
    struct Case {
        std::u16string_view line;
        std::vector<std::u16string> tokens;
    };
    const Case cases[] = {
        {u"x\ty 1 2", {u"x", u"y", u"1", u"2"}},
        {u"  a \t  b", {u"a", u"b"}},  // runs of separators make no empty tokens
        {u"lg1 ", {u"lg1", u""}},      // a trailing blank counts one more, empty, token
        {u"", {u""}},
        {u"   ", {u""}},
        {u"\"", {u""}},
        // A quotation mark is dropped and ends the splitting; a closing one stays.
        {u"lgn\"A  B", {u"lgnA  B"}},
        {u"ch 0 0 1 0 \"a \"b\" c", {u"ch", u"0", u"0", u"1", u"0", u"a \"b\" c"}},
        // "=" stays and ends the splitting.
        {u"file=C:\\dwg\\plan 2", {u"file=C:\\dwg\\plan 2"}},
        {u"a b=c \"d", {u"a", u"b=c \"d"}},
        // Control characters are dropped, tabs too once splitting has ended.
        {u"a\x01"
         u"b\r c",
         {u"ab", u"c"}},
        {u"x \"a\tb c", {u"x", u"ab c"}},
        // Everything from U+007F on is an ordinary character.
        {u"a\x7F"
         u"b \uFF71\uFF72 \U00020BB7 a\u3000b",
         {u"a\x7F"
          u"b",
          u"\uFF71\uFF72", u"\U00020BB7", u"a\u3000b"}},
    };
    TokenTable t;
    for (const Case& c : cases) {
        EXPECT_EQ(Split(t, c.line), c.tokens) << testing::PrintToString(std::u16string(c.line));
    }
}

std::u16string NumberedTokens(int count, std::u16string_view tail) {
    std::u16string line;
    for (int k = 0; k < count; ++k) {
        if (k > 0) line += u' ';
        line += u't';
        for (const char c : std::to_string(k))
            line += static_cast<char16_t>(c);
    }
    return line += tail;
}

// Each byte as the code unit of the same value: a decoder under which a line in bytes must split
// as its widened text does.
class WideningDecoder : public platform::ByteDecoder {
  public:
    char16_t* DecodeTo(std::string_view bytes, char16_t* out) const override {
        for (const char byte : bytes)
            *out++ = static_cast<unsigned char>(byte);
        return out;
    }
};

// The same lines as text and in bytes.
TEST(Tokenizer, KeepsTheFirst400TokensOfALongerLine) {
    const WideningDecoder decoder;
    TokenTable t;
    for (const std::u16string& line : {NumberedTokens(401, u""), NumberedTokens(400, u" "),
                                       NumberedTokens(400, u" \""), NumberedTokens(450, u" \"x y"),
                                       std::u16string(u"\x01").append(NumberedTokens(401, u""))}) {
        const std::string bytes(line.begin(), line.end());
        for (const bool inBytes : {false, true}) {
            if (inBytes)
                t.Split(bytes, decoder);
            else
                t.Split(line);
            ASSERT_EQ(t.Count(), 400);
            EXPECT_EQ(std::u16string(t[399]), u"t399");
            EXPECT_TRUE(t[400].empty());
        }
    }
}

// The rules, one character at a time, without a limit on the slots.
std::vector<std::u16string> ReferenceSplit(std::u16string_view line) {
    std::vector<std::u16string> slots(1);
    bool splitting = true;
    for (const char16_t c : line) {
        const bool special = c < 0x7F && splitting;
        if (special && c == u'"') {
            splitting = false;
        } else if (special && (c == u' ' || c == u'\t')) {
            if (!slots.back().empty()) slots.emplace_back();
        } else if (c >= 0x20) {
            if (special && c == u'=') splitting = false;
            slots.back() += c;
        }
    }
    if (slots.size() > 400) slots.resize(400);
    return slots;
}

TEST(Tokenizer, AgreesWithTheRulesOnRandomLines) {
    const char16_t alphabet[] = {u'a',
                                 u'1',
                                 u' ',
                                 u' ',
                                 u'\t',
                                 u'"',
                                 u'=',
                                 u'\x01',
                                 u'\x7F',
                                 u'\uFF71',
                                 char16_t{0xD842},
                                 char16_t{0xDFB7},
                                 u'\u3000'};
    std::mt19937 random(12345);
    TokenTable t;
    for (int i = 0; i < 20000; ++i) {
        // Mostly short lines; some long enough to pass the 400 slots.
        const std::size_t length = i % 50 == 0 ? 1200 : random() % 24;
        std::u16string line;
        for (std::size_t k = 0; k < length; ++k)
            line += alphabet[random() % std::size(alphabet)];
        ASSERT_EQ(Split(t, line), ReferenceSplit(line)) << testing::PrintToString(line);
    }
}

// Lines in bytes are split window by window: random lines of plain bytes and separators across
// several windows and past the 400 slots, each followed by a random tail that may turn splitting
// careful anywhere in a window.
TEST(Tokenizer, SplitsALineInBytesAsItsText) {
    const char plainBytes[] = {'a', '1', '.', '\x7F', '\xA0', ' ', ' ', '\t'};
    const char anyBytes[] = {'a', '1', ' ', '\t', '"', '=', '\x01', '\x7F', '\xA0'};
    std::mt19937 random(321);
    const WideningDecoder decoder;
    TokenTable t;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t plainLength = i % 50 == 0 ? 2400 + random() % 200 : random() % 200;
        const std::size_t tailLength = random() % 4 == 0 ? 0 : random() % 24;
        std::string line;
        for (std::size_t k = 0; k < plainLength; ++k)
            line += plainBytes[random() % std::size(plainBytes)];
        for (std::size_t k = 0; k < tailLength; ++k)
            line += anyBytes[random() % std::size(anyBytes)];
        std::u16string text;
        decoder.DecodeTo(line, text.append(line.size(), u'\0').data());
        t.Split(line, decoder);
        std::vector<std::u16string> tokens;
        for (int k = 0; k < t.Count(); ++k)
            tokens.emplace_back(t[k]);
        ASSERT_EQ(tokens, ReferenceSplit(text)) << testing::PrintToString(text);
        EXPECT_EQ(t.Lead(), tokens[0].empty() ? u'\0' : tokens[0][0]);
    }
}

TEST(Tokenizer, EveryLineSeesAFreshTable) {
    TokenTable t;
    t.Split(NumberedTokens(20, u""));
    EXPECT_EQ(Split(t, u"a b"), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_TRUE(t[5].empty());
    EXPECT_TRUE(t[2].empty());
}

// ---------------------------------------------------------------------------------------------
// Drawing settings.

TEST(ReaderSettings, HeaderLinesFillTheDrawingSettings) {
    TJGdata d;
    ReadLines(d,
              {u"file=C:\\dwg\\plan 2", u"hk 30.5", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
               u"hzs 420 297", u"hcw 1 2 3 4 5 6 7 8 9 10.5", u"hch 11 12 13 14 15 16 17 18 19 20",
               u"hcd 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1", u"hcc 1 2 3 4 5 6 7 8 9 $A", u"bz",
               u"hn -1 -2 3 4", u"hrgb 255 65280 3 4 5 6 7 8"});
    EXPECT_EQ(d.ZumenFile, u"C:\\dwg\\plan 2");
    EXPECT_EQ(d.Jikukaku, 30.5);
    EXPECT_EQ(d.LGrpScale[0], 1.0);
    EXPECT_EQ(d.LGrpScale[15], 16.0);
    EXPECT_EQ(d.ZumenXsize, 420.0);
    EXPECT_EQ(d.ZumenYsize, 297.0);
    EXPECT_EQ(d.Mojisyu[1].MjsW, 1.0);
    EXPECT_EQ(d.Mojisyu[10].MjsW, 10.5);
    EXPECT_EQ(d.Mojisyu[3].MjsH, 13.0);
    EXPECT_EQ(d.Mojisyu[9].MjsD, 0.9);
    EXPECT_EQ(d.Mojisyu[10].MjsC, 10);
    EXPECT_TRUE(d.Zusun);
    EXPECT_EQ(d.AreaX1, -1.0);
    EXPECT_EQ(d.AreaY1, -2.0);
    EXPECT_EQ(d.AreaX2, 3.0);
    EXPECT_EQ(d.AreaY2, 4.0);
    EXPECT_EQ(d.RGB[0], 255);
    EXPECT_EQ(d.RGB[1], 65280);
    EXPECT_EQ(d.RGB[7], 8);
    EXPECT_EQ(d.RGB[8], 0);
    EXPECT_EQ(d.EntN, 0);
}

// A header line with too few values is left to the rows after it: it is ignored, or, with four
// tokens, becomes a plain coordinate line.
TEST(ReaderSettings, TooFewValuesFallThrough) {
    struct Case {
        std::u16string_view line;
        bool plainLine;
    };
    const Case cases[] = {
        {u"hk", false},
        {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", false},
        {u"hs 5 6 7", true},
        {u"hzs 5", false},
        {u"hcw 1 2 3 4 5 6 7 8 9", false},
        {u"hcc 5 6 7", true},
        {u"hn 5 6 7", true},
        {u"hrgb 1 2 3 4 5 6 7", false},
        {u"hk 5 6 7", false},  // enough values: the axis angle, not a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        TJGdata d;
        ReadLines(d, {c.line});
        EXPECT_EQ(d.LGrpScale[0], 1.0);
        EXPECT_EQ(d.ZumenXsize, 1189.0);
        EXPECT_EQ(d.Mojisyu[1].MjsW, 3.0);
        EXPECT_EQ(d.Mojisyu[1].MjsC, 2);
        EXPECT_EQ(d.AreaX1, 0.0);
        EXPECT_EQ(d.RGB[0], 0);
        ASSERT_EQ(d.EntLineN, c.plainLine ? 1 : 0);
        if (c.plainLine) {
            EXPECT_EQ(d.EntLine[0].x1, 0.0);  // the keyword reads as 0
            EXPECT_EQ(d.EntLine[0].y1, 5.0);
            EXPECT_EQ(d.EntLine[0].y2, 7.0);
        }
    }
}

TEST(ReaderSettings, HrgbStoresAtMost356Values) {
    for (const int values : {356, 360, 420}) {
        std::u16string line = u"hrgb";
        for (int k = 1; k <= values; ++k) {
            line += u' ';
            for (const char c : std::to_string(k))
                line += static_cast<char16_t>(c);
        }
        TJGdata d;
        ReadLines(d, {line});
        EXPECT_EQ(d.RGB[0], 1) << values;
        EXPECT_EQ(d.RGB[355], 356) << values;
        EXPECT_EQ(d.AreaX1, 0.0) << values;  // the field after the table is untouched
    }
}

// Only a token that begins with "file=" names the drawing: a name containing "file=" stays a name.
TEST(ReaderSettings, FileNameLineMustBeginWithFile) {
    TJGdata d;
    ReadLines(d, {u"file=D:\\a b\\c.cad"});
    EXPECT_EQ(d.ZumenFile, u"D:\\a b\\c.cad");
    ReadLines(d, {u"lgnprofile=A", u"cn$myfile=X", u"ffile=abc", u"hfile=abc"});
    EXPECT_EQ(d.ZumenFile, u"D:\\a b\\c.cad");
    EXPECT_EQ(d.LGrpName[0], u"profile=A");
    EXPECT_EQ(NextText(d).fo, u"myfile=X");
}

// ---------------------------------------------------------------------------------------------
// Layer groups, layers and their names.

// The group read last is the one in effect: selecting it again writes nothing.
TEST(ReaderLayers, DigitSelectsTheGroupAndTheFirstIsTheHostsCurrent) {
    struct Case {
        std::u16string_view line;
        int group;
    };
    const Case cases[] = {{u"lg1", 1}, {u"lgA", 10}, {u"lgf", 15}, {u"lg", 0},
                          {u"lgZ", 0}, {u"lg12", 1}, {u"lg-1", 0}, {u"lg\"F", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        TJGdata d;
        ReadLines(d, {c.line, u"lg7"});
        EXPECT_EQ(d.CurLGrp, c.group);
        EXPECT_EQ(LinesWritten(d, [](TJGdata& e) { e.S_LGrp(7); }), Lines{});
    }
}

TEST(ReaderLayers, StatusValuesGoToTheSelectedGroupAndLayer) {
    TJGdata d;
    ReadLines(d, {u"lg1 5", u"ly2 7", u"lgA 3", u"ly3 9", u"lyF 4"});
    EXPECT_EQ(d.LGrpStat[1], 5);
    EXPECT_EQ(d.LGrpStat[10], 3);
    EXPECT_EQ(d.LayStat[1 * 16 + 2], 7);
    EXPECT_EQ(d.LayStat[10 * 16 + 3], 9);
    EXPECT_EQ(d.LayStat[10 * 16 + 15], 4);
    EXPECT_EQ(d.CurLGrp, 1);
    EXPECT_EQ(d.CurLay, 2);
    EXPECT_EQ(NextAttr(d).Lay, 15);

    ReadLines(d, {u"lg1 "});  // a trailing blank gives an empty token, read as 0
    EXPECT_EQ(d.LGrpStat[1], 0);
    ReadLines(d, {u"lgA"});  // no token keeps the value
    EXPECT_EQ(d.LGrpStat[10], 3);
}

TEST(ReaderLayers, NamesJoinTheirTokensWithSingleBlanks) {
    struct Case {
        std::u16string_view line;
        std::u16string name;
    };
    const Case cases[] = {
        {u"lyn\u58C1 \u4E0B\u5730", u"\u58C1 \u4E0B\u5730"},
        {u"lynA  B", u"A B"},
        {u"lyn", u""},
        {u"lynABC ", u"ABC "},
        {u"lyn\"A  B", u"A  B"},
        {u"lyn A\tB", u" A B"},
        {u"lyn\uFF76\uFF85 \uFF9F", u"\uFF76\uFF85 \uFF9F"},
    };
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, {u"lg2", u"ly3", c.line});
        EXPECT_EQ(d.LayName[35], c.name) << testing::PrintToString(std::u16string(c.line));
        ReadLines(d, {std::u16string(u"lgn") + std::u16string(c.line.substr(3))});
        EXPECT_EQ(d.LGrpName[2], c.name) << testing::PrintToString(std::u16string(c.line));
    }
}

// The group and layer in force may have been set out of range by a caller (the store's setters
// take any number).
TEST(ReaderLayers, NameOrStatusForAGroupOrLayerOutOfRangeChangesNothing) {
    struct Case {
        int group, layer;
        std::u16string_view line;
    };
    const Case cases[] = {{16, 0, u"lgnY"}, {-1, 0, u"lgnY"},  {INT_MIN, 0, u"lgnY"},
                          {16, 0, u"lynY"}, {-1, 0, u"lynY"},  {0, 16, u"lynY"},
                          {1, -1, u"lynY"}, {16, 0, u"ly2 5"}, {-1, 0, u"ly2 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        TJGdata d;
        d.A_LGrp(c.group);
        d.A_Lay(c.layer);
        ReadLines(d, {c.line});
        for (const std::u16string& name : d.LGrpName)
            EXPECT_TRUE(name.empty());
        for (const std::u16string& name : d.LayName)
            EXPECT_TRUE(name.empty());
        for (const int status : d.LayStat)
            EXPECT_EQ(status, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Pen, text and point attributes.

TEST(ReaderAttributes, PenLinesTakeTheFirstValueAsTheHostsCurrent) {
    TJGdata d;
    ReadLines(d, {u"lc3", u"lt12", u"lw2", u"lc12", u"lt4", u"lw0"});
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurLtp, 12);  // stored as written, not normalised
    EXPECT_EQ(d.CurWid, 2);
    EXPECT_TRUE(d.WidF);
    const TEntAttr next = NextAttr(d);  // the last values are in effect
    EXPECT_EQ(next.Col, 12);
    EXPECT_EQ(next.Ltp, 4);
    EXPECT_EQ(next.Wid, 0);
}

TEST(ReaderAttributes, PenColour10CarriesTheSolidColour) {
    struct Case {
        std::u16string_view line;
        int col, slCol;
    };
    const Case cases[] = {
        {u"lc10 255", 10, 255}, {u"lc10", 10, 77}, {u"lc3 255", 3, 77}, {u"lc10 $FF00", 10, 65280}};
    for (const Case& c : cases) {
        TJGdata d;
        d.A_SCol(77);
        ReadLines(d, {c.line});
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        EXPECT_EQ(NextAttr(d).Col, c.col);
        EXPECT_EQ(NextSolidColour(d), c.slCol);
    }
}

TEST(ReaderAttributes, WidthFlagNeedsAWidthLine) {
    TJGdata d;
    ReadLines(d, {u"lc1", u"lt1", u"cn1"});
    EXPECT_FALSE(d.WidF);
}

TEST(ReaderAttributes, FreeTextStyleBringsItsValues) {
    TJGdata d;
    ReadLines(d, {u"cn0 2.5 2.5 0.5 3"});
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 2.5);
    EXPECT_EQ(d.CurMjsH, 2.5);
    EXPECT_EQ(d.CurMjsD, 0.5);
    EXPECT_EQ(d.CurMjsC, 3);
    const TEntText first = NextText(d);  // a text takes the free style's values
    EXPECT_EQ(first.cn, 0);
    EXPECT_EQ(first.mw, 2.5);
    EXPECT_EQ(first.mh, 2.5);
    EXPECT_EQ(first.md, 0.5);
    EXPECT_EQ(first.att.Col, 3);

    ReadLines(d, {u"cn2", u"cn0 9 9 9"});  // the free style without all its values
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 2.5);
    const TEntText second = NextText(d);
    EXPECT_EQ(second.cn, 0);
    EXPECT_EQ(second.mw, 2.5);

    ReadLines(d, {u"cn0 4 5 6 7"});
    EXPECT_EQ(NextText(d).mh, 5.0);
    EXPECT_EQ(d.CurMjsH, 2.5);
}

TEST(ReaderAttributes, FirstPredefinedStyleLeavesTheFreeValues) {
    TJGdata d;
    ReadLines(d, {u"cn4 7 7 7 7", u"cn0 1 2 3 4"});
    EXPECT_EQ(d.CurMjs, 4);
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_EQ(NextText(d).mw, 1.0);
}

TEST(ReaderAttributes, FontInEffectIsTheLastReadAndTheHostsTheFirstNamed) {
    TJGdata d;
    ReadLines(d, {u"cn$"});
    EXPECT_TRUE(d.CurFont.empty());
    EXPECT_TRUE(NextText(d).fo.empty());
    ReadLines(d, {u"cn\"$<\uFF2D\uFF33 \u660E\u671D>", u"cn$Arial"});
    EXPECT_EQ(d.CurFont, u"<\uFF2D\uFF33 \u660E\u671D>");  // the blank survives the quotation mark
    EXPECT_EQ(NextText(d).fo, u"Arial");
    // The reader leaves the font's force flag raised: the font in effect is written once more.
    EXPECT_EQ(LinesWritten(d, [](TJGdata& e) { e.S_Font(u"Arial"); }), Lines{u"cn\"$Arial"});
}

TEST(ReaderAttributes, CcTakesOneDigitFrom0To8) {
    struct Case {
        std::u16string_view line;
        int mbs;
    };
    const Case cases[] = {{u"cc5", 5}, {u"cc8", 8},  {u"cc9", 0}, {u"cc", 0},
                          {u"ccA", 0}, {u"cc12", 1}, {u"cc-1", 0}};
    for (const Case& c : cases) {
        TJGdata d;
        d.A_Mbs(3);
        ReadLines(d, {c.line});
        EXPECT_EQ(NextText(d).cc, c.mbs) << testing::PrintToString(std::u16string(c.line));
    }
}

TEST(ReaderAttributes, AttributeBitsAndPointColour) {
    struct Case {
        std::initializer_list<std::u16string_view> lines;
        int attr;
    };
    const Case cases[] = {{{u"z1", u"z1"}, 1}, {{u"z4", u"z5"}, 24}, {{u"z2", u"z3"}, 6},
                          {{u"z6", u"z0"}, 0}, {{u"z1x"}, 0},        {{u"z1 2 3 4"}, 1}};
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, c.lines);
        EXPECT_EQ(d.EntN, 0);
        EXPECT_EQ(NextAttr(d).Attr, c.attr)
            << testing::PrintToString(std::u16string(*c.lines.begin()));
    }
    TJGdata d;
    ReadLines(d, {u"pn5"});
    EXPECT_EQ(NextPointColour(d), 5);
    // The reader leaves the point colour's force flag raised: the colour is written once more.
    EXPECT_EQ(LinesWritten(d, [](TJGdata& e) { e.S_PCol(5, 0); }), Lines{u"pn5"});
}

// ---------------------------------------------------------------------------------------------
// Modes.

TEST(ReaderModes, LinesChangeTheModes) {
    struct Case {
        std::initializer_list<std::u16string_view> lines;
        // The run number of a plain line read next, -1 when dimension mode takes it as the
        // dimension line; and the number of the run the next "pl" opens.
        int lineRun, nextRun;
    };
    const Case cases[] = {
        {{u"pl"}, 1, 2},
        {{u"pl", u"pl", u"pl"}, 3, 4},
        {{u"pl", u"#"}, 0, 2},
        {{u"msg"}, -1, 1},
        {{u"msg", u"#"}, 0, 1},
        {{u"pl", u"msg"}, -1, 2},
        {{u"msg", u"pl"}, 1, 2},
        // Attribute lines end a polyline run but not dimension mode.
        {{u"pl", u"lg1"}, 0, 2},
        {{u"pl", u"ly1"}, 0, 2},
        {{u"pl", u"lc2"}, 0, 2},
        {{u"pl", u"lt2"}, 0, 2},
        {{u"pl", u"lw2"}, 0, 2},
        {{u"pl", u"cn$X"}, 0, 2},
        {{u"pl", u"cn1"}, 0, 2},
        {{u"pl", u"cc1"}, 0, 2},
        {{u"pl", u"pn1"}, 0, 2},
        {{u"msg", u"lc3", u"lg2", u"cn0 1 1 1 1"}, -1, 1},
        // Names, attribute bits, index points and header lines leave the modes alone.
        {{u"pl", u"lgnX", u"lynY", u"z1", u"hp1 0 0", u"hhp1", u"hk 5", u"bz"}, 1, 2},
        {{u"msg", u"z2", u"hhp3"}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(*(c.lines.end() - 1))));
        TJGdata d;
        ReadLines(d, c.lines);
        EXPECT_EQ(NextReadModes(d), (ReadModes{c.lineRun, c.nextRun}));
    }
}

// ---------------------------------------------------------------------------------------------
// Index points.

TEST(ReaderIndexPoints, MarkersGiveHowThePointWasGiven) {
    struct Case {
        std::u16string_view line;
        int number;  // 0: nothing stored
        int sta;
    };
    const Case cases[] = {
        {u"hp3 10 20", 3, 0},    {u"hp3- 10 20", 3, 1},  {u"hp3ln 10 20", 3, 2},
        {u"hp3ci 10 20", 3, 3},  {u"hp3ch 10 20", 3, 4}, {u"hp99 10 20", 99, 0},
        {u"hp3ln- 10 20", 3, 2},  // "ln" is tested after "-" and overrides it
        {u"hp3-ln 10 20", 0, 0},  // ... leaving "3-" as the number, which is no number
        {u"hp3 10 20 30", 3, 0},  // four tokens: still an index point, not a line
        {u"hp100 10 20", 0, 0},  {u"hp0 10 20", 0, 0},   {u"hp-5 10 20", 0, 0},
        {u"hp 10 20", 0, 0},     {u"hpx 10 20", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        TJGdata d;
        ReadLines(d, {c.line});
        EXPECT_EQ(d.EntN, 0);
        EXPECT_EQ(d.IPointN, c.number ? 1 : 0);
        for (int k = 0; k < 100; ++k)
            EXPECT_EQ(d.IPoints[k].flg, k == c.number && k > 0) << k;
        if (c.number == 0) continue;
        const TIndPoint& p = d.IPoints[c.number];
        EXPECT_EQ(p.x, 10.0);
        EXPECT_EQ(p.y, 20.0);
        EXPECT_EQ(p.sta, c.sta);
    }
}

TEST(ReaderIndexPoints, TooFewTokensIsNoIndexPoint) {
    TJGdata d;
    ReadLines(d, {u"hp5 1"});
    EXPECT_FALSE(d.IPoints[5].flg);
    EXPECT_EQ(d.IPointN, 0);
}

TEST(ReaderIndexPoints, APointGivenTwiceCountsTwice) {
    TJGdata d;
    ReadLines(d, {u"hp5 1 2", u"hp5 3 4"});
    EXPECT_EQ(d.IPointN, 2);
    EXPECT_EQ(d.IPoints[5].x, 3.0);
}

TEST(ReaderIndexPoints, ReferenceNumberForTheNextEntity) {
    struct Case {
        std::u16string_view line;
        int ipNo;
    };
    const Case cases[] = {{u"hhp7ch", 7}, {u"hhp7", 7},    {u"hhp12ln", 12},
                          {u"hhp3ci", 3}, {u"hhp", 0},     {u"hhpx", 0},
                          {u"hhp4 5", 4}, {u"hhp5lnci", 0}};  // "ci", tested last, ends the number
                                                              // at "5ln"
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, {c.line});
        EXPECT_EQ(NextAttr(d).IPNo, c.ipNo) << testing::PrintToString(std::u16string(c.line));
    }
}

// ---------------------------------------------------------------------------------------------
// Lines that no row takes.

TEST(ReaderIgnored, LinesThatNoRowTakesChangeNothing) {
    for (const std::u16string_view line :
         {u"", u"   ", u"\t", u"\"", u"xyz", u"1 2 3", u"1 2 3 4 5", u"l", u"lx 1", u"c", u"p",
          u"HK 5", u"LG1", u"ms", u"##"}) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(line)));
        TJGdata d;
        ReadLines(d, {line});
        EXPECT_EQ(d.EntN, 0);
        EXPECT_TRUE(d.ZumenFile.empty());
        EXPECT_TRUE(d.LGrpName[0].empty());
        const TEntAttr next = NextAttr(d);
        EXPECT_EQ(next.LGrp, 0);
        EXPECT_EQ(next.Attr, 0);
        // The force flags are still raised: the start values are written.
        EXPECT_EQ(LinesWritten(d,
                               [](TJGdata& e) {
                                   e.S_LGrp(0);
                                   e.S_Col(1, 0);
                                   e.S_Mjs(1, 0, 0, 0, 0, 0);
                               }),
                  (Lines{u"lg0", u"lc1", u"cn1"}));
        EXPECT_EQ(NextReadModes(d), (ReadModes{0, 1}));  // in no run nor dimension mode
    }
}

}  // namespace
