// The entity lines of the exchange file: which row takes a line, the records they store, the
// attributes they capture, polyline runs, dimensions and the folding of "sl" corners.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/Exchange.h"
#include "support/KindCounts.h"
#include "support/ReadLines.h"
#include "support/SendState.h"
#include "support/TempDir.h"

namespace {

using Lines = std::initializer_list<std::u16string_view>;

std::string Printable(std::u16string_view line) {
    return testing::PrintToString(std::u16string(line));
}

void ExpectAttr(const TEntAttr& att, const TEntAttr& expected) {
    EXPECT_EQ(att.IPNo, expected.IPNo);
    EXPECT_EQ(att.LGrp, expected.LGrp);
    EXPECT_EQ(att.Lay, expected.Lay);
    EXPECT_EQ(att.Col, expected.Col);
    EXPECT_EQ(att.Ltp, expected.Ltp);
    EXPECT_EQ(att.Wid, expected.Wid);
    EXPECT_EQ(att.Attr, expected.Attr);
}

// ---------------------------------------------------------------------------------------------
// Which row takes a line.

// Each line is read after "pl", "z1" and "hhp3": an entity clears the attribute bits and the
// index-point reference; a keyword entity also ends the polyline run, a plain line keeps it; a
// line that no row takes changes nothing.
TEST(ReaderEntityRows, KeywordAndTokenCountChooseTheRow) {
    struct Case {
        std::u16string_view line;
        int kind;  // 0: ignored
    };
    const Case cases[] = {
        {u"ci 0 0 5", 2},
        {u"ci 0 0 0", 2},
        {u"ci 0 0", 0},
        {u"ci 0 0 5 0", 0},
        {u"ci 0 0 5 0 90", 0},
        {u"ci 0 0 5 0 90 1", 0},
        {u"ci 0 0 5 0 90 1 0", 3},
        {u"ci 0 0 5 0 90 1 0 9", 3},
        {u"ch 0 0 1 0 a", 4},
        {u"c2 0 0 1 0 a b", 4},
        {u"ch 0 0 1 0", 0},
        {u"ch 0 0 1", 1},  // too few values for a text: four tokens make a plain line
        {u"cx 0 0 1 0 a", 0},
        {u"pt 1 2", 5},
        {u"pt 1 2 3", 1},
        {u"pt 1 2 3 4", 0},
        {u"pt 1 2 1 0 3", 6},
        {u"pt 1", 0},
        {u"BL 10 20 door", 8},
        {u"BL 10 20", 0},
        {u"bl 10 20 door", 1},  // keywords are case-sensitive
        {u"sl 0 0 5 5", 9},
        {u"sl 0 0 5 0 5 5", 10},
        {u"sl 0 0 5 0 5 5 0 5", 11},
        {u"sl 0 0 5 0 5 5 0 5 9", 11},
        {u"sl 0 0 5", 1},
        {u"sl 0 0 5 0 5", 0},
        {u"sl 0 0 5 0 5 5 0", 0},
        {u"sc 0 0 5 1 0 0 360 100", 12},
        {u"se 0 0 5 1 0 0 360 100", 13},
        {u"so 0 0 5 1 0 0 360 2", 14},
        {u"sg 0 0 5 1 0 0 360 2", 15},
        {u"sc 0 0 5 1 0 0 360", 0},
        {u"so 1 2 3", 1},
        {u"sx 0 0 5 1 0 0 360 2", 0},
        {u"1 2 3 4", 1},
        {u"x 1 2 3", 1},
        {u"CI 0 0 5", 1},
        {u"1 2 3", 0},
        {u"1 2 3 4 5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.line));
        TJGdata d;
        ReadLines(d, {u"pl", u"z1", u"hhp3", c.line});
        ASSERT_EQ(d.EntN, c.kind ? 1 : 0);
        if (c.kind) {
            EXPECT_EQ(d.EntNo[0].yn, c.kind);
            EXPECT_EQ(d.EntNo[0].no, 0);
            EXPECT_EQ(CountOfKind(d, c.kind), 1);
        }
        const TEntAttr next = NextAttr(d);
        EXPECT_EQ(next.Attr, c.kind ? 0 : 1);
        EXPECT_EQ(next.IPNo, c.kind ? 0 : 3);
        // A plain line read next is still in run 1 unless a keyword entity ended the run.
        EXPECT_EQ(NextReadModes(d), (ReadModes{c.kind <= 1 ? 1 : 0, 2}));
    }
}

TEST(ReaderEntityRows, KeywordEntitiesEndDimensionModeAndPlainLinesKeepIt) {
    for (const std::u16string_view line : {u"ci 0 0 5", u"pt 1 2", u"BL 1 2 b", u"sl 0 0 5 5",
                                           u"sg 0 0 5 1 0 0 360 2", u"ch 0 0 1 0 a"}) {
        TJGdata d;
        ReadLines(d, {u"msg", line});
        EXPECT_EQ(NextReadModes(d).lineRun, 0) << Printable(line);  // a line of its own
    }
    TJGdata d;
    ReadLines(d, {u"msg", u"1 2 3 4"});
    EXPECT_EQ(NextReadModes(d).lineRun, -1);  // the dimension line
}

// ---------------------------------------------------------------------------------------------
// The records.

// The pen (or point, or text) colour and the numbers of the first record of the kind, in
// declared order.
std::vector<double> Record(const TJGdata& d, int kind) {
    auto n = [](int v) { return static_cast<double>(v); };
    switch (kind) {
        case 1: {
            const TEntLine& e = d.EntLine[0];
            return {n(e.att.Col), n(e.CrvNo), e.x1, e.y1, e.x2, e.y2};
        }
        case 2: {
            const TEntCircle& e = d.EntCirc[0];
            return {n(e.att.Col), e.cx, e.cy, e.cr};
        }
        case 3: {
            const TEntArc& e = d.EntArc[0];
            return {n(e.att.Col), e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka};
        }
        case 5:
            return {n(d.EntPnt[0].att.Col), d.EntPnt[0].px, d.EntPnt[0].py};
        case 6: {
            const TEntMark& e = d.EntMark[0];
            return {n(e.att.Col), e.px, e.py, e.bai, e.ang, n(e.cod)};
        }
        case 8:
            return {n(d.EntBlk[0].att.Col), d.EntBlk[0].px, d.EntBlk[0].py};
        case 9: {
            const TEntSld2& e = d.EntSld2[0];
            return {n(e.att.Col), n(e.Color), e.x1, e.y1, e.x2, e.y2};
        }
        case 10: {
            const TEntSld3& e = d.EntSld3[0];
            return {n(e.att.Col), n(e.Color), e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
        }
        case 11: {
            const TEntSld4& e = d.EntSld4[0];
            return {n(e.att.Col), n(e.Color), e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
        }
        case 12:
        case 13: {
            const TEntSldC& e = kind == 12 ? d.EntSldC[0] : d.EntSldE[0];
            return {n(e.att.Col), n(e.Color), e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, n(e.fl)};
        }
        case 14:
        case 15: {
            const TEntSldD& e = kind == 14 ? d.EntSldO[0] : d.EntSldG[0];
            return {n(e.att.Col), n(e.Color), e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri};
        }
        default:
            return {};
    }
}

// Read after "lc10 255" (pen colour 10, solid colour 255) and "pn4" (point colour 4).
TEST(ReaderEntityRecords, EachKindStoresItsValues) {
    struct Case {
        std::u16string_view line;
        int kind;
        std::vector<double> record;
    };
    const Case cases[] = {
        {u"ci 1 2 3", 2, {10, 1, 2, 3}},
        {u"ci 1 x 3", 2, {10, 1, 0, 3}},  // a token that is no number reads as 0
        {u"ci 1 2 3 4 5 0.5 7", 3, {10, 1, 2, 3, 4, 5, 0.5, 7}},
        {u"pt 1 2", 5, {4, 1, 2}},
        {u"pt 3 4 1.5 30 7", 6, {4, 3, 4, 1.5, 30, 7}},
        {u"pt 3 4 1.5 30 7 8", 6, {4, 3, 4, 1.5, 30, 7}},
        {u"BL 10 20 door", 8, {10, 10, 20}},
        {u"sl 1 2 3 4", 9, {10, 255, 1, 2, 3, 4}},
        {u"sc 1 2 3 0.5 5 6 7 100", 12, {10, 255, 1, 2, 3, 0.5, 5, 6, 7, 100}},
        {u"se 1 2 3 0.5 5 6 7 101", 13, {10, 255, 1, 2, 3, 0.5, 5, 6, 7, 101}},
        {u"so 1 2 3 0.5 5 6 7 2.5", 14, {10, 255, 1, 2, 3, 0.5, 5, 6, 7, 2.5}},
        {u"sg 1 2 3 0.5 5 6 7 3.5", 15, {10, 255, 1, 2, 3, 0.5, 5, 6, 7, 3.5}},
        {u"1.5 2.5 3.5 4.5", 1, {10, 0, 1.5, 2.5, 3.5, 4.5}},
        {u"pt 1 2 3", 1, {10, 0, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.line));
        TJGdata d;
        ReadLines(d, {u"lc10 255", u"pn4", c.line});
        ASSERT_EQ(d.EntN, 1);
        EXPECT_EQ(d.EntNo[0].yn, c.kind);
        EXPECT_EQ(Record(d, c.kind), c.record);
    }
}

TEST(ReaderEntityRecords, BlockNameIsOneToken) {
    TJGdata d;
    ReadLines(d, {u"BL 1 2 front door", u"BL 1 2 \"front door"});
    EXPECT_EQ(d.EntBlk[0].nam, u"front");
    EXPECT_EQ(d.EntBlk[1].nam, u"front door");
}

TEST(ReaderEntityRecords, OrderListIndexesEachKindOnItsOwn) {
    TJGdata d;
    ReadLines(d, {u"ci 0 0 1", u"1 2 3 4", u"ci 0 0 2", u"ch 0 0 1 0 a", u"5 6 7 8"});
    const TEntNo expected[] = {{2, 0}, {1, 0}, {2, 1}, {4, 0}, {1, 1}};
    ASSERT_EQ(d.EntN, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.EntNo[i].yn, expected[i].yn) << i;
        EXPECT_EQ(d.EntNo[i].no, expected[i].no) << i;
    }
    EXPECT_EQ(d.EntCirc[1].cr, 2.0);
    EXPECT_EQ(d.EntLine[1].x1, 5.0);
}

TEST(ReaderEntityRecords, ArraysGrowInStepsOfAThousand) {
    TJGdata d;
    for (int i = 0; i < 1000; ++i)
        ReadLines(d, {u"0 0 1 1"});
    EXPECT_EQ(d.EntLine.size(), 1000u);
    ReadLines(d, {u"7 7 8 8"});
    EXPECT_EQ(d.EntLineN, 1001);
    EXPECT_EQ(d.EntN, 1001);
    EXPECT_EQ(d.EntLine.size(), 2000u);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntNo[1000].no, 1000);
    EXPECT_EQ(d.EntLine[1000].x1, 7.0);
    EXPECT_EQ(d.EntLine[1001].x1, 0.0);  // beyond the count: zero-filled
}

// Reading a file makes room ahead for as many entities as the file has line feeds; the lengths
// still follow the growth rule, also when most of those lines are empty.
TEST(ReaderEntityRecords, ReadingAFileKeepsTheLengthsOfTheGrowthRule) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 1001; ++i)
        bytes += "0 0 1 1\n";
    bytes += std::string(3000, '\n');
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(dir.write("lines.txt", bytes)));
    EXPECT_EQ(d.EntLineN, 1001);
    EXPECT_EQ(d.EntLine.size(), 2000u);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_TRUE(d.EntCirc.empty());
}

TEST(ReaderEntityRecords, EntitiesCaptureTheAttributesInForce) {
    TJGdata d;
    ReadLines(d, {u"lg2", u"ly3", u"lc5", u"lt4", u"lw7", u"hhp4", u"z2", u"ci 0 0 5", u"ci 0 0 6",
                  u"z1", u"z5", u"hhp9ln", u"1 2 3 4", u"1 2 3 4"});
    ExpectAttr(d.EntCirc[0].att, {4, 2, 3, 5, 4, 7, 2});
    ExpectAttr(d.EntCirc[1].att, {0, 2, 3, 5, 4, 7, 0});
    ExpectAttr(d.EntLine[0].att, {9, 2, 3, 5, 4, 7, 17});
    ExpectAttr(d.EntLine[1].att, {0, 2, 3, 5, 4, 7, 0});
}

// ---------------------------------------------------------------------------------------------
// Texts.

TEST(ReaderTexts, KeywordGivesTheTextKind) {
    const std::u16string_view keywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                            u"cp", u"ct", u"ck", u"cz", u"c2"};
    TJGdata d;
    for (const std::u16string_view k : keywords) {
        ReadLines(d, {std::u16string(k) + u" 0 0 1 0 t"});
    }
    ASSERT_EQ(d.EntTextN, 10);
    for (int no = 0; no < 10; ++no)
        EXPECT_EQ(d.EntText[no].no, no) << Printable(keywords[no]);
}

// The text style gives the size and the text colour, which replaces the pen colour: a style 1
// to 10 from its table entry, any other from the free style in force.
TEST(ReaderTexts, StyleGivesSizeAndColour) {
    struct Case {
        std::u16string_view styleLine;
        int cn;
        double mw, mh, md;
        int col;
    };
    const Case cases[] = {
        {u"cn3", 3, 3, 13, 23, 33},
        {u"cn1", 1, 1, 11, 21, 31},
        {u"cn10", 10, 10, 20, 30, 40},
        {u"cn0", 0, 1.5, 2.5, 0.5, 6},
        {u"cn11", 11, 1.5, 2.5, 0.5, 6},
        {u"cn-1", -1, 1.5, 2.5, 0.5, 6},
        {u"cn0 4 5 0.25 7", 0, 4, 5, 0.25, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.styleLine));
        TJGdata d;
        ReadLines(d, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20",
                      u"hcd 21 22 23 24 25 26 27 28 29 30", u"hcc 31 32 33 34 35 36 37 38 39 40",
                      u"cn0 1.5 2.5 0.5 6", u"lc5", u"cc4", c.styleLine, u"ch 1 2 3 4 Text"});
        ASSERT_EQ(d.EntTextN, 1);
        const TEntText& e = d.EntText[0];
        EXPECT_EQ(e.cn, c.cn);
        EXPECT_EQ(e.mw, c.mw);
        EXPECT_EQ(e.mh, c.mh);
        EXPECT_EQ(e.md, c.md);
        EXPECT_EQ(e.att.Col, c.col);
        EXPECT_EQ(e.cc, 4);
        EXPECT_EQ(e.x1, 1.0);
        EXPECT_EQ(e.y1, 2.0);
        EXPECT_EQ(e.x2, 3.0);
        EXPECT_EQ(e.y2, 4.0);
        EXPECT_EQ(e.st, u"Text");
        EXPECT_EQ(e.fo, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
    }
}

TEST(ReaderTexts, TextKeepsTheFontInForce) {
    TJGdata d;
    ReadLines(d,
              {u"cn\"$<\uFF2D\uFF33 \u660E\u671D>", u"ch 0 0 1 0 a", u"cn$Arial", u"ch 0 0 1 0 b"});
    EXPECT_EQ(d.EntText[0].fo, u"<\uFF2D\uFF33 \u660E\u671D>");
    EXPECT_EQ(d.EntText[1].fo, u"Arial");
}

TEST(ReaderTexts, QuotationMarkKeepsTheBlanksOfAText) {
    struct Case {
        std::u16string_view line;
        std::u16string st;
    };
    const Case cases[] = {
        {u"ch 0 0 1 0 \"Hello  big world", u"Hello  big world"},
        {u"ch 0 0 1 0 Hello world", u"Hello"},
        {u"ch 0 0 1 0 \"a \"b\"", u"a \"b\""},
        {u"ch 0 0 1 0 \"", u""},
        {u"ch 0 0 1 0 a=b  c", u"a=b  c"},
        {u"ch 0 0 1 0 \"\u58C1 \uFF76\uFF85", u"\u58C1 \uFF76\uFF85"},
    };
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, {c.line});
        ASSERT_EQ(d.EntTextN, 1) << Printable(c.line);
        EXPECT_EQ(d.EntText[0].st, c.st) << Printable(c.line);
    }
}

// ---------------------------------------------------------------------------------------------
// Polyline runs.

TEST(ReaderPolylines, PlainLinesTakeTheRunNumber) {
    struct Case {
        Lines lines;
        std::vector<int> crvNo;  // of each plain line, in order
    };
    const Case cases[] = {
        {{u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"2 2 3 3"}, {1, 1, 0}},
        {{u"pl", u"1 1 1 1", u"lc2", u"1 1 1 1"}, {1, 0}},
        {{u"pl", u"1 1 1 1", u"z1", u"hhp2", u"lgnA", u"1 1 1 1"}, {1, 1}},
        {{u"pl", u"1 1 1 1", u"ci 0 0 1", u"1 1 1 1"}, {1, 0}},
        {{u"pl", u"1 1 1 1", u"pl", u"1 1 1 1"}, {1, 2}},
        {{u"1 1 1 1", u"pl", u"#", u"pl", u"1 1 1 1", u"msg", u"#", u"1 1 1 1"}, {0, 2, 0}},
        {{u"msg", u"pl", u"1 1 1 1"}, {1}},
    };
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, c.lines);
        ASSERT_EQ(d.EntLineN, static_cast<int>(c.crvNo.size()));
        for (std::size_t i = 0; i < c.crvNo.size(); ++i) {
            EXPECT_EQ(d.EntLine[i].CrvNo, c.crvNo[i]) << "case " << (&c - cases) << ", line " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Dimensions.

TEST(ReaderDimensions, LineAndTextMakeOneDimension) {
    TJGdata d;
    ReadLines(
        d, {u"lc3", u"lt2", u"hhp5", u"z1", u"msg", u"0 0 10 0", u"lc4", u"z2", u"cs 5 1 1 0 10"});
    EXPECT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntLineN, 0);
    ASSERT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.EntNo[0].yn, 7);
    EXPECT_EQ(d.EntNo[0].no, 0);
    const TEntDim& dim = d.EntDim[0];
    // The line keeps the attributes in force when it was read ...
    ExpectAttr(dim.lin.att, {5, 0, 0, 3, 2, 0, 1});
    EXPECT_EQ(dim.lin.CrvNo, 0);
    EXPECT_EQ(dim.lin.x1, 0.0);
    EXPECT_EQ(dim.lin.x2, 10.0);
    EXPECT_EQ(dim.lin.y2, 0.0);
    // ... the dimension and its text those at the "cs" line; the text takes its style's colour.
    ExpectAttr(dim.att, {0, 0, 0, 4, 2, 0, 2});
    ExpectAttr(dim.txt.att, {0, 0, 0, 2, 2, 0, 2});
    EXPECT_EQ(dim.txt.no, 2);
    EXPECT_EQ(dim.txt.cn, 1);
    EXPECT_EQ(dim.txt.mw, 3.0);
    EXPECT_EQ(dim.txt.x1, 5.0);
    EXPECT_EQ(dim.txt.y1, 1.0);
    EXPECT_EQ(dim.txt.x2, 1.0);
    EXPECT_EQ(dim.txt.st, u"10");
    EXPECT_EQ(dim.txt.fo, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
    EXPECT_EQ(d.EntSunLine.x2, 10.0);  // kept for a later dimension
    EXPECT_EQ(NextAttr(d).Attr, 0);
    EXPECT_EQ(NextReadModes(d).lineRun, 0);  // dimension mode has ended
}

TEST(ReaderDimensions, DimensionLineInForceAtTheText) {
    struct Case {
        Lines lines;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {{u"msg", u"cs 1 1 1 0 x"}, 0, 0, 1, 0},  // the start value
        {{u"msg", u"0 0 1 0", u"2 2 3 3", u"cs 1 1 1 0 x"}, 2, 2, 3, 3},
        {{u"msg", u"4 4 5 5", u"cs 1 1 1 0 x", u"msg", u"cs 1 1 1 0 y"}, 4, 4, 5, 5},
        {{u"pl", u"msg", u"6 6 7 7", u"lc3", u"cs 1 1 1 0 x"}, 6, 6, 7, 7},
    };
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, c.lines);
        EXPECT_EQ(d.EntLineN, 0);
        ASSERT_GE(d.EntDimN, 1);
        const TEntLine& lin = d.EntDim[d.EntDimN - 1].lin;
        EXPECT_EQ(lin.x1, c.x1);
        EXPECT_EQ(lin.y1, c.y1);
        EXPECT_EQ(lin.x2, c.x2);
        EXPECT_EQ(lin.y2, c.y2);
        EXPECT_EQ(lin.att.Col, 1);
        EXPECT_EQ(lin.CrvNo, 0);
    }
}

TEST(ReaderDimensions, OtherTextsInDimensionModeAreTexts) {
    TJGdata d;
    ReadLines(d, {u"msg", u"ch 0 0 1 0 \"A", u"cs 0 0 1 0 B"});
    EXPECT_EQ(d.EntDimN, 0);
    ASSERT_EQ(d.EntTextN, 2);
    EXPECT_EQ(d.EntText[0].no, 0);
    EXPECT_EQ(d.EntText[0].st, u"A");
    EXPECT_EQ(d.EntText[1].no, 2);  // dimension mode ended with the first text
}

// ---------------------------------------------------------------------------------------------
// Solids.

// Repeated corners fold a solid; the first rule that applies decides.
TEST(ReaderSolids, RepeatedCornersFoldInOrder) {
    struct Case {
        std::u16string_view line;
        int kind;
        std::vector<double> corners;
    };
    const Case cases[] = {
        {u"sl 1 2 3 4", 9, {1, 2, 3, 4}},
        {u"sl 0 0 0 0 5 5", 9, {0, 0, 5, 5}},  // p1 = p2: p1 to p3
        {u"sl 0 0 5 5 5 5", 9, {0, 0, 5, 5}},  // p2 = p3: p1 to p2
        {u"sl 0 0 5 0 5 5", 10, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 5 5 0 0", 10, {0, 0, 5, 5, 0, 0}},  // p1 = p3 is not tested
        // Four corners.
        {u"sl 0 0 0 0 1e-13 0 2e-13 0", 9, {0, 0, 2e-13, 0}},         // p1 = p2 = p3: p1 to p4
        {u"sl 0 0 5 5 5 5 5 5", 9, {0, 0, 5, 5}},                     // p2 = p3 = p4: p1 to p2
        {u"sl 0 0 0 0 5 5 5 5.0000000000001", 9, {0, 0, 5, 5}},       // p1 = p2, p3 = p4: p1 to p3
        {u"sl 0 0 5 0 5 5 0 0", 10, {0, 0, 5, 0, 5, 5}},              // p4 = p1
        {u"sl 0 0 5 0 5 5 5 0", 10, {0, 0, 5, 0, 5, 5}},              // p4 = p2
        {u"sl 0 0 5 0 5 5 5 5", 10, {0, 0, 5, 0, 5, 5}},              // p4 = p3
        {u"sl 0 0 5 0 1e-13 0 2e-13 0", 10, {0, 0, 5, 0, 1e-13, 0}},  // p4 = p1 before p3 = p1
        {u"sl 0 0 5 0 0 0 5 5", 10, {0, 0, 5, 0, 5, 5}},              // p3 = p1: p1, p2, p4
        {u"sl 0 0 5 0 5 0 5 5", 10, {0, 0, 5, 0, 5, 5}},              // p3 = p2: p1, p2, p4
        {u"sl 0 0 0 0 5 0 5 5", 10, {0, 0, 5, 0, 5, 5}},              // p2 = p1: p1, p3, p4
        {u"sl 0 0 0 0 5 5 0 0", 10, {0, 0, 0, 0, 5, 5}},  // folded once: p1 = p2 remains
        {u"sl 0 0 5 0 5 5 0 5", 11, {0, 0, 5, 0, 5, 5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.line));
        TJGdata d;
        ReadLines(d, {u"lc10 255", c.line});
        ASSERT_EQ(d.EntN, 1);
        ASSERT_EQ(d.EntNo[0].yn, c.kind);
        std::vector<double> record{10, 255};
        record.insert(record.end(), c.corners.begin(), c.corners.end());
        EXPECT_EQ(Record(d, c.kind), record);
    }
}

// Corners coincide when both differences are at most 1e-12; 0 and 1e-12 differ by exactly the
// tolerance in double arithmetic.
TEST(ReaderSolids, CornersCoincideUpToTheTolerance) {
    struct Case {
        std::u16string_view line;
        int kind;
    };
    const Case cases[] = {
        {u"sl 0 0 1e-12 0 5 5", 9},
        {u"sl 0 0 0 1e-12 5 5", 9},
        {u"sl 0 0 -1e-12 1e-12 5 5", 9},
        {u"sl 0 0 1e-13 0 5 5", 9},
        {u"sl 0 0 1.000000000000001e-12 0 5 5", 10},
        {u"sl 0 0 0 1.000000000000001e-12 5 5", 10},
        {u"sl 0 0 1e-11 0 5 5", 10},
        {u"sl 0 0 5 0 5 5 1e-12 -1e-12", 10},
        {u"sl 0 0 5 0 5 5 1e-11 0", 11},
    };
    for (const Case& c : cases) {
        TJGdata d;
        ReadLines(d, {c.line});
        ASSERT_EQ(d.EntN, 1);
        EXPECT_EQ(d.EntNo[0].yn, c.kind) << Printable(c.line);
    }
}

}  // namespace
