#include "gui/win32/Win32Form.h"

#include <algorithm>
#include <cstdint>

#include "gui/win32/Win32Question.h"

namespace gui::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"LumoForm";
constexpr UINT_PTR kWaitTimer = 1;  // the timer of the action After was given
// A fixed single border: no sizing frame and no maximise button.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterFormClass(WNDPROC proc) {
    static const ATOM atom = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wc.lpszClassName = kFormClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
}

COLORREF ToColorRef(int color) {
    return RGB(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// start + length, held within the range of int: a stored position may lie anywhere in it.
LONG Reach(int start, LONG length) {
    const std::int64_t end = std::int64_t{start} + length;
    return static_cast<LONG>(std::clamp<std::int64_t>(end, INT32_MIN, INT32_MAX));
}

}  // namespace

Win32Form::Win32Form(const FormStyle& style, const std::u16string& caption, bool onTaskBar)
    : Win32Container<Form>(context_) {
    RegisterFormClass(Proc);
    context_.color = ToColorRef(style.color);
    context_.background = CreateSolidBrush(context_.color);
    // A negative height asks for that character height, without the internal leading.
    context_.font = CreateFontW(-style.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(style.fontName));
    const DWORD exStyle = onTaskBar ? WS_EX_APPWINDOW : 0;
    RECT outer{0, 0, style.clientWidth, style.clientHeight};
    AdjustWindowRectEx(&outer, kFormStyle, FALSE, exStyle);
    CreateWindowExW(exStyle, kFormClass, Wide(caption), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
}

Win32Form::~Win32Form() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool Win32Form::IsOnScreen(int left, int top) const {
    const RECT now = OuterRect();
    const RECT at{left, top, Reach(left, now.right - now.left), Reach(top, now.bottom - now.top)};
    return MonitorFromRect(&at, MONITOR_DEFAULTTONULL) != nullptr;
}

void Win32Form::Show() {
    if (OnShow) OnShow();
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

RECT Win32Form::OuterRect() const {
    // A minimised window stands far off the screens; its place on the screen is its normal one.
    if (IsIconic(hwnd_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(hwnd_, &placement);
        return placement.rcNormalPosition;
    }
    RECT rect{};
    GetWindowRect(hwnd_, &rect);
    return rect;
}

void Win32Form::After(int milliseconds, std::function<void()> action) {
    waiting_ = std::move(action);
    // A timer message comes through the message loop, so the window paints meanwhile. The same
    // id replaces a timer still running.
    SetTimer(hwnd_, kWaitTimer, static_cast<UINT>(std::max(milliseconds, 0)), nullptr);
}

bool Win32Form::AskRetry(const RetryQuestion& question) {
    return gui::win32::AskRetry(hwnd_, question);
}

void Win32Form::RunWaiting() {
    KillTimer(hwnd_, kWaitTimer);
    // Taken out first: the action may leave a new one waiting.
    const std::function<void()> action = std::move(waiting_);
    waiting_ = nullptr;
    if (action && !closing_) action();
}

void Win32Form::MoveTo(int left, int top) const {
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Win32Form::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* form =
            static_cast<Win32Form*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return form ? form->HandleMessage(msg, wParam, lParam)
                : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Win32Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleBackground(hwnd_, msg, wParam, context_, result)) return result;
    switch (msg) {
        case WM_COMMAND:
            Command(wParam);
            return 0;
        case DM_GETDEFID: {
            // IsDialogMessage asks which button Enter presses.
            const int id = EnterButtonId();
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case WM_ACTIVATE:
            Activate(wParam);
            return 0;
        case WM_SETFOCUS:
            FocusControl();
            return 0;
        case WM_TIMER:
            if (wParam == kWaitTimer) RunWaiting();
            return 0;
        case WM_CLOSE:
            CloseAsked();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd_, msg, wParam, lParam);
    }
}

// Every way of closing ends here: buttons, close box, system menu, Alt+F4.
void Win32Form::CloseAsked() {
    if (closing_ || (OnCloseQuery && !OnCloseQuery())) return;
    closing_ = true;
    if (OnClose) OnClose();
    DestroyWindow(hwnd_);
}

void Win32Form::Command(WPARAM wParam) {
    const int id = LOWORD(wParam);
    const auto found = std::find_if(context_.buttons.begin(), context_.buttons.end(),
                                    [id](const Win32Button* b) { return b->id == id; });
    if (found == context_.buttons.end()) return;
    const Win32Button& button = **found;
    switch (HIWORD(wParam)) {
        case BN_CLICKED:
            if (button.OnClick) button.OnClick();
            break;
        case BN_SETFOCUS:
            focusedButtonId_ = id;
            ShowDefaultLook(EnterButtonId());
            break;
        case BN_KILLFOCUS:
            focusedButtonId_ = 0;
            ShowDefaultLook(EnterButtonId());
            break;
        default:
            break;
    }
}

// Like a dialog box: the control that had the focus gets it back when the window is activated
// again; the first time, the first control in tab order gets it.
void Win32Form::Activate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    } else if (!HIWORD(wParam)) {
        FocusControl();
    }
}

void Win32Form::FocusControl() {
    HWND target =
        lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (target) SetFocus(target);
}

// A button with the focus takes Enter; otherwise the default button does.
int Win32Form::EnterButtonId() const {
    if (focusedButtonId_) return focusedButtonId_;
    const bool hasDefault =
        std::any_of(context_.buttons.begin(), context_.buttons.end(),
                    [](const Win32Button* b) { return b->role == ButtonRole::Default; });
    return hasDefault ? IDOK : 0;
}

void Win32Form::ShowDefaultLook(int id) const {
    for (const Win32Button* button : context_.buttons)
        button->ShowAsDefault(button->id == id);
}

}  // namespace gui::win32
