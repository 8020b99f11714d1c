// Entity replay: the lines each kind is written with, with and without the overrides, the order
// of polyline runs, Escape, and the final layer selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "exchange/EntityKinds.h"
#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/BufferLines.h"
#include "support/ReadLines.h"
#include "support/TJGdataTestAccess.h"

using A = TJGdataTestAccess;
using Lines = std::vector<std::u16string>;

namespace {

struct Args {
    int a1, a2, a3, a4, a5, a6, a7, a8;
};

constexpr Args kKeep{-1, -1, -1, -1, -1, -1, -1, -1};
// Every override replaces: layer group 7, layer 8, colour 6, line type 3, width 9, text colour
// 4, "cc" value 2, solid RGB 65280 (unused while a3 is not 10).
constexpr Args kReplace{7, 8, 6, 3, 9, 4, 2, 65280};

// Appends an entry to the order list as a tool may, which need not point at a record in use.
void AppendEntry(TJGdata& d, const TEntNo& e) {
    const auto n = static_cast<std::size_t>(d.EntN);
    if (d.EntNo.size() <= n) d.EntNo.resize(n + 1000);
    d.EntNo[n] = e;
    ++d.EntN;
}

// Replays into an empty buffer from a reset send state.
Lines Replay(TJGdata& d, bool grouped, const Args& a) {
    d.StopExchange();
    d.S_Init();
    if (grouped) {
        d.S_EntAllp(a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
    } else {
        d.S_EntAll(a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
    }
    return BufferLines(d);
}

// Holds Escape down from the nth question on (1 is the first) and counts the questions.
class EscapeFrom {
  public:
    explicit EscapeFrom(int n) : n_(n) {
        platform::testing::SetEscKeyQuery([this] { return ++asked_ >= n_; });
    }
    ~EscapeFrom() { platform::testing::SetEscKeyQuery({}); }
    EscapeFrom(const EscapeFrom&) = delete;
    EscapeFrom& operator=(const EscapeFrom&) = delete;
    int asked() const { return asked_; }

  private:
    int n_;
    int asked_ = 0;
};

// Layer group 2, layer 3, pen colour 5, line type 2, width 4, point colour 7, mark "z1"; the free
// text style 3, 4, 0.5 with colour 6, "cc" value 5, a font with a blank.
void SetAttributes(TJGdata& d) {
    d.WidF = true;  // widths are written only to a host that reported one
    d.A_LGrp(2);
    d.A_Lay(3);
    d.A_Col(5, 0);
    d.A_Ltp(2, 0);
    d.A_Wid(4);
    d.A_PCol(7, 0);
    d.A_Attr(1);
    d.A_Mjs(0, 3, 4, 0.5, 6, 0);
    d.A_Mbs(5);
    d.A_Font(u"ＭＳ 明朝");
    d.A_SCol(255);
}

// One row per kind of the library's table (EntityKinds.h): a new kind needs a row here.
struct KindCase {
    const char* name;
    int code;
    std::function<void(TJGdata&)> add;  // adds one entity of the kind
    Lines keep;                         // all eight arguments -1
    Lines replace;                      // kReplace
};

const std::vector<KindCase> kKindCases = {
    {"Line",
     1,
     [](TJGdata& d) { d.A_Line(0, 0, 10, 0); },
     {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"0 0 10 0", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"lt3", u"lw9", u"z1", u"0 0 10 0", u"lg0", u"ly0"}},
    {"Circle",
     2,
     [](TJGdata& d) { d.A_Circle(1, 2, 3); },
     {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"ci 1 2 3", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"lt3", u"lw9", u"z1", u"ci 1 2 3", u"lg0", u"ly0"}},
    {"Arc",
     3,
     [](TJGdata& d) { d.A_Arc(1, 2, 3, 0, 90, 0.5, 10); },
     {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"ci 1 2 3 0 90 0.5 10", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"lt3", u"lw9", u"z1", u"ci 1 2 3 0 90 0.5 10", u"lg0", u"ly0"}},
    {"Text",
     4,
     [](TJGdata& d) { d.A_Text(1, 1, 2, 3, 0, u" a 壁 "); },
     {u"lg2", u"ly3", u"cn0 3 4 0.5 6", u"cc5", u"cn\"$ＭＳ 明朝", u"z1", u"cv 1 2 3 0 \"",
      u" a 壁 ", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"cn0 3 4 0.5 4", u"cc2", u"cn\"$ＭＳ 明朝", u"z1", u"cv 1 2 3 0 \"",
      u" a 壁 ", u"lg0", u"ly0"}},
    {"Point",
     5,
     [](TJGdata& d) { d.A_Ten(1, 2); },
     {u"lg2", u"ly3", u"pn7", u"lw4", u"z1", u"pt 1 2", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"pn6", u"lw9", u"z1", u"pt 1 2", u"lg0", u"ly0"}},
    {"Mark",
     6,
     [](TJGdata& d) { d.A_Mark(1, 2, 1.5, 30, 3); },
     {u"lg2", u"ly3", u"pn7", u"lw4", u"z1", u"pt 1 2 1.5 30 3", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"pn6", u"lw9", u"z1", u"pt 1 2 1.5 30 3", u"lg0", u"ly0"}},
    {"Dimension",
     7,
     [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 0, -5, 1, 0, u""); },
     {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"cn0 3 4 0.5 6", u"cc5", u"cn\"$ＭＳ 明朝", u"z1",
      u"msg", u"0 0 3 4", u"cs 0 -5 1 0 \"", u"5", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"lt3", u"lw9", u"cn0 3 4 0.5 4", u"cc2", u"cn\"$ＭＳ 明朝", u"z1",
      u"msg", u"0 0 3 4", u"cs 0 -5 1 0 \"", u"5", u"lg0", u"ly0"}},
    {"Block",  // read: the store has no adder for block inserts; the replay writes none
     8,
     [](TJGdata& d) { ReadLines(d, {u"BL 1 2 door"}); },
     {u"lg0", u"ly0"},
     {u"lg0", u"ly0"}},
    {"Solid2",
     9,
     [](TJGdata& d) { d.A_Solid2(0, 0, 1, 1); },
     {u"lg2", u"ly3", u"lc5", u"lw4", u"z1", u"sl 0 0 1 1", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"lw9", u"z1", u"sl 0 0 1 1", u"lg0", u"ly0"}},
    {"Solid3",
     10,
     [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 1, 1); },
     {u"lg2", u"ly3", u"lc5", u"z1", u"sl 0 0 1 0 1 1", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"z1", u"sl 0 0 1 0 1 1", u"lg0", u"ly0"}},
    {"Solid4",
     11,
     [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
     {u"lg2", u"ly3", u"lc5", u"z1", u"sl 0 0 1 0 1 1 0 1", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"z1", u"sl 0 0 1 0 1 1 0 1", u"lg0", u"ly0"}},
    {"SolidC",
     12,
     [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 100); },
     {u"lg2", u"ly3", u"lc5", u"z1", u"sc 0 0 5 1 0 0 360 100", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"z1", u"sc 0 0 5 1 0 0 360 100", u"lg0", u"ly0"}},
    {"SolidE",
     13,
     [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 0); },
     {u"lg2", u"ly3", u"lc5", u"lw4", u"z1", u"se 0 0 5 1 0 0 360 0", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"lw9", u"z1", u"se 0 0 5 1 0 0 360 0", u"lg0", u"ly0"}},
    {"SolidO",
     14,
     [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, 0, 0, 360, 2); },
     {u"lg2", u"ly3", u"lc5", u"z1", u"so 0 0 5 1 0 0 360 2", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"z1", u"so 0 0 5 1 0 0 360 2", u"lg0", u"ly0"}},
    {"SolidG",
     15,
     [](TJGdata& d) { d.A_SolidG(0, 0, 5, 1, 0, 0, 360, 2); },
     {u"lg2", u"ly3", u"lc5", u"z1", u"sg 0 0 5 1 0 0 360 2", u"lg0", u"ly0"},
     {u"lg7", u"ly8", u"lc6", u"z1", u"sg 0 0 5 1 0 0 360 2", u"lg0", u"ly0"}},
};

}  // namespace

// Each kind with its own attributes and with every override; the overrides a kind does not use
// leave no trace. Both methods write a single entity the same way.
TEST(ReplayKinds, OwnAttributesAndOverrides) {
    for (const auto& c : kKindCases) {
        for (const bool grouped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (grouped ? " grouped" : " plain"));
            TJGdata d;
            SetAttributes(d);
            c.add(d);
            ASSERT_EQ(d.EntN, 1);
            ASSERT_EQ(d.EntNo[0].yn, c.code);
            EXPECT_EQ(Replay(d, grouped, kKeep), c.keep);
            EXPECT_EQ(Replay(d, grouped, kReplace), c.replace);
        }
    }
}

TEST(ReplayKinds, TheTableHasARowForEveryKind) {
    std::set<int> rows;
    for (const auto& c : kKindCases)
        rows.insert(c.code);
    std::set<int> kinds;
    lumo::detail::ForEachKind([&kinds](auto kind) { kinds.insert(decltype(kind)::code); });
    EXPECT_EQ(rows, kinds);
}

// a1 and a2 replace only from 0 to 15; a3 to a5 keep only for exactly -1.
TEST(ReplayKinds, OverrideRanges) {
    struct Case {
        const char* name;
        Args args;
        Lines lines;
    };
    const Case cases[] = {
        {"GroupAndLayer16Keep",
         {16, 16, -1, -1, -1, -1, -1, -1},
         {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"0 0 1 0", u"lg0", u"ly0"}},
        {"GroupAndLayerBelowZeroKeep",
         {-5, INT_MIN, -1, -1, -1, -1, -1, -1},
         {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"0 0 1 0", u"lg0", u"ly0"}},
        {"GroupAndLayerZeroReplace",
         {0, 0, -1, -1, -1, -1, -1, -1},
         {u"lg0", u"ly0", u"lc5", u"lt2", u"lw4", u"0 0 1 0"}},
        {"GroupAndLayer15Replace",
         {15, 15, -1, -1, -1, -1, -1, -1},
         {u"lgF", u"lyF", u"lc5", u"lt2", u"lw4", u"0 0 1 0", u"lg0", u"ly0"}},
        {"MinusTwoReplaces",
         {-1, -1, -2, -2, -2, -1, -1, -1},
         {u"lg2", u"ly3", u"lc-2", u"lt-2", u"lw0", u"0 0 1 0", u"lg0", u"ly0"}},
        {"ZeroReplaces",
         {-1, -1, 0, 0, 0, -1, -1, -1},
         {u"lg2", u"ly3", u"lc0", u"lt0", u"lw0", u"0 0 1 0", u"lg0", u"ly0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        SetAttributes(d);
        d.A_Attr(0);
        d.A_Line(0, 0, 1, 0);
        EXPECT_EQ(Replay(d, false, c.args), c.lines);
    }
}

// The solid colour: a kept colour 10 is the solid's own RGB value, any other kept colour a pen
// colour; a3 = 10 gives the RGB value of a8, any other a3 a pen colour.
TEST(ReplaySolidColour, KeptPenTenIsTheRgbValueAndA3TenTakesA8) {
    struct Case {
        const char* name;
        int ownCol;
        int a3;
        int a8;
        std::u16string colourLine;
    };
    const Case cases[] = {
        {"OwnRgb", 10, -1, 65280, u"lc10 255"},     {"OwnPen", 5, -1, 65280, u"lc5"},
        {"RgbFromA8", 5, 10, 65280, u"lc10 65280"}, {"RgbFromA8OverOwn", 10, 10, 0, u"lc10 0"},
        {"A8OutOfRange", 5, 10, -5, u"lc10 0"},     {"PenFromA3", 10, 6, 65280, u"lc6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        SetAttributes(d);
        d.A_Attr(0);
        d.A_Col(c.ownCol, 0);
        d.A_Solid3(0, 0, 1, 0, 1, 1);
        const Lines expected = {u"lg2", u"ly3", c.colourLine, u"sl 0 0 1 0 1 1", u"lg0", u"ly0"};
        EXPECT_EQ(Replay(d, false, {-1, -1, c.a3, -1, -1, -1, -1, c.a8}), expected);
    }
}

// With a3 = 10 the solid gets the RGB value and the line the pen colour 10, which the solid's
// "lc10 " line then already stands for.
TEST(ReplaySolidColour, LineAfterASolidNeedsNoPenLineOfItsOwn) {
    TJGdata d;
    SetAttributes(d);
    d.A_Attr(0);
    d.A_Line(0, 0, 1, 0);
    d.A_Solid2(0, 0, 1, 1);
    d.A_Line(0, 0, 2, 0);
    const Lines expected = {u"lg2",      u"ly3",        u"lc10",    u"lt2", u"lw4", u"0 0 1 0",
                            u"lc10 255", u"sl 0 0 1 1", u"0 0 2 0", u"lg0", u"ly0"};
    EXPECT_EQ(Replay(d, false, {-1, -1, 10, -1, -1, -1, -1, 255}), expected);
}

// A text colour in a6 writes every text, also one of a predefined style, in the free style with
// its own sizes; dimension texts too.
TEST(ReplayText, A6SwitchesToFreeStyle) {
    TJGdata d;
    SetAttributes(d);
    d.A_Attr(0);
    d.Mojisyu[3] = {4, 5, 1, 6};
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Text(0, 0, 0, 1, 0, u"a");
    d.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"b");
    const Lines keep = {u"lg2", u"ly3", u"cn3", u"cc5", u"cn\"$ＭＳ 明朝", u"ch 0 0 1 0 \"", u"a",
                        u"lc5", u"lt2", u"lw4", u"msg", u"0 0 1 0",        u"cs 0 0 1 0 \"", u"b",
                        u"lg0", u"ly0"};
    EXPECT_EQ(Replay(d, false, kKeep), keep);
    const Lines free = {
        u"lg2", u"ly3", u"cn0 4 5 1 5", u"cc5", u"cn\"$ＭＳ 明朝", u"ch 0 0 1 0 \"", u"a",
        u"lc5", u"lt2", u"lw4",         u"msg", u"0 0 1 0",        u"cs 0 0 1 0 \"", u"b",
        u"lg0", u"ly0"};
    EXPECT_EQ(Replay(d, false, {-1, -1, -1, -1, -1, 5, -1, -1}), free);
}

// The marks come from each record, whatever the overrides, and are written for every entity.
TEST(ReplayKinds, MarksComeFromEachRecordWhateverTheOverrides) {
    TJGdata d;
    SetAttributes(d);
    d.A_Attr(24);
    d.A_Ten(0, 0);
    d.A_Ten(1, 1);
    d.A_Attr(0);
    d.A_Ten(2, 2);
    const Lines expected = {u"lg7", u"ly8",    u"pn6",    u"lw9", u"z5", u"pt 0 0",
                            u"z5",  u"pt 1 1", u"pt 2 2", u"lg0", u"ly0"};
    EXPECT_EQ(Replay(d, false, kReplace), expected);
}

// The replay starts from the send state it finds: what the caller already sent is not repeated.
TEST(ReplayState, ContinuesFromTheSendState) {
    TJGdata d;
    SetAttributes(d);
    d.A_Attr(0);
    d.A_Line(0, 0, 1, 0);
    d.S_Init();
    d.S_LGrp(2);
    d.S_Lay(3);
    d.S_Col(5, 0);
    d.StopExchange();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    const Lines expected = {u"lt2", u"lw4", u"0 0 1 0", u"lg0", u"ly0"};
    EXPECT_EQ(BufferLines(d), expected);
}

TEST(ReplayState, WithoutEntitiesOnlyBzAndTheFinalSelection) {
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        TJGdata d;
        d.Zusun = true;
        d.CurLGrp = 1;
        EXPECT_EQ(Replay(d, grouped, kKeep), (Lines{u"bz", u"lg1", u"ly0"}));
        // Without S_Init the final selection finds both already in effect.
        d.StopExchange();
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        EXPECT_EQ(BufferLines(d), (Lines{u"bz"}));
    }
}

// Block inserts, kind 0, codes outside 1 to 15 and entries that point outside their array are
// skipped; the order list and the arrays are left as they were. The file made layer group 1,
// layer 1 the host's current ones, so the final selection adds nothing.
TEST(ReplayState, BlockInsertsAndEntriesOutsideTheArraysAreSkipped) {
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        TJGdata d;
        ReadLines(d, {u"lg1", u"ly1", u"BL 1 2 door", u"ci 0 0 5"});
        for (const TEntNo e : {TEntNo{0, 0}, TEntNo{16, 0}, TEntNo{-1, 0}, TEntNo{2, 1},
                               TEntNo{2, -1}, TEntNo{1, 0}}) {
            AppendEntry(d, e);
        }
        const Lines expected = {u"lg1", u"ly1", u"lc1", u"lt1", u"ci 0 0 5"};
        EXPECT_EQ(Replay(d, grouped, kKeep), expected);
        EXPECT_EQ(d.EntN, 8);
        EXPECT_EQ(d.EntBlkN, 1);
    }
}

namespace {

// Lines of polyline runs with the same attributes everywhere: run numbers in order, 0 for a line
// on its own, and a circle for any negative number other than -1 (a line with CrvNo -1 is on its
// own too).
void AddRunDrawing(TJGdata& d, const std::vector<int>& runs) {
    SetAttributes(d);
    d.A_Attr(0);
    double y = 0;
    for (const int run : runs) {
        if (run < -1) {
            d.A_Circle(0, 0, 1);
            continue;
        }
        d.A_Line(0, y, 1, y);
        d.EntLine[d.EntLineN - 1].CrvNo = run;
        ++y;
    }
}

const Lines kHead = {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4"};

Lines WithHeadAndTail(const Lines& body) {
    Lines lines = kHead;
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(u"lg0");
    lines.push_back(u"ly0");
    return lines;
}

}  // namespace

TEST(ReplayRuns, GroupedRunsFollowTheOtherEntitiesInRunOrder) {
    struct Case {
        const char* name;
        std::vector<int> runs;
        Lines grouped;
        Lines plain;
    };
    const Case cases[] = {
        {"CircleBetweenTwoLinesOfRun3",
         {3, -2, 3},
         {u"ci 0 0 1", u"pl", u"0 0 1 0", u"0 1 1 1", u"#"},
         {u"0 0 1 0", u"ci 0 0 1", u"0 1 1 1"}},
        {"Runs2And5Only",
         {5, 2, 5, 2},
         {u"pl", u"0 1 1 1", u"0 3 1 3", u"#", u"pl", u"0 0 1 0", u"0 2 1 2", u"#"},
         {u"0 0 1 0", u"0 1 1 1", u"0 2 1 2", u"0 3 1 3"}},
        {"RunOfOneLine", {1}, {u"pl", u"0 0 1 0", u"#"}, {u"0 0 1 0"}},
        {"LinesOnTheirOwnFirst",
         {1, 0, 1, -1},
         {u"0 1 1 1", u"0 3 1 3", u"pl", u"0 0 1 0", u"0 2 1 2", u"#"},
         {u"0 0 1 0", u"0 1 1 1", u"0 2 1 2", u"0 3 1 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        AddRunDrawing(d, c.runs);
        EXPECT_EQ(Replay(d, true, kKeep), WithHeadAndTail(c.grouped));
        EXPECT_EQ(Replay(d, false, kKeep), WithHeadAndTail(c.plain));
    }
}

// The attribute lines of a run's first line come before the polyline start, those of the
// following lines inside the polyline, before each line.
TEST(ReplayRuns, AttributeLinesAroundTheStart) {
    TJGdata d;
    AddRunDrawing(d, {1});
    d.A_Col(6, 0);
    d.A_Attr(2);
    d.A_Line(0, 5, 1, 5);
    d.EntLine[1].CrvNo = 1;
    const Lines expected = WithHeadAndTail({u"pl", u"0 0 1 0", u"lc6", u"z2", u"0 5 1 5", u"#"});
    EXPECT_EQ(Replay(d, true, kKeep), expected);
}

// Escape is asked at every hundredth order position of the main pass, and once for every run
// number from 1 to the highest in the grouping pass.
TEST(ReplayEscape, AskedAtEveryHundredthEntryAndOncePerRun) {
    struct Case {
        const char* name;
        int circles;
        std::vector<int> runs;
        int askedPlain;
        int askedGrouped;
    };
    const Case cases[] = {
        {"Empty", 0, {}, 0, 0},
        {"Hundred", 100, {}, 1, 1},
        {"HundredAndOne", 101, {}, 2, 2},
        {"Runs2And5", 248, {5, 2}, 3, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        AddRunDrawing(d, c.runs);
        for (int i = 0; i < c.circles; ++i)
            d.A_Circle(i, 0, 1);
        for (const bool grouped : {false, true}) {
            EscapeFrom never(INT_MAX);
            Replay(d, grouped, kKeep);
            EXPECT_EQ(never.asked(), grouped ? c.askedGrouped : c.askedPlain);
        }
    }
}

// An abort empties the whole buffer, lines from before the replay included; the host's current
// layer group and layer are selected again afterwards.
TEST(ReplayEscape, AbortEmptiesTheBuffer) {
    struct Case {
        const char* name;
        int circles;
        std::vector<int> runs;
        int escapeFrom;
        bool grouped;
        bool aborted;
    };
    const Case cases[] = {
        {"HeldAtStart", 1, {}, 1, false, true},
        {"HeldAtStartGrouped", 1, {}, 1, true, true},
        {"HeldAtPosition100", 150, {}, 2, false, true},
        {"HeldAtPosition100Grouped", 150, {}, 2, true, true},
        {"NotAskedAgainBefore100", 100, {}, 2, false, false},
        {"HeldAtRun2", 0, {1, 2, 3}, 3, true, true},
        {"ReleasedBeforeGroupingPass", 0, {1, 2, 3}, 5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        AddRunDrawing(d, c.runs);
        for (int i = 0; i < c.circles; ++i)
            d.A_Circle(i, 0, 1);
        d.CurLGrp = 4;
        d.CurLay = 5;
        d.S_Init();
        d.SendMem(u"h#before");
        EscapeFrom escape(c.escapeFrom);
        if (c.grouped) {
            d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        } else {
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        }
        const Lines lines = BufferLines(d);
        if (c.aborted) {
            EXPECT_EQ(lines, (Lines{u"lg4", u"ly5"}));
        } else {
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines.front(), u"h#before");
            EXPECT_EQ(lines[lines.size() - 3], c.grouped ? u"#" : u"ci 99 0 1");
        }
    }
}

// After an abort the final selection writes only what differs from the send state.
TEST(ReplayEscape, FinalSelectionFollowsTheSendState) {
    TJGdata d;
    AddRunDrawing(d, {0});
    d.CurLGrp = 2;
    d.CurLay = 5;
    d.S_Init();
    d.S_LGrp(2);
    d.S_Lay(3);
    EscapeFrom escape(1);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(BufferLines(d), (Lines{u"ly5"}));
}

namespace {

bool IsLineOfRun(const TJGdata& d, int pos, int run) {
    const TEntNo& e = d.EntNo[pos];
    return e.yn == 1 && d.EntLine[e.no].CrvNo == run;
}

// The grouping replay as plainly as it can be put: the main pass, then for every run number the
// whole order list scanned, and from each line of the run a forward search for the next one.
void PlainGroupedReplay(TJGdata& d, const Args& a) {
    if (d.Zusun) d.SendMem(u"bz");
    bool aborted = false;
    int highest = 0;
    for (int i = 0; i < d.EntN; ++i) {
        if (i % 100 == 0 && MyEscKey()) {
            aborted = true;
            break;
        }
        const TEntNo e = d.EntNo[i];
        if (e.yn == 1 && d.EntLine[e.no].CrvNo > 0) {
            highest = std::max(highest, d.EntLine[e.no].CrvNo);
        } else if (e.yn == 1) {
            int c = 0;
            A::S_EntLinep(d, e.no, i, c, a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
        } else {
            A::S_EntEntry(d, e, a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
        }
    }
    for (int j = 1; !aborted && j <= highest; ++j) {
        if (MyEscKey()) {
            aborted = true;
            break;
        }
        int c = 0;
        for (int i = 0; i < d.EntN; ++i) {
            if (!IsLineOfRun(d, i, j)) continue;
            int k = i + 1;
            while (k < d.EntN && !IsLineOfRun(d, k, j))
                ++k;
            const int p = k < d.EntN ? k - 1 : d.EntN + 1;
            A::S_EntLinep(d, d.EntNo[i].no, p, c, a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
        }
    }
    if (aborted) d.StopExchange();
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
}

// A drawing of up to 400 entries: lines of runs 1 to 9 (some numbers unused), lines on their own,
// other kinds, block inserts; attributes from small sets so that some repeat and some change
// inside a run.
void AddRandomDrawing(TJGdata& d, std::mt19937& rng) {
    auto pick = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    d.WidF = pick(0, 1) == 1;
    d.Zusun = pick(0, 1) == 1;
    d.CurLGrp = pick(0, 2);
    const int n = pick(0, 400);
    for (int i = 0; i < n; ++i) {
        d.A_LGrp(pick(0, 1));
        d.A_Lay(pick(0, 1));
        d.A_Col(pick(0, 3) == 0 ? 10 : pick(1, 2), 0);
        d.A_Ltp(pick(1, 2), 0);
        d.A_Wid(pick(0, 1));
        d.A_Attr(pick(0, 4) == 0 ? 3 : 0);
        const int kind = pick(0, 9);
        if (kind < 6) {
            d.A_Line(i, 0, i, 1);
            d.EntLine[d.EntLineN - 1].CrvNo = pick(-1, 9);
        } else if (kind == 6) {
            d.A_Circle(i, 0, 1);
        } else if (kind == 7) {
            d.A_Text(0, i, 0, 1, 0, u"t");
        } else if (kind == 8) {
            d.A_Solid2(i, 0, i, 1);
        } else {
            AppendEntry(d, {8, 0});
        }
    }
}

}  // namespace

// The grouping pass sorts the run lines once instead of scanning the order list once per run
// number; on random drawings, with random overrides and Escape pressed at random questions, it
// writes exactly what the plain scan writes.
TEST(ReplayRuns, SameAsPlainScanOnRandomDrawings) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        TJGdata d;
        AddRandomDrawing(d, rng);
        const Args a = rng() % 2 == 0 ? kKeep : kReplace;
        const int escapeFrom = rng() % 3 == 0 ? static_cast<int>(rng() % 12) + 1 : INT_MAX;
        Lines fast;
        Lines plain;
        {
            EscapeFrom escape(escapeFrom);
            fast = Replay(d, true, a);
        }
        d.StopExchange();
        d.S_Init();
        {
            EscapeFrom escape(escapeFrom);
            PlainGroupedReplay(d, a);
        }
        plain = BufferLines(d);
        ASSERT_EQ(fast, plain);
    }
}

// ---------------------------------------------------------------------------------------------
// Whether the last replay was aborted, the replay of a subset, and the attributes of an entry.

namespace {

enum class Method { Plain, Grouped, Subset };

const char* NameOf(Method m) {
    return m == Method::Plain ? "plain" : m == Method::Grouped ? "grouped" : "subset";
}

// Replays every entry without overrides, by the method given.
void ReplayBy(TJGdata& d, Method m) {
    if (m == Method::Plain) d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    if (m == Method::Grouped) d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    if (m == Method::Subset) {
        d.S_EntAllIf([](const TEntNo&) { return true; }, -1, -1, -1, -1, -1, -1, -1, -1);
    }
}

}  // namespace

// True after a replay that Escape stopped; false after one that ran to its end, also when Escape
// was held but not asked about (no order entry, or released before the next question).
TEST(ReplayAbortQuery, TellsWhetherEscapeStoppedTheLastReplay) {
    struct Case {
        const char* name;
        int circles;
        std::vector<int> runs;
        int escapeFrom;
        bool aborted;         // S_EntAll and S_EntAllIf
        bool abortedGrouped;  // S_EntAllp, which also asks once per run number
    };
    const Case cases[] = {
        {"HeldAtStart", 1, {}, 1, true, true},
        {"HeldAtPosition100", 150, {}, 2, true, true},
        {"NeverHeld", 150, {1, 2}, INT_MAX, false, false},
        {"NoEntryNoQuestion", 0, {}, 1, false, false},
        {"HeldOnlyAfterTheLastQuestion", 100, {}, 2, false, false},
        {"HeldAtRun2", 0, {1, 2, 3}, 3, false, true},
    };
    for (const auto& c : cases) {
        for (const Method m : {Method::Plain, Method::Grouped, Method::Subset}) {
            SCOPED_TRACE(std::string(c.name) + " " + NameOf(m));
            TJGdata d;
            AddRunDrawing(d, c.runs);
            for (int i = 0; i < c.circles; ++i)
                d.A_Circle(i, 0, 1);
            EscapeFrom escape(c.escapeFrom);
            ReplayBy(d, m);
            EXPECT_EQ(d.LastReplayAborted(), m == Method::Grouped ? c.abortedGrouped : c.aborted);
        }
    }
}

TEST(ReplayAbortQuery, FalseBeforeAnyReplayAndAfterTheNextOneOrDataInit) {
    TJGdata d;
    EXPECT_FALSE(d.LastReplayAborted());
    d.A_Circle(0, 0, 1);
    {
        EscapeFrom escape(1);
        ReplayBy(d, Method::Plain);
    }
    ASSERT_TRUE(d.LastReplayAborted());
    ReplayBy(d, Method::Subset);
    EXPECT_FALSE(d.LastReplayAborted());
    {
        EscapeFrom escape(1);
        ReplayBy(d, Method::Subset);
    }
    ASSERT_TRUE(d.LastReplayAborted());
    d.DataInit();
    EXPECT_FALSE(d.LastReplayAborted());
}

namespace {

// Whether the entry at an order position is kept.
using Pick = std::function<bool(int pos, const TEntNo& e)>;

bool SameEntry(const TEntNo& a, const TEntNo& b) {
    return a.yn == b.yn && a.no == b.no;
}

// Two entities of every kind, the second round on another layer group, layer and colour, so that
// an entry left out changes the attribute lines of the next; "bz" first.
void AddTwoOfEveryKind(TJGdata& d) {
    SetAttributes(d);
    d.Zusun = true;
    for (const int round : {0, 1}) {
        d.A_LGrp(round == 0 ? 2 : 4);
        d.A_Lay(round == 0 ? 3 : 5);
        d.A_Col(round == 0 ? 5 : 6, 0);
        for (const auto& c : kKindCases)
            c.add(d);
    }
}

// Leaves only the entries pick keeps in the order list.
void KeepOnly(TJGdata& d, const Pick& pick) {
    std::vector<TEntNo> kept;
    for (int i = 0; i < d.EntN; ++i) {
        if (pick(i, d.EntNo[i])) kept.push_back(d.EntNo[i]);
    }
    d.EntNo = kept;
    d.EntN = static_cast<int>(kept.size());
}

// S_EntAllIf into an empty buffer from a reset send state; the entries keep was asked about, in
// the order asked, go to asked.
Lines ReplayIf(TJGdata& d, const Pick& pick, const Args& a, std::vector<TEntNo>& asked) {
    d.StopExchange();
    d.S_Init();
    d.S_EntAllIf(
        [&](const TEntNo& e) {
            asked.push_back(e);
            return pick(static_cast<int>(asked.size()) - 1, e);
        },
        a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
    return BufferLines(d);
}

void ExpectAskedAboutEveryEntryInOrder(const TJGdata& d, const std::vector<TEntNo>& asked) {
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(d.EntN));
    for (int i = 0; i < d.EntN; ++i)
        EXPECT_TRUE(SameEntry(asked[i], d.EntNo[i])) << "position " << i;
}

}  // namespace

// S_EntAllIf writes what S_EntAll writes for a drawing whose order list holds only the kept
// entries, with and without overrides: for each kind alone, every kind but one, and a few mixes.
TEST(ReplaySubset, SameAsTheWholeReplayOfTheKeptEntries) {
    std::vector<std::pair<std::string, Pick>> picks = {
        {"All", [](int, const TEntNo&) { return true; }},
        {"None", [](int, const TEntNo&) { return false; }},
        {"EveryOther", [](int pos, const TEntNo&) { return pos % 2 == 0; }},
        {"FirstRound", [](int pos, const TEntNo&) { return pos < std::ssize(kKindCases); }},
    };
    for (const auto& c : kKindCases) {
        const int code = c.code;
        picks.emplace_back(std::string("Only") + c.name,
                           [code](int, const TEntNo& e) { return e.yn == code; });
        picks.emplace_back(std::string("AllBut") + c.name,
                           [code](int, const TEntNo& e) { return e.yn != code; });
    }
    for (const auto& [name, pick] : picks) {
        for (const Args& a : {kKeep, kReplace}) {
            SCOPED_TRACE(name + (a.a1 == -1 ? " kept" : " replaced"));
            TJGdata d;
            AddTwoOfEveryKind(d);
            std::vector<TEntNo> asked;
            const Lines subset = ReplayIf(d, pick, a, asked);
            ExpectAskedAboutEveryEntryInOrder(d, asked);
            TJGdata kept;
            AddTwoOfEveryKind(kept);
            KeepOnly(kept, pick);
            EXPECT_EQ(subset, Replay(kept, false, a));
        }
    }
}

// Entries of unknown kinds and entries outside the records in use: keep is asked about them too,
// and an accepted one is skipped, as S_EntAll skips it. The file made layer group 1, layer 1 the
// host's current ones.
TEST(ReplaySubset, SkipsAcceptedEntriesOutOfRange) {
    const TEntNo entries[] = {{0, 0}, {16, 0}, {-1, 0}, {INT_MIN, 0}, {8, 0},
                              {8, 1}, {2, 1},  {2, -1}, {2, 2},       {1, 0}};
    const Pick every = [](int, const TEntNo&) { return true; };
    for (const TEntNo bad : entries) {
        SCOPED_TRACE(std::to_string(bad.yn) + " " + std::to_string(bad.no));
        TJGdata d;
        ReadLines(d, {u"lg1", u"ly1", u"BL 1 2 door", u"ci 0 0 5", u"ci 0 0 6"});
        d.EntCircN = 1;  // the second circle is no longer in use
        d.EntN = 0;
        AppendEntry(d, {2, 0});
        AppendEntry(d, bad);
        std::vector<TEntNo> asked;
        const Lines all = ReplayIf(d, every, kKeep, asked);
        ExpectAskedAboutEveryEntryInOrder(d, asked);
        EXPECT_EQ(all, (Lines{u"lg1", u"ly1", u"lc1", u"lt1", u"ci 0 0 5"}));
        EXPECT_EQ(all, Replay(d, false, kKeep));
        asked.clear();
        const Pick onlyTheBadOne = [](int pos, const TEntNo&) { return pos == 1; };
        EXPECT_EQ(ReplayIf(d, onlyTheBadOne, kKeep, asked), (Lines{u"lg1", u"ly1"}));
    }
}

// keep may change the drawing: the replay takes each entry as it stands when it comes to it, and
// ends at the end of the order list as it then stands. Here keep changes it when first asked.
TEST(ReplaySubset, KeepMayChangeTheDrawing) {
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> change;
        Lines lines;
    };
    const Lines both = {u"lg1", u"ly1", u"lc1", u"lt1", u"ci 0 0 5", u"ci 0 0 6"};
    const Lines first = {u"lg1", u"ly1", u"lc1", u"lt1", u"ci 0 0 5"};
    const Case cases[] = {
        {"Unchanged", [](TJGdata&) {}, both},
        {"OrderListShortened", [](TJGdata& d) { d.EntN = 1; }, first},
        {"CountLowered", [](TJGdata& d) { d.EntCircN = 1; }, first},
        // The new circle takes the attribute state S_Init left: layer group 0, layer 0.
        {"EntityAdded",
         [](TJGdata& d) { d.A_Circle(0, 0, 7); },
         {u"lg1", u"ly1", u"lc1", u"lt1", u"ci 0 0 5", u"ci 0 0 6", u"lg0", u"ly0", u"ci 0 0 7",
          u"lg1", u"ly1"}},
        // DataInit also empties the command buffer; the final selection follows.
        {"EverythingReleased", [](TJGdata& d) { d.DataInit(); }, {u"lg0", u"ly0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        ReadLines(d, {u"lg1", u"ly1", u"ci 0 0 5", u"ci 0 0 6"});
        std::vector<TEntNo> asked;
        const Pick changeFirst = [&](int pos, const TEntNo&) {
            if (pos == 0) c.change(d);
            return true;
        };
        EXPECT_EQ(ReplayIf(d, changeFirst, kKeep, asked), c.lines);
    }
}

// An empty keep accepts every entry.
TEST(ReplaySubset, EmptyKeepIsTheWholeReplay) {
    TJGdata d;
    AddTwoOfEveryKind(d);
    const Lines whole = Replay(d, false, kReplace);
    d.StopExchange();
    d.S_Init();
    d.S_EntAllIf({}, kReplace.a1, kReplace.a2, kReplace.a3, kReplace.a4, kReplace.a5, kReplace.a6,
                 kReplace.a7, kReplace.a8);
    EXPECT_EQ(BufferLines(d), whole);
}

// The attributes of the record an entry names, for every kind: the right record of the right
// array, nothing past the records in use, nothing for a code no kind has.
TEST(EntAttr, NamesTheRecordOfEveryKindAndNothingOutOfRange) {
    for (const auto& c : kKindCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        SetAttributes(d);  // layer group 2, layer 3, mark "z1"
        c.add(d);
        d.A_LGrp(9);
        kKindCases[c.code == kKindCases[0].code ? 1 : 0].add(d);  // an entity of another kind
        d.A_LGrp(4);
        d.A_Lay(5);
        c.add(d);

        const TEntAttr* first = d.EntAttr({c.code, 0});
        const TEntAttr* second = d.EntAttr({c.code, 1});
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->LGrp, 2);
        EXPECT_EQ(first->Lay, 3);
        EXPECT_EQ(first->Attr, 1);
        EXPECT_EQ(second->LGrp, 4);
        EXPECT_EQ(second->Lay, 5);
        EXPECT_EQ(d.EntAttr({c.code, 2}), nullptr);
        EXPECT_EQ(d.EntAttr({c.code, -1}), nullptr);
        EXPECT_EQ(d.EntAttr({c.code, INT_MAX}), nullptr);
        lumo::detail::VisitKind(c.code, [&d](auto kind) { d.*decltype(kind)::count = 1; });
        EXPECT_EQ(d.EntAttr({c.code, 0}), first);
        EXPECT_EQ(d.EntAttr({c.code, 1}), nullptr);
    }
    TJGdata d;
    d.A_Circle(0, 0, 1);
    for (const int code : {0, 16, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(d.EntAttr({code, 0}), nullptr) << code;
}

// ---------------------------------------------------------------------------------------------
// The subset replay in the polyline form, and the report of what a replay wrote.

// S_EntAllpIf writes what S_EntAllp writes for a drawing whose order list holds only the kept
// entries: runs stay together with the lines of them that are kept, whatever is left out between.
TEST(ReplaySubsetGrouped, SameAsTheGroupedReplayOfTheKeptEntries) {
    const std::vector<int> runs = {2, -2, 1, 2, 0, -2, 1, 2, 3, -2};
    const std::vector<std::pair<std::string, Pick>> picks = {
        {"All", [](int, const TEntNo&) { return true; }},
        {"None", [](int, const TEntNo&) { return false; }},
        {"EveryOther", [](int pos, const TEntNo&) { return pos % 2 == 0; }},
        {"NoCircles", [](int, const TEntNo& e) { return e.yn != 2; }},
        {"OnlyCircles", [](int, const TEntNo& e) { return e.yn == 2; }},
        {"MiddleOfRun2Left", [](int pos, const TEntNo&) { return pos != 3; }},
    };
    for (const auto& [name, pick] : picks) {
        for (const Args& a : {kKeep, kReplace}) {
            SCOPED_TRACE(name + (a.a1 == -1 ? " kept" : " replaced"));
            TJGdata d;
            AddRunDrawing(d, runs);
            d.StopExchange();
            d.S_Init();
            int pos = 0;
            d.S_EntAllpIf([&](const TEntNo& e) { return pick(pos++, e); }, a.a1, a.a2, a.a3, a.a4,
                          a.a5, a.a6, a.a7, a.a8);
            EXPECT_EQ(pos, d.EntN);  // asked about every entry
            TJGdata kept;
            AddRunDrawing(kept, runs);
            KeepOnly(kept, pick);
            EXPECT_EQ(BufferLines(d), Replay(kept, true, a));
        }
    }
}

// A filter that releases the lines after they were collected leaves no line to write, and reads
// nothing released.
TEST(ReplaySubsetGrouped, KeepMayReleaseCollectedLines) {
    TJGdata d;
    AddRunDrawing(d, {1, 1, -2});
    d.S_Init();
    d.S_EntAllpIf(
        [&d](const TEntNo& e) {
            if (e.yn == 2) d.EntLineN = 0;  // asked last: both lines already collected
            return true;
        },
        -1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(BufferLines(d),
              (Lines{u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"ci 0 0 1", u"lg0", u"ly0"}));
}

namespace {

using R = TReplayReason;

struct ReportCase {
    const char* name;
    std::vector<std::u16string_view> drawing;  // read line by line
    Method method;
    int kind;  // the kind whose counts are checked
    int written, differently, notWritten;
    std::vector<std::pair<R, int>> reasons;  // every reason with a count above 0
};

const ReportCase kReportCases[] = {
    {"AllWritten", {u"cn\"$A", u"ci 0 0 5", u"ch 0 0 1 0 \"T"}, Method::Plain, 2, 1, 0, 0, {}},
    {"BlockInsert",
     {u"cn\"$A", u"BL 1 2 door", u"ci 0 0 5"},
     Method::Plain,
     8,
     0,
     0,
     1,
     {{R::BlockInsert, 1}}},
    {"IndexPointReference",
     {u"cn\"$A", u"hp1 5 5", u"hhp1", u"ci 0 0 5"},
     Method::Subset,
     2,
     0,
     1,
     0,
     {{R::IndexPointRef, 1}}},
    {"BlankDimensionText",
     {u"cn\"$A", u"msg", u"0 0 3 4", u"cs 1 1 1 0 \"  ", u"#"},
     Method::Plain,
     7,
     0,
     1,
     0,
     {{R::BlankDimText, 1}}},
    {"BlankText",
     {u"cn\"$A", u"ch 0 0 1 0 \"   ", u"ch 0 0 1 0 \"T"},
     Method::Plain,
     4,
     1,
     0,
     1,
     {{R::NothingToDraw, 1}}},
    {"ZeroRadius",
     {u"ci 0 0 0", u"ci 0 0 1"},
     Method::Grouped,
     2,
     1,
     0,
     1,
     {{R::NothingToDraw, 1}}},
    {"RunSplitByThePlainReplay",
     {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"2 2 3 3"},
     Method::Plain,
     1,
     1,
     2,
     0,
     {{R::PolylineSplit, 2}}},
    {"RunSplitByTheSubset",
     {u"pl", u"0 0 1 0", u"#"},
     Method::Subset,
     1,
     0,
     1,
     0,
     {{R::PolylineSplit, 1}}},
    {"RunKeptByTheGroupedReplay",
     {u"pl", u"0 0 1 0", u"1 0 1 1", u"#"},
     Method::Grouped,
     1,
     2,
     0,
     0,
     {}},
    {"MarkCodeAndScale",
     {u"pt 1 2 0 0 3", u"pt 1 2 1 0 12", u"pt 1 2 1 0 11"},
     Method::Plain,
     6,
     1,
     2,
     0,
     {{R::MarkReplaced, 2}}},
    {"FontTheDrawingDidNotName",
     {u"ch 0 0 1 0 \"T"},
     Method::Plain,
     4,
     0,
     1,
     0,
     {{R::FontNotInDrawing, 1}}},
    {"ReferenceOnAFontlessText",
     {u"hhp1", u"ch 0 0 1 0 \"T"},
     Method::Plain,
     4,
     0,
     1,
     0,
     {{R::IndexPointRef, 1}, {R::FontNotInDrawing, 1}}},
};

void Replay(TJGdata& d, Method m) {
    d.StopExchange();
    d.S_Init();
    ReplayBy(d, m);
}

}  // namespace

// After each replay, per kind what was written as the record says, written differently and left
// out, and the count of every reason.
TEST(ReplayReport, CountsByKindAndReason) {
    for (const auto& c : kReportCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        ReadLines(d, c.drawing);
        Replay(d, c.method);
        const TReplayReport& r = d.LastReplayReport();
        EXPECT_EQ(r.Written[c.kind], c.written);
        EXPECT_EQ(r.WrittenDifferently[c.kind], c.differently);
        EXPECT_EQ(r.NotWritten[c.kind], c.notWritten);
        int expected[kReplayReasonCount] = {};
        for (const auto& [reason, count] : c.reasons)
            expected[static_cast<int>(reason)] = count;
        for (int k = 0; k < kReplayReasonCount; ++k)
            EXPECT_EQ(r.Reasons[k], expected[k]) << ReplayReasonText(static_cast<R>(k));
        EXPECT_EQ(r.Faithful(), c.reasons.empty());
    }
}

// What the report calls left out is what the replay leaves out: for every kind, the entry alone
// writes an entity line exactly when the report counts it written. The entries are those of the
// kinds table, then the same with geometry that draws nothing.
TEST(ReplayReport, LeftOutExactlyWhereNothingIsDrawn) {
    for (const auto& c : kKindCases) {
        for (const bool degenerate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (degenerate ? " degenerate" : ""));
            TJGdata d;
            c.add(d);
            if (degenerate) {
                lumo::detail::VisitKind(c.code, [&d](auto kind) {
                    auto& record = (d.*decltype(kind)::items)[0];
                    record = {};  // every coordinate, radius and size 0, no text
                    record.att.Col = 1;
                });
            }
            Replay(d, Method::Plain);
            const Lines lines = BufferLines(d);
            const auto entityLine = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
                return !l.empty() &&
                       (l[0] == u'-' || (l[0] >= u'0' && l[0] <= u'9') || l.starts_with(u"pt ") ||
                        l.starts_with(u"ci ") || l.starts_with(u"s") || l.ends_with(u" \""));
            });
            const TReplayReport& r = d.LastReplayReport();
            EXPECT_EQ(r.NotWritten[c.code] == 0, entityLine != lines.end());
            EXPECT_EQ(r.Written[c.code] + r.WrittenDifferently[c.code] + r.NotWritten[c.code], 1);
        }
    }
}

// Entries outside the records in use, and of codes no kind has, count as left out: under their
// kind, and under 0 for an unknown code. Entries keep refuses are not counted.
TEST(ReplayReport, OutOfRangeEntriesAndRefusedOnes) {
    TJGdata d;
    d.A_Circle(0, 0, 1);
    d.A_Circle(0, 0, 2);
    AppendEntry(d, {2, 5});
    AppendEntry(d, {16, 0});
    AppendEntry(d, {0, 0});
    d.S_Init();
    d.S_EntAllIf([](const TEntNo& e) { return e.no != 1; }, -1, -1, -1, -1, -1, -1, -1, -1);
    const TReplayReport& r = d.LastReplayReport();
    EXPECT_EQ(r.Written[2], 1);
    EXPECT_EQ(r.NotWritten[2], 1);
    EXPECT_EQ(r.NotWritten[0], 2);
    EXPECT_EQ(r.Count(R::EntryOutOfRange), 3);
}

// Each replay starts a report of its own; DataInit clears it.
TEST(ReplayReport, EachReplayReportsItselfAlone) {
    TJGdata d;
    ReadLines(d, {u"BL 1 2 door", u"ci 0 0 5"});
    Replay(d, Method::Plain);
    EXPECT_EQ(d.LastReplayReport().Count(R::BlockInsert), 1);
    d.S_EntAllIf([](const TEntNo& e) { return e.yn != 8; }, -1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(d.LastReplayReport().Count(R::BlockInsert), 0);
    EXPECT_EQ(d.LastReplayReport().Written[2], 1);
    Replay(d, Method::Grouped);
    EXPECT_EQ(d.LastReplayReport().NotWritten[8], 1);
    d.DataInit();
    EXPECT_EQ(d.LastReplayReport().NotWritten[8], 0);
    EXPECT_TRUE(d.LastReplayReport().Faithful());
}

// Every reason has a text of its own; a value outside the enumeration has none.
TEST(ReplayReport, EveryReasonHasATextOfItsOwn) {
    std::set<std::string> texts;
    for (int k = 0; k < kReplayReasonCount; ++k) {
        const std::string text = ReplayReasonText(static_cast<R>(k));
        EXPECT_FALSE(text.empty()) << k;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kReplayReasonCount));
    EXPECT_STREQ(ReplayReasonText(static_cast<R>(kReplayReasonCount)), "");
}
