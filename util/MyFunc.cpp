// The text operations with 0-based positions, the file operations that swallow errors, the
// Escape-key test, the distance and the colour value.
#include "lumo/MyFunc.h"

#include <cmath>
#include <cstdint>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"
#include "util/Blank.h"

// The differences and squares are taken in long double, so where that type is wider than double
// the sum of squares keeps more precision before the square root.
double MyDistance(double x1, double y1, double x2, double y2) {
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int MyLength(std::u16string_view text) {
    return static_cast<int>(text.size());
}

// An index outside the text gives the empty text rather than a read outside it.
std::u16string MyCharAt(std::u16string_view text, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return {};
    return std::u16string(1, text[static_cast<std::size_t>(index)]);
}

int MyPos(std::u16string_view sub, std::u16string_view text) {
    // An empty sub gives -1 here, although find would report it at position 0.
    if (sub.empty() || text.empty()) return -1;
    const std::size_t at = text.find(sub);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

std::u16string MySubstr(std::u16string_view text, int start) {
    // A negative start counts from 0. A start at or past the end gives the empty text.
    const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
    if (from >= text.size()) return {};
    return std::u16string(text.substr(from));
}

std::u16string MySubstr(std::u16string_view text, int start, int count) {
    const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
    // A negative count gives the empty text instead of wrapping to a huge size_t. substr cuts a
    // count that runs past the end: MySubstr(u"abc", -2, 5) gives u"abc".
    if (count < 0 || from >= text.size()) return {};
    return std::u16string(text.substr(from, static_cast<std::size_t>(count)));
}

std::u16string MyDelSpace(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (const char16_t c : text) {
        if (!lumo::detail::IsBlank(c)) kept += c;
    }
    return kept;
}

bool MyIsHankaku(std::u16string_view text) {
    // The whole text is compared lexicographically against the bounds, not unit by unit, so u"ab"
    // lies between u" " and u"~" and passes.
    return (text >= u" " && text <= u"~") || (text >= u"\uFF61" && text <= u"\uFF9F");
}

int MySurrogate(std::u16string_view text) {
    // Only the first code unit is tested: 1 for a high surrogate, 2 for a low one, 0 otherwise.
    if (text.empty()) return 0;
    const char16_t c = text[0];
    if (platform::detail::IsHighSurrogate(c)) return 1;
    if (platform::detail::IsLowSurrogate(c)) return 2;
    return 0;
}

bool MyFileExists(const std::u16string& name) {
    // An empty name answers false without asking the platform.
    return !name.empty() && platform::FileExists(name);
}

bool MyDeleteFile(const std::u16string& name) {
    return !name.empty() && platform::DeleteFile(name);
}

bool MyEscKey() {
    return platform::EscKeyDown();
}

// Unsigned arithmetic wraps in 32 bits where signed arithmetic would overflow.
int MyRGB(int r, int g, int b) {
    // The red value fills the lowest byte, green the next, blue the third: MyRGB(255, 0, 128) is
    // 255 + 128 × 65536 = 8388863.
    const std::uint32_t value = static_cast<std::uint32_t>(r) +
                                static_cast<std::uint32_t>(g) * 256u +
                                static_cast<std::uint32_t>(b) * 65536u;
    return static_cast<int>(value);
}
