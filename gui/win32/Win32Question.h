// A question with a retry and a cancel button in the system's message box, whose buttons carry
// the caller's texts rather than those of the system's language.
#pragma once

#include <windows.h>

#include "gui/Gui.h"

namespace gui::win32 {

// Shows question in a modal message box over owner; true when the user chose retry.
bool AskRetry(HWND owner, const RetryQuestion& question);

}  // namespace gui::win32
