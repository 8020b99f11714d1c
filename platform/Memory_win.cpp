// Fresh memory on Windows: large pages are only for processes with the privilege to lock pages
// in memory, which an ordinary user's program has not. Locking a range faults its pages in at
// once, which costs a fraction of one fault per page as it is touched; unlocking it right away
// leaves the pages committed and in the working set. A process may lock only as much as its
// working set's minimum allows (under Wine: what mlock allows); where the lock fails, the pages
// are faulted in as they are touched, as without it.
#include <windows.h>

#include "lumo/Platform.h"
#include "platform/Memory.h"

namespace platform {

void PrepareFreshMemory(void* data, std::size_t reserved, std::size_t expected) {
    const std::size_t bytes = expected < reserved ? expected : reserved;
    if (bytes > 0 && VirtualLock(data, bytes)) VirtualUnlock(data, bytes);
}

}  // namespace platform
