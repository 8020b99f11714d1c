/*
 * Decides where a restored window goes in three steps. First, whether it overlaps any monitor at
 * all. Second, whether its title-bar strip has a grip on some work area. Otherwise, which work
 * area needs the shortest move of its top-left corner. Overlap does all interval arithmetic in 64
 * bits and feeds both tests, while MovedInto clamps each axis separately.
 */
#include "app/WindowReach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int64_t kGripWidth = 40;

// In 64 bits: a stored position may lie anywhere in the range of int.
std::int64_t Overlap(std::int64_t start, std::int64_t length, std::int64_t otherStart,
                     std::int64_t otherLength) {
    // Example: Overlap(100, 300, 0, 250) takes end 250 and start 100 and answers 150; for disjoint
    // intervals the difference is negative and is clamped to 0.
    const std::int64_t end = std::min(start + length, otherStart + otherLength);
    return std::max<std::int64_t>(0, end - std::max(start, otherStart));
}

bool Overlaps(const gui::Bounds& a, const gui::Bounds& b) {
    return Overlap(a.left, a.width, b.left, b.width) > 0 &&
           Overlap(a.top, a.height, b.top, b.height) > 0;
}

bool HasGrip(const gui::Bounds& titleBar, const gui::Bounds& area) {
    const std::int64_t wide = Overlap(titleBar.left, titleBar.width, area.left, area.width);
    const std::int64_t high = Overlap(titleBar.top, titleBar.height, area.top, area.height);
    // A title bar 30 pixels wide needs all 30 on the area; one 20 pixels high needs at least 10 of
    // its rows there.
    return wide >= std::min<std::int64_t>(kGripWidth, titleBar.width) &&
           2 * high >= titleBar.height;
}

// start moved the least distance that puts length inside the area; at the area's start when it is
// too small.
int Clamp(int start, int length, int areaStart, int areaLength) {
    const std::int64_t last = std::int64_t{areaStart} + areaLength - length;
    // Example: start 1900, length 400, area 0 and 1920 gives last 1520, so the answer is 1520; a
    // length of 2000 gives last -80, and the max puts the start at 0.
    return static_cast<int>(std::max<std::int64_t>(areaStart, std::min<std::int64_t>(start, last)));
}

gui::Bounds MovedInto(const gui::Bounds& window, const gui::Bounds& area) {
    return {Clamp(window.left, window.width, area.left, area.width),
            Clamp(window.top, window.height, area.top, area.height), window.width, window.height};
}

double Distance(const gui::Bounds& from, const gui::Bounds& to) {
    return std::hypot(static_cast<double>(to.left) - from.left,
                      static_cast<double>(to.top) - from.top);
}

}  // namespace

std::optional<gui::Bounds> PlaceWithinReach(const gui::Bounds& window, int titleBar,
                                            const std::vector<gui::Screen>& screens) {
    const bool visible = std::any_of(screens.begin(), screens.end(), [&](const gui::Screen& s) {
        return Overlaps(window, s.monitor);
    });
    if (!visible) return std::nullopt;
    const gui::Bounds bar{window.left, window.top, window.width, titleBar};
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&](const gui::Screen& s) {
        return HasGrip(bar, s.workArea);
    });
    if (reachable) return window;
    // screens is not empty here, since visible needed one; the strict comparison below keeps the
    // first screen on a tie.
    gui::Bounds nearest = MovedInto(window, screens.front().workArea);
    for (const gui::Screen& screen : screens) {
        const gui::Bounds moved = MovedInto(window, screen.workArea);
        if (Distance(window, moved) < Distance(window, nearest)) nearest = moved;
    }
    return nearest;
}
