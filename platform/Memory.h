// Preparing large arrays that are about to be filled.
#pragma once

#include <cstddef>

namespace platform {

// Memory that is to be prepared in bulk is best aligned to this many bytes. On Linux, only the
// parts of a range that are aligned to 2 MiB are backed with its large pages. On Windows an
// ordinary process gets no large pages, and a larger alignment would only make the allocator
// reserve more, so the ordinary alignment is kept there.
#ifdef _WIN32
constexpr std::size_t kLargePageAlignment = alignof(std::max_align_t);
#else
constexpr std::size_t kLargePageAlignment = std::size_t{2} << 20;
#endif

// Prepares memory that is about to be filled for the first time: of the reserved bytes from data
// on, the first expected ones will be written soon. Where the system can, the reserved memory is
// backed by large pages (Linux: transparent huge pages for its 2 MiB-aligned part) and the
// expected part is faulted in at once, which costs a fraction of touching it page by page
// (Windows: by locking and unlocking it, as far as the process may lock memory).
void PrepareFreshMemory(void* data, std::size_t reserved, std::size_t expected);

}  // namespace platform
