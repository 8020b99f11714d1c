// Pixel density: the layout tables are made for 96 dots per inch; a window on a denser screen
// scales every position, size and font height by its DPI.
#pragma once

#include "gui/Gui.h"

namespace gui {

inline constexpr int kLayoutDpi = 96;

// value * dpi / 96, rounded half away from zero, as the Windows function MulDiv rounds.
constexpr int ScaleToDpi(int value, int dpi) {
    const long long product = static_cast<long long>(value) * dpi;
    const long long half = kLayoutDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kLayoutDpi
                                         : -((-product + half) / kLayoutDpi));
}

constexpr Bounds ScaleToDpi(const Bounds& b, int dpi) {
    return {ScaleToDpi(b.left, dpi), ScaleToDpi(b.top, dpi), ScaleToDpi(b.width, dpi),
            ScaleToDpi(b.height, dpi)};
}

}  // namespace gui
