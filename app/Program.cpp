/*
 * Initializes the application, builds the main window on the stack and runs the message loop until
 * it ends.
 */
#include "app/Program.h"

#include "app/Unit1.h"
#include "app/Unit1Layout.h"

int RunProgram(gui::Application& application, const std::u16string& exePath) {
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(layout::kTitle);
    TForm1 Form1(application, exePath);
    return application.Run();
}
