// The state of the test seams: each replaces one answer of the operating system until reset.
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {
namespace {

std::atomic<int> pinnedCodePage{0};
std::atomic<std::int64_t> writeLimit{-1};
std::atomic<int> writesToRefuse{0};

struct EscSeam {
    std::mutex mutex;
    std::function<bool()> query;
};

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
    while (left > 0 && !writesToRefuse.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

std::optional<bool> EscKeyFromSeam() {
    EscSeam& seam = escSeam();
    const std::lock_guard lock(seam.mutex);
    if (!seam.query) return std::nullopt;
    return seam.query();
}

}  // namespace detail
}  // namespace platform
