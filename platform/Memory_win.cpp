// Fresh memory on Windows: large pages are only for processes with the privilege to lock pages
// in memory, which an ordinary user's program has not, and there is no bulk fault for fresh
// memory; pages are faulted in as they are touched.
#include "platform/Platform.h"

namespace platform {

void PrepareFreshMemory(void*, std::size_t, std::size_t) {}

}  // namespace platform
