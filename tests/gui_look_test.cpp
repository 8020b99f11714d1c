// The platform-free parts of the window layer: scaling the 96-DPI layout to a screen's DPI, and
// the label colour on the form's background.
#include <gtest/gtest.h>

#include "gui/Colours.h"
#include "gui/Dpi.h"

namespace {

TEST(ScaleToDpiTest, RoundsAsMulDivDoes) {
    struct Case {
        int value, dpi, scaled;
    };
    const Case cases[] = {// The window's client area at 100, 125, 150 and 200 per cent.
                          {333, 96, 333},
                          {245, 96, 245},
                          {333, 120, 416},
                          {245, 120, 306},
                          {333, 144, 500},
                          {245, 144, 368},
                          {333, 192, 666},
                          {245, 192, 490},
                          // Halves round away from zero, on both sides of it.
                          {1, 144, 2},
                          {3, 144, 5},
                          {-1, 144, -2},
                          {-3, 144, -5},
                          {-8, 120, -10},
                          {0, 192, 0},
                          // Below 96 DPI too, and without overflow for large values.
                          {13, 72, 10},
                          {2147483647, 96, 2147483647},
                          {1000000000, 192, 2000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(gui::ScaleToDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
    }
}

TEST(ScaleToDpiTest, ScalesEveryEdgeOfBounds) {
    const gui::Bounds scaled = gui::ScaleToDpi(gui::Bounds{100, 4, 130, 35}, 120);
    EXPECT_EQ(scaled.left, 125);
    EXPECT_EQ(scaled.top, 5);
    EXPECT_EQ(scaled.width, 163);
    EXPECT_EQ(scaled.height, 44);
}

constexpr int kMoneyGreen = 192 + 220 * 256 + 192 * 65536;
constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;

TEST(ColoursTest, ContrastRatioRunsFromOneToTwentyOne) {
    EXPECT_DOUBLE_EQ(gui::ContrastRatio(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(gui::ContrastRatio(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(gui::ContrastRatio(kMoneyGreen, kMoneyGreen), 1.0);
    // Pure green is far brighter than pure blue of the same value.
    EXPECT_GT(gui::ContrastRatio(0x00FF00, kBlack), gui::ContrastRatio(0xFF0000, kBlack));
}

TEST(ColoursTest, LabelsStayReadableOnTheFormsGreen) {
    struct Case {
        const char* scheme;
        int windowText, label;
    };
    const Case cases[] = {
        {"default black", kBlack, kBlack},
        {"dark blue", 128 << 16, 128 << 16},
        {"white of a dark scheme", kWhite, kBlack},
        {"yellow of a high-contrast scheme", 0x00FFFF, kBlack},
        {"mid grey", 0x808080, kBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gui::ReadableTextColour(c.windowText, kMoneyGreen), c.label) << c.scheme;
    }
    // On a dark background the fallback is white.
    EXPECT_EQ(gui::ReadableTextColour(0x202020, 0x101010), kWhite);
}

}  // namespace
