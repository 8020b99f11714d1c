// Whether the bytes at a begin with those of b, without a call for the short names a document
// has: two overlapping 8-byte or 4-byte comparisons, byte by byte below four, memcmp above 16.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace lumojson {

inline bool SameBytes(const char* a, std::string_view b) {
    const std::size_t n = b.size();
    const auto same = [&](std::size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b.data() + at, sizeof y);
        return x == y;
    };
    if (n >= 8 && n <= 16) return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
    if (n >= 4 && n < 8) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
    if (n > 16) return std::memcmp(a, b.data(), n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace lumojson
