// A Windows console program for the end-to-end tests: finds Lumo's window by its title (or the
// window titled PROBE_TITLE) and reports what a user sees, or acts on it as the window manager
// would. Output is UTF-8.
//   probe wait SECONDS        waits until the window is visible and takes messages (it has read
//                             the drawing); exit code 1 when it is not
//   probe dump                title, window position and size, client size, style, focus, the
//                             button Enter presses, every control, every list entry
//   probe fit                 for every label and button, its text's extent and the room it has;
//                             for every list, the entries it shows; exit code 1 when a text is
//                             cut or a list shows less than ten entries
//   probe point buttonN|closebox   screen coordinates to click: the Nth push button, the close box
//   probe point X Y           screen coordinates of a point of the window's client area
//   probe move LEFT TOP       moves the window, as a user dragging it would
//   probe version FILE        the version record of an executable
//   probe busy SECONDS        prints "watching", waits until the window's first push button (OK)
//                             is disabled, then dumps the window at once; exit code 1 when it is
//                             not disabled in time
//   probe question SECONDS    waits until the window's message box shows, then its title and
//                             every control; exit code 1 when none shows
//   probe icons FILE          the sizes in the first icon of an executable, the one Explorer
//                             shows for the file
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kTitle[] = L"Lumo - レイヤ名クリア";

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

void Print(const std::wstring& line) {
    const std::string bytes = Utf8(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring Num(long value) {
    return std::to_wstring(value);
}

HWND FindLumo() {
    // PROBE_TITLE: another program's window, such as the example tool's.
    const wchar_t* title = _wgetenv(L"PROBE_TITLE");
    HWND window = FindWindowW(nullptr, title ? title : kTitle);
    return window && IsWindowVisible(window) ? window : nullptr;
}

std::wstring RawTextOf(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return text;
}

// The window's text on one line: a line break shows as "\n".
std::wstring TextOf(HWND window) {
    std::wstring line;
    for (const wchar_t c : RawTextOf(window)) {
        if (c == L'\n') {
            line += L"\\n";
        } else if (c != L'\r') {
            line += c;
        }
    }
    return line;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The children of a window in z-order, which is the order of creation and the tab order.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// Controls are named by their place: "1" is the first child of the window, "1.2" its second.
void Walk(HWND parent, const std::wstring& prefix,
          std::vector<std::pair<std::wstring, HWND>>& out) {
    int index = 0;
    for (HWND child : Children(parent)) {
        const std::wstring name = prefix + Num(++index);
        out.emplace_back(name, child);
        Walk(child, name + L".", out);
    }
}

std::vector<std::pair<std::wstring, HWND>> Controls(HWND window) {
    std::vector<std::pair<std::wstring, HWND>> controls;
    Walk(window, L"", controls);
    return controls;
}

std::wstring NameOf(HWND window, HWND target) {
    for (const auto& [name, hwnd] : Controls(window)) {
        if (hwnd == target) return name;
    }
    return target == window ? L"window" : L"none";
}

std::wstring Hex(DWORD value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// Position and size relative to the parent's client area.
std::wstring Place(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return Num(rect.left) + L" " + Num(rect.top) + L" " + Num(rect.right - rect.left) + L" " +
           Num(rect.bottom - rect.top);
}

void DumpControl(const std::wstring& name, HWND control) {
    const std::wstring cls = ClassOf(control);
    const DWORD style = GetWindowLongW(control, GWL_STYLE);
    Print(L"control " + name + L" " + cls + L" " + Place(control) + L" " + Hex(style) + L" " +
          TextOf(control));
    if (lstrcmpiW(cls.c_str(), L"ListBox") != 0) return;
    const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(SendMessageW(control, LB_GETTEXTLEN, i, 0) + 1, L'\0');
        item.resize(SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data())));
        Print(L"item " + name + L" " + item);
    }
}

int Dump(HWND window) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    Print(L"title " + TextOf(window));
    Print(L"window " + Num(outer.left) + L" " + Num(outer.top) + L" " +
          Num(outer.right - outer.left) + L" " + Num(outer.bottom - outer.top));
    Print(L"client " + Num(client.right) + L" " + Num(client.bottom));
    const DWORD frame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    Print(L"style " + Hex(GetWindowLongW(window, GWL_STYLE) & frame));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    Print(L"focus " + NameOf(window, info.hwndFocus));
    const LRESULT enter = SendMessageW(window, DM_GETDEFID, 0, 0);
    Print(L"enter " + (HIWORD(enter) == DC_HASDEFID ? Num(LOWORD(enter)) : std::wstring(L"none")));
    for (const auto& [name, control] : Controls(window))
        DumpControl(name, control);
    return 0;
}

// The window's font at the screen's DPI: Lumo's Tahoma 13 pixels high at 96 DPI, or PROBE_FONT
// and PROBE_FONT_HEIGHT (at 96 DPI). A control's own font cannot be used: a font handle means
// nothing in another process.
HFONT WindowFont() {
    const wchar_t* name = _wgetenv(L"PROBE_FONT");
    const wchar_t* height = _wgetenv(L"PROBE_FONT_HEIGHT");
    HDC screen = GetDC(nullptr);
    const int pixels = MulDiv(height ? _wtoi(height) : 13, GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, name ? name : L"Tahoma");
}

// The size of a control's text in font, all its lines; "&" marks an access key and takes no room.
SIZE TextExtent(HWND control, HFONT font) {
    const std::wstring text = RawTextOf(control);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT rect{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return {rect.right, rect.bottom};
}

// The room a control gives its text: a label all of its client area, a push button what its
// edge (two pixels) and the focus rectangle inside it (one more) leave.
SIZE TextRoom(HWND control, bool isButton) {
    RECT client;
    GetClientRect(control, &client);
    const int margin = isButton ? 2 * 3 : 0;
    return {client.right - margin, client.bottom - margin};
}

constexpr LRESULT kFewestRows = 10;

int Fit(HWND window) {
    HFONT font = WindowFont();
    bool fits = true;
    for (const auto& [name, control] : Controls(window)) {
        const std::wstring cls = ClassOf(control);
        if (lstrcmpiW(cls.c_str(), L"ListBox") == 0) {
            RECT client;
            GetClientRect(control, &client);
            const LRESULT item = SendMessageW(control, LB_GETITEMHEIGHT, 0, 0);
            const LRESULT rows = client.bottom / item;
            Print(L"rows " + name + L" " + Num(static_cast<long>(rows)) + L" of " +
                  Num(static_cast<long>(item)) + L" pixels");
            fits = fits && rows >= kFewestRows;
            continue;
        }
        const bool isButton = lstrcmpiW(cls.c_str(), L"Button") == 0;
        if (!isButton && lstrcmpiW(cls.c_str(), L"Static") != 0) continue;
        const SIZE text = TextExtent(control, font);
        const SIZE room = TextRoom(control, isButton);
        Print(L"text " + name + L" " + Num(text.cx) + L"x" + Num(text.cy) + L" in " + Num(room.cx) +
              L"x" + Num(room.cy));
        fits = fits && text.cx <= room.cx && text.cy <= room.cy;
    }
    DeleteObject(font);
    return fits ? 0 : 1;
}

bool IsCloseBox(HWND window, int x, int y) {
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
}

// The middle of the close box: the part of the title bar where the window answers HTCLOSE.
// Each question crosses to Lumo's process, so the search asks as few as it can.
int CloseBox(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    for (int y = outer.top; y < outer.top + 40; y += 3) {
        for (int x = outer.right - 1; x > outer.right - 80; x -= 3) {
            if (!IsCloseBox(window, x, y)) continue;
            int left = x, right = x, top = y, bottom = y;
            while (IsCloseBox(window, left - 1, y))
                --left;
            while (IsCloseBox(window, right + 1, y))
                ++right;
            const int middle = (left + right) / 2;
            while (IsCloseBox(window, middle, top - 1))
                --top;
            while (IsCloseBox(window, middle, bottom + 1))
                ++bottom;
            Print(Num(middle) + L" " + Num((top + bottom) / 2));
            return 0;
        }
    }
    return 1;
}

// "closebox", or "buttonN": the middle of the Nth push button in tab order.
int Point(HWND window, const std::wstring& what) {
    if (what == L"closebox") return CloseBox(window);
    if (what.rfind(L"button", 0) != 0) return 2;
    int wanted = _wtoi(what.c_str() + 6);
    if (wanted < 1) return 2;
    for (const auto& [name, control] : Controls(window)) {
        if (ClassOf(control) != L"Button" || --wanted > 0) continue;
        RECT rect;
        GetWindowRect(control, &rect);
        Print(Num((rect.left + rect.right) / 2) + L" " + Num((rect.top + rect.bottom) / 2));
        return 0;
    }
    return 1;
}

// A message box (a dialog of the system's class) that Lumo's window owns.
HWND FindQuestion(HWND lumo) {
    struct Search {
        HWND owner;
        HWND found;
    } search{lumo, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetWindow(window, GW_OWNER) != s->owner || !IsWindowVisible(window) ||
                ClassOf(window) != L"#32770") {
                return TRUE;
            }
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Question(HWND lumo, int seconds) {
    HWND question = nullptr;
    for (int waited = 0; !question && waited <= seconds * 20; ++waited) {
        question = FindQuestion(lumo);
        if (!question) Sleep(50);
    }
    if (!question) return 1;
    Sleep(200);  // let it finish drawing and naming its buttons
    Print(L"title " + TextOf(question));
    for (const auto& [name, control] : Controls(question))
        DumpControl(name, control);
    return 0;
}

// The first push button in tab order.
HWND FirstButton(HWND window) {
    for (const auto& [name, control] : Controls(window)) {
        if (ClassOf(control) == L"Button") return control;
    }
    return nullptr;
}

// Started before the key that makes the window busy, so that the dump comes within moments.
int Busy(HWND window, int seconds) {
    HWND button = FirstButton(window);
    Print(L"watching");
    std::fflush(stdout);
    for (int waited = 0; button && waited <= seconds * 100; ++waited) {
        if (!IsWindowEnabled(button)) return Dump(window);
        Sleep(10);
    }
    return 1;
}

#pragma pack(push, 2)
// An entry of an icon group resource.
struct IconEntry {
    BYTE width, height, colours, reserved;  // 0 stands for 256
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Explorer shows an executable's first icon group; each of its entries is one size.
BOOL CALLBACK PrintFirstIcon(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR) {
    HRSRC found = FindResourceW(module, name, type);
    const auto* group = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    if (!group) return FALSE;
    const auto* entries = reinterpret_cast<const IconEntry*>(group + 3);
    for (WORD i = 0; i < group[2]; ++i) {
        const int width = entries[i].width ? entries[i].width : 256;
        const int height = entries[i].height ? entries[i].height : 256;
        Print(L"icon " + Num(width) + L"x" + Num(height));
    }
    return FALSE;  // the first group only
}

int Icons(const wchar_t* file) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return 1;
    EnumResourceNamesW(module, RT_GROUP_ICON, PrintFirstIcon, 0);
    FreeLibrary(module);
    return 0;
}

int Version(const wchar_t* file) {
    DWORD ignored = 0;
    std::vector<BYTE> data(GetFileVersionInfoSizeW(file, &ignored));
    if (data.empty() ||
        !GetFileVersionInfoW(file, 0, static_cast<DWORD>(data.size()), data.data())) {
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &size)) {
        Print(L"fixed " + Num(HIWORD(fixed->dwFileVersionMS)) + L"." +
              Num(LOWORD(fixed->dwFileVersionMS)) + L"." + Num(HIWORD(fixed->dwFileVersionLS)) +
              L"." + Num(LOWORD(fixed->dwFileVersionLS)));
    }
    for (const wchar_t* key :
         {L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
          L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + key;
        if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &size)) {
            Print(std::wstring(key) + L" " + value);
        }
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    // Rectangles and points in the screen's own pixels, whatever DPI the window is drawn at.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Lines end with LF alone, as the test scripts expect.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring command = argv[1];
    if (command == L"version" && argc == 3) return Version(argv[2]);
    if (command == L"icons" && argc == 3) return Icons(argv[2]);
    if (command == L"wait" && argc == 3) {
        for (int waited = 0; waited < _wtoi(argv[2]) * 20; ++waited) {
            if (HWND shown = FindLumo()) {
                // A window busy with its show event answers once it is done.
                DWORD_PTR ignored = 0;
                const DWORD left = static_cast<DWORD>((_wtoi(argv[2]) * 20 - waited) * 50);
                return SendMessageTimeoutW(shown, WM_NULL, 0, 0, SMTO_NORMAL, left, &ignored) ? 0
                                                                                              : 1;
            }
            Sleep(50);
        }
        return 1;
    }
    HWND window = FindLumo();
    if (!window) return 1;
    if (command == L"dump") return Dump(window);
    if (command == L"question" && argc == 3) return Question(window, _wtoi(argv[2]));
    if (command == L"busy" && argc == 3) return Busy(window, _wtoi(argv[2]));
    if (command == L"fit") return Fit(window);
    if (command == L"point" && argc == 3) return Point(window, argv[2]);
    if (command == L"point" && argc == 4) {
        POINT point{_wtoi(argv[2]), _wtoi(argv[3])};
        ClientToScreen(window, &point);
        Print(Num(point.x) + L" " + Num(point.y));
        return 0;
    }
    if (command == L"move" && argc == 4) {
        return SetWindowPos(window, nullptr, _wtoi(argv[2]), _wtoi(argv[3]), 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
                   ? 0
                   : 1;
    }
    return 2;
}
