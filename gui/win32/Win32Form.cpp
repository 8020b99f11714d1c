#include "gui/win32/Win32Form.h"

#include <algorithm>

#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Question.h"

namespace gui::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"LumoForm";
constexpr UINT_PTR kWaitTimer = 1;  // the timer of the action After was given
// A fixed single border: no sizing frame and no maximise button.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The program's icon: the executable's icon resource 1, the one Explorer shows for the file.
constexpr int kIconResource = 1;

// The program's icon at size x size pixels; null when the executable has none, and Windows then
// shows its generic one.
HICON LoadProgramIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

Bounds ToBounds(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM screens) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<Screen>*>(screens)->push_back(
            {ToBounds(info.rcMonitor), ToBounds(info.rcWork)});
    }
    return TRUE;
}

}  // namespace

Win32Form::Win32Form(const FormStyle& style, const std::u16string& caption, bool onTaskBar)
    : Win32Container<Form>(context_),
      context_(style),
      clientWidth_(style.clientWidth),
      clientHeight_(style.clientHeight),
      exStyle_(onTaskBar ? WS_EX_APPWINDOW : 0) {
    RegisterWindowClass(kFormClass, Proc);
    // Created at the layout's size, then sized for the DPI of the monitor it landed on.
    const RECT outer = OuterSize(kLayoutDpi);
    CreateWindowExW(exStyle_, kFormClass, Wide(caption), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    SetDpi(WindowDpi(hwnd_));
    const RECT sized = OuterSize(context_.dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, sized.right - sized.left, sized.bottom - sized.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Win32Form::~Win32Form() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    if (smallIcon_) DestroyIcon(smallIcon_);
    if (largeIcon_) DestroyIcon(largeIcon_);
}

int Win32Form::Width() const {
    const RECT outer = OuterRect();
    return outer.right - outer.left;
}

int Win32Form::Height() const {
    const RECT outer = OuterRect();
    return outer.bottom - outer.top;
}

int Win32Form::TitleBarHeight() const {
    const RECT outer = OuterSize(context_.dpi);
    return -outer.top;
}

std::vector<Screen> Win32Form::Screens() const {
    std::vector<Screen> screens;
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

RECT Win32Form::OuterSize(int dpi) const {
    RECT outer{0, 0, ScaleToDpi(clientWidth_, dpi), ScaleToDpi(clientHeight_, dpi)};
    AdjustWindowRectForDpi(outer, kFormStyle, exStyle_, dpi);
    return outer;
}

// The font and the icons for dpi; the caller sizes the window.
void Win32Form::SetDpi(int dpi) {
    context_.dpi = dpi;
    context_.look.SetDpi(dpi);
    // The title bar shows the small icon, the task bar and Alt+Tab the large one.
    SetIcon(ICON_SMALL, smallIcon_, ScaleToDpi(16, dpi));
    SetIcon(ICON_BIG, largeIcon_, ScaleToDpi(32, dpi));
}

void Win32Form::SetIcon(WPARAM which, HICON& icon, int size) {
    HICON previous = icon;
    icon = LoadProgramIcon(size);
    SendMessageW(hwnd_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    if (previous) DestroyIcon(previous);
}

// The window moved to a monitor of another DPI: it takes the place Windows suggests, which
// WM_GETDPISCALEDSIZE has sized, and lays out its controls again.
void Win32Form::ChangeDpi(int dpi, const RECT& suggested) {
    SetDpi(dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutChildren();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Form::ChangeColours() {
    context_.look.PickColours();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Win32Form::Show() {
    if (OnShow) OnShow();
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    if (OnShown) OnShown();
}

// The cursor is shared by every program: it is changed here only while it stands over this
// window. Elsewhere, and while it moves, WM_SETCURSOR picks it.
void Win32Form::SetBusy(bool busy) {
    busy_ = busy;
    if (IsUnderCursor()) SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

bool Win32Form::IsUnderCursor() const {
    POINT point{};
    if (!GetCursorPos(&point)) return false;
    HWND under = WindowFromPoint(point);
    return under && (under == hwnd_ || IsChild(hwnd_, under));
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
        ScaleNonClientArea(hwnd);
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return form ? form->HandleMessage(msg, wParam, lParam)
                : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Win32Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (context_.look.HandleBackground(hwnd_, msg, wParam, result)) return result;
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
        case WM_SETCURSOR:
            // Controls ask their parent first (DefWindowProc does), so the form answers for
            // all of them.
            if (!busy_) return DefWindowProcW(hwnd_, msg, wParam, lParam);
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        case WM_TIMER:
            if (wParam == kWaitTimer) RunWaiting();
            return 0;
        case WM_GETDPISCALEDSIZE: {
            // The client area scales exactly; the title bar and frame by Windows' own metrics.
            const RECT outer = OuterSize(static_cast<int>(wParam));
            *reinterpret_cast<SIZE*>(lParam) = {outer.right - outer.left, outer.bottom - outer.top};
            return TRUE;
        }
        case WM_DPICHANGED:
            ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SYSCOLORCHANGE:
            ChangeColours();
            return 0;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETHIGHCONTRAST) ChangeColours();
            return DefWindowProcW(hwnd_, msg, wParam, lParam);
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
            // The dialog manager sends Enter to the default button's id even when it is disabled.
            if (button.OnClick && IsWindowEnabled(button.hwnd)) button.OnClick();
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
