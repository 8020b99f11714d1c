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

// The sixteen digits of two words of eight digit values each (0 to 9, one a byte, the first in the
// lowest byte; first holds the first eight), as sixteen characters from out on, in the tiers the
// build can run: Scalar one digit at a time, Sse2 (always on x86-64) all at once. Both write the
// same; DigitChars runs the widest, and the tests run each tier on its own.
inline void DigitCharsScalar(std::uint64_t first, std::uint64_t second, char16_t* out) {
    for (int k = 0; k < 8; ++k) {
        out[k] = static_cast<char16_t>(u'0' + (first >> (8 * k) & 0xFF));
        out[8 + k] = static_cast<char16_t>(u'0' + (second >> (8 * k) & 0xFF));
    }
}

#ifdef __SSE2__
inline void DigitCharsSse2(std::uint64_t first, std::uint64_t second, char16_t* out) {
    const __m128i digits =
        _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
    const __m128i ascii = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    const __m128i zero = _mm_setzero_si128();
    auto* units = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(units, _mm_unpacklo_epi8(ascii, zero));
    _mm_storeu_si128(units + 1, _mm_unpackhi_epi8(ascii, zero));
}
#endif

inline void DigitChars(std::uint64_t first, std::uint64_t second, char16_t* out) {
#ifdef __SSE2__
    DigitCharsSse2(first, second, out);
#else
    DigitCharsScalar(first, second, out);
#endif
}

}  // namespace lumo::detail
