// Lumo's window while it is busy, in the test program's own process: the wait cursor over the
// window and its controls (set at once and kept while the mouse moves), never over other
// programs' windows; OK disabled hands the focus on and cannot be pressed, not even by Enter.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "app/Unit1.h"
#include "gui/win32/Win32Controls.h"
#include "gui/win32/Win32Form.h"
#include "gui/win32/Win32Gui.h"

namespace {

HWND HandleOf(gui::ListBox& control) {
    return dynamic_cast<gui::win32::Win32Control&>(control).hwnd;
}
HWND HandleOf(gui::Button& control) {
    return dynamic_cast<gui::win32::Win32Control&>(control).hwnd;
}

HCURSOR Wait() {
    return LoadCursorW(nullptr, IDC_WAIT);
}
HCURSOR Arrow() {
    return LoadCursorW(nullptr, IDC_ARROW);
}

// The cursor the window picks as the mouse moves over control, as Windows asks it.
HCURSOR CursorPickedOver(HWND control) {
    SetCursor(nullptr);
    SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

class BusyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.Show();
        SetForegroundWindow(window_.Handle());
    }
    void MoveMouseOver(HWND control) {
        RECT rect;
        GetWindowRect(control, &rect);
        SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    std::unique_ptr<gui::Application> app_ = gui::win32::MakeApplication();
    TForm1 form_{*app_, u"C:\\lumo-busy-test\\lumo.exe"};
    gui::win32::Win32Form& window_ = dynamic_cast<gui::win32::Win32Form&>(form_.Form);
};

TEST_F(BusyTest, WaitCursorOverTheWindowWhileBusy) {
    HWND list = HandleOf(form_.ListBox2);
    HWND ok = HandleOf(form_.Button1);
    MoveMouseOver(list);
    SetCursor(Arrow());
    window_.SetBusy(true);
    EXPECT_EQ(GetCursor(), Wait());
    EXPECT_EQ(CursorPickedOver(list), Wait());
    EXPECT_EQ(CursorPickedOver(ok), Wait());
    window_.SetBusy(false);
    EXPECT_EQ(GetCursor(), Arrow());
    EXPECT_EQ(CursorPickedOver(list), Arrow());
}

TEST_F(BusyTest, CursorElsewhereIsLeftAlone) {
    RECT outer;
    GetWindowRect(window_.Handle(), &outer);
    SetCursorPos(outer.right + 200, outer.bottom + 200);
    SetCursor(Arrow());
    window_.SetBusy(true);
    EXPECT_EQ(GetCursor(), Arrow());
    window_.SetBusy(false);
}

TEST_F(BusyTest, DisabledOkGivesTheFocusToTheFirstListAndIgnoresEnter) {
    HWND ok = HandleOf(form_.Button1);
    SetFocus(ok);
    ASSERT_EQ(GetFocus(), ok);
    form_.Button1.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(ok));
    EXPECT_EQ(GetFocus(), HandleOf(form_.ListBox1));
    // What the dialog manager sends for Enter: the click of the default id.
    SendMessageW(window_.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ok));
    EXPECT_FALSE(form_.OKflag);
    form_.Button1.SetEnabled(true);
    SendMessageW(window_.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ok));
    EXPECT_TRUE(form_.OKflag);
}

}  // namespace
