// The data model: start values, the growth rule, the attribute capture and the colour and
// line-type numbers.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "lumo/Exchange.h"
#include "support/BufferLines.h"
#include "support/KindCounts.h"
#include "support/ReadLines.h"

namespace {

using lumo::detail::ForEachKind;
using lumo::detail::kKindCount;

TEST(DataModel, StartsWithTheDrawingDefaults) {
    TJGdata d;
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    for (const double scale : d.LGrpScale)
        EXPECT_EQ(scale, 1.0);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[k].MjsW, 3.0) << k;
        EXPECT_EQ(d.Mojisyu[k].MjsH, 3.0) << k;
        EXPECT_EQ(d.Mojisyu[k].MjsD, 0.0) << k;
        EXPECT_EQ(d.Mojisyu[k].MjsC, 2) << k;
    }
    for (const int rgb : d.RGB)
        EXPECT_EQ(rgb, 0);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurMjs, 1);
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_TRUE(d.CurFont.empty());
}

TEST(DataModel, StartsWithEmptyLayerTablesAndIndexPoints) {
    TJGdata d;
    EXPECT_EQ(d.LGrpStat, std::vector<int>(16, 0));
    EXPECT_EQ(d.LGrpName, std::vector<std::u16string>(16));
    EXPECT_EQ(d.LayStat, std::vector<int>(256, 0));
    EXPECT_EQ(d.LayName, std::vector<std::u16string>(256));
    ASSERT_EQ(d.IPoints.size(), 100u);
    for (const TIndPoint& p : d.IPoints) {
        EXPECT_FALSE(p.flg);
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.sta, 0);
    }
    EXPECT_EQ(d.IPointN, 0);
    EXPECT_FALSE(d.WidF);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_TRUE(d.EntLine.empty());
    EXPECT_TRUE(d.t_Mem.empty());
}

// A fresh object writes the first command of each kind even where it repeats the value in
// effect, and a repeat of it not; what it stores at once carries the start attributes.
TEST(DataModel, StartsWithEveryCommandForcedAndTheStartAttributes) {
    TJGdata d;
    d.WidF = true;  // widths go only to a host that reported one
    for (int round = 0; round < 2; ++round) {
        d.S_LGrp(0);
        d.S_Lay(0);
        d.S_Col(1, 0);
        d.S_Ltp(1, 0);
        d.S_Wid(0);
        d.S_Mjs(1, 0, 0, 0, 0, 0);
        d.S_Mbs(0);
        d.S_PCol(1, 0);
    }
    EXPECT_EQ(BufferLines(d), (std::vector<std::u16string>{u"lg0", u"ly0", u"lc1", u"lt1", u"lw0",
                                                           u"cn1", u"cc0", u"pn1"}));

    TJGdata e;
    e.A_Line(0, 0, 1, 1);
    e.A_Ten(2, 2);
    e.A_Text(0, 0, 0, 1, 0, u"t");
    const TEntAttr& line = e.EntLine[0].att;
    EXPECT_EQ((std::array{line.IPNo, line.LGrp, line.Lay, line.Col, line.Ltp, line.Wid, line.Attr}),
              (std::array{0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(e.EntPnt[0].att.Col, 1);  // the point colour
    const TEntText& text = e.EntText[0];
    EXPECT_EQ(text.cn, 1);
    EXPECT_EQ(text.cc, 0);
    EXPECT_EQ(text.fo, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");  // <ＭＳ ゴシック>

    // The dimension line before any is read: (0, 0) to (1, 0) with pen 1 and line type 1.
    EXPECT_EQ(d.EntSunLine.att.Col, 1);
    EXPECT_EQ(d.EntSunLine.att.Ltp, 1);
    EXPECT_EQ(d.EntSunLine.x1, 0.0);
    EXPECT_EQ(d.EntSunLine.x2, 1.0);
    EXPECT_EQ(d.EntSunLine.y2, 0.0);
}

TEST(DataModel, OrderListGrowsInStepsOfAThousand) {
    TJGdata d;
    for (int i = 0; i < 999; ++i)
        d.A_Ten(i, 0);
    d.A_Circle(0, 0, 1);
    EXPECT_EQ(d.EntN, 1000);
    EXPECT_EQ(d.EntNo.size(), 1000u);
    d.A_Ten(1, 1);
    EXPECT_EQ(d.EntN, 1001);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntNo[0].yn, 5);
    EXPECT_EQ(d.EntNo[998].no, 998);
    EXPECT_EQ(d.EntNo[999].yn, 2);
    EXPECT_EQ(d.EntNo[999].no, 0);
    EXPECT_EQ(d.EntNo[1000].yn, 5);
    EXPECT_EQ(d.EntNo[1000].no, 999);
    EXPECT_EQ(d.EntNo[1001].yn, 0);  // new elements are zero-filled
}

TEST(DataModel, GrowthKeepsTheNewElementInsideAnArrayWhoseCountACallerChanged) {
    struct Case {
        int countBefore;
        int countAfter;
        std::size_t length;
    };
    const Case cases[] = {
        {0, 1, 1000},                       // first element
        {5, 6, 1000},                       // a count without its array (the arrays were released)
        {1500, 1501, 2000}, {-3, 1, 1000},  // a negative count starts again from 0
        {INT_MAX, 1, 1000},  // a count at the end of int's range continues from the array's length
    };
    for (const Case& c : cases) {
        TJGdata d;
        d.EntN = c.countBefore;
        d.A_Circle(0, 0, 1);
        EXPECT_EQ(d.EntN, c.countAfter) << c.countBefore;
        ASSERT_EQ(d.EntNo.size(), c.length) << c.countBefore;
        EXPECT_EQ(d.EntNo[c.countAfter - 1].yn, 2) << c.countBefore;
        EXPECT_EQ(d.EntNo[c.countAfter - 1].no, 0) << c.countBefore;
    }
}

// Every public count a caller can set to the end of int's range, or below 0, then appended to
// through the public methods: the element lands inside its array, and the order entry points at it.
TEST(DataModel, AppendingPastTheEndOfACountsRangeStaysInsideTheArrays) {
    struct Case {
        const char* name;
        void (*setCount)(TJGdata&);
        void (*append)(TJGdata&);
    };
    const Case cases[] = {
        {"t_MemN", [](TJGdata& d) { d.t_MemN = INT_MAX; }, [](TJGdata& d) { d.SendMem(u"x"); }},
        {"EntN", [](TJGdata& d) { d.EntN = INT_MAX; }, [](TJGdata& d) { d.A_Ten(1, 2); }},
        {"EntPntN", [](TJGdata& d) { d.EntPntN = INT_MAX; }, [](TJGdata& d) { d.A_Ten(1, 2); }},
        {"t_PLineN", [](TJGdata& d) { d.t_PLineN = INT_MAX; },
         [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 1); }},
        {"t_PLineN negative", [](TJGdata& d) { d.t_PLineN = -4; },
         [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 1); }},
    };
    for (const Case& c : cases) {
        TJGdata d;
        d.A_Ten(5, 6);  // one point and one order entry before
        c.setCount(d);
        c.append(d);
        c.append(d);
        SCOPED_TRACE(c.name);
        ASSERT_GE(d.t_MemN, 0);
        ASSERT_LE(static_cast<std::size_t>(d.t_MemN), d.t_Mem.size());
        ASSERT_GE(d.t_PLineN, 0);
        ASSERT_LE(static_cast<std::size_t>(d.t_PLineN), d.t_PLine.size());
        ASSERT_LE(static_cast<std::size_t>(d.EntN), d.EntNo.size());
        ASSERT_LE(static_cast<std::size_t>(d.EntPntN), d.EntPnt.size());
        const TEntNo& last = d.EntNo[static_cast<std::size_t>(d.EntN) - 1];
        EXPECT_EQ(last.yn, 5);
        EXPECT_EQ(last.no, d.EntPntN - 1);
        if (d.t_MemN > 0) {
            EXPECT_EQ(d.t_Mem[static_cast<std::size_t>(d.t_MemN) - 1], u"x");
        }
        if (d.t_PLineN > 0) {
            EXPECT_EQ(d.t_PLine[static_cast<std::size_t>(d.t_PLineN) - 1].x2, 1.0);
        }
    }
}

// The reader's capture, with the index point, is held by the reader's tests.
TEST(DataModel, AnEntityCapturesTheAttributeState) {
    TJGdata d;
    d.A_LGrp(2);
    d.A_Lay(3);
    d.A_Col(5, 0);
    d.A_Ltp(6, 0);
    d.A_Wid(7);
    d.A_Attr(3);
    d.A_Line(0, 0, 1, 1);
    const TEntAttr att = d.EntLine[0].att;
    EXPECT_EQ(att.IPNo, 0);
    EXPECT_EQ(att.LGrp, 2);
    EXPECT_EQ(att.Lay, 3);
    EXPECT_EQ(att.Col, 5);
    EXPECT_EQ(att.Ltp, 6);
    EXPECT_EQ(att.Wid, 7);
    EXPECT_EQ(att.Attr, 3);

    TEntAttr copy;
    d.CopyEntAttr(copy, att);
    EXPECT_EQ(copy.LGrp, 2);
    EXPECT_EQ(copy.Lay, 3);
    EXPECT_EQ(copy.Wid, 7);
    EXPECT_EQ(copy.Attr, 3);
}

// Through the store's setters in mode 1, which normalise as the commands do.
TEST(DataModel, ColourAndLineTypeNumbersAreNormalised) {
    struct Case {
        int in, col, ltp;
    };
    // CurCol is 8 and CurLtp 4 below, so that the stand-ins are visible.
    const Case cases[] = {
        {-5, 8, 4},
        {0, 8, 4},
        {1, 1, 1},
        {9, 9, 9},
        {10, 101, 11},
        {16, 107, 17},
        {18, 109, 19},
        {19, 110, 31},
        {25, 116, 37},
        // 32-bit wrap-around, without overflow.
        {INT_MAX, INT_MIN + 90, INT_MIN + 11},
    };
    TJGdata d;
    d.CurCol = 8;
    d.CurLtp = 4;
    for (const Case& c : cases) {
        d.A_Col(c.in, 1);
        d.A_Ltp(c.in, 1);
        d.A_Line(0, 0, 1, 1);
        const TEntAttr& att = d.EntLine[static_cast<std::size_t>(d.EntLineN) - 1].att;
        EXPECT_EQ(att.Col, c.col) << c.in;
        EXPECT_EQ(att.Ltp, c.ltp) << c.in;
    }
}

// Through aCol, the RGB value of the pen colour the store was last given.
TEST(DataModel, ColourNumbersMapToTheColourTable) {
    struct Case {
        int col, r, g, b;
    };
    const Case cases[] = {
        {1, 0, 192, 192},
        {2, 0, 0, 0},
        {3, 0, 192, 0},
        {4, 192, 192, 0},
        {5, 192, 0, 192},
        {6, 0, 0, 255},
        {7, 0, 128, 128},
        {8, 255, 0, 128},
        {9, 255, 128, 255},
        {101, 0, 0, 0},
        {102, 255, 0, 0},
        {103, 0, 255, 0},
        {104, 0, 0, 255},
        {105, 255, 255, 0},
        {106, 255, 0, 255},
        {107, 0, 255, 255},
        {108, 0, 0, 0},
        {109, 192, 0, 128},
        {110, 192, 128, 64},
        {111, 255, 128, 0},
        {112, 128, 192, 128},
        {113, 0, 128, 255},
        {114, 128, 64, 255},
        {115, 192, 192, 192},
        {116, 128, 128, 128},
        // Outside the table.
        {0, 0, 0, 0},
        {10, 0, 0, 0},
        {100, 0, 0, 0},
        {117, 0, 0, 0},
        {-1, 0, 0, 0},
        {INT_MIN, 0, 0, 0},
        {INT_MAX, 0, 0, 0},
    };
    TJGdata d;
    for (const Case& c : cases) {
        d.A_Col(c.col, 0);
        EXPECT_EQ(d.aCol, c.r + c.g * 256 + c.b * 65536) << c.col;
    }
}

// One entity of every kind, in the order of their codes.
void ReadOneOfEveryKind(TJGdata& d) {
    ReadLines(d, {u"0 0 1 1", u"ci 0 0 5", u"ci 0 0 5 0 90 1 0", u"ch 0 0 1 0 a", u"pt 1 2",
                  u"pt 1 2 1 0 3", u"msg", u"0 0 1 1", u"cs 0 0 1 0 a", u"BL 1 2 b", u"sl 0 0 5 5",
                  u"sl 0 0 5 0 5 5", u"sl 0 0 5 0 5 5 0 5", u"sc 0 0 5 1 0 0 360 100",
                  u"se 0 0 5 1 0 0 360 100", u"so 0 0 5 1 0 0 360 2", u"sg 0 0 5 1 0 0 360 2"});
    ASSERT_EQ(d.EntN, kKindCount);
    for (int code = 1; code <= kKindCount; ++code)
        ASSERT_EQ(CountOfKind(d, code), 1) << "kind " << code;
}

TEST(DataModel, SecondDataInitEmptiesTheStoreButKeepsRGB) {
    TJGdata d;
    ReadLines(d, {u"hrgb 1 2 3 4 5 6 7 8", u"lg1 5", u"lgnA", u"lc10 255", u"cn$X", u"hzs 420 297",
                  u"pl", u"hp3 1 2"});
    ReadOneOfEveryKind(d);
    d.t_MemN = 1;
    d.t_Mem.assign(1000, u"lg0");

    d.DataInit();
    EXPECT_EQ(d.RGB[0], 1);
    EXPECT_EQ(d.RGB[7], 8);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    ForEachKind([&d](auto kind) {
        using Kind = decltype(kind);
        EXPECT_EQ(d.*Kind::count, 0) << "kind " << Kind::code;
        EXPECT_TRUE((d.*Kind::items).empty()) << "kind " << Kind::code;
    });
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
    EXPECT_EQ(d.LGrpStat[1], 0);
    EXPECT_TRUE(d.LGrpName[1].empty());
    EXPECT_FALSE(d.IPoints[3].flg);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    // The attribute state starts again: the first layer group is written, a line read now is in
    // no polyline run ("pl" was read before) and the next run is the first, and the store takes
    // the start font and solid colour.
    d.S_LGrp(0);
    EXPECT_EQ(BufferLines(d), std::vector<std::u16string>{u"lg0"});
    ReadLines(d, {u"0 0 1 1", u"pl", u"0 0 2 2"});
    d.A_Text(0, 0, 0, 1, 0, u"t");
    d.A_Solid2(0, 0, 1, 1);
    EXPECT_EQ(d.EntLine[0].CrvNo, 0);
    EXPECT_EQ(d.EntLine[1].CrvNo, 1);  // the runs are numbered from 1 again
    EXPECT_EQ(d.EntSld2[0].Color, 0);  // "lc10 255" was read before
    EXPECT_EQ(d.EntLine[0].att.LGrp, 0);
    EXPECT_EQ(d.EntText[0].fo, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
}

TEST(DataModel, DataFreeReleasesEveryArray) {
    TJGdata d;
    ReadOneOfEveryKind(d);
    d.DataFree();
    EXPECT_TRUE(d.LGrpName.empty());
    EXPECT_TRUE(d.LayName.empty());
    EXPECT_TRUE(d.IPoints.empty());
    EXPECT_TRUE(d.EntNo.empty());
    ForEachKind([&d](auto kind) {
        using Kind = decltype(kind);
        EXPECT_TRUE((d.*Kind::items).empty()) << "kind " << Kind::code;
        EXPECT_EQ(d.*Kind::count, 1) << "kind " << Kind::code;  // counts are left as they are
    });

    // Lines read after the release find no table to write into and no element past an array.
    ReadLines(d, {u"lg1 5", u"ly2 3", u"lgnA", u"lynB", u"hp3 1 2", u"2 2 3 3"});
    EXPECT_TRUE(d.LGrpName.empty());
    EXPECT_TRUE(d.IPoints.empty());
    EXPECT_EQ(d.EntLineN, 2);
    ASSERT_EQ(d.EntLine.size(), 1000u);
    EXPECT_EQ(d.EntLine[1].x2, 3.0);
}

}  // namespace
