// The program body: sets up the application, creates the main window and runs until it closes.
#pragma once

#include <string>

#include "gui/Gui.h"

// Answers the process exit code.
int RunProgram(gui::Application& application, const std::u16string& exePath);
