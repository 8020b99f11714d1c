/*
 * Computes the contrast ratio of colours packed as integers and picks a text colour that stays
 * readable on a given background.
 */
#include "gui/Colours.h"

#include <cmath>

namespace gui {

namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;
// If the preferred colour falls short of this ratio, black or white is used instead.
constexpr double kReadableContrast = 4.5;

// One sRGB component 0 to 255 as linear light 0 to 1.
double Linear(int component) {
    const double c = component / 255.0;
    // This is the standard sRGB transfer curve. For example, component 255 gives c = 1.0 and
    // linear 1.0.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(int colour) {
    // The low byte is weighted 0.2126, the middle byte 0.7152 and the high byte 0.0722.
    return 0.2126 * Linear(colour & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) +
           0.0722 * Linear((colour >> 16) & 0xFF);
}

}  // namespace

double ContrastRatio(int first, int second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; identical colours give 1.
    return (std::fmax(a, b) + 0.05) / (std::fmin(a, b) + 0.05);
}

int ReadableTextColour(int preferred, int background) {
    if (ContrastRatio(preferred, background) >= kReadableContrast) return preferred;
    // A tie between black and white goes to black.
    return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

}  // namespace gui
