// Entity store: which entities are accepted, what is substituted, which attributes they capture,
// the setters' rules, and the order list shared with the reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "support/KindCounts.h"
#include "support/ReadLines.h"
#include "support/SendState.h"
#include "support/TempDir.h"

using Lines = std::vector<std::u16string>;

namespace {

struct AcceptCase {
    const char* name;
    std::function<void(TJGdata&)> add;
    int kind;  // kind code of the stored record, 0 when nothing is stored
};

const std::vector<AcceptCase> kAcceptCases = {
    {"LineEndsBelowToleranceInBoth", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, -5e-11); }, 0},
    {"LineEndsAtToleranceApart", [](TJGdata& d) { d.A_Line(0, 0, 1e-10, 0); }, 1},
    {"LineShortButDistinct", [](TJGdata& d) { d.A_Line(0, 0, 0, 1e-9); }, 1},
    {"LineOneAxisClose", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, 3); }, 1},
    {"PointAlways", [](TJGdata& d) { d.A_Ten(0, 0); }, 5},
    {"MarkAlways", [](TJGdata& d) { d.A_Mark(0, 0, 0, 0, 99); }, 6},
    {"CircleRadiusAtTolerance", [](TJGdata& d) { d.A_Circle(0, 0, 1e-10); }, 0},
    {"CircleNegativeRadius", [](TJGdata& d) { d.A_Circle(0, 0, -5); }, 0},
    {"CircleRadiusAboveTolerance", [](TJGdata& d) { d.A_Circle(0, 0, 2e-10); }, 2},
    {"ArcRadiusAtTolerance", [](TJGdata& d) { d.A_Arc(0, 0, 1e-10, 0, 90, 1, 0); }, 0},
    {"ArcFlatIsKept", [](TJGdata& d) { d.A_Arc(0, 0, 5, 0, 90, 0, 0); }, 3},
    {"TextZeroVector", [](TJGdata& d) { d.A_Text(0, 1, 1, 5e-11, -1e-10, u"A"); }, 0},
    {"TextVectorOnlyY", [](TJGdata& d) { d.A_Text(0, 1, 1, 0, 5, u"A"); }, 4},
    {"TextEmpty", [](TJGdata& d) { d.A_Text(0, 1, 1, 1, 0, u""); }, 0},
    {"TextOnlySpaces", [](TJGdata& d) { d.A_Text(0, 1, 1, 1, 0, u"  \u3000 \t"); }, 0},
    {"DimLineEndsCoincide", [](TJGdata& d) { d.A_Dim(1, 1, 1, 1 + 5e-11, 0, 0, 1, 0, u"x"); }, 0},
    {"DimTextVectorZero", [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 0, 0, 0, 1e-10, u"x"); }, 0},
    {"DimEmptyText", [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 0, 0, 0, 1, u""); }, 7},
    {"Solid2Coincide", [](TJGdata& d) { d.A_Solid2(2, 2, 2, 2); }, 0},
    {"Solid2", [](TJGdata& d) { d.A_Solid2(0, 0, 2, 2); }, 9},
    {"Solid3Corners12", [](TJGdata& d) { d.A_Solid3(0, 0, 0, 0, 5, 5); }, 0},
    {"Solid3Corners23", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 5, 5, 5); }, 0},
    {"Solid3Corners31", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 5, 0, 0); }, 0},
    {"Solid3Collinear", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 2, 2); }, 10},
    {"Solid4Distinct", [](TJGdata& d) { d.A_Solid4(0, 0, 5, 0, 5, 5, 0, 5); }, 11},
    {"Solid4Collinear", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 2, 0, 3, 0); }, 11},
    {"Solid4P2IsP1", [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 5, 5, 0, 5); }, 10},
    {"Solid4P3IsP1", [](TJGdata& d) { d.A_Solid4(0, 0, 5, 0, 0, 0, 0, 5); }, 0},
    {"Solid4P4IsP1", [](TJGdata& d) { d.A_Solid4(0, 0, 5, 0, 5, 5, 0, 0); }, 10},
    {"Solid4P3IsP2", [](TJGdata& d) { d.A_Solid4(0, 0, 5, 0, 5, 0, 0, 5); }, 10},
    {"Solid4P4IsP2", [](TJGdata& d) { d.A_Solid4(0, 0, 5, 0, 5, 5, 5, 0); }, 0},
    {"Solid4P4IsP3", [](TJGdata& d) { d.A_Solid4(0, 0, 5, 0, 5, 5, 5, 5); }, 10},
    {"Solid4TwoPairsLeaveNothing", [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 5, 5, 5, 5); }, 0},
    {"SolidCCodes", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 360, -1); }, 12},
    {"SolidCCode5", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 5); }, 12},
    {"SolidCCode1", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 1); }, 0},
    {"SolidCFlat", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1e-10, 0, 0, 360, 0); }, 0},
    {"SolidCNoRadius", [](TJGdata& d) { d.A_SolidC(0, 0, 0, 1, 0, 0, 360, 0); }, 0},
    {"SolidDCode100", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 100); }, 13},
    {"SolidDCode5", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 5); }, 0},
    {"SolidDFlat", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 0, 0, 0, 360, 0); }, 0},
    {"SolidOInnerEqualsOuter", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 360, 10); }, 0},
    {"SolidOInnerJustBelow", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 360, 10 - 5e-11); }, 0},
    {"SolidOInnerZero", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 360, 0); }, 0},
    {"SolidOFlat", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 0, 0, 0, 360, 5); }, 0},
    {"SolidO", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 360, 9.999); }, 14},
    {"SolidGInnerAboveOuter", [](TJGdata& d) { d.A_SolidG(0, 0, 10, 1, 0, 0, 360, 11); }, 0},
    {"SolidG", [](TJGdata& d) { d.A_SolidG(0, 0, 10, -1, 0, 0, 360, 2); }, 15},
};

}  // namespace

// Each accepted entity appends one order entry pointing at the new last element of its array;
// a rejected one changes no count, no array and no order entry. One entity is stored before, so
// that the new entry's index must follow it.
TEST(StoreAdders, AcceptedEntityAppendsOneOrderEntryRejectedOneNothing) {
    for (const auto& c : kAcceptCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.A_Ten(9, 9);
        const int countBefore = c.kind == 0 ? 0 : CountOfKind(d, c.kind);
        const auto sizeBefore = d.EntNo.size();
        c.add(d);
        if (c.kind == 0) {
            EXPECT_EQ(d.EntN, 1);
            EXPECT_EQ(AllCounts(d), 1);
            EXPECT_EQ(d.EntNo.size(), sizeBefore);
            continue;
        }
        ASSERT_EQ(d.EntN, 2);
        EXPECT_EQ(AllCounts(d), 2);
        EXPECT_EQ(d.EntNo[1].yn, c.kind);
        EXPECT_EQ(d.EntNo[1].no, countBefore);
        EXPECT_EQ(CountOfKind(d, c.kind), countBefore + 1);
    }
}

TEST(StoreAdders, LineKeepsItsEndsAndIsInNoRun) {
    TJGdata d;
    d.A_Line(1, 2, 3, 4);
    const TEntLine& l = d.EntLine[0];
    EXPECT_EQ(l.CrvNo, 0);
    EXPECT_EQ(l.x1, 1);
    EXPECT_EQ(l.y1, 2);
    EXPECT_EQ(l.x2, 3);
    EXPECT_EQ(l.y2, 4);
}

TEST(StoreAdders, MarkScaleNearZeroIsOneAndCodeOutOfRangeIsMinusThree) {
    struct Case {
        double bai;
        int cod;
        double storedBai;
        int storedCod;
    };
    const Case cases[] = {{0, 12, 1.0, -3},       {1e-10, -8, 1.0, -3}, {-1e-10, -7, 1.0, -7},
                          {2e-10, 11, 2e-10, 11}, {-2, 0, -2, 0},       {3, 99, 3, -3}};
    TJGdata d;
    d.A_PCol(7, 0);
    for (const auto& c : cases)
        d.A_Mark(1, 2, c.bai, 30, c.cod);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TEntMark& m = d.EntMark[i];
        EXPECT_EQ(m.bai, cases[i].storedBai);
        EXPECT_EQ(m.cod, cases[i].storedCod);
        EXPECT_EQ(m.px, 1);
        EXPECT_EQ(m.py, 2);
        EXPECT_EQ(m.ang, 30);
        EXPECT_EQ(m.att.Col, 7);
    }
}

TEST(StoreAdders, ArcFlatnessZeroBecomesOne) {
    TJGdata d;
    d.A_Arc(1, 2, 3, 10, 20, 1e-10, 45);
    d.A_Arc(1, 2, 3, 10, 20, -0.5, 45);
    EXPECT_EQ(d.EntArc[0].he, 1.0);
    EXPECT_EQ(d.EntArc[1].he, -0.5);
    EXPECT_EQ(d.EntArc[1].sa, 10);
    EXPECT_EQ(d.EntArc[1].ea, 20);
    EXPECT_EQ(d.EntArc[1].ka, 45);
}

TEST(StoreAdders, PointTakesPointColourNotPen) {
    TJGdata d;
    d.A_Col(3, 0);
    d.A_PCol(8, 0);
    d.A_Ten(1, 2);
    EXPECT_EQ(d.EntPnt[0].att.Col, 8);
    EXPECT_EQ(d.EntPnt[0].px, 1);
    EXPECT_EQ(d.EntPnt[0].py, 2);
}

TEST(StoreAdders, TextKeepsBlanksAndClampsKind) {
    TJGdata d;
    d.A_Text(10, 1, 2, 3, 4, u" A ");
    d.A_Text(-1, 1, 2, 3, 4, u"壁\u3000下地");
    d.A_Text(9, 1, 2, 3, 4, u"x");
    ASSERT_EQ(d.EntTextN, 3);
    EXPECT_EQ(d.EntText[0].st, u" A ");
    EXPECT_EQ(d.EntText[0].no, 0);
    EXPECT_EQ(d.EntText[1].st, u"壁\u3000下地");
    EXPECT_EQ(d.EntText[1].no, 0);
    EXPECT_EQ(d.EntText[2].no, 9);
    EXPECT_EQ(d.EntText[2].x1, 1);
    EXPECT_EQ(d.EntText[2].y2, 4);
}

// A predefined style gives size and colour from its entry; the free style (and any number that
// is not 1 to 10) from the free-style fields. Either way the text colour replaces the pen colour.
TEST(StoreAdders, TextTakesStyleSizeColourAndFontInForce) {
    struct Case {
        int mjs;
        double mw, mh, md;
        int col;
    };
    const Case cases[] = {{3, 4.5, 5.5, 0.5, 7}, {0, 1.5, 2.5, 0.25, 4}, {10, 9, 8, 7, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mjs);
        TJGdata d;
        d.Mojisyu[3] = {4.5, 5.5, 0.5, 7};
        d.Mojisyu[10] = {9, 8, 7, 6};
        d.A_Col(2, 0);
        d.A_Mjs(c.mjs, 1.5, 2.5, 0.25, 4, 0);
        d.A_Mbs(5);
        d.A_Font(u"ＭＳ 明朝");
        d.A_Text(1, 0, 0, 1, 0, u"a");
        const TEntText& t = d.EntText[0];
        EXPECT_EQ(t.cn, c.mjs);
        EXPECT_EQ(t.mw, c.mw);
        EXPECT_EQ(t.mh, c.mh);
        EXPECT_EQ(t.md, c.md);
        EXPECT_EQ(t.att.Col, c.col);
        EXPECT_EQ(t.cc, 5);
        EXPECT_EQ(t.fo, u"ＭＳ 明朝");
    }
}

// A style number outside 1 to 10 left by someone else (here the reader's "cn15") counts as the
// free style for size and colour.
TEST(StoreAdders, TextStyleOutsideTableUsesFreeStyle) {
    TJGdata d;
    ReadLines(d, {u"cn0 6 2 0 9", u"cn15"});
    d.A_Text(0, 0, 0, 1, 0, u"a");
    EXPECT_EQ(d.EntText[0].cn, 15);
    EXPECT_EQ(d.EntText[0].mw, 6);
    EXPECT_EQ(d.EntText[0].att.Col, 9);
}

TEST(StoreAdders, DimensionTextFromLength) {
    struct Case {
        const char* name;
        double lx2, ly2;
        std::u16string m;
        std::u16string stored;
    };
    const Case cases[] = {
        {"Empty", 3, 4, u"", u"5"},
        {"OnlyBlanks", 3, 4, u" \u3000", u"5"},
        {"SquareRootOfTwo", 1, 1, u"", u"1.4142135624"},
        {"OwnTextExactly", 3, 4, u" 7 mm ", u" 7 mm "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.A_Dim(0, 0, c.lx2, c.ly2, 1, 2, 1, 0, c.m);
        ASSERT_EQ(d.EntDimN, 1);
        EXPECT_EQ(d.EntDim[0].txt.st, c.stored);
    }
}

// The three attribute records of a dimension hold the same state, except the text colour.
TEST(StoreAdders, DimensionPartsShareTheStateExceptTheTextColour) {
    TJGdata d;
    ReadLines(d, {u"hhp4"});  // the index point only the reader sets
    d.Mojisyu[2] = {4, 5, 1, 6};
    d.A_LGrp(3);
    d.A_Lay(4);
    d.A_Col(5, 0);
    d.A_Ltp(2, 0);
    d.A_Wid(7);
    d.A_Attr(1);
    d.A_Mjs(2, 0, 0, 0, 0, 0);
    d.A_Mbs(3);
    d.A_Font(u"F");
    d.A_Dim(1, 2, 3, 4, 5, 6, 7, 8, u"x");
    const TEntDim& e = d.EntDim[0];
    const TEntAttr expected{4, 3, 4, 5, 2, 7, 1};
    for (const TEntAttr* att : {&e.att, &e.lin.att, &e.txt.att}) {
        EXPECT_EQ(att->IPNo, expected.IPNo);
        EXPECT_EQ(att->LGrp, expected.LGrp);
        EXPECT_EQ(att->Lay, expected.Lay);
        EXPECT_EQ(att->Ltp, expected.Ltp);
        EXPECT_EQ(att->Wid, expected.Wid);
        EXPECT_EQ(att->Attr, expected.Attr);
    }
    EXPECT_EQ(e.att.Col, 5);
    EXPECT_EQ(e.lin.att.Col, 5);
    EXPECT_EQ(e.txt.att.Col, 6);
    EXPECT_EQ(e.lin.CrvNo, 0);
    EXPECT_EQ(e.lin.x1, 1);
    EXPECT_EQ(e.lin.y2, 4);
    EXPECT_EQ(e.txt.no, 2);
    EXPECT_EQ(e.txt.cc, 3);
    EXPECT_EQ(e.txt.cn, 2);
    EXPECT_EQ(e.txt.mw, 4);
    EXPECT_EQ(e.txt.md, 1);
    EXPECT_EQ(e.txt.x1, 5);
    EXPECT_EQ(e.txt.y2, 8);
    EXPECT_EQ(e.txt.fo, u"F");
    // The dimension line is part of the dimension, not an entity of its own.
    EXPECT_EQ(d.EntLineN, 0);
    EXPECT_EQ(d.EntN, 1);
}

TEST(StoreAdders, SolidsTakeSolidColourAndReducedCorners) {
    TJGdata d;
    d.A_SColRGB(1, 2, 3);
    d.A_Solid4(0, 0, 0, 0, 5, 6, 7, 8);  // corner 2 on corner 1: triangle of 1, 3, 4
    d.A_SCol(255);
    d.A_Solid4(0, 0, 5, 0, 5, 5, 5, 0);  // corner 4 on corner 2: nothing
    d.A_SolidC(1, 2, 3, 4, 5, 6, 7, 0);
    d.A_SolidG(1, 2, 3, 4, 5, 6, 7, 2);
    ASSERT_EQ(d.EntSld3N, 1);
    const TEntSld3& s = d.EntSld3[0];
    EXPECT_EQ(s.Color, 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(s.x1, 0);
    EXPECT_EQ(s.y1, 0);
    EXPECT_EQ(s.x2, 5);
    EXPECT_EQ(s.y2, 6);
    EXPECT_EQ(s.x3, 7);
    EXPECT_EQ(s.y3, 8);
    EXPECT_EQ(d.EntSld4N, 0);
    const TEntSldC& c = d.EntSldC[0];
    EXPECT_EQ(c.Color, 255);
    EXPECT_EQ(c.cx, 1);
    EXPECT_EQ(c.cr, 3);
    EXPECT_EQ(c.he, 4);
    EXPECT_EQ(c.ka, 5);
    EXPECT_EQ(c.sa, 6);
    EXPECT_EQ(c.da, 7);
    const TEntSldD& g = d.EntSldG[0];
    EXPECT_EQ(g.Color, 255);
    EXPECT_EQ(g.ri, 2);
    EXPECT_EQ(d.EntN, 3);
}

// Every entity captures the attribute state in force; the marks of A_Attr stay for every
// following entity until A_Attr is called again.
TEST(StoreAdders, CaptureAttributeStateAndKeepMarks) {
    TJGdata d;
    ReadLines(d, {u"hhp9"});  // the index point only the reader sets
    d.A_LGrp(3);
    d.A_Lay(12);
    d.A_Col(5, 0);
    d.A_Ltp(6, 0);
    d.A_Wid(7);
    d.A_Attr(3);
    d.A_Line(0, 0, 1, 1);
    d.A_Circle(0, 0, 1);
    d.A_Attr(0);
    d.A_Arc(0, 0, 1, 0, 90, 1, 0);
    for (const TEntAttr* att : {&d.EntLine[0].att, &d.EntCirc[0].att}) {
        EXPECT_EQ(att->IPNo, 9);
        EXPECT_EQ(att->LGrp, 3);
        EXPECT_EQ(att->Lay, 12);
        EXPECT_EQ(att->Col, 5);
        EXPECT_EQ(att->Ltp, 6);
        EXPECT_EQ(att->Wid, 7);
        EXPECT_EQ(att->Attr, 3);
    }
    EXPECT_EQ(d.EntArc[0].att.Attr, 0);
    EXPECT_EQ(d.EntArc[0].att.IPNo, 9);  // the store leaves the index point to its owner
}

TEST(StoreGrowth, ThousandAndFirstLineDoublesTheArrays) {
    TJGdata d;
    for (int i = 0; i < 1000; ++i)
        d.A_Line(0, 0, 1, i);
    EXPECT_EQ(d.EntLine.size(), 1000u);
    EXPECT_EQ(d.EntNo.size(), 1000u);
    d.A_Line(0, 0, 1, 1000);
    EXPECT_EQ(d.EntLine.size(), 2000u);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntLineN, 1001);
    EXPECT_EQ(d.EntNo[1000].no, 1000);
    EXPECT_EQ(d.EntLine[1000].y2, 1000);
    EXPECT_EQ(d.EntLine[1001].x2, 0);  // spare elements are zero-filled
}

// A caller that lowers a count to drop entities must not get the dropped element's fields back
// in the next entity it adds (a line would come back as part of a polyline run).
TEST(StoreGrowth, LoweredCountGivesFreshElement) {
    TJGdata d;
    d.A_Line(0, 0, 1, 1);
    d.EntLine[0].CrvNo = 4;
    d.EntLineN = 0;
    d.A_Line(0, 0, 2, 2);
    EXPECT_EQ(d.EntLine[0].CrvNo, 0);
    EXPECT_EQ(d.EntLine[0].x2, 2);
}

// What the next entity stored takes from the attribute state: a line's attributes, a point's
// colour, a text's "cc" value, a solid's colour.
TEntAttr StoredLine(TJGdata& d) {
    d.A_Line(0, 0, 1, 1);
    return d.EntLine[static_cast<std::size_t>(d.EntLineN) - 1].att;
}
int StoredPointColour(TJGdata& d) {
    d.A_Ten(0, 0);
    return d.EntPnt[static_cast<std::size_t>(d.EntPntN) - 1].att.Col;
}
int StoredTextCc(TJGdata& d) {
    d.A_Text(0, 0, 0, 1, 0, u"t");
    return d.EntText[static_cast<std::size_t>(d.EntTextN) - 1].cc;
}
int StoredSolidColour(TJGdata& d) {
    d.A_Solid2(0, 0, 1, 1);
    return d.EntSld2[static_cast<std::size_t>(d.EntSld2N) - 1].Color;
}

TEST(StoreSetters, EachSetterNormalisesWhatItStores) {
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> set;
        std::function<int(TJGdata&)> field;
        int expected;
    };
    const auto wid = [](TJGdata& d) { return StoredLine(d).Wid; };
    const auto attr = [](TJGdata& d) { return StoredLine(d).Attr; };
    const auto scol = [](TJGdata& d) { return StoredSolidColour(d); };
    const auto aSCol = [](TJGdata& d) { return d.aSCol; };
    const auto aCol = [](TJGdata& d) { return d.aCol; };
    const std::vector<Case> cases = {
        {"LGrpUnchecked", [](TJGdata& d) { d.A_LGrp(40); },
         [](TJGdata& d) { return StoredLine(d).LGrp; }, 40},
        {"LayUnchecked", [](TJGdata& d) { d.A_Lay(-2); },
         [](TJGdata& d) { return StoredLine(d).Lay; }, -2},
        {"ColPlain", [](TJGdata& d) { d.A_Col(12, 0); },
         [](TJGdata& d) { return StoredLine(d).Col; }, 12},
        {"ColPlainRgb", [](TJGdata& d) { d.A_Col(12, 0); }, aCol, 0},
        {"ColNormalised", [](TJGdata& d) { d.A_Col(12, 1); },
         [](TJGdata& d) { return StoredLine(d).Col; }, 103},
        {"ColNormalisedRgb", [](TJGdata& d) { d.A_Col(12, 1); }, aCol, 255 * 256},
        {"ColZeroIsCurrent",
         [](TJGdata& d) {
             d.CurCol = 4;
             d.A_Col(0, 1);
         },
         [](TJGdata& d) { return StoredLine(d).Col; }, 4},
        {"LtpPlain", [](TJGdata& d) { d.A_Ltp(15, 0); },
         [](TJGdata& d) { return StoredLine(d).Ltp; }, 15},
        {"LtpNormalised", [](TJGdata& d) { d.A_Ltp(15, 1); },
         [](TJGdata& d) { return StoredLine(d).Ltp; }, 16},
        {"WidKeep", [](TJGdata& d) { d.A_Wid(30000); }, wid, 30000},
        {"WidAbove", [](TJGdata& d) { d.A_Wid(30001); }, wid, 0},
        {"WidNegative", [](TJGdata& d) { d.A_Wid(-2); }, wid, 0},
        {"WidCurrent",
         [](TJGdata& d) {
             d.CurWid = 50;
             d.A_Wid(-1);
         },
         wid, 50},
        {"WidCurrentOutOfRange",
         [](TJGdata& d) {
             d.CurWid = 40000;
             d.A_Wid(-1);
         },
         wid, 0},
        {"MbsKeep", [](TJGdata& d) { d.A_Mbs(8); }, [](TJGdata& d) { return StoredTextCc(d); }, 8},
        {"MbsAbove", [](TJGdata& d) { d.A_Mbs(9); }, [](TJGdata& d) { return StoredTextCc(d); }, 0},
        {"MbsNegative", [](TJGdata& d) { d.A_Mbs(-1); }, [](TJGdata& d) { return StoredTextCc(d); },
         0},
        {"PColNormalised", [](TJGdata& d) { d.A_PCol(11, 1); },
         [](TJGdata& d) { return StoredPointColour(d); }, 102},
        {"PColRgb", [](TJGdata& d) { d.A_PCol(6, 0); }, aCol, 16711680},
        {"SColKeep", [](TJGdata& d) { d.A_SCol(0xFFFFFF); }, scol, 0xFFFFFF},
        {"SColAbove", [](TJGdata& d) { d.A_SCol(0x1000000); }, scol, 0},
        {"SColNegative", [](TJGdata& d) { d.A_SCol(-1); }, aSCol, 0},
        {"SColRgbValue", [](TJGdata& d) { d.A_SCol(4660); }, aSCol, 4660},
        {"SColRGBComponents", [](TJGdata& d) { d.A_SColRGB(1, 2, 3); }, scol, 1 + 512 + 196608},
        {"SColRGBMirrored", [](TJGdata& d) { d.A_SColRGB(1, 2, 3); }, aSCol, 1 + 512 + 196608},
        {"SColRGBRedTooLarge", [](TJGdata& d) { d.A_SColRGB(300, 0, 0); }, scol, 0},
        {"SColRGBOneBad", [](TJGdata& d) { d.A_SColRGB(255, -1, 255); }, scol, 255 + 255 * 65536},
        {"Attr24", [](TJGdata& d) { d.A_Attr(24); }, attr, 16},
        {"Attr8", [](TJGdata& d) { d.A_Attr(8); }, attr, 8},
        {"Attr32", [](TJGdata& d) { d.A_Attr(32); }, attr, 0},
        {"Attr31", [](TJGdata& d) { d.A_Attr(31); }, attr, 23},
        {"AttrHighBits", [](TJGdata& d) { d.A_Attr(-1); }, attr, 23},
        {"AttrLow", [](TJGdata& d) { d.A_Attr(7); }, attr, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        c.set(d);
        EXPECT_EQ(c.field(d), c.expected);
    }
}

TEST(StoreSetters, FontFallsBackToCurrent) {
    for (const std::u16string& fnt : {std::u16string(u"<>"), std::u16string()}) {
        TJGdata d;
        d.CurFont = u"ＭＳ 明朝";
        d.A_Font(fnt);
        EXPECT_EQ(NextText(d).fo, u"ＭＳ 明朝");
    }
    TJGdata d;
    d.A_Font(u"<Arial>");
    EXPECT_EQ(NextText(d).fo, u"<Arial>");
}

// The style a text added next takes, and the sizes and colour the setter kept: a text takes them
// in the free style, which a "cn0" line without values selects with the values in effect.
TEST(StoreSetters, TextStyleAndTheFreeValuesItKeeps) {
    struct Case {
        const char* name;
        int curMjs;
        int mjs, col, mode;  // arguments; the sizes passed are always 1.5, 2.5, 3.5
        int storedMjs;
        double mw, mh, md;
        int storedCol;
    };
    // The current free style is 7, 8, 9 with colour 12, which is taken without normalisation.
    const Case cases[] = {
        {"OutOfRangeFreeCurrent", 0, 11, 5, 0, 0, 7, 8, 9, 12},
        {"NegativeFreeCurrentNotNormalised", 0, -1, 5, 1, 0, 7, 8, 9, 12},
        {"OutOfRangePredefinedCurrent", 4, 11, 5, 0, 4, 1.5, 2.5, 3.5, 5},
        {"PredefinedStoresSizesToo", 4, 3, 5, 0, 3, 1.5, 2.5, 3.5, 5},
        {"Free", 4, 0, 5, 0, 0, 1.5, 2.5, 3.5, 5},
        {"ColourNormalised", 4, 2, 12, 1, 2, 1.5, 2.5, 3.5, 103},
        {"ColourPlain", 4, 2, 12, 0, 2, 1.5, 2.5, 3.5, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.CurMjs = c.curMjs;
        d.CurMjsW = 7;
        d.CurMjsH = 8;
        d.CurMjsD = 9;
        d.CurMjsC = 12;
        d.A_Mjs(c.mjs, 1.5, 2.5, 3.5, c.col, c.mode);
        TJGdata colour;  // the RGB value of the stored colour number
        colour.A_Col(c.storedCol, 0);
        EXPECT_EQ(d.aCol, colour.aCol);
        EXPECT_EQ(NextText(d).cn, c.storedMjs);
        EXPECT_EQ(FreeStyleKept(d), (FreeStyle{c.mw, c.mh, c.md, c.storedCol}));
    }
}

// The setters are the send state's values too, but they never raise or lower a force flag: after
// them, a command at the value they set is written exactly when its flag was raised before.
TEST(StoreSetters, LeaveForceFlagsAlone) {
    struct Probe {
        const char* name;
        void (*send)(TJGdata&);  // the command at the value SetEverything sets
        std::u16string line;
    };
    const Probe probes[] = {
        {"LGrp", [](TJGdata& d) { d.S_LGrp(1); }, u"lg1"},
        {"Lay", [](TJGdata& d) { d.S_Lay(2); }, u"ly2"},
        {"Col", [](TJGdata& d) { d.S_Col(10, 0); }, u"lc10"},
        {"Ltp", [](TJGdata& d) { d.S_Ltp(4, 1); }, u"lt4"},
        {"Wid", [](TJGdata& d) { d.S_Wid(5); }, u"lw5"},
        {"Mjs", [](TJGdata& d) { d.S_Mjs(0, 1, 1, 1, 6, 1); }, u"cn0 1 1 1 6"},
        {"Mbs", [](TJGdata& d) { d.S_Mbs(7); }, u"cc7"},
        {"Font", [](TJGdata& d) { d.S_Font(u"F"); }, u"cn\"$F"},
        {"PCol", [](TJGdata& d) { d.S_PCol(8, 1); }, u"pn8"},
        {"SCol", [](TJGdata& d) { d.S_SCol(MyRGB(1, 2, 3)); }, u"lc10 197121"},
    };
    const auto setEverything = [](TJGdata& d) {
        d.A_LGrp(1);
        d.A_Lay(2);
        d.A_Col(10, 0);
        d.A_Ltp(4, 1);
        d.A_Wid(5);
        d.A_Mjs(0, 1, 1, 1, 6, 1);
        d.A_Mbs(7);
        d.A_Font(u"F");
        d.A_PCol(8, 1);
        d.A_SCol(9);
        d.A_SColRGB(1, 2, 3);
        d.A_Attr(1);
        d.A_Line(0, 0, 1, 1);
    };
    for (const bool raised : {true, false}) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(p.name) + (raised ? " raised" : " lowered"));
            TJGdata d;
            d.WidF = true;
            if (raised && std::string_view(p.name) == "SCol") {
                // The solid colour's flag shows only with the pen colour 10 settled: read so.
                ReadLines(d, {u"lc10"});
            }
            if (!raised) {  // every flag lowered by a command
                d.S_LGrp(0);
                d.S_Lay(0);
                d.S_Ltp(1, 0);
                d.S_Wid(0);
                d.S_Mjs(1, 0, 0, 0, 0, 0);
                d.S_Mbs(0);
                d.S_Font(u"");
                d.S_PCol(1, 0);
                d.S_SCol(0);  // the pen colour's flag too
                d.StopExchange();
            }
            setEverything(d);
            EXPECT_EQ(d.t_MemN, 0);
            EXPECT_EQ(LinesWritten(d, p.send), raised ? Lines{p.line} : Lines{});
        }
    }
}

// Entities read from the exchange file and entities added through the store form one order
// list: each entry's index counts the elements of its kind, whoever added them.
TEST(StoreOrderList, ReaderAndStoreAppendToOneOrderList) {
    TempDir dir;
    const std::u16string file = dir.write("JWC_TEMP.TXT", "lg2\r\nly5\r\nci 0 0 5\r\n0 0 1 1\r\n");
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(file));
    d.A_Circle(1, 1, 1);
    d.A_Attr(2);
    d.A_Line(0, 0, 2, 2);
    ReadLines(d, {u"ci 2 2 2"});
    ReadLines(d, {u"3 3 4 4"});
    d.A_Text(0, 0, 0, 1, 0, u"t");
    ReadLines(d, {u"ch 0 0 1 0 t"});
    const TEntNo expected[] = {{2, 0}, {1, 0}, {2, 1}, {1, 1}, {2, 2}, {1, 2}, {4, 0}, {4, 1}};
    ASSERT_EQ(d.EntN, 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.EntNo[i].yn, expected[i].yn);
        EXPECT_EQ(d.EntNo[i].no, expected[i].no);
    }
    // Both capture the layer the file selected. The store's marks hold until the next entity,
    // whoever adds it; the reader clears them after its entity line.
    EXPECT_EQ(d.EntCirc[1].att.LGrp, 2);
    EXPECT_EQ(d.EntCirc[1].att.Lay, 5);
    EXPECT_EQ(d.EntLine[1].att.Attr, 2);
    EXPECT_EQ(d.EntCirc[2].att.Attr, 2);
    EXPECT_EQ(d.EntLine[2].att.Attr, 0);
    EXPECT_EQ(d.EntCircN, 3);
    EXPECT_EQ(d.EntLineN, 3);
    EXPECT_EQ(d.EntTextN, 2);
}
