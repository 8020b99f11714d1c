/*
 * Looks up three of user32's per-monitor DPI functions once, on first use. Each wrapper checks its
 * pointer before calling and otherwise falls back to the system-wide call or does nothing.
 * WindowDpi and AdjustWindowRectForDpi therefore give system-DPI results on Windows that lack
 * these functions.
 */
#include "gui/win32/Win32Dpi.h"

namespace gui::win32 {

namespace {

// The functions of user32.dll that older Windows lack; null where missing.
struct NewerFunctions {
    decltype(&::GetDpiForWindow) getDpiForWindow = nullptr;
    decltype(&::AdjustWindowRectExForDpi) adjustWindowRectExForDpi = nullptr;
    decltype(&::EnableNonClientDpiScaling) enableNonClientDpiScaling = nullptr;
};

template <class Function>
void Find(HMODULE module, const char* name, Function& function) {
    // GetProcAddress yields null for a missing export, which leaves the pointer null. The cast
    // goes through void* to reach the exact function-pointer type.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const NewerFunctions& Newer() {
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const NewerFunctions functions = [] {
        NewerFunctions found;
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        // If user32.dll is not loaded, all three pointers stay null.
        if (!user32) return found;
        Find(user32, "GetDpiForWindow", found.getDpiForWindow);
        Find(user32, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
        Find(user32, "EnableNonClientDpiScaling", found.enableNonClientDpiScaling);
        return found;
    }();
    return functions;
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    // LOGPIXELSY of the screen's device context is the one system DPI, the same for every monitor.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

int WindowDpi(HWND window) {
    if (Newer().getDpiForWindow) {
        // A result of 0 falls through to the system DPI.
        if (const UINT dpi = Newer().getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    if (Newer().adjustWindowRectExForDpi) {
        Newer().adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        // The fallback ignores dpi and uses the system's metrics.
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
}

void ScaleNonClientArea(HWND window) {
    if (Newer().enableNonClientDpiScaling) Newer().enableNonClientDpiScaling(window);
}

}  // namespace gui::win32
