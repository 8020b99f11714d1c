// The state of the test seams: each replaces one answer of the operating system until reset.
#include <atomic>
#include <mutex>
#include <utility>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {
namespace {

// The starting values are the "off" states the getters report: no pinned code page, no limits, and
// a block size of 0 that means the usual one.
std::atomic<int> pinnedCodePage{0};
std::atomic<std::int64_t> writeLimit{-1};
std::atomic<int> writesToRefuse{0};
std::atomic<std::int64_t> readLimit{-1};
std::atomic<std::size_t> readBlockBytes{0};

// 256 KiB, that is 262144 bytes.
constexpr std::size_t kReadBlockBytes = 256 << 10;

// The mutex guards the function, since a std::function cannot be swapped atomically.
struct EscSeam {
    std::mutex mutex;
    std::function<bool()> query;
};

// A function-local static, built on first use.
EscSeam& escSeam() {
    static EscSeam seam;
    return seam;
}

}  // namespace

namespace testing {

void PinAnsiCodePage(int codePage) {
    pinnedCodePage = codePage;
}

void SetEscKeyQuery(std::function<bool()> query) {
    EscSeam& seam = escSeam();
    const std::lock_guard lock(seam.mutex);
    seam.query = std::move(query);
}

void FailWritesAfter(std::int64_t bytes) {
    writeLimit = bytes < 0 ? -1 : bytes;
}

void RefuseWrites(int count) {
    writesToRefuse = count < 0 ? 0 : count;
}

void FailReadsAfter(std::int64_t bytes) {
    readLimit = bytes < 0 ? -1 : bytes;
}

void SetReadBlockBytes(std::size_t bytes) {
    readBlockBytes = bytes;
}

}  // namespace testing

namespace detail {

int PinnedAnsiCodePage() {
    return pinnedCodePage;
}

std::int64_t WriteLimit() {
    return writeLimit;
}

bool TakeRefusedWrite() {
    int left = writesToRefuse;
    // The decrement happens only while the count is still positive; a failed exchange reloads
    // left. With 2 refusals and three callers, two get true and one gets false.
    while (left > 0 && !writesToRefuse.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

std::int64_t ReadLimit() {
    return readLimit;
}

std::size_t ReadBlockBytes() {
    const std::size_t bytes = readBlockBytes;
    return bytes != 0 ? bytes : kReadBlockBytes;
}

std::optional<bool> EscKeyFromSeam() {
    EscSeam& seam = escSeam();
    const std::lock_guard lock(seam.mutex);
    // The query runs under the lock, so it must not call SetEscKeyQuery itself.
    if (!seam.query) return std::nullopt;
    return seam.query();
}

}  // namespace detail
}  // namespace platform
