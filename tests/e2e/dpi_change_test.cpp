// Lumo's window moving to a monitor of another DPI. Windows first asks the window for its size
// at the new DPI (WM_GETDPISCALEDSIZE), then hands it the rectangle it suggests from that answer
// (WM_DPICHANGED); the window takes the rectangle and lays out its controls again. The test
// sends both messages as Windows does, for each DPI in turn and back to 96.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/Unit1.h"
#include "app/Unit1Layout.h"
#include "gui/Dpi.h"
#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Form.h"
#include "gui/win32/Win32Gui.h"

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HWND HandleOf(gui::Label& control) {
    return dynamic_cast<gui::win32::Win32Control&>(control).hwnd;
}
HWND HandleOf(gui::ListBox& control) {
    return dynamic_cast<gui::win32::Win32Control&>(control).hwnd;
}
HWND HandleOf(gui::Button& control) {
    return dynamic_cast<gui::win32::Win32Control&>(control).hwnd;
}
HWND HandleOf(gui::Panel& control) {
    return dynamic_cast<gui::win32::Win32Control&>(control).hwnd;
}

// A control's rectangle relative to its parent's client area.
gui::Bounds PlaceOf(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void ExpectPlace(HWND control, const gui::Bounds& expected, const char* name) {
    const gui::Bounds place = PlaceOf(control);
    EXPECT_EQ(place.left, expected.left) << name;
    EXPECT_EQ(place.top, expected.top) << name;
    EXPECT_EQ(place.width, expected.width) << name;
    EXPECT_EQ(place.height, expected.height) << name;
}

int FontHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfHeight;
}

struct DpiCase {
    int dpi, clientWidth, clientHeight;
};

class DpiChangeTest : public ::testing::Test {
  protected:
    std::unique_ptr<gui::Application> app_ = gui::win32::MakeApplication();
    TForm1 form_{*app_, u"C:\\lumo\\lumo.exe"};
    HWND window_ = dynamic_cast<gui::win32::Win32Form&>(form_.Form).Handle();
};

TEST_F(DpiChangeTest, WindowTakesTheSuggestedRectangleAndScalesItsLayout) {
    const DpiCase cases[] = {{120, 416, 306}, {144, 500, 368}, {192, 666, 490}, {96, 333, 245}};
    for (const DpiCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        SIZE size{};
        ASSERT_TRUE(
            SendMessageW(window_, WM_GETDPISCALEDSIZE, c.dpi, reinterpret_cast<LPARAM>(&size)));
        // The size leaves the client area scaled, with the frame Windows draws at that DPI.
        RECT frame{0, 0, 0, 0};
        gui::win32::AdjustWindowRectForDpi(frame, kFormStyle, WS_EX_APPWINDOW, c.dpi);
        EXPECT_EQ(size.cx - (frame.right - frame.left), c.clientWidth);
        EXPECT_EQ(size.cy - (frame.bottom - frame.top), c.clientHeight);

        const RECT suggested{200, 100, 200 + size.cx, 100 + size.cy};
        SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT outer;
        GetWindowRect(window_, &outer);
        EXPECT_EQ(outer.left, suggested.left);
        EXPECT_EQ(outer.top, suggested.top);
        EXPECT_EQ(outer.right, suggested.right);
        EXPECT_EQ(outer.bottom, suggested.bottom);

        const auto scaled = [&c](const gui::Bounds& b) { return gui::ScaleToDpi(b, c.dpi); };
        ExpectPlace(HandleOf(form_.Panel1), scaled(layout::kPanel1), "Panel1");
        ExpectPlace(HandleOf(form_.ListBox1), scaled(layout::kListBox1), "ListBox1");
        ExpectPlace(HandleOf(form_.ListBox2), scaled(layout::kListBox2), "ListBox2");
        ExpectPlace(HandleOf(form_.Panel2), scaled(layout::kPanel2), "Panel2");
        ExpectPlace(HandleOf(form_.Button1), scaled(layout::kButton1), "Button1");
        ExpectPlace(HandleOf(form_.Button2), scaled(layout::kButton2), "Button2");
        // Labels start where the layout says and are at least as large; they grow to their text.
        for (const auto& [label, bounds] : {std::pair{&form_.Label1, layout::kLabel1},
                                            std::pair{&form_.Label2, layout::kLabel2}}) {
            const gui::Bounds place = PlaceOf(HandleOf(*label));
            EXPECT_EQ(place.left, scaled(bounds).left);
            EXPECT_EQ(place.top, scaled(bounds).top);
            EXPECT_GE(place.width, scaled(bounds).width);
            EXPECT_GE(place.height, scaled(bounds).height);
        }
        for (HWND control :
             {HandleOf(form_.Label1), HandleOf(form_.ListBox2), HandleOf(form_.Button2)}) {
            EXPECT_EQ(FontHeight(control), -gui::ScaleToDpi(13, c.dpi));
        }
    }
}

}  // namespace
