// The child controls of the Win32 window layer and the container that creates them; used by the
// form and by panels.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/Dpi.h"
#include "gui/Gui.h"
#include "gui/win32/Win32Look.h"

namespace gui::win32 {

// What every control of one form shares: the DPI it is drawn at, its look, its push buttons.
struct FormContext {
    explicit FormContext(const FormStyle& style) : look(style) {}
    int dpi = kLayoutDpi;
    FormLook look;
    std::vector<class Win32Button*> buttons;
    int nextId = 100;  // below 100: IDOK and IDCANCEL, given to the default and cancel buttons
};

class Win32Control {
  public:
    virtual ~Win32Control() = default;
    // Places the control at its layout bounds scaled to the form's DPI and gives it the form's
    // font.
    virtual void Layout(const FormContext& context);

    HWND hwnd = nullptr;
    Bounds bounds;  // at the layout's 96 DPI, relative to the parent
};

class Win32ListBox final : public ListBox, public Win32Control {
  public:
    void SetItems(const std::vector<std::u16string>& items) override;
};

class Win32Button final : public Button, public Win32Control {
  public:
    void SetEnabled(bool enabled) override;

    int id = 0;
    ButtonRole role = ButtonRole::Plain;
    // Shows the thick border of the button Enter presses, or takes it away.
    void ShowAsDefault(bool isDefault) const;
};

class Win32Label final : public Label, public Win32Control {
  public:
    explicit Win32Label(const FormContext& context) : context_(context) {}
    void SetText(const std::u16string& text) override;
    // Like the labels of form designers, a label grows to the size of its text, so that a font
    // with wider characters than the layout was made with does not cut it off.
    void Layout(const FormContext& context) override;

  private:
    const FormContext& context_;
};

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
    // Creates the control's window as a child, with the control's id, and lays it out.
    template <class Control>
    Control& Add(std::unique_ptr<Control> control, const wchar_t* windowClass,
                 const std::u16string& text, DWORD style, DWORD exStyle, int id);
    void LayoutChildren() const;

    HWND hwnd_ = nullptr;
    FormContext& context_;
    std::vector<std::unique_ptr<Win32Control>> children_;
};

class Win32Panel final : public Win32Container<Panel>, public Win32Control {
  public:
    Win32Panel(FormContext& context, HWND parent, int id);
    void Layout(const FormContext& context) override;
};

const wchar_t* Wide(const std::u16string& text);

// Registers a window class of the program's own, with the arrow cursor, unless a class of that
// name is registered already: each window registers its class before it creates itself.
void RegisterWindowClass(const wchar_t* name, WNDPROC proc);

}  // namespace gui::win32
