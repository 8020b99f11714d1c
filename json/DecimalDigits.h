// The sixteen decimal digits of a whole number below 10^16 as characters, leading zeros
// included, with a mask of which of them are '0' (bit k for the k-th character), in the tiers
// the build can run: Scalar eight digits at a time in a 64-bit word, Sse2 (always on x86-64) all
// sixteen at once. Both write the same; SixteenDigits runs the widest, and the tests run each
// tier on its own.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumojson::digits {

// Digits are stored eight at a time, the first in the lowest byte.
static_assert(std::endian::native == std::endian::little);

inline constexpr std::uint64_t kEightZeros = 0x3030303030303030;

// The 8 decimal digits of n (below 10^8, leading zeros included) as characters, the first in
// the lowest byte: n split into halves of 4 digits in 32-bit lanes, those into pairs in 16-bit
// lanes and those into digits in bytes, each step one multiplication for all lanes (exact for
// these ranges: x * 10486 >> 20 is x / 100 below 10^4, x * 103 >> 10 is x / 10 below 100).
inline std::uint64_t EightDigits(std::uint32_t n) {
    const std::uint64_t halves = n / 10000 | std::uint64_t{n % 10000} << 32;
    const std::uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007F;
    const std::uint64_t pairs = (halves - hundreds * 100) << 16 | hundreds;
    const std::uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000F;
    return ((pairs - tens * 10) << 8 | tens) | kEightZeros;
}

// The bits of the bytes of eight digits that are '0'.
inline unsigned ZeroMask(std::uint64_t digits) {
    const std::uint64_t nonZero = digits ^ kEightZeros;
    unsigned mask = 0;
    for (int k = 0; k < 8; ++k)
        mask |= (nonZero >> (8 * k) & 0xFF) == 0 ? 1u << k : 0u;
    return mask;
}

inline unsigned SixteenDigitsScalar(std::uint64_t n, char* out) {
    constexpr std::uint64_t kEight = 100000000;
    const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(n / kEight));
    const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(n % kEight));
    std::memcpy(out, &high, 8);
    std::memcpy(out + 8, &low, 8);
    return ZeroMask(high) | ZeroMask(low) << 8;
}

#ifdef __SSE2__
// The halves of 8 digits in the two 64-bit lanes split into four numbers below 10^4 (32-bit
// lanes, in the order of their digits), those into pairs below 100 and those into digits (16-bit
// lanes), as in EightDigits: x * 0xD1B71759 >> 45 is x / 10^4 below 2^32, x * 5243 >> 19 is
// x / 100 below 43699, x * 6554 >> 16 is x / 10 below 100.
inline unsigned SixteenDigitsSse2(std::uint64_t n, char* out) {
    constexpr std::uint64_t kEight = 100000000;
    const __m128i halves =
        _mm_set_epi64x(static_cast<long long>(n % kEight), static_cast<long long>(n / kEight));
    const __m128i high4 =
        _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
    const __m128i low4 = _mm_sub_epi32(halves, _mm_mul_epu32(high4, _mm_set1_epi32(10000)));
    const __m128i fours = _mm_or_si128(high4, _mm_slli_epi64(low4, 32));
    const __m128i high2 = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi16(5243)), 3);
    const __m128i low2 = _mm_sub_epi16(fours, _mm_mullo_epi16(high2, _mm_set1_epi16(100)));
    const __m128i pairs = _mm_or_si128(high2, _mm_slli_epi32(low2, 16));
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i chars = _mm_add_epi8(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, zero)));
}
#endif

// The sixteen digits of n (below 10^16) from out on; answers the mask of the '0' digits.
inline unsigned SixteenDigits(std::uint64_t n, char* out) {
#ifdef __SSE2__
    return SixteenDigitsSse2(n, out);
#else
    return SixteenDigitsScalar(n, out);
#endif
}

}  // namespace lumojson::digits
