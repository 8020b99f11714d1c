#include "gui/win32/Win32Controls.h"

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
    if (context && HandleBackground(hwnd, msg, wParam, *context, result)) return result;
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

void RegisterPanelClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PanelProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kPanelClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
}

}  // namespace

FormContext::~FormContext() {
    if (font) DeleteObject(font);
    if (background) DeleteObject(background);
}

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

bool HandleBackground(HWND hwnd, UINT msg, WPARAM wParam, const FormContext& context,
                      LRESULT& result) {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(hwnd, &rect);
            FillRect(reinterpret_cast<HDC>(wParam), &rect, context.background);
            result = 1;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels and the corners around themed buttons take the form's colour.
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, context.color);
            result = reinterpret_cast<LRESULT>(context.background);
            return true;
        }
        default:
            return false;
    }
}

void Win32ListBox::Clear() {
    SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
}

void Win32ListBox::Add(const std::u16string& item) {
    SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
}

void Win32Button::ShowAsDefault(bool isDefault) const {
    SendMessageW(hwnd, BM_SETSTYLE, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY,
                 TRUE);
}

template <class Base>
HWND Win32Container<Base>::Create(const wchar_t* windowClass, const std::u16string& text,
                                  DWORD style, DWORD exStyle, const Bounds& b, int id) const {
    HWND child = CreateWindowExW(exStyle, windowClass, Wide(text), WS_CHILD | WS_VISIBLE | style,
                                 b.left, b.top, b.width, b.height, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), &context_);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(context_.font), FALSE);
    return child;
}

template <class Base>
Panel& Win32Container<Base>::AddPanel(const Bounds& b) {
    auto panel = std::make_unique<Win32Panel>(context_, hwnd_, b, context_.nextId++);
    Panel& result = *panel;
    children_.push_back(std::move(panel));
    return result;
}

template <class Base>
Label& Win32Container<Base>::AddLabel(const Bounds& b, const std::u16string& text) {
    auto label = std::make_unique<Win32Label>();
    label->hwnd = Create(L"STATIC", text, SS_LEFTNOWORDWRAP, 0, b, context_.nextId++);
    // Like the labels of form designers, a label grows to the width of its text, so that a font
    // with wider characters than the layout was made with does not cut it off.
    HDC dc = GetDC(label->hwnd);
    HGDIOBJ previous = SelectObject(dc, context_.font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(label->hwnd, dc);
    if (extent.cx > b.width) {
        SetWindowPos(label->hwnd, nullptr, 0, 0, extent.cx, b.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Label& result = *label;
    children_.push_back(std::move(label));
    return result;
}

template <class Base>
ListBox& Win32Container<Base>::AddListBox(const Bounds& b) {
    auto listBox = std::make_unique<Win32ListBox>();
    // LBS_NOINTEGRALHEIGHT keeps the height as given; a plain list box would shrink to whole
    // items. No LBS_SORT: entries stay in the order they were added.
    listBox->hwnd =
        Create(L"LISTBOX", u"", WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
               WS_EX_CLIENTEDGE, b, context_.nextId++);
    ListBox& result = *listBox;
    children_.push_back(std::move(listBox));
    return result;
}

template <class Base>
Button& Win32Container<Base>::AddButton(const Bounds& b, const std::u16string& text,
                                        ButtonRole role) {
    auto button = std::make_unique<Win32Button>();
    button->role = role;
    // The dialog manager sends Enter to the default id and Escape to IDCANCEL.
    button->id = role == ButtonRole::Default  ? IDOK
                 : role == ButtonRole::Cancel ? IDCANCEL
                                              : context_.nextId++;
    // BS_NOTIFY: the form learns when a button gets or loses the focus, and moves the default
    // look (and the button Enter presses) with it.
    const DWORD kind = role == ButtonRole::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    button->hwnd =
        Create(L"BUTTON", text, WS_TABSTOP | WS_GROUP | BS_NOTIFY | kind, 0, b, button->id);
    context_.buttons.push_back(button.get());
    Button& result = *button;
    children_.push_back(std::move(button));
    return result;
}

Win32Panel::Win32Panel(FormContext& context, HWND parent, const Bounds& b, int id)
    : Win32Container<Panel>(context) {
    RegisterPanelClass();
    // WS_EX_CONTROLPARENT: Tab and the access keys reach the controls inside the panel.
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE, b.left,
                            b.top, b.width, b.height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), &context);
    hwnd = hwnd_;
}

template class Win32Container<Panel>;
template class Win32Container<Form>;

}  // namespace gui::win32
