// lumo.exe: the host starts it without arguments, beside its exchange file.
#include <windows.h>

#include "app/Program.h"
#include "gui/win32/Win32Gui.h"
#include "lumo/Platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const auto application = gui::win32::MakeApplication();
    return RunProgram(*application, platform::ExecutablePath());
}
