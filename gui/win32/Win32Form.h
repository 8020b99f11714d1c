// A top-level window with a fixed single border, a system menu and a minimise button, that
// behaves like a dialog box: Tab, Enter, Escape and access keys work through IsDialogMessage.
// It is drawn at its monitor's DPI and lays itself out again when that changes.
#pragma once

#include <vector>

#include "gui/win32/Win32Controls.h"

namespace gui::win32 {

class Win32Form final : public Win32Container<Form> {
  public:
    // caption: the window's title; onTaskBar: the window always has its own task-bar button.
    Win32Form(const FormStyle& style, const std::u16string& caption, bool onTaskBar);
    ~Win32Form() override;

    int Left() const override { return OuterRect().left; }
    int Top() const override { return OuterRect().top; }
    void SetLeft(int left) override { MoveTo(left, Top()); }
    void SetTop(int top) override { MoveTo(Left(), top); }
    int Width() const override;
    int Height() const override;
    int TitleBarHeight() const override;
    std::vector<Screen> Screens() const override;
    // Closes like the close box does, once the current message is handled.
    void Close() override { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }
    void SetBusy(bool busy) override;
    void After(int milliseconds, std::function<void()> action) override;
    bool AskRetry(const RetryQuestion& question) override;

    // Fires OnShow, shows and draws the window, then fires OnShown.
    void Show();
    HWND Handle() const { return hwnd_; }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Command(WPARAM wParam);
    void CloseAsked();
    void RunWaiting();
    bool IsUnderCursor() const;
    void Activate(WPARAM wParam);
    void FocusControl();
    int EnterButtonId() const;
    void ShowDefaultLook(int id) const;
    RECT OuterRect() const;
    void MoveTo(int left, int top) const;
    // The outer rectangle, at 0, 0, of the window's client area at dpi.
    RECT OuterSize(int dpi) const;
    void SetDpi(int dpi);
    void SetIcon(WPARAM which, HICON& icon, int size);
    void ChangeDpi(int dpi, const RECT& suggested);
    void ChangeColours();

    FormContext context_;
    std::function<void()> waiting_;  // the action After was given, until its timer fires
    int clientWidth_;
    int clientHeight_;
    DWORD exStyle_;
    HICON smallIcon_ = nullptr;
    HICON largeIcon_ = nullptr;
    HWND lastFocus_ = nullptr;
    int focusedButtonId_ = 0;  // 0 while no button has the focus
    bool closing_ = false;
    bool busy_ = false;
};

}  // namespace gui::win32
