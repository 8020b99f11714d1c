// How a form of the Win32 window layer looks: its font at the form's DPI, and the colours of its
// background and its labels.
#pragma once

#include <windows.h>

#include <string>

#include "gui/Gui.h"

namespace gui::win32 {

class FormLook {
  public:
    explicit FormLook(const FormStyle& style);
    ~FormLook();
    FormLook(const FormLook&) = delete;
    FormLook& operator=(const FormLook&) = delete;

    // Makes the font for dpi.
    void SetDpi(int dpi);
    // Picks the colours anew, after the user changed the system's colours. In high-contrast mode
    // the form takes the system's colours throughout; otherwise it keeps its own background, and
    // labels take the system's window-text colour where that is readable on it.
    void PickColours();
    HFONT Font() const { return font_; }
    // Paints a form's or a panel's background and gives labels and buttons the same background.
    // Answers true when it handled the message.
    bool HandleBackground(HWND hwnd, UINT msg, WPARAM wParam, LRESULT& result) const;

  private:
    void FreeBrush();

    std::u16string fontName_;
    int fontHeight_;
    int formColour_;
    HFONT font_ = nullptr;
    HBRUSH background_ = nullptr;
    bool ownsBackground_ = false;
    COLORREF backgroundColour_ = 0;
    COLORREF textColour_ = 0;
};

// True while Windows' high-contrast mode is on.
bool HighContrast();

}  // namespace gui::win32
