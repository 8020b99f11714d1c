// The child controls of the Win32 window layer and the container that creates them; used by the
// form and by panels.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/Gui.h"

namespace gui::win32 {

// What every control of one form shares: its background and font, and its push buttons.
struct FormContext {
    ~FormContext();
    HBRUSH background = nullptr;
    COLORREF color = 0;
    HFONT font = nullptr;
    std::vector<class Win32Button*> buttons;
    int nextId = 100;  // below 100: IDOK and IDCANCEL, given to the default and cancel buttons
};

class Win32Control {
  public:
    virtual ~Win32Control() = default;
    HWND hwnd = nullptr;
};

class Win32ListBox final : public ListBox, public Win32Control {
  public:
    void Clear() override;
    void Add(const std::u16string& item) override;
};

class Win32Button final : public Button, public Win32Control {
  public:
    int id = 0;
    ButtonRole role = ButtonRole::Plain;
    // Shows the thick border of the button Enter presses, or takes it away.
    void ShowAsDefault(bool isDefault) const;
};

class Win32Label final : public Label, public Win32Control {};

// The controls of a form or a panel, created as children of hwnd in tab order.
template <class Base>
class Win32Container : public Base {
  public:
    Panel& AddPanel(const Bounds& b) override;
    Label& AddLabel(const Bounds& b, const std::u16string& text) override;
    ListBox& AddListBox(const Bounds& b) override;
    Button& AddButton(const Bounds& b, const std::u16string& text, ButtonRole role) override;

  protected:
    explicit Win32Container(FormContext& context) : context_(context) {}
    HWND Create(const wchar_t* windowClass, const std::u16string& text, DWORD style, DWORD exStyle,
                const Bounds& b, int id) const;

    HWND hwnd_ = nullptr;
    FormContext& context_;
    std::vector<std::unique_ptr<Win32Control>> children_;
};

class Win32Panel final : public Win32Container<Panel>, public Win32Control {
  public:
    Win32Panel(FormContext& context, HWND parent, const Bounds& b, int id);
};

// Paints a form's or a panel's background in the form's colour and gives labels and buttons the
// same background. Answers true when it handled the message.
bool HandleBackground(HWND hwnd, UINT msg, WPARAM wParam, const FormContext& context,
                      LRESULT& result);

const wchar_t* Wide(const std::u16string& text);

}  // namespace gui::win32
