// The digits of number text, for the number parsers (MyNumbers.cpp) and the reader's layer
// digits alike, and their characters for the number text written: ASCII in every encoding the
// host writes, whatever the character type.
#pragma once

#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumo::detail {

template <class Char>
constexpr bool IsDecimalDigit(Char c) {
    return c >= Char{'0'} && c <= Char{'9'};
}

// The value of a hexadecimal digit (0 to 9, A to F, a to f), -1 for any other character.
template <class Char>
constexpr int HexDigitValue(Char c) {
    if (IsDecimalDigit(c)) return static_cast<int>(c - Char{'0'});
    if (c >= Char{'a'} && c <= Char{'f'}) return static_cast<int>(c - Char{'a'}) + 10;
    if (c >= Char{'A'} && c <= Char{'F'}) return static_cast<int>(c - Char{'A'}) + 10;
    return -1;
}

// The digits of x (below 10^8) as eight bytes of the values 0 to 9, the first digit in the lowest
// byte. The halves of four digits, their pairs and the pairs' digits are split on all lanes at
// once, each by a multiplication with a reciprocal of 100 or 10 that is exact for its lanes'
// range.
constexpr std::uint64_t EightDigits(std::uint32_t x) {
    const std::uint64_t halves = x / 10000 | std::uint64_t{x % 10000} << 32;
    const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000Fu;
    return tens | (pairs - 10 * tens) << 8;
}
static_assert(EightDigits(12345678) == 0x0807060504030201u);
static_assert(EightDigits(99999999) == 0x0909090909090909u);
static_assert(EightDigits(90000) == 0x0000000009000000u);

// The sixteen decimal digits of n (below 10^16, leading zeros included) as characters from out
// on, and a mask of the digits that are '0' (bit k for the k-th character), in the tiers the build
// can run: Scalar eight digits at a time in a 64-bit word, Sse2 (always on x86-64) all sixteen at
// once. Both write the same; SixteenDigitChars runs the widest, and the tests run each tier on its
// own.
inline unsigned SixteenDigitCharsScalar(std::uint64_t n, char16_t* out) {
    constexpr std::uint64_t kEight = 100000000;
    const std::uint64_t words[2] = {EightDigits(static_cast<std::uint32_t>(n / kEight)),
                                    EightDigits(static_cast<std::uint32_t>(n % kEight))};
    unsigned zeros = 0;
    for (int k = 0; k < 16; ++k) {
        const auto digit = static_cast<unsigned>(words[k / 8] >> (8 * (k % 8)) & 0xFF);
        out[k] = static_cast<char16_t>(u'0' + digit);
        if (digit == 0) zeros |= 1u << k;
    }
    return zeros;
}

#ifdef __SSE2__
// The two halves of eight digits in the 64-bit lanes split into four numbers below 10^4 (32-bit
// lanes, in the order of their digits), those into pairs below 100 and those into digits (16-bit
// lanes, then bytes), as EightDigits does: x * 0xD1B71759 >> 45 is x / 10^4 below 2^32,
// x * 5243 >> 19 is x / 100 below 43699, x * 6554 >> 16 is x / 10 below 100.
inline unsigned SixteenDigitCharsSse2(std::uint64_t n, char16_t* out) {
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
    const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
    const __m128i zero = _mm_setzero_si128();
    const __m128i chars = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    auto* units = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(units, _mm_unpacklo_epi8(chars, zero));
    _mm_storeu_si128(units + 1, _mm_unpackhi_epi8(chars, zero));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, zero)));
}
#endif

inline unsigned SixteenDigitChars(std::uint64_t n, char16_t* out) {
#ifdef __SSE2__
    return SixteenDigitCharsSse2(n, out);
#else
    return SixteenDigitCharsScalar(n, out);
#endif
}

}  // namespace lumo::detail
