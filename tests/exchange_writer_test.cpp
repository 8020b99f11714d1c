// The command buffer, layer selection, the send state's reset and the writer of the exchange file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/BufferLines.h"
#include "support/PinnedCodePage.h"
#include "support/RandomText.h"
#include "support/ReadLines.h"
#include "support/SendState.h"
#include "support/TempDir.h"
#include "support/TestEncodings.h"

using Lines = std::vector<std::u16string>;

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

void Append(TJGdata& d, const Lines& entries) {
    for (const auto& e : entries)
        d.SendMem(e);
}

}  // namespace

// ---- Layer selection ------------------------------------------------------------------------

struct LayerState {
    bool flgLGrp;
    bool flgLay;
    int lgrp;
    int lay;
};

struct SelectionCase {
    const char* name;
    Lines read;                               // read first: the layer selection the host declared
    std::vector<std::pair<char, int>> calls;  // 'g': S_LGrp, 'l': S_Lay
    Lines lines;
    LayerState after;
};

const Lines kFresh = {};
const Lines kSettled = {u"lg3", u"ly7"};

const SelectionCase kSelectionCases[] = {
    {"ForcedGroupZeroOnce", kFresh, {{'g', 0}, {'g', 0}}, {u"lg0"}, {false, true, 0, 0}},
    {"ForcedLayerZeroOnce", kFresh, {{'l', 0}, {'l', 0}}, {u"ly0"}, {true, false, 0, 0}},
    {"GroupChangeForcesSameLayer",
     kFresh,
     {{'l', 3}, {'g', 5}, {'l', 3}},
     {u"ly3", u"lg5", u"ly3"},
     {false, false, 5, 3}},
    {"RepeatedGroupThenLastLayer",
     kFresh,
     {{'g', 5}, {'g', 5}, {'l', 0}},
     {u"lg5", u"ly0"},
     {false, false, 5, 0}},
    {"SettledGroupWritesNothingAndKeepsLayerFlag",
     kSettled,
     {{'g', 3}, {'l', 7}},
     {},
     {false, false, 3, 7}},
    {"NewLayerKeepsGroup", kSettled, {{'l', 8}}, {u"ly8"}, {false, false, 3, 8}},
    {"HexDigitsUpperCase",
     kFresh,
     {{'g', 10}, {'l', 15}, {'g', 16}, {'l', 255}},
     {u"lgA", u"lyF", u"lg10", u"lyFF"},
     {false, false, 16, 255}},
    {"NegativeAsTwosComplement",
     kFresh,
     {{'g', -1}, {'l', -16}},
     {u"lgFFFFFFFF", u"lyFFFFFFF0"},
     {false, false, -1, -16}},
};

// The layer selection in effect as the calls show it: the group and layer an entity added now
// takes, and whether selecting them again writes a line (a raised force flag). The layer is asked
// first, as selecting a group forces the layer.
LayerState SelectionInEffect(TJGdata& d) {
    const TEntAttr next = NextAttr(d);
    const bool flgLay = !LinesWritten(d, [&](TJGdata& e) { e.S_Lay(next.Lay); }).empty();
    const bool flgLGrp = !LinesWritten(d, [&](TJGdata& e) { e.S_LGrp(next.LGrp); }).empty();
    return {flgLGrp, flgLay, next.LGrp, next.Lay};
}

TEST(LayerSelection, WrittenWhenForcedOrChangedAndAGroupForcesTheLayer) {
    for (const auto& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        if (!c.read.empty()) ReadLines(d, c.read);
        for (auto [kind, value] : c.calls)
            kind == 'g' ? d.S_LGrp(value) : d.S_Lay(value);
        EXPECT_EQ(BufferLines(d), c.lines);
        const LayerState after = SelectionInEffect(d);
        EXPECT_EQ(after.flgLGrp, c.after.flgLGrp);
        EXPECT_EQ(after.flgLay, c.after.flgLay);
        EXPECT_EQ(after.lgrp, c.after.lgrp);
        EXPECT_EQ(after.lay, c.after.lay);
    }
}

// ---- Send state reset -----------------------------------------------------------------------

// One command of each kind that has a send state, with values other than the start values.
void SendOneOfEachSetting(TJGdata& d) {
    d.S_LGrp(4);
    d.S_Lay(5);
    d.S_Col(6, 0);
    d.S_Ltp(7, 0);
    d.S_Wid(8);
    d.S_Mjs(0, 9, 9, 9, 9, 0);
    d.S_Mbs(3);
    d.S_Font(u"Arial");
    d.S_PCol(4, 0);
}

// S_Init forces the next command of every kind, takes the start values for what the store
// captures, and leaves the buffers and the reader's state for the next entity line alone.
TEST(SendStateReset, InitForcesEveryCommandAndResetsValuesOnly) {
    TJGdata d;
    d.WidF = true;
    SendOneOfEachSetting(d);
    d.S_SCol(255);
    d.A_Attr(3);
    ReadLines(d, {u"pl", u"hhp2"});
    d.S_PLineSet(0, 0, 1, 1);

    d.S_Init();
    d.A_Line(0, 0, 1, 1);
    d.A_Text(0, 0, 0, 1, 0, u"t");
    d.A_Ten(2, 2);
    d.A_Solid2(0, 0, 1, 1);
    ReadLines(d, {u"0 0 2 2"});
    SendOneOfEachSetting(d);

    const Lines batch = {u"lg4",         u"ly5", u"lc6",        u"lt7", u"lw8",
                         u"cn0 9 9 9 9", u"cc3", u"cn\"$Arial", u"pn4"};
    Lines expected = batch;
    expected.push_back(u"lc10 255");
    expected.insert(expected.end(), batch.begin(), batch.end());
    EXPECT_EQ(BufferLines(d), expected);
    EXPECT_EQ(d.t_PLineN, 1);

    const TEntAttr& stored = d.EntLine[0].att;
    EXPECT_EQ((std::array{stored.LGrp, stored.Lay, stored.Col, stored.Ltp, stored.Wid}),
              (std::array{0, 0, 1, 1, 0}));
    EXPECT_EQ(d.EntText[0].cn, 1);
    EXPECT_EQ(d.EntText[0].cc, 0);
    EXPECT_EQ(d.EntText[0].fo, u"<ＭＳ ゴシック>");
    EXPECT_EQ(d.EntPnt[0].att.Col, 1);
    EXPECT_EQ(d.EntSld2[0].Color, 0);
    // The line read after S_Init is still in the polyline run, with the index point and the
    // attribute bits declared before.
    const TEntLine& read = d.EntLine[1];
    EXPECT_EQ(read.CrvNo, 1);
    EXPECT_EQ(read.att.IPNo, 2);
    EXPECT_EQ(read.att.Attr, 3);

    // Dimension mode, too, outlasts S_Init.
    TJGdata dim;
    ReadLines(dim, {u"msg"});
    dim.S_Init();
    ReadLines(dim, {u"0 0 1 1", u"cs 0 0 1 0 a"});
    EXPECT_EQ(dim.EntDimN, 1);
    EXPECT_EQ(dim.EntLineN, 0);
}

// ---- Command buffer -------------------------------------------------------------------------

TEST(CommandBuffer, GrowsInStepsOfThousandKeepingEveryLine) {
    TJGdata d;
    EXPECT_EQ(d.t_Mem.size(), 0u);
    d.SendMem(u"0");
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    for (int i = 1; i < 1000; ++i)
        d.SendMem(MyIntToStr(i));
    EXPECT_EQ(d.t_MemN, 1000);
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    d.SendMem(u"1000");
    EXPECT_EQ(d.t_MemN, 1001);
    EXPECT_EQ(d.t_Mem.size(), 2000u);
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(d.t_Mem[i], MyIntToStr(i)) << i;
}

TEST(CommandBuffer, StopExchangeReleasesTheBuffer) {
    TJGdata d;
    for (int i = 0; i < 1500; ++i)
        d.SendMem(u"x");
    d.StopExchange();
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_EQ(d.t_Mem.capacity(), 0u);
    d.SendMem(u"again");
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    EXPECT_EQ(BufferLines(d), Lines{u"again"});
}

TEST(CommandBuffer, CommentPrefix) {
    TJGdata d;
    d.S_Comment(u"");
    d.S_Comment(u"note 1");
    EXPECT_EQ(BufferLines(d), (Lines{u"h#", u"h#note 1"}));
}

// ---- Writer ---------------------------------------------------------------------------------

// The ANSI code page is pinned to Shift-JIS unless a test pins another.
class WriterTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::testing::FailWritesAfter(-1); }
    // Saves the buffer and returns the file's bytes.
    std::string Save() {
        EXPECT_TRUE(d.SaveTempFile(dir.file("JWC_TEMP.TXT")));
        return dir.read("JWC_TEMP.TXT");
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir.path() / name); }

    PinnedCodePage cp932{932};
    TJGdata d;
    TempDir dir;
};

struct LayoutCase {
    const char* name;
    Lines entries;
    std::string text;  // the file after its byte-order mark
};

const LayoutCase kLayoutCases[] = {
    {"EmptyBufferWritesHq", {}, "hq\r\n"},
    {"HeaderJoinsItsText", {u"cs 1 2 3 4 \"", u"A B", u"z1"}, "cs 1 2 3 4 \"A B\r\nz1\r\n"},
    {"JoinedTextIsNotExaminedAgain",
     {u"ch 0 0 1 0 \"", u"quote \"", u"next"},
     "ch 0 0 1 0 \"quote \"\r\nnext\r\n"},
    {"QuoteWithoutBlankJoinsNothing", {u"cn\"$Name\"", u"z1"}, "cn\"$Name\"\r\nz1\r\n"},
    {"HeaderAtTheEndStandsAlone", {u"pt 1 2", u"ch 0 0 1 0 \""}, "pt 1 2\r\nch 0 0 1 0 \"\r\n"},
    {"LineBreaksAndNulBecomeBlanks",
     {u"h#a\rb\nc\r\nd", std::u16string(u"e\0f", 3)},
     "h#a b c  d\r\ne f\r\n"},
    {"LineBreakInsideJoinedText", {u"ch 0 0 1 0 \"", u"one\r\nlg0"}, "ch 0 0 1 0 \"one  lg0\r\n"},
    // Only a text header joins: a text keyword, its numbers, a blank and a quote.
    {"NameEndingInQuoteJoinsNothing",
     {u"lg0", u"ly0", u"lynWall \"", u"ly1", u"lynDoor"},
     "lg0\r\nly0\r\nlynWall \"\r\nly1\r\nlynDoor\r\n"},
    {"GroupNameCommentAndFontJoinNothing",
     {u"lgnA \"", u"lg1", u"h#note \"", u"lg2", u"cn\"$Font \"", u"ch 0 0 1 0 \"", u"T"},
     "lgnA \"\r\nlg1\r\nh#note \"\r\nlg2\r\ncn\"$Font \"\r\nch 0 0 1 0 \"T\r\n"},
    {"EveryTextKeywordJoins",
     {u"cv 1 2 3 4 \"", u"a", u"cr 1 2 3 4 \"", u"b", u"co 1 2 3 4 \"", u"c", u"cp 1 2 3 4 \"",
      u"d", u"ct 1 2 3 4 \"", u"e", u"ck 1 2 3 4 \"", u"f", u"cz 1 2 3 4 \"", u"g",
      u"c2 1 2 3 4 \"", u"h"},
     "cv 1 2 3 4 \"a\r\ncr 1 2 3 4 \"b\r\nco 1 2 3 4 \"c\r\ncp 1 2 3 4 \"d\r\n"
     "ct 1 2 3 4 \"e\r\nck 1 2 3 4 \"f\r\ncz 1 2 3 4 \"g\r\nc2 1 2 3 4 \"h\r\n"},
    {"HeaderNumbersInEveryForm",
     {u"ch -1.5 2E-05 1e+300 -INF \"", u"a", u"cs  NAN\tINF 0 .5 \"", u"b"},
     "ch -1.5 2E-05 1e+300 -INF \"a\r\ncs  NAN\tINF 0 .5 \"b\r\n"},
    {"KeywordWithoutNumbersOrWithWordsJoinsNothing",
     {u"ch \"", u"a", u"ch 1 x 2 \"", u"b", u"chx 1 2 \"", u"c", u"lyn 1 2 3 4 \"", u"d"},
     "ch \"\r\na\r\nch 1 x 2 \"\r\nb\r\nchx 1 2 \"\r\nc\r\nlyn 1 2 3 4 \"\r\nd\r\n"},
};

TEST_F(WriterTest, LineLayout) {
    for (const auto& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        d.StopExchange();
        d.MojiCode = true;
        Append(d, c.entries);
        EXPECT_EQ(Save(), kByteOrderMark + c.text);
    }
}

// The issue's sequence: a name that ends in a blank and a quote takes nothing after it along.
TEST_F(WriterTest, NameEndingInQuoteLeavesTheNextSelectionAlone) {
    d.S_Init();
    d.S_LGrp(0);
    d.S_Lay(0);
    d.SendMem(u"lynWall \"");
    d.S_Lay(1);
    d.SendMem(u"lynDoor");
    EXPECT_EQ(Save(), "lg0\r\nly0\r\nlynWall \"\r\nly1\r\nlynDoor\r\n");
}

// S_LGrpName and S_LayName select and name in one call, in the plain form where the reader gives
// the name back from it, and behind a quote where it would not; nothing outside 0 to 15.
TEST(LayerNaming, Lines) {
    struct Case {
        const char* name;
        int group, layer;  // layer -1: the group's name
        std::u16string text;
        Lines lines;
    };
    const Case cases[] = {
        {"GroupName", 0, -1, u"Base", {u"lg0", u"lgnBase"}},
        {"LayerName", 2, 10, u"A B ", {u"lg2", u"lyA", u"lynA B "}},
        {"EmptyName", 15, 15, u"", {u"lgF", u"lyF", u"lyn"}},
        {"NameEndingInQuote", 0, 1, u"Wall \"", {u"lg0", u"ly1", u"lyn\"Wall \""}},
        {"GroupNameWithQuote", 3, -1, u"A\"B", {u"lg3", u"lgn\"A\"B"}},
        {"TwoBlanksInARow", 1, 1, u"A  B", {u"lg1", u"ly1", u"lyn\"A  B"}},
        {"Tab", 1, 1, u"A\tB", {u"lg1", u"ly1", u"lyn\"A\tB"}},
        {"GroupOutOfRange", 16, -1, u"X", {}},
        {"NegativeGroup", -1, -1, u"X", {}},
        {"LayerOutOfRange", 0, 16, u"X", {}},
        {"LayerOfGroupOutOfRange", 16, 0, u"X", {}},
        {"NegativeLayer", 0, -2, u"X", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.S_Init();
        if (c.layer == -1) {
            d.S_LGrpName(c.group, c.text);
        } else {
            d.S_LayName(c.group, c.layer, c.text);
        }
        EXPECT_EQ(BufferLines(d), c.lines);
    }
}

// What S_LayName and S_LGrpName write reads back as the name given, whatever blanks and quotes
// it holds (a CR or LF is written as a blank).
TEST_F(WriterTest, NamesReadBackAsWritten) {
    const std::u16string names[] = {u"Wall \"", u"A \"B \"", u"\"", u" lead",   u"trail ",
                                    u"A  B",    u"x=y  z",   u"",   u"壁 外部", u"a\"\"b"};
    for (const auto& name : names) {
        SCOPED_TRACE(platform::EncodeUtf8(name));
        d.StopExchange();
        d.MojiCode = true;
        d.S_Init();
        d.S_LayName(3, 4, name);
        d.S_LGrpName(5, name);
        d.S_LayName(0, 0, u"next");
        ASSERT_TRUE(d.SaveTempFile(dir.file("JWC_TEMP.TXT")));
        TJGdata back;
        ASSERT_TRUE(back.OpenTempFile(dir.file("JWC_TEMP.TXT")));
        EXPECT_EQ(back.LayName[3 * 16 + 4], name);
        EXPECT_EQ(back.LGrpName[5], name);
        EXPECT_EQ(back.LayName[0], u"next");
    }
}

// Before saving, the characters the coming save cannot write, and where the first one is: the
// count SaveTempFile then reports, with the ANSI code page pinned to 932.
TEST_F(WriterTest, UnwritableCharsBeforeSaving) {
    struct Case {
        const char* name;
        bool utf8;
        int codePage;  // FileCodePage
        Lines entries;
        TUnwritable expected;
    };
    const Case cases[] = {
        {"AllWritable", false, 0, {u"lg0", u"lyn壁"}, {0, -1, -1}},
        {"EmptyBuffer", false, 0, {}, {0, -1, -1}},
        {"ThaiIn932", false, 0, {u"lg0", u"ch 0 0 1 0 \"", u"日本ก ก"}, {2, 2, 2}},
        {"AccentIn932", false, 932, {u"lynAé", u"lynBé"}, {2, 0, 4}},
        {"KanjiIn1252", false, 1252, {u"lynAé", u"lyn壁"}, {1, 1, 3}},
        {"PairIn932", false, 0, {u"h#a\U0001F600"}, {1, 0, 3}},
        {"Utf8HoldsEverything", true, 0, {u"lyn壁ก\U0001F600"}, {0, -1, -1}},
        {"LoneSurrogateInUtf8",
         true,
         0,
         {u"ok", std::u16string(u"a\xD800"
                                u"b")},
         {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.StopExchange();
        d.MojiCode = c.utf8;
        d.FileCodePage = c.codePage;
        Append(d, c.entries);
        const TUnwritable u = d.UnwritableChars();
        EXPECT_EQ(u.Chars, c.expected.Chars);
        EXPECT_EQ(u.Entry, c.expected.Entry);
        EXPECT_EQ(u.Pos, c.expected.Pos);
        ASSERT_TRUE(d.SaveTempFile(dir.file("JWC_TEMP.TXT")));
        EXPECT_EQ(d.ReplacedChars(), u.Chars);
    }
    // A code page the system does not know: nothing to write, nothing unwritable.
    d.MojiCode = false;
    d.FileCodePage = 99999;
    EXPECT_EQ(d.UnwritableChars().Chars, 0);
    EXPECT_FALSE(d.SaveTempFile(dir.file("JWC_TEMP.TXT")));
}

TEST_F(WriterTest, SavingKeepsTheBuffer) {
    Append(d, {u"lg1", u"ly2"});
    EXPECT_EQ(Save(), "lg1\r\nly2\r\n");
    EXPECT_EQ(Save(), "lg1\r\nly2\r\n");
    EXPECT_EQ(BufferLines(d), (Lines{u"lg1", u"ly2"}));
}

TEST_F(WriterTest, StopExchangeThenSaveWritesHq) {
    Append(d, {u"lg1", u"ly2"});
    d.StopExchange();
    EXPECT_EQ(Save(), "hq\r\n");
}

TEST_F(WriterTest, CountBeyondTheStoredLinesWritesOnlyThoseLines) {
    d.SendMem(u"lg1");
    d.t_MemN = 5000;  // a public field set out of step with the buffer
    std::string expected = "lg1\r\n";
    for (int i = 1; i < 1000; ++i)
        expected += "\r\n";  // the spare, empty entries
    EXPECT_EQ(Save(), expected);
}

// ---- Encodings ------------------------------------------------------------------------------

const Lines kJapanese = {u"lgn", u"ch 0 0 1 0 \"", u"レイヤ名 ก"};

TEST_F(WriterTest, AnsiCodePage932) {
    Append(d, kJapanese);
    // The Thai letter has no Shift-JIS form and becomes a question mark.
    EXPECT_EQ(Save(), "lgn\r\nch 0 0 1 0 \"\x83\x8C\x83\x43\x83\x84\x96\xBC ?\r\n");
}

TEST_F(WriterTest, Utf8WithByteOrderMarkWhenReadSo) {
    d.MojiCode = true;
    Append(d, kJapanese);
    EXPECT_EQ(Save(), kByteOrderMark +
                          "lgn\r\nch 0 0 1 0 \"\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE5\x90\x8D "
                          "\xE0\xB8\x81\r\n");
}

TEST_F(WriterTest, AnsiCodePageUtf8GetsByteOrderMark) {
    platform::testing::PinAnsiCodePage(65001);
    Append(d, kJapanese);
    EXPECT_EQ(Save(), kByteOrderMark +
                          "lgn\r\nch 0 0 1 0 \"\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE5\x90\x8D "
                          "\xE0\xB8\x81\r\n");
}

// The file as it was written before it went out through a block: the whole text built in UTF-16
// and encoded at once.
// A text header: a text keyword, numbers, then a blank and a quote.
bool IsTextHeader(const std::u16string& entry) {
    static const std::regex header(
        "(ch|cv|cs|cr|co|cp|ct|ck|cz|c2)([ \t]+(NAN|INF|-INF|[-+.Ee0-9]+))+[ \t]* \"");
    return std::regex_match(platform::EncodeUtf8(entry), header);
}

std::string WholeTextEncoded(const Lines& entries, bool utf8) {
    const bool mark = utf8 || platform::AnsiCodePage() == 65001;
    std::u16string text = mark ? u"\uFEFF" : u"";
    auto append = [&text](std::u16string_view entry) {
        for (const char16_t c : entry)
            text += c == u'\r' || c == u'\n' || c == u'\0' ? u' ' : c;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        append(entries[i]);
        if (IsTextHeader(entries[i]) && i + 1 < entries.size()) append(entries[++i]);
        text += u"\r\n";
    }
    if (entries.empty()) text += u"hq\r\n";
    return utf8 ? platform::EncodeUtf8(text) : platform::EncodeAnsi(text);
}

// Buffers of random entries, several times the writer's block, written in every encoding.
TEST_F(WriterTest, ByteForByteTheWholeTextEncodedAtOnce) {
    std::mt19937 rng(11);
    for (const TestEncoding& e : kTestEncodings) {
        SCOPED_TRACE(e.name);
        PinnedCodePage pinned(e.codePage);
        for (int round = 0; round < 3; ++round) {
            d.StopExchange();
            d.MojiCode = e.utf8;
            Lines entries;
            for (int k = 0; k < 20000; ++k)  // every fourth after a text keyword: some join
                entries.push_back((k % 4 == 0 ? u"ch " : u"") + RandomText(rng, 40));
            Append(d, entries);
            const std::string saved = Save(), expected = WholeTextEncoded(entries, e.utf8);
            const auto differ =
                std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end());
            EXPECT_TRUE(saved == expected)
                << "first difference at byte " << differ.first - saved.begin() << " of "
                << saved.size() << " (expected " << expected.size() << ")";
        }
    }
}

// ---- Failures -------------------------------------------------------------------------------

// The folder holds only these entries: no temporary file was left.
void ExpectOnlyEntries(const TempDir& dir, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
}

// A buffer of some 4 kB, of which the write fails after the first 100 bytes.
TEST_F(WriterTest, WriteFailingMidwayLeavesTheFileAsTheHostWroteIt) {
    for (int i = 0; i < 500; ++i)
        d.SendMem(u"lyn" + MyIntToStr(i));
    for (bool existedBefore : {false, true}) {
        SCOPED_TRACE(existedBefore ? "file existed" : "new file");
        if (existedBefore) dir.write("JWC_TEMP.TXT", "host's drawing\r\n");
        platform::testing::FailWritesAfter(100);
        EXPECT_FALSE(d.SaveTempFile(dir.file("JWC_TEMP.TXT")));
        EXPECT_EQ(Exists("JWC_TEMP.TXT"), existedBefore);
        if (existedBefore) {
            EXPECT_EQ(dir.read("JWC_TEMP.TXT"), "host's drawing\r\n");
        }
        ExpectOnlyEntries(dir, existedBefore ? std::vector<std::string>{"JWC_TEMP.TXT"}
                                             : std::vector<std::string>{});
        EXPECT_EQ(d.t_MemN, 500);
    }
}

TEST_F(WriterTest, MissingFolderFails) {
    d.SendMem(u"lg0");
    EXPECT_FALSE(d.SaveTempFile(dir.file("missing/JWC_TEMP.TXT")));
    EXPECT_FALSE(Exists("missing"));
}

TEST_F(WriterTest, FolderInTheWayIsNotRemoved) {
    std::filesystem::create_directory(dir.path() / "JWC_TEMP.TXT");
    d.SendMem(u"lg0");
    EXPECT_FALSE(d.SaveTempFile(dir.file("JWC_TEMP.TXT")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "JWC_TEMP.TXT"));
}
