#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <memory>
#include <vector>

#include "gui/win32/Win32Form.h"
#include "gui/win32/Win32Gui.h"

namespace gui::win32 {

namespace {

class Win32Application final : public Application {
  public:
    void Initialize() override {
        // Loads the common controls the manifest names, so that controls are drawn themed.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }
    void SetMainFormOnTaskBar(bool onTaskBar) override { mainFormOnTaskBar_ = onTaskBar; }
    // The title names the task-bar button; with the main form on the task bar that is the main
    // form's caption, so it serves as the caption of a form that has none of its own.
    void SetTitle(const std::u16string& title) override { title_ = title; }
    Form& CreateForm(const FormStyle& style) override {
        const bool isMain = forms_.empty();
        const std::u16string& caption = style.caption.empty() ? title_ : style.caption;
        return *forms_.emplace_back(
            std::make_unique<Win32Form>(style, caption, isMain && mainFormOnTaskBar_));
    }
    int Run() override;

  private:
    bool mainFormOnTaskBar_ = false;
    std::u16string title_;
    std::vector<std::unique_ptr<Win32Form>> forms_;
};

int Win32Application::Run() {
    if (forms_.empty()) return 0;
    Win32Form& main = *forms_.front();
    main.Show();
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The dialog manager gives the window the keyboard of a dialog box: Tab, Enter for the
        // default button, Escape for IDCANCEL, Alt plus a button's access key.
        if (IsDialogMessageW(main.Handle(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

std::unique_ptr<Application> MakeApplication() {
    return std::make_unique<Win32Application>();
}

}  // namespace gui::win32
