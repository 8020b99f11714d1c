// Entity commands: the lines of each entity, and degenerate geometry dropped at the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"
#include "support/BufferLines.h"
#include "support/PinnedCodePage.h"
#include "support/TempDir.h"

using Lines = std::vector<std::u16string>;

namespace {

// One table row: the name shown in the trace, the calls made on a fresh object, and the buffer
// lines those calls must leave, where an empty list means the entity was dropped.
struct EntityCase {
    const char* name;
    std::function<void(TJGdata&)> calls;
    Lines lines;
};

// Each case gets its own TJGdata, so the buffer holds only the lines of that case's calls and no
// state is carried from one case to the next.
void ExpectLines(const std::vector<EntityCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        c.calls(d);
        EXPECT_EQ(BufferLines(d), c.lines);
    }
}

}  // namespace

// Ends are dropped only when both coordinates differ by less than 1e-10: a difference of exactly
// 1e-10 is written, and one close axis is not enough, as in 5e-11 in x with 3 in y.
TEST(EntityLine, CoincidingEndsAtTheTolerance) {
    ExpectLines({
        {"BelowInX", [](TJGdata& d) { d.S_Line(0, 0, 5e-11, 0); }, {}},
        {"BelowInBoth", [](TJGdata& d) { d.S_Line(1, 1, 1 + 5e-11, 1 - 5e-11); }, {}},
        {"ExactlyTolerance", [](TJGdata& d) { d.S_Line(0, 0, 1e-10, 0); }, {u"0 0 1E-10 0"}},
        {"Above", [](TJGdata& d) { d.S_Line(0, 0, 2e-10, 0); }, {u"0 0 2E-10 0"}},
        {"OnlyOneAxisClose", [](TJGdata& d) { d.S_Line(0, 0, 5e-11, 3); }, {u"0 0 5E-11 3"}},
        {"Numbers", [](TJGdata& d) { d.S_Line(-1.5, 2.25, 1e15, 0.1); }, {u"-1.5 2.25 1E15 0.1"}},
    });
}

// A number that repeats the one two places before it (a line along an axis) is written as any
// other: as MyFloatToStr writes it, also where the two differ in their bits only (0 and -0) or
// take the longest texts.
TEST(EntityLine, RepeatedNumbersWrittenAsTheOthers) {
    ExpectLines({
        {"AlongY",
         [](TJGdata& d) { d.S_Line(3725, 19425, 3725, 22560); },
         {u"3725 19425 3725 22560"}},
        {"AlongX",
         [](TJGdata& d) { d.S_Line(1812.80337296057, 5320.45735324205, 3258.5, 5320.45735324205); },
         {u"1812.80337296057 5320.45735324205 3258.5 5320.45735324205"}},
        {"Negative", [](TJGdata& d) { d.S_Line(-1.5, 2, -1.5, -3); }, {u"-1.5 2 -1.5 -3"}},
        {"ZeroAndMinusZero", [](TJGdata& d) { d.S_Line(-0.0, 1, 0.0, 2); }, {u"0 1 0 2"}},
        {"MinusZeroAndZero", [](TJGdata& d) { d.S_Line(0.0, 1, -0.0, 2); }, {u"0 1 0 2"}},
        {"Scientific", [](TJGdata& d) { d.S_Line(1e-20, 0, 1e-20, 5); }, {u"1E-20 0 1E-20 5"}},
        {"LongestTexts",
         [](TJGdata& d) {
             // Negative, fifteen significant digits and a three-digit exponent make each number
             // the longest text MyFloatToStr gives here, and the same value in four places checks
             // repeats among the longest texts.
             const double v = -1.23456789012345e-100;
             d.S_SolidO(v, v, 2, 1, v, 1.23456789012345, v, 1.23456789012345);
         },
         {u"so -1.23456789012345E-100 -1.23456789012345E-100 2 1 -1.23456789012345E-100 "
          u"1.23456789012345 -1.23456789012345E-100 1.23456789012345"}},
    });
    // Random numbers, each repeating the one two places before it or the one before it often.
    std::mt19937 rng(21);
    // Numbers drawn from this range stand beside the pool values, so repeats are also checked on
    // values with no short text.
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    // The pool holds both signed zeros, tiny and huge magnitudes that are written in E form, and
    // long mantissas, the cases where a repeated number could be written unlike the others.
    const double pool[] = {0.0,
                           -0.0,
                           1,
                           -1.5,
                           0.1,
                           2.5,
                           1e-20,
                           1e15,
                           99999.999,
                           1234.5678901234,
                           -123456789012.345,
                           -1.23456789012345e-100,
                           1e300};
    // Indexed by the bool ring, so slot 0 counts plain line outputs and slot 1 counts "so"
    // outputs; the checks at the end make sure both commands were actually compared often enough.
    int written[2] = {0, 0};  // lines, rings
    for (int round = 0; round < 2000; ++round) {
        double v[8];
        for (int k = 0; k < 8; ++k) {
            // For k of 2 or more, picks 0 to 3 repeat the value two places back; pick 4 repeats
            // the previous value; pick 5 draws from the range; anything else, including picks 0 to
            // 3 at k of 0 or 1, takes a pool value.
            const unsigned pick = rng() % 8;
            v[k] = k >= 2 && pick < 4    ? v[k - 2]
                   : k >= 1 && pick == 4 ? v[k - 1]
                   : pick == 5           ? any(rng)
                                         : pool[rng() % std::size(pool)];
        }
        // The expected text joins MyFloatToStr of the first count values with single blanks; with
        // the empty keyword the line starts at the first number, and "so " carries its own blank.
        auto plain = [&v](std::u16string keyword, int count) {
            for (int k = 0; k < count; ++k) {
                if (k > 0) keyword += u' ';
                keyword += MyFloatToStr(v[k]);
            }
            return keyword;
        };
        // Either command may leave out what it does not accept (coinciding ends, a ring whose
        // radii do not fit).
        TJGdata d;
        d.S_Line(v[0], v[1], v[2], v[3]);
        d.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        // A kept S_Line gives a line with no keyword, so only the "so " prefix tells the two
        // commands' outputs apart.
        for (const std::u16string& line : BufferLines(d)) {
            const bool ring = line.starts_with(u"so ");
            EXPECT_EQ(line, ring ? plain(u"so ", 8) : plain(u"", 4));
            ++written[ring];
        }
    }
    // The bounds of 1000 lines and 100 rings out of 2000 rounds guard against the random picks
    // dropping nearly every entity and leaving the comparison with nothing to check.
    EXPECT_GT(written[0], 1000);
    EXPECT_GT(written[1], 100);
}

// The brackets follow the number of segments collected, not the number written: a lone segment is
// written bare, while two collected segments keep "pl" and "#" even when dropping zero-length ones
// leaves one or none. S_PLine leaves the collection in place, so a second call writes it again.
TEST(EntityPolyline, BracketsAndCollectedSegments) {
    ExpectLines({
        {"Brackets",
         [](TJGdata& d) {
             d.S_PLineStart();
             d.S_PLineEnd();
         },
         {u"pl", u"#"}},
        {"NoSegments", [](TJGdata& d) { d.S_PLine(); }, {}},
        {"OneSegmentBare",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLine();
         },
         {u"0 0 1 0"}},
        {"ZeroLengthSegmentDroppedInside",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 0);
             d.S_PLine();
         },
         {u"pl", u"0 0 1 0", u"#"}},
        {"AllDroppedKeepsBrackets",
         [](TJGdata& d) {
             d.S_PLineSet(1, 0, 1, 0);
             d.S_PLineSet(2, 2, 2, 2);
             d.S_PLine();
         },
         {u"pl", u"#"}},
        {"OrderKeptNotJoined",
         [](TJGdata& d) {
             d.S_PLineSet(5, 5, 6, 6);
             d.S_PLineSet(0, 0, 1, 1);
             d.S_PLine();
         },
         {u"pl", u"5 5 6 6", u"0 0 1 1", u"#"}},
        {"TwiceWritesTwice",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLine();
             d.S_PLine();
         },
         {u"0 0 1 0", u"0 0 1 0"}},
        {"ResetEmpties",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineReset();
             d.S_PLineSet(2, 0, 3, 0);
             d.S_PLine();
         },
         {u"2 0 3 0"}},
    });
}

// The segment array grows by exactly one element per S_PLineSet, so its size tracks t_PLineN;
// S_PLine keeps both, and only S_PLineReset sets the count to 0 and releases the storage.
TEST(EntityPolyline, BufferGrowsByOneAndEmpties) {
    TJGdata d;
    for (int i = 1; i <= 3; ++i) {
        d.S_PLineSet(i, 0, i + 1, 0);
        EXPECT_EQ(d.t_PLineN, i);
        EXPECT_EQ(d.t_PLine.size(), static_cast<std::size_t>(i));
    }
    EXPECT_EQ(d.t_PLine[2].x1, 3);
    d.S_PLine();
    EXPECT_EQ(d.t_PLineN, 3);
    d.S_PLineReset();
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_TRUE(d.t_PLine.empty());
}

// Mark codes from -7 to 11 are written as given and any other code becomes -3; a scale whose
// magnitude is at most 1e-10 is written as 1, as with 0 and -1e-10, while 2e-10 is kept.
TEST(EntityPoint, PointsAndMarks) {
    ExpectLines({
        {"Point", [](TJGdata& d) { d.S_Ten(1.5, -2); }, {u"pt 1.5 -2"}},
        {"Mark", [](TJGdata& d) { d.S_Mark(1, 2, 1.5, 45, 3); }, {u"pt 1 2 1.5 45 3"}},
        {"CodeAboveRange", [](TJGdata& d) { d.S_Mark(1, 2, 1, 0, 12); }, {u"pt 1 2 1 0 -3"}},
        {"CodeBelowRange", [](TJGdata& d) { d.S_Mark(1, 2, 1, 0, -8); }, {u"pt 1 2 1 0 -3"}},
        {"CodeLowest", [](TJGdata& d) { d.S_Mark(1, 2, 1, 0, -7); }, {u"pt 1 2 1 0 -7"}},
        {"CodeHighest", [](TJGdata& d) { d.S_Mark(1, 2, 1, 0, 11); }, {u"pt 1 2 1 0 11"}},
        {"ScaleZero", [](TJGdata& d) { d.S_Mark(1, 2, 0, 0, 1); }, {u"pt 1 2 1 0 1"}},
        {"ScaleAtTolerance", [](TJGdata& d) { d.S_Mark(1, 2, -1e-10, 0, 1); }, {u"pt 1 2 1 0 1"}},
        {"ScaleAboveTolerance",
         [](TJGdata& d) { d.S_Mark(1, 2, 2e-10, 0, 1); },
         {u"pt 1 2 2E-10 0 1"}},
    });
}

// Unlike line ends, a radius or arc flatness at exactly 1e-10 is dropped, so each must exceed the
// tolerance. Negative flatness with a large magnitude is written, as is a 0 to 360 arc, which
// keeps the seven-number form.
TEST(EntityCircle, RadiusAndFlatness) {
    ExpectLines({
        {"CircleBelow", [](TJGdata& d) { d.S_Circle(0, 0, 5e-11); }, {}},
        {"CircleAtTolerance", [](TJGdata& d) { d.S_Circle(0, 0, 1e-10); }, {}},
        {"CircleAbove", [](TJGdata& d) { d.S_Circle(0, 0, 2e-10); }, {u"ci 0 0 2E-10"}},
        {"CircleNegative", [](TJGdata& d) { d.S_Circle(0, 0, -5); }, {}},
        {"Circle", [](TJGdata& d) { d.S_Circle(1, 2, 3); }, {u"ci 1 2 3"}},
        {"ArcFlatnessZero", [](TJGdata& d) { d.S_Arc(0, 0, 2, 0, 90, 0, 0); }, {}},
        {"ArcFlatnessAtTolerance", [](TJGdata& d) { d.S_Arc(0, 0, 2, 0, 90, -1e-10, 0); }, {}},
        {"ArcFlatnessAbove",
         [](TJGdata& d) { d.S_Arc(0, 0, 2, 0, 90, 2e-10, 0); },
         {u"ci 0 0 2 0 90 2E-10 0"}},
        {"ArcRadiusAtTolerance", [](TJGdata& d) { d.S_Arc(0, 0, 1e-10, 0, 90, 1, 0); }, {}},
        {"ArcRadiusAbove",
         [](TJGdata& d) { d.S_Arc(0, 0, 2e-10, 0, 90, 1, 0); },
         {u"ci 0 0 2E-10 0 90 1 0"}},
        {"EllipseNegativeFlatness",
         [](TJGdata& d) { d.S_Arc(1, 2, 2, 0, 90, -0.5, 30); },
         {u"ci 1 2 2 0 90 -0.5 30"}},
        {"FullCircleAsArcIsLongForm",
         [](TJGdata& d) { d.S_Arc(0, 0, 1, 0, 360, 1, 0); },
         {u"ci 0 0 1 0 360 1 0"}},
    });
}

// Kinds 0 to 9 choose the keyword by index; the header line ends with a blank and a quote, and the
// text follows on its own line.
TEST(EntityText, KeywordsAndText) {
    const char16_t* keywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                  u"cp", u"ct", u"ck", u"cz", u"c2"};
    for (int no = 0; no <= 9; ++no) {
        TJGdata d;
        d.S_Text(no, 1, 2, 3, 4, u"A");
        EXPECT_EQ(BufferLines(d), (Lines{std::u16string(keywords[no]) + u" 1 2 3 4 \"", u"A"}))
            << no;
    }
    // Kinds outside 0 to 9 fall back to "ch". A direction vector whose components are both within
    // 1e-10 drops the text, as does text that is empty or holds only blanks, the ideographic
    // space, or control characters; inner blanks and quotes are kept as given.
    ExpectLines({
        {"KindTenIsPlain",
         [](TJGdata& d) { d.S_Text(10, 0, 0, 1, 0, u"A"); },
         {u"ch 0 0 1 0 \"", u"A"}},
        {"KindNegativeIsPlain",
         [](TJGdata& d) { d.S_Text(-1, 0, 0, 1, 0, u"A"); },
         {u"ch 0 0 1 0 \"", u"A"}},
        {"VectorAtTolerance", [](TJGdata& d) { d.S_Text(0, 0, 0, 1e-10, -1e-10, u"A"); }, {}},
        {"VectorBelowTolerance", [](TJGdata& d) { d.S_Text(0, 0, 0, 5e-11, 0, u"A"); }, {}},
        {"VectorAboveTolerance",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 2e-10, 0, u"A"); },
         {u"ch 0 0 2E-10 0 \"", u"A"}},
        {"VectorVertical",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 0, 5, u"A"); },
         {u"ch 0 0 0 5 \"", u"A"}},
        {"OnlyBlanks", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"  　"); }, {}},
        {"OnlyControls", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"\t\r\n"); }, {}},
        {"Empty", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u""); }, {}},
        {"BlanksKept",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" a "); },
         {u"ch 0 0 1 0 \"", u" a "}},
        {"QuoteKept",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"say \"hi\""); },
         {u"ch 0 0 1 0 \"", u"say \"hi\""}},
    });
}

// A dimension is written as "msg", its line, a "cs" text header and the text. Empty or all-blank
// text is replaced by the line length rounded to the tolerance: the 3-4 line gives "5", and
// sqrt(2) = 1.41421356237... gives "1.4142135624". A degenerate text vector or coinciding line
// ends drop all four lines.
TEST(EntityDimension, LinesTextAndDroppedGeometry) {
    ExpectLines({
        {"LengthAsText",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 5, 6, 1, 0, u""); },
         {u"msg", u"0 0 3 4", u"cs 5 6 1 0 \"", u"5"}},
        {"BlanksGiveLength",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 5, 6, 1, 0, u"  "); },
         {u"msg", u"0 0 3 4", u"cs 5 6 1 0 \"", u"5"}},
        {"LengthRoundedToTolerance",
         [](TJGdata& d) { d.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""); },
         {u"msg", u"0 0 1 1", u"cs 0 0 1 0 \"", u"1.4142135624"}},
        {"LongLineLength",
         [](TJGdata& d) { d.S_Dim(0, 0, 3e200, 4e200, 0, 0, 1, 0, u""); },
         {u"msg", u"0 0 3E200 4E200", u"cs 0 0 1 0 \"", u"5E200"}},
        // Too long to scale by the tolerance: the length is written as measured, not as INF.
        {"HugeLineLength",
         [](TJGdata& d) { d.S_Dim(0, 0, 3e299, 4e299, 0, 0, 1, 0, u""); },
         {u"msg", u"0 0 3E299 4E299", u"cs 0 0 1 0 \"", u"5E299"}},
        {"OwnText",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 5, 6, 0, 2, u" 10 mm"); },
         {u"msg", u"0 0 3 4", u"cs 5 6 0 2 \"", u" 10 mm"}},
        {"TextVectorZero", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 5, 6, 0, 0, u"A"); }, {}},
        {"TextVectorAtTolerance",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 5, 6, 1e-10, 0, u"A"); },
         {}},
        {"LineEndsCoincide", [](TJGdata& d) { d.S_Dim(0, 0, 5e-11, 0, 5, 6, 1, 0, u"A"); }, {}},
        {"LineEndsAtTolerance",
         [](TJGdata& d) { d.S_Dim(0, 0, 1e-10, 0, 5, 6, 1, 0, u""); },
         {u"msg", u"0 0 1E-10 0", u"cs 5 6 1 0 \"", u"1E-10"}},
    });
}

// Two points are dropped only when they coincide within tolerance. Three points are dropped when
// any pair coincides, including P3 with P1, but collinear distinct points are still written.
TEST(EntitySolid, TwoAndThreePoints) {
    ExpectLines({
        {"TwoCoincide", [](TJGdata& d) { d.S_Solid2(0, 0, 5e-11, 5e-11); }, {}},
        {"TwoAtTolerance", [](TJGdata& d) { d.S_Solid2(0, 0, 1e-10, 0); }, {u"sl 0 0 1E-10 0"}},
        {"Two", [](TJGdata& d) { d.S_Solid2(1, 2, 3, 4); }, {u"sl 1 2 3 4"}},
        {"ThreeP1P2", [](TJGdata& d) { d.S_Solid3(0, 0, 5e-11, 0, 1, 1); }, {}},
        {"ThreeP2P3", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 1, 1, 1 + 5e-11); }, {}},
        {"ThreeP3P1", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 1, 0, 0); }, {}},
        {"ThreeCollinear", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 2, 0); }, {u"sl 0 0 1 0 2 0"}},
        {"ThreeAtTolerance",
         [](TJGdata& d) { d.S_Solid3(0, 0, 1e-10, 0, 1, 1); },
         {u"sl 0 0 1E-10 0 1 1"}},
    });
}

// When an adjacent pair of corners coincides, the remaining three corners are written as a
// triangle, and that triangle is tested again: ReducedTriangleDegenerate keeps P1, P3 and P4,
// where P3 and P4 coincide, so nothing is written. A coinciding diagonal pair, P1 with P3 or P2
// with P4, drops the solid.
TEST(EntitySolid, FourPointReductions) {
    // Corners: P1 (0, 0), P2 (1, 0), P3 (1, 1), P4 (0, 1); "e" moves a corner within tolerance.
    constexpr double e = 5e-11;
    ExpectLines({
        {"AllDistinct",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
         {u"sl 0 0 1 0 1 1 0 1"}},
        {"CollinearStillFour",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 2, 0, 3, 0); },
         {u"sl 0 0 1 0 2 0 3 0"}},
        {"P1P2GivesP1P3P4",
         [](TJGdata& d) { d.S_Solid4(0, 0, e, 0, 1, 1, 0, 1); },
         {u"sl 0 0 1 1 0 1"}},
        {"P1P3Nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, e, e, 0, 1); }, {}},
        {"P1P4GivesP1P2P3",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, e); },
         {u"sl 0 0 1 0 1 1"}},
        {"P2P3GivesP1P2P4",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, e, 0, 1); },
         {u"sl 0 0 1 0 0 1"}},
        {"P2P4Nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1 - e, 0); }, {}},
        {"P3P4GivesP1P2P3",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1 + e); },
         {u"sl 0 0 1 0 1 1"}},
        // P2 is within tolerance of P1 and of P4, P4 is not of P1: step 1 decides before step 5.
        {"FirstTestDecides",
         [](TJGdata& d) { d.S_Solid4(0, 0, 6e-11, 0, 1, 1, 1.2e-10, 0); },
         {u"sl 0 0 1 1 1.2E-10 0"}},
        {"ReducedTriangleDegenerate", [](TJGdata& d) { d.S_Solid4(0, 0, e, 0, 1, 1, 1, 1); }, {}},
        {"AtToleranceDistinct",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1e-10, 0, 1, 1, 0, 1); },
         {u"sl 0 0 1E-10 0 1 1 0 1"}},
    });
}

// Radius and flatness at exactly 1e-10 are dropped, but a flatness of -2e-10 is kept. The codes
// tried show which ones pass: for "sc", -1, 0, 5 and 100 are written and 1, -2, 4 and 101 are not;
// for "se", 0 and 100 are written and 5 and -1 are not.
TEST(EntitySolid, CircularSolids) {
    ExpectLines({
        {"CForm",
         [](TJGdata& d) { d.S_SolidC(1, 2, 3, 0.5, 10, 0, 90, 5); },
         {u"sc 1 2 3 0.5 10 0 90 5"}},
        {"CCodes",
         [](TJGdata& d) {
             for (int cod : {-1, 0, 5, 100, 1, -2, 4, 101})
                 d.S_SolidC(0, 0, 1, 1, 0, 0, 0, cod);
         },
         {u"sc 0 0 1 1 0 0 0 -1", u"sc 0 0 1 1 0 0 0 0", u"sc 0 0 1 1 0 0 0 5",
          u"sc 0 0 1 1 0 0 0 100"}},
        {"CRadiusAtTolerance", [](TJGdata& d) { d.S_SolidC(0, 0, 1e-10, 1, 0, 0, 0, 0); }, {}},
        {"CFlatnessAtTolerance", [](TJGdata& d) { d.S_SolidC(0, 0, 1, 1e-10, 0, 0, 0, 0); }, {}},
        {"CFlatnessAbove",
         [](TJGdata& d) { d.S_SolidC(0, 0, 1, -2e-10, 0, 0, 0, 0); },
         {u"sc 0 0 1 -2E-10 0 0 0 0"}},
        {"DCodes",
         [](TJGdata& d) {
             for (int cod : {0, 100, 5, -1})
                 d.S_SolidD(0, 0, 1, 1, 0, 0, 0, cod);
         },
         {u"se 0 0 1 1 0 0 0 0", u"se 0 0 1 1 0 0 0 100"}},
        {"DRadiusNegative", [](TJGdata& d) { d.S_SolidD(0, 0, -1, 1, 0, 0, 0, 0); }, {}},
        {"DFlatnessZero", [](TJGdata& d) { d.S_SolidD(0, 0, 1, 0, 0, 0, 0, 0); }, {}},
    });
}

// Both commands share one rule table: the inner radius must exceed 1e-10 and be more than the
// tolerance below the outer radius, so 10 - 1e-10 is dropped and 9.999 is kept; an outer radius or
// flatness at the tolerance drops the solid as well.
TEST(EntitySolid, SolidsWithInnerRadius) {
    using Send = void (TJGdata::*)(double, double, double, double, double, double, double, double);
    const struct {
        const char* name;
        Send send;
        std::u16string keyword;
    } kinds[] = {{"so", &TJGdata::S_SolidO, u"so "}, {"sg", &TJGdata::S_SolidG, u"sg "}};
    const struct {
        const char* name;
        double r, h, ri;
        const char16_t* numbers;  // after the keyword; nullptr when nothing is written
    } cases[] = {
        {"InnerEqualsOuter", 10, 1, 10, nullptr},
        {"InnerWithinToleranceBelow", 10, 1, 10 - 1e-10, nullptr},
        {"InnerClearlyBelow", 10, 1, 9.999, u"1 2 10 1 30 0 90 9.999"},
        {"InnerZero", 10, 1, 0, nullptr},
        {"InnerAtTolerance", 10, 1, 1e-10, nullptr},
        {"InnerAboveTolerance", 10, 1, 2e-10, u"1 2 10 1 30 0 90 2E-10"},
        {"OuterAtTolerance", 1e-10, 1, 5e-11, nullptr},
        {"FlatnessAtTolerance", 10, 1e-10, 5, nullptr},
        {"FlatnessAbove", 10, -2e-10, 5, u"1 2 10 -2E-10 30 0 90 5"},
    };
    for (const auto& k : kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + c.name);
            TJGdata d;
            (d.*k.send)(1, 2, c.r, c.h, 30, 0, 90, c.ri);
            EXPECT_EQ(BufferLines(d), c.numbers ? Lines{k.keyword + c.numbers} : Lines{});
        }
    }
}

// ---- Read back ------------------------------------------------------------------------------

class TextReadBack : public ::testing::Test {
  protected:
    // Saves what the writer holds and reads the file into a fresh TJGdata.
    void SaveAndRead(TJGdata& written, TJGdata& read) {
        // Written and read objects share one file name in the temporary directory, so the read
        // sees exactly what the save produced.
        const std::u16string fn = dir.file("JWC_TEMP.TXT");
        ASSERT_TRUE(written.SaveTempFile(fn));
        ASSERT_TRUE(read.OpenTempFile(fn));
    }

    // Pins the system code page to 932, which files without a mark use under the default setting
    // of 0, so the Japanese text round-trips in both encodings.
    PinnedCodePage cp932{932};
    TempDir dir;
};

TEST_F(TextReadBack, TextKeepsKeywordCoordinatesAndBlanks) {
    const struct {
        int no;
        double x1, y1, x2, y2;
        std::u16string m;
    } texts[] = {
        {0, 1.5, -2.25, 1, 0, u"plain"},
        {1, 0, 0, 0, 5, u" a  b "},
        {2, 1e15, 0.1, 3, 4, u"レイヤ 名"},
        {3, 0, 0, 1, 0, u"say \"hi\""},
        {4, 0, 0, 1, 0, u"x"},
        {5, 0, 0, 1, 0, u"x"},
        {6, 0, 0, 1, 0, u"x"},
        {7, 0, 0, 1, 0, u"x"},
        {8, 0, 0, 1, 0, u"x"},
        {9, 0, 0, 1, 0, u"x"},
    };
    // With MojiCode false the file is saved in the code page without a mark; with true it is saved
    // as UTF-8 with a mark. Each pass must read back the same ten texts.
    for (bool utf8 : {false, true}) {
        TJGdata written;
        written.MojiCode = utf8;
        for (const auto& t : texts)
            written.S_Text(t.no, t.x1, t.y1, t.x2, t.y2, t.m);
        TJGdata read;
        SaveAndRead(written, read);
        ASSERT_EQ(read.EntTextN, 10) << utf8;
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "utf8 " << utf8 << " text " << i);
            const TEntText& e = read.EntText[i];
            EXPECT_EQ(e.no, texts[i].no);
            EXPECT_EQ(e.x1, texts[i].x1);
            EXPECT_EQ(e.y1, texts[i].y1);
            EXPECT_EQ(e.x2, texts[i].x2);
            EXPECT_EQ(e.y2, texts[i].y2);
            // Leading, inner and trailing blanks and embedded quotes come back unchanged, because
            // the text sits on its own line after the quote.
            EXPECT_EQ(e.st, texts[i].m);
        }
    }
}

// The first dimension's empty text is read back as the measured length "5"; the second keeps its
// own text with its leading blank.
TEST_F(TextReadBack, DimensionWithMeasuredLength) {
    TJGdata written;
    written.S_Dim(0, 0, 3, 4, 5, 6, 1, 0, u"");
    written.S_Dim(1, 1, 2, 2, 0, 0, 0, 1, u" 10 mm");
    TJGdata read;
    SaveAndRead(written, read);
    ASSERT_EQ(read.EntDimN, 2);
    EXPECT_EQ(read.EntDim[0].lin.x2, 3);
    EXPECT_EQ(read.EntDim[0].lin.y2, 4);
    EXPECT_EQ(read.EntDim[0].txt.x1, 5);
    EXPECT_EQ(read.EntDim[0].txt.st, u"5");
    EXPECT_EQ(read.EntDim[1].txt.y2, 1);
    EXPECT_EQ(read.EntDim[1].txt.st, u" 10 mm");
    // Dimension texts are held inside EntDim and add nothing to EntText.
    EXPECT_EQ(read.EntTextN, 0);
}
