#include "gui/win32/Win32Controls.h"

#include <algorithm>

namespace gui::win32 {

namespace {

constexpr wchar_t kPanelClass[] = L"LumoPanel";

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    const auto* context =
        reinterpret_cast<const FormContext*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (context && context->look.HandleBackground(hwnd, msg, wParam, result)) return result;
    if (msg == WM_COMMAND) {
        // Buttons tell their parent that they were pressed; the form acts on it.
        return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
    }
    if (msg == WM_PAINT) {
        // A raised edge one pixel wide sets the panels apart from each other.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT rect;
        GetClientRect(hwnd, &rect);
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Place(HWND hwnd, const Bounds& b) {
    SetWindowPos(hwnd, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size of a label's text in its font, all of its lines.
SIZE TextExtent(HWND label, HFONT font) {
    std::wstring text(GetWindowTextLengthW(label) + 1, L'\0');
    text.resize(GetWindowTextW(label, text.data(), static_cast<int>(text.size())));
    HDC dc = GetDC(label);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT extent{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    return {extent.right, extent.bottom};
}

}  // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC proc) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

void Win32Control::Layout(const FormContext& context) {
    Place(hwnd, ScaleToDpi(bounds, context.dpi));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(context.look.Font()), TRUE);
}

void Win32Label::Layout(const FormContext& context) {
    Bounds scaled = ScaleToDpi(bounds, context.dpi);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(context.look.Font()), TRUE);
    const SIZE extent = TextExtent(hwnd, context.look.Font());
    scaled.width = std::max(scaled.width, static_cast<int>(extent.cx));
    scaled.height = std::max(scaled.height, static_cast<int>(extent.cy));
    Place(hwnd, scaled);
}

// The new text is drawn at once: a label may tell what the program does while it is too busy to
// take messages.
void Win32Label::SetText(const std::u16string& text) {
    SetWindowTextW(hwnd, Wide(text));
    Layout(context_);
    UpdateWindow(GetParent(hwnd));
    UpdateWindow(hwnd);
}

void Win32ListBox::SetItems(const std::vector<std::u16string>& items) {
    // A visible list box redraws itself and its scroll bar for every string added: with
    // WM_SETREDRAW off it is drawn once, when the whole list is in.
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items)
        SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

void Win32Button::SetEnabled(bool enabled) {
    // A disabled button cannot keep the focus. It goes to the window's first control, so that
    // the keys still reach the window, and Enter does not go to the button next in tab order.
    if (!enabled && GetFocus() == hwnd) {
        HWND window = GetAncestor(hwnd, GA_ROOT);
        SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    }
    EnableWindow(hwnd, enabled);
}

void Win32Button::ShowAsDefault(bool isDefault) const {
    SendMessageW(hwnd, BM_SETSTYLE, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY,
                 TRUE);
}

template <class Base>
template <class Control>
Control& Win32Container<Base>::Add(std::unique_ptr<Control> control, const wchar_t* windowClass,
                                   const std::u16string& text, DWORD style, DWORD exStyle, int id) {
    control->hwnd = CreateWindowExW(
        exStyle, windowClass, Wide(text), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), &context_);
    control->Layout(context_);
    Control& result = *control;
    children_.push_back(std::move(control));
    return result;
}

template <class Base>
void Win32Container<Base>::LayoutChildren() const {
    for (const auto& child : children_)
        child->Layout(context_);
}

template <class Base>
Panel& Win32Container<Base>::AddPanel(const Bounds& b) {
    auto panel = std::make_unique<Win32Panel>(context_, hwnd_, context_.nextId++);
    panel->bounds = b;
    panel->Layout(context_);
    Panel& result = *panel;
    children_.push_back(std::move(panel));
    return result;
}

template <class Base>
Label& Win32Container<Base>::AddLabel(const Bounds& b, const std::u16string& text) {
    auto label = std::make_unique<Win32Label>(context_);
    label->bounds = b;
    return Add(std::move(label), L"STATIC", text, SS_LEFTNOWORDWRAP, 0, context_.nextId++);
}

template <class Base>
ListBox& Win32Container<Base>::AddListBox(const Bounds& b) {
    auto listBox = std::make_unique<Win32ListBox>();
    listBox->bounds = b;
    // LBS_NOINTEGRALHEIGHT keeps the height as given; a plain list box would shrink to whole
    // items. No LBS_SORT: entries stay in the order they were added.
    return Add(std::move(listBox), L"LISTBOX", u"",
               WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
               context_.nextId++);
}

template <class Base>
Button& Win32Container<Base>::AddButton(const Bounds& b, const std::u16string& text,
                                        ButtonRole role) {
    auto button = std::make_unique<Win32Button>();
    button->bounds = b;
    button->role = role;
    // The dialog manager sends Enter to the default id and Escape to IDCANCEL.
    button->id = role == ButtonRole::Default  ? IDOK
                 : role == ButtonRole::Cancel ? IDCANCEL
                                              : context_.nextId++;
    context_.buttons.push_back(button.get());
    // BS_NOTIFY: the form learns when a button gets or loses the focus, and moves the default
    // look (and the button Enter presses) with it.
    const DWORD kind = role == ButtonRole::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    const int id = button->id;
    return Add(std::move(button), L"BUTTON", text, WS_TABSTOP | WS_GROUP | BS_NOTIFY | kind, 0, id);
}

Win32Panel::Win32Panel(FormContext& context, HWND parent, int id) : Win32Container<Panel>(context) {
    RegisterWindowClass(kPanelClass, PanelProc);
    // WS_EX_CONTROLPARENT: Tab and the access keys reach the controls inside the panel.
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0,
                            0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), &context);
    hwnd = hwnd_;
}

void Win32Panel::Layout(const FormContext& context) {
    Place(hwnd, ScaleToDpi(bounds, context.dpi));
    LayoutChildren();
}

template class Win32Container<Panel>;
template class Win32Container<Form>;

}  // namespace gui::win32
