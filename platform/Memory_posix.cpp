// Fresh memory on POSIX: transparent huge pages and bulk faulting where the system has them
// (Linux).
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "lumo/Platform.h"
#include "platform/Memory.h"

namespace platform {
namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = kLargePageAlignment;

std::uintptr_t Down(std::uintptr_t address, std::uintptr_t unit) {
    return address & ~(unit - 1);
}

std::uintptr_t Up(std::uintptr_t address, std::uintptr_t unit) {
    return Down(address + unit - 1, unit);
}

}  // namespace

// Advice the system does not take (huge pages turned off, an older kernel) changes nothing. The
// pages that hold the first and the last byte belong to the memory's own allocation, so whole
// pages around it can be advised.
void PrepareFreshMemory(void* data, std::size_t reserved, std::size_t expected) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + reserved;
#ifdef MADV_HUGEPAGE
    if (Up(begin, kHugePage) < Down(end, kHugePage)) {
        madvise(reinterpret_cast<void*>(Up(begin, kHugePage)),
                Down(end, kHugePage) - Up(begin, kHugePage), MADV_HUGEPAGE);
    }
#endif
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t filled = Up(begin + std::min(expected, reserved), kPage);
    if (Down(begin, kPage) < filled) {
        madvise(reinterpret_cast<void*>(Down(begin, kPage)), filled - Down(begin, kPage),
                MADV_POPULATE_WRITE);
    }
#else
    (void)expected;
#endif
}

}  // namespace platform
