// The executable's path, large pages and the Escape key on POSIX.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/Platform.h"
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

void AdviseLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    // Only the whole large pages inside the range can be advised.
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (start + size) & ~(kLarge - 1);
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// A terminal program has no asynchronous key state to ask.
bool EscKeyDown() {
    return detail::EscKeyFromSeam().value_or(false);
}

}  // namespace platform
