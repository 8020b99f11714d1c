// The executable's path and the Escape key on Windows.
#include <windows.h>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {

std::u16string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::u16string(buffer.begin(), buffer.begin() + n);
        buffer.resize(buffer.size() * 2);
    }
}

// The asynchronous state answers even inside a long loop that handles no window messages; its
// most significant bit tells that the key is down now (a press that has ended does not count).
bool EscKeyDown() {
    if (const std::optional<bool> seam = detail::EscKeyFromSeam()) return *seam;
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

}  // namespace platform
