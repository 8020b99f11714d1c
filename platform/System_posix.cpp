// The executable's path and the Escape key on POSIX.
#include <unistd.h>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {

std::u16string ExecutablePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return DecodeUtf8(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A terminal program has no asynchronous key state to ask.
bool EscKeyDown() {
    return detail::EscKeyFromSeam().value_or(false);
}

}  // namespace platform
