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

}  // namespace testing

namespace detail {

int PinnedAnsiCodePage() {
    return pinnedCodePage;
}

std::int64_t WriteLimit() {
    return writeLimit;
}

std::optional<bool> EscKeyFromSeam() {
    EscSeam& seam = escSeam();
    const std::lock_guard lock(seam.mutex);
    if (!seam.query) return std::nullopt;
    return seam.query();
}

}  // namespace detail
}  // namespace platform
