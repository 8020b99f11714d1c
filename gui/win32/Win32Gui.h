// The window layer on the Windows API.
#pragma once

#include <memory>

#include "gui/Gui.h"

namespace gui::win32 {

std::unique_ptr<Application> MakeApplication();

}  // namespace gui::win32
