// The question the main window asks when its answer to the host could not be written: which
// file, why as far as the system said, and what the user can do about it.
#pragma once

#include <string>

#include "gui/Gui.h"
#include "lumo/Platform.h"

// file: the full path of the exchange file; why: the reason the last write failed.
gui::RetryQuestion UnwrittenAnswerQuestion(const std::u16string& file, platform::WriteFailure why);
