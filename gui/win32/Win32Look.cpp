/*
 * Implements FormLook: a font made anew for each DPI, and a background brush with its text and
 * background colours, taken from the system in high contrast or from the form's own colour
 * otherwise. FreeBrush deletes only a brush that PickColours made with CreateSolidBrush, which
 * ownsBackground_ marks. HandleBackground answers erase and control-colour messages with whatever
 * brush and colours were picked last.
 */
#include "gui/win32/Win32Look.h"

#include "gui/Colours.h"
#include "gui/Dpi.h"

namespace gui::win32 {

namespace {

// Colour values of the window layer and COLORREF share the layout red + green * 256 + blue *
// 65536.
COLORREF ToColorRef(int colour) {
    // Only the low 24 bits are kept, so higher bits are dropped: 0x01FF0000 becomes 0xFF0000, blue
    // 255.
    return static_cast<COLORREF>(colour) & 0xFFFFFF;
}

}  // namespace

bool HighContrast() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    // A failing call counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

FormLook::FormLook(const FormStyle& style)
    : fontName_(style.fontName), fontHeight_(style.fontHeight), formColour_(style.color) {
    PickColours();
}

FormLook::~FormLook() {
    if (font_) DeleteObject(font_);
    FreeBrush();
}

void FormLook::SetDpi(int dpi) {
    // The previous font is deleted before the new one replaces it, so a repeated call leaves only
    // one font.
    if (font_) DeleteObject(font_);
    // A negative height asks for that character height, without the internal leading.
    font_ = CreateFontW(-ScaleToDpi(fontHeight_, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE,
                        reinterpret_cast<const wchar_t*>(fontName_.c_str()));
}

void FormLook::PickColours() {
    // Frees the brush of an earlier pick first, so picking again after a colour change leaves
    // nothing behind.
    FreeBrush();
    if (HighContrast()) {
        // ownsBackground_ stays false from FreeBrush, so this system brush is never deleted.
        background_ = GetSysColorBrush(COLOR_BTNFACE);
        backgroundColour_ = GetSysColor(COLOR_BTNFACE);
        textColour_ = GetSysColor(COLOR_BTNTEXT);
        return;
    }
    backgroundColour_ = ToColorRef(formColour_);
    background_ = CreateSolidBrush(backgroundColour_);
    ownsBackground_ = true;
    const int windowText = static_cast<int>(GetSysColor(COLOR_WINDOWTEXT));
    textColour_ = ToColorRef(ReadableTextColour(windowText, formColour_));
}

void FormLook::FreeBrush() {
    // The system's brushes belong to the system.
    if (ownsBackground_) DeleteObject(background_);
    background_ = nullptr;
    ownsBackground_ = false;
}

bool FormLook::HandleBackground(HWND hwnd, UINT msg, WPARAM wParam, LRESULT& result) const {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(hwnd, &rect);
            FillRect(reinterpret_cast<HDC>(wParam), &rect, background_);
            // A non-zero result tells Windows the background is erased.
            result = 1;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels and the corners around themed buttons take the form's colours.
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, textColour_);
            SetBkColor(dc, backgroundColour_);
            result = reinterpret_cast<LRESULT>(background_);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace gui::win32
