// Attribute commands: what they write, when they leave a line out, and the send state they leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "support/BufferLines.h"
#include "support/ReadLines.h"
#include "support/SendState.h"

using Lines = std::vector<std::u16string>;
using Action = std::function<void(TJGdata&)>;

namespace {

// A run of commands on a fresh send state (after S_Init), after the state was set as the case
// needs; the lines it must append.
struct LineCase {
    // Passed to SCOPED_TRACE, so a failing expectation names its case.
    const char* name;
    // May be null; it runs after S_Init and before calls, to put values such as CurCol in place.
    Action before;
    Action calls;
    // The whole buffer, in order; an empty list means the calls must write nothing.
    Lines lines;
};

// Each case gets its own TJGdata, so no case sees the state or lines another left.
void ExpectLines(const std::vector<LineCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.S_Init();
        // Checked because calling an empty std::function throws std::bad_function_call.
        if (c.before) c.before(d);
        c.calls(d);
        EXPECT_EQ(BufferLines(d), c.lines);
    }
}

}  // namespace

// ---- The common rule ------------------------------------------------------------------------

// One integer setting: how to send it, its keyword (the command's and the exchange file's), and
// whether reading its line lowers its force flag.
struct Setting {
    const char* name;
    // A plain function pointer; the capture-free lambdas of kSettings convert to it.
    void (*send)(TJGdata&, int);
    std::u16string keyword;
    // Chooses the expectation of the reading test: true expects no line, false expects the line
    // read to be written again.
    bool readingLowersFlag;
    int start;  // the value S_Init sets
    // Differs from start, so sending it must write a line.
    int other;
};

// Each entry drives both rule tests below; for "Col" the first expects lc1, lc5, lc1.
const Setting kSettings[] = {
    {"Col", [](TJGdata& d, int v) { d.S_Col(v, 0); }, u"lc", true, 1, 5},
    {"Ltp", [](TJGdata& d, int v) { d.S_Ltp(v, 0); }, u"lt", true, 1, 4},
    {"Wid",
     [](TJGdata& d, int v) {
         // Without WidF, S_Wid writes nothing at all, as the width tests show, so the rule could
         // not be seen.
         d.WidF = true;
         d.S_Wid(v);
     },
     u"lw", true, 0, 25},
    {"Mjs", [](TJGdata& d, int v) { d.S_Mjs(v, 7, 7, 7, 7, 0); }, u"cn", true, 1, 3},
    {"Mbs", [](TJGdata& d, int v) { d.S_Mbs(v); }, u"cc", false, 0, 8},
    {"PCol", [](TJGdata& d, int v) { d.S_PCol(v, 0); }, u"pn", false, 1, 9},
};

TEST(AttrSendRule, ForcedAfterInitThenOnlyWhenChanged) {
    for (const auto& s : kSettings) {
        SCOPED_TRACE(s.name);
        TJGdata d;
        d.S_Init();
        // The first call after S_Init writes even though the value equals the one in effect.
        s.send(d, s.start);  // forced although it is the value in effect
        s.send(d, s.start);  // the flag is down
        s.send(d, s.other);
        s.send(d, s.other);  // the value is in effect
        // S_Init raises the flags again but keeps the lines already written: the expectation still
        // holds the first two.
        d.S_Init();
        s.send(d, s.start);
        // For "Mbs" this is "cc0", for "Wid" "lw0".
        const std::u16string start = s.keyword + MyIntToStr(s.start);
        EXPECT_EQ(BufferLines(d), (Lines{start, s.keyword + MyIntToStr(s.other), start}));
    }
}

// Reading the pen, line type, width and text style lowers their flags, so the value read is in
// effect and is not written again; the "cc" value and the point colour read stay forced.
TEST(AttrSendRule, ValueReadIsInEffectWhereReadingLowersTheFlag) {
    // No S_Init here: the state comes only from the line read.
    for (const auto& s : kSettings) {
        SCOPED_TRACE(s.name);
        TJGdata d;
        const std::u16string line = s.keyword + MyIntToStr(s.other);
        ReadLines(d, {line});
        // Mbs expects "cc8" again and PCol "pn9" again, the others nothing.
        EXPECT_EQ(LinesWritten(d, [&s](TJGdata& e) { s.send(e, s.other); }),
                  s.readingLowersFlag ? Lines{} : Lines{line});
    }
}

// ---- Normalisation and ranges ---------------------------------------------------------------

TEST(AttrNormalisation, ColourLineTypeAndValueRangesAsWritten) {
    // Mode 1 rewrites the value before it is compared and written; values 0 and below take the
    // current value, and mode 2 passes -3 through.
    ExpectLines({
        {"ColZeroMode1IsCurrent",
         [](TJGdata& d) { d.CurCol = 7; },
         [](TJGdata& d) { d.S_Col(0, 1); },
         {u"lc7"}},
        {"ColNegativeMode1IsCurrent",
         [](TJGdata& d) { d.CurCol = 7; },
         [](TJGdata& d) { d.S_Col(-5, 1); },
         {u"lc7"}},
        {"ColExtendedMode1", nullptr, [](TJGdata& d) { d.S_Col(12, 1); }, {u"lc103"}},
        {"ColMode0Unchanged", nullptr, [](TJGdata& d) { d.S_Col(12, 0); }, {u"lc12"}},
        {"ColOtherModeUnchecked", nullptr, [](TJGdata& d) { d.S_Col(-3, 2); }, {u"lc-3"}},
        {"ColNormalisedValueCompared",
         nullptr,
         [](TJGdata& d) {
             // Written as "lc101", which becomes the value in effect.
             d.S_Col(101, 0);
             // In mode 1 a 10 becomes 101, as 12 becomes 103 above; that equals the value in
             // effect, so no second line.
             d.S_Col(10, 1);
         },
         {u"lc101"}},
        {"LtpMode1Shifted", nullptr, [](TJGdata& d) { d.S_Ltp(15, 1); }, {u"lt16"}},
        {"LtpMode1Upper", nullptr, [](TJGdata& d) { d.S_Ltp(20, 1); }, {u"lt32"}},
        {"LtpZeroMode1IsCurrent",
         [](TJGdata& d) { d.CurLtp = 4; },
         [](TJGdata& d) { d.S_Ltp(0, 1); },
         {u"lt4"}},
        {"PColMode1", nullptr, [](TJGdata& d) { d.S_PCol(10, 1); }, {u"pn101"}},
        {"MbsAboveRange", nullptr, [](TJGdata& d) { d.S_Mbs(9); }, {u"cc0"}},
        {"MbsBelowRange", nullptr, [](TJGdata& d) { d.S_Mbs(-1); }, {u"cc0"}},
        {"MbsTop", nullptr, [](TJGdata& d) { d.S_Mbs(8); }, {u"cc8"}},
    });
}

// Widths are written only when WidF is set; -1 takes CurWid, and a value outside 0 to 30000, or
// below -1, becomes 0.
TEST(AttrWidth, WrittenOnlyToAHostWithWidthsAndInRange) {
    ExpectLines({
        {"NothingWithoutHostWidth", nullptr, [](TJGdata& d) { d.S_Wid(5); }, {}},
        {"MinusOneIsCurrent",
         [](TJGdata& d) {
             d.WidF = true;
             // S_Wid(-1) takes this 5 and writes "lw5".
             d.CurWid = 5;
         },
         [](TJGdata& d) { d.S_Wid(-1); },
         {u"lw5"}},
        {"CurrentOutOfRangeIsZero",
         [](TJGdata& d) {
             d.WidF = true;
             // Above 30000, so the current value taken is written as 0.
             d.CurWid = 40000;
         },
         [](TJGdata& d) { d.S_Wid(-1); },
         {u"lw0"}},
        {"Top",
         [](TJGdata& d) { d.WidF = true; },
         [](TJGdata& d) { d.S_Wid(30000); },
         {u"lw30000"}},
        {"AboveTop",
         [](TJGdata& d) { d.WidF = true; },
         [](TJGdata& d) { d.S_Wid(30001); },
         {u"lw0"}},
        {"MinusTwo", [](TJGdata& d) { d.WidF = true; }, [](TJGdata& d) { d.S_Wid(-2); }, {u"lw0"}},
    });
}

TEST(AttrWidth, WithoutHostWidthTheStateStays) {
    TJGdata d;
    d.S_Init();
    // WidF is down: nothing is written and the value is not taken.
    d.S_Wid(5);
    // Still 0, the value S_Init set.
    EXPECT_EQ(NextAttr(d).Wid, 0);
    d.WidF = true;
    // The flag S_Init raised was not lowered by the call that wrote nothing.
    EXPECT_EQ(LinesWritten(d, [](TJGdata& e) { e.S_Wid(5); }), Lines{u"lw5"});  // still forced
}

// ---- Text style -----------------------------------------------------------------------------

struct StyleState {
    // Expected style number; it must equal NextText(d).cn.
    int mjs;
    // Expected second to fourth arguments of S_Mjs, compared with the free style kept.
    double mw, mh, md;
    // Expected colour, already normalised: 12 in mode 1 is kept as 103.
    int col;
};

struct StyleCase {
    const char* name;
    Action before;
    Action calls;
    Lines lines;
    // The settled state; sending it again in mode 0 must write nothing.
    StyleState after;
};

// Cases of S_Mjs: style 0 writes its four values, 1 to 10 write the number alone, and values
// outside 0 to 10 take CurMjs.
const StyleCase kStyleCases[] = {
    {"PredefinedTwiceOnceWhateverSizes",
     nullptr,
     [](TJGdata& d) {
         d.S_Mjs(3, 1, 1, 1, 1, 0);
         // Same predefined style, other sizes: nothing, as only the style number counts; the free
         // values stay 2, 2, 0, 1.
         d.S_Mjs(3, 5, 6, 7, 8, 0);
     },
     {u"cn3"},
     {3, 2, 2, 0, 1}},
    {"FreeStyle",
     nullptr,
     [](TJGdata& d) { d.S_Mjs(0, 3.5, 3.5, 0, 2, 0); },
     {u"cn0 3.5 3.5 0 2"},
     {0, 3.5, 3.5, 0, 2}},
    {"FreeStyleRepeatedOnce",
     nullptr,
     [](TJGdata& d) {
         d.S_Mjs(0, 3.5, 3.5, 0, 2, 0);
         // Every value equals the one in effect, so nothing is written.
         d.S_Mjs(0, 3.5, 3.5, 0, 2, 0);
     },
     {u"cn0 3.5 3.5 0 2"},
     {0, 3.5, 3.5, 0, 2}},
    {"FreeStyleEachValueCounts",
     nullptr,
     [](TJGdata& d) {
         // Each later call changes one value from the one before, and each writes a line.
         d.S_Mjs(0, 3.5, 3.5, 0, 2, 0);
         d.S_Mjs(0, 3.5, 3.5, 0.25, 2, 0);
         d.S_Mjs(0, 3.5, 3.5, 0.25, 3, 0);
         d.S_Mjs(0, 4, 3.5, 0.25, 3, 0);
         d.S_Mjs(0, 4, 1, 0.25, 3, 0);
     },
     {u"cn0 3.5 3.5 0 2", u"cn0 3.5 3.5 0.25 2", u"cn0 3.5 3.5 0.25 3", u"cn0 4 3.5 0.25 3",
      u"cn0 4 1 0.25 3"},
     {0, 4, 1, 0.25, 3}},
    {"FreeStyleColourMode1",
     nullptr,
     [](TJGdata& d) { d.S_Mjs(0, 2, 2, 0, 12, 1); },
     {u"cn0 2 2 0 103"},
     {0, 2, 2, 0, 103}},
    {"PredefinedAfterFreeKeepsFreeValues",
     nullptr,
     [](TJGdata& d) {
         d.S_Mjs(0, 3.5, 3.5, 0, 2, 0);
         // Only "cn4" is written; the sizes 9 given are dropped and the free values from the call
         // before stay.
         d.S_Mjs(4, 9, 9, 9, 9, 0);
     },
     {u"cn0 3.5 3.5 0 2", u"cn4"},
     {4, 3.5, 3.5, 0, 2}},
    {"OutOfRangeTakesCurrentFreeStyle",
     [](TJGdata& d) {
         d.CurMjs = 0;
         // The current free values that style 11, being out of range, falls back to.
         d.CurMjsW = 4.5, d.CurMjsH = 5, d.CurMjsD = 1, d.CurMjsC = 6;
     },
     [](TJGdata& d) { d.S_Mjs(11, 1, 1, 1, 12, 1); },
     {u"cn0 4.5 5 1 6"},
     {0, 4.5, 5, 1, 6}},
    {"NegativeTakesCurrentPredefined",
     [](TJGdata& d) { d.CurMjs = 4; },
     [](TJGdata& d) { d.S_Mjs(-1, 1, 1, 1, 1, 0); },
     {u"cn4"},
     {4, 2, 2, 0, 1}},
    {"CurrentUsedWithoutSecondRangeTest",
     [](TJGdata& d) { d.CurMjs = 12; },
     [](TJGdata& d) { d.S_Mjs(11, 1, 1, 1, 1, 0); },
     {u"cn12"},
     {12, 2, 2, 0, 1}},
    {"TenIsInRange",
     nullptr,
     [](TJGdata& d) { d.S_Mjs(10, 1, 1, 1, 1, 0); },
     {u"cn10"},
     {10, 2, 2, 0, 1}},
};

TEST(AttrTextStyle, PredefinedAndFreeStylesAndTheStateTheyLeave) {
    for (const auto& c : kStyleCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.S_Init();
        // before may be null, as in most cases.
        if (c.before) c.before(d);
        c.calls(d);
        EXPECT_EQ(BufferLines(d), c.lines);
        // The state left is settled: sending it again writes nothing.
        const StyleState& a = c.after;
        // Resends the settled state in mode 0, so a colour like 103 is passed as it is.
        EXPECT_EQ(LinesWritten(d, [&a](TJGdata& e) { e.S_Mjs(a.mjs, a.mw, a.mh, a.md, a.col, 0); }),
                  Lines{});
        EXPECT_EQ(NextText(d).cn, a.mjs);
        // The free style's values are kept under a predefined style: a "cn0" line without values
        // brings them back.
        EXPECT_EQ(FreeStyleKept(d), (FreeStyle{a.mw, a.mh, a.md, a.col}));
    }
}

// ---- Font -----------------------------------------------------------------------------------

TEST(AttrFont, EmptyAndPlaceholderNamesTakeTheCurrentFont) {
    // An empty name or "<>" takes CurFont; any other name is written as given behind the fixed
    // prefix.
    ExpectLines({
        {"PlaceholderWithEmptyCurrentFont",
         nullptr,
         [](TJGdata& d) { d.S_Font(u"<>"); },
         {u"cn\"$"}},
        {"EmptyTakesCurrentFont",
         [](TJGdata& d) { d.CurFont = u"Arial"; },
         [](TJGdata& d) { d.S_Font(u""); },
         {u"cn\"$Arial"}},
        {"StartValueForcedOnce",
         nullptr,
         [](TJGdata& d) {
             d.S_Font(u"<ＭＳ ゴシック>");
             // Equal to the name in effect after the first call, so only one line.
             d.S_Font(u"<ＭＳ ゴシック>");
         },
         {u"cn\"$<ＭＳ ゴシック>"}},
        {"CaseSensitive",
         nullptr,
         [](TJGdata& d) {
             d.S_Font(u"Arial");
             // Names compare case by case, so "arial" differs from "Arial"; the third call matches
             // and writes nothing.
             d.S_Font(u"arial");
             d.S_Font(u"arial");
         },
         {u"cn\"$Arial", u"cn\"$arial"}},
        {"NameWrittenUnchanged",
         nullptr,
         [](TJGdata& d) { d.S_Font(u" Name\" "); },
         {u"cn\"$ Name\" "}},
    });
}

TEST(AttrFont, PlaceholderResolvedBeforeComparing) {
    TJGdata d;
    d.S_Init();
    d.CurFont = u"Arial";
    d.S_Font(u"Arial");
    // "<>" becomes "Arial" before it is compared, so it equals the name in effect and writes
    // nothing.
    d.S_Font(u"<>");
    EXPECT_EQ(BufferLines(d), Lines{u"cn\"$Arial"});
    EXPECT_EQ(NextText(d).fo, u"Arial");
}

// ---- Pen and solid colour -------------------------------------------------------------------

// The pen and solid colour in effect, both settled: sending them again writes nothing. (With a
// pen colour other than 10 a solid colour is always written, and the solid colour's flag has no
// effect.)
struct ColourState {
    // Pen colour in effect; a solid colour is sent only when this is 10.
    int col;
    // Solid colour in effect; it ends a "lc10 " line.
    int slCol;
};

struct ColourCase {
    const char* name;
    // Expected lines follow in lines, and the settled state in after.
    Action calls;  // after S_Init
    Lines lines;
    ColourState after;
};

// A solid colour writes "lc10 " and its value and leaves 10 as the pen in effect.
const ColourCase kColourCases[] = {
    {"PenColourAlone", [](TJGdata& d) { d.S_Col(5, 0); }, {u"lc5"}, {5, 0}},
    {"SolidAfterPenAlwaysWritten",
     [](TJGdata& d) {
         d.S_Col(5, 0);
         // Written although 0 is the solid value in effect, because the pen is 5.
         d.S_SCol(0);
         // The host's pen is 10 after "lc10 0", so 5 is written again.
         d.S_Col(5, 0);
     },
     {u"lc5", u"lc10 0", u"lc5"},
     {5, 0}},
    {"SolidAfterPenTenSuppressed",
     [](TJGdata& d) {
         d.S_Col(10, 0);
         // The pen is already 10 and the solid value 0 is in effect, so nothing.
         d.S_SCol(0);
     },
     {u"lc10"},
     {10, 0}},
    {"SolidSetsPenTen",
     [](TJGdata& d) {
         d.S_SCol(255);
         d.S_SCol(255);
         // Already 10 after "lc10 255": nothing.
         d.S_Col(10, 0);
         d.S_Col(3, 0);
     },
     {u"lc10 255", u"lc3"},
     {3, 255}},
    {"SolidOutOfRange",
     [](TJGdata& d) {
         d.S_SCol(16777215);
         // Above 16777215, so it becomes 0 and is written; -1 also becomes 0, equals the value in
         // effect, and writes nothing.
         d.S_SCol(16777216);
         d.S_SCol(-1);
     },
     {u"lc10 16777215", u"lc10 0"},
     {10, 0}},
    {"RgbPacked", [](TJGdata& d) { d.S_SColRGB(1, 2, 3); }, {u"lc10 197121"}, {10, 197121}},
    {"RgbComponentOutOfRange",
     [](TJGdata& d) { d.S_SColRGB(255, 0, 256); },
     {u"lc10 255"},
     {10, 255}},
    {"RgbNegativeComponent", [](TJGdata& d) { d.S_SColRGB(-1, 1, 0); }, {u"lc10 256"}, {10, 256}},
    // The host's pen colour is 10 after "lc10 ": the next pen colour must be written again, and a
    // solid colour after another pen colour must be written even when its value is unchanged.
    {"RgbKeepsPenStateInStep",
     [](TJGdata& d) {
         d.S_Col(5, 0);
         d.S_SColRGB(9, 0, 0);
         d.S_Col(5, 0);
     },
     {u"lc5", u"lc10 9", u"lc5"},
     {5, 9}},
    {"RgbSameValueAfterPenColourWritten",
     [](TJGdata& d) {
         d.S_SColRGB(9, 0, 0);
         d.S_Col(5, 0);
         // The pen is 5, so the unchanged 9 is written; the next call finds pen 10 and 9 in
         // effect.
         d.S_SColRGB(9, 0, 0);
         d.S_SColRGB(9, 0, 0);
     },
     {u"lc10 9", u"lc5", u"lc10 9"},
     {10, 9}},
};

TEST(AttrColour, SolidColourSelectsPenTenAndAnotherPenColourForcesIt) {
    for (const auto& c : kColourCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.S_Init();
        c.calls(d);
        EXPECT_EQ(BufferLines(d), c.lines);
        const ColourState& a = c.after;
        EXPECT_EQ(LinesWritten(d,
                               [&a](TJGdata& e) {
                                   e.S_Col(a.col, 0);
                                   // Sending a solid colour under another pen would always write,
                                   // so it is sent only with pen 10.
                                   if (a.col == 10) e.S_SCol(a.slCol);
                               }),
                  Lines{});
        EXPECT_EQ(NextAttr(d).Col, a.col);
        EXPECT_EQ(NextSolidColour(d), a.slCol);
    }
}

TEST(AttrColour, SolidForcedAfterReadingPenTen) {
    // Read state: pen 10 and solid 255 in effect, solid flag still raised.
    TJGdata d;
    // Pen 10 and solid 255 become the values in effect, but the solid flag stays up.
    ReadLines(d, {u"lc10 255"});
    // Writes "lc10 255" because the flag is up; the next call finds it lowered.
    d.S_SCol(255);
    d.S_SCol(255);
    EXPECT_EQ(BufferLines(d), Lines{u"lc10 255"});
}

// ---- Attribute marks and area ---------------------------------------------------------------

TEST(AttrMarks, EveryFormWritesALinePerBitEachTimeAndFiveLeavesOutFour) {
    // Bits 1, 2, 4, 8 and 16 give z1 to z5, but z4 is dropped when z5 is set: 24 gives only z5; 32
    // has none of these bits set.
    ExpectLines({
        {"Bits1", nullptr, [](TJGdata& d) { d.S_Attr(1); }, {u"z1"}},
        {"Bits2", nullptr, [](TJGdata& d) { d.S_Attr(2); }, {u"z2"}},
        {"Bits4", nullptr, [](TJGdata& d) { d.S_Attr(4); }, {u"z3"}},
        {"Bits8", nullptr, [](TJGdata& d) { d.S_Attr(8); }, {u"z4"}},
        {"Bits16", nullptr, [](TJGdata& d) { d.S_Attr(16); }, {u"z5"}},
        {"Bits24", nullptr, [](TJGdata& d) { d.S_Attr(24); }, {u"z5"}},
        {"Bits31", nullptr, [](TJGdata& d) { d.S_Attr(31); }, {u"z1", u"z2", u"z3", u"z5"}},
        {"Bits0", nullptr, [](TJGdata& d) { d.S_Attr(0); }, {}},
        {"Bits32", nullptr, [](TJGdata& d) { d.S_Attr(32); }, {}},
        {"Bits9", nullptr, [](TJGdata& d) { d.S_Attr(9); }, {u"z1", u"z4"}},
        {"Bits14", nullptr, [](TJGdata& d) { d.S_Attr(14); }, {u"z2", u"z3", u"z4"}},
        {"BitsNegativeAllSet",
         nullptr,
         [](TJGdata& d) { d.S_Attr(-1); },
         {u"z1", u"z2", u"z3", u"z5"}},
        {"Flags",
         nullptr,
         [](TJGdata& d) { d.S_Attr(true, false, true, true, false); },
         {u"z1", u"z3", u"z4"}},
        {"FlagsFiveExcludesFour",
         nullptr,
         [](TJGdata& d) { d.S_Attr(false, false, false, true, true); },
         {u"z5"}},
        {"Integers", nullptr, [](TJGdata& d) { d.S_Attr(1, 0, -2, 5, 7); }, {u"z1", u"z3", u"z5"}},
        {"IntegersFourAlone", nullptr, [](TJGdata& d) { d.S_Attr(0, 0, 0, 3, 0); }, {u"z4"}},
        {"EveryCallWrites",
         nullptr,
         [](TJGdata& d) {
             d.S_Attr(1);
             // No comparison is made: the same marks are written again.
             d.S_Attr(1);
         },
         {u"z1", u"z1"}},
    });
}

TEST(AttrArea, WrittenOnEveryCall) {
    // Writes the four area values on each call, even when they did not change.
    ExpectLines({
        {"StartArea", nullptr, [](TJGdata& d) { d.S_Area(); }, {u"hn 0 0 0 0"}},
        {"TwiceInARow",
         [](TJGdata& d) { d.AreaX1 = 1.5, d.AreaY1 = -2, d.AreaX2 = 1189, d.AreaY2 = 841; },
         [](TJGdata& d) {
             d.S_Area();
             d.S_Area();
         },
         {u"hn 1.5 -2 1189 841", u"hn 1.5 -2 1189 841"}},
    });
}
