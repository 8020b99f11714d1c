// Where a window opens whose position was stored in an earlier run: the screens may have changed
// since (a monitor removed, a lower resolution), and a window whose title bar the user cannot
// reach cannot be moved back.
#pragma once

#include <optional>
#include <vector>

#include "gui/Gui.h"

// The place for a window with the outer rectangle window, whose top titleBar pixels are its
// title bar:
// - nullopt when no part of the window lies on any monitor;
// - window as it is when a good grip of its title bar lies on a monitor's work area: at least
//   40 pixels of its width (all of it for a narrower window) and half its height;
// - otherwise window moved the least distance that puts it wholly on a monitor's work area (the
//   nearest one); a window larger than the work area has its top-left corner there.
std::optional<gui::Bounds> PlaceWithinReach(const gui::Bounds& window, int titleBar,
                                            const std::vector<gui::Screen>& screens);
