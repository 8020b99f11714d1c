// Large pages on Windows: only processes with the privilege to lock pages in memory get them,
// which an ordinary user's program has not, so the advice is not taken.
#include "platform/Platform.h"

namespace platform {

void AdviseLargePages(void*, std::size_t) {}

}  // namespace platform
