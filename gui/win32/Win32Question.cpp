#include "gui/win32/Win32Question.h"

#include "gui/win32/Win32Controls.h"

namespace gui::win32 {

namespace {

// The question whose message box is about to appear on this thread; null once its buttons are
// named. The message box is modal and made on the calling thread, so one at a time.
thread_local const RetryQuestion* tNaming = nullptr;

bool IsMessageBox(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpW(name, L"#32770") == 0;
}

// A computer-based-training hook sees the message box activated, after it has made its buttons
// and before the user sees them: the moment to rename them. The system names them in the
// language of its user interface, and an access key for each needs a text of our own.
LRESULT CALLBACK NameButtons(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && tNaming && IsMessageBox(window)) {
        SetDlgItemTextW(window, IDRETRY, Wide(tNaming->retryText));
        SetDlgItemTextW(window, IDCANCEL, Wide(tNaming->cancelText));
        tNaming = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool AskRetry(HWND owner, const RetryQuestion& question) {
    tNaming = &question;
    HHOOK hook = SetWindowsHookExW(WH_CBT, NameButtons, nullptr, GetCurrentThreadId());
    // Retry is the first button: Enter chooses it; Escape and the close box choose cancel.
    const int answer = MessageBoxW(owner, Wide(question.text), Wide(question.caption),
                                   MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON1);
    if (hook) UnhookWindowsHookEx(hook);
    tNaming = nullptr;
    return answer == IDRETRY;
}

}  // namespace gui::win32
