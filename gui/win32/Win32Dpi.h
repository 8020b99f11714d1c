// Pixel density on every Windows from 7 on. The functions that give each monitor its own DPI
// came with Windows 10 (1607); they are looked up at run time, so that the program still starts
// where they are missing and then uses the one DPI of the whole system.
#pragma once

#include <windows.h>

namespace gui::win32 {

// The DPI the window is drawn at: its monitor's, or the system's on older Windows.
int WindowDpi(HWND window);

// AdjustWindowRectEx at the given DPI: the outer rectangle of a window whose client area is rect.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// Lets Windows scale the title bar of a window that is created from now on, where per-monitor
// awareness has no such scaling of its own (Windows 10 1607); the manifest's version 2
// scales it anyway.
void ScaleNonClientArea(HWND window);

}  // namespace gui::win32
