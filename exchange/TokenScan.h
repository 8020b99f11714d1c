// The scan at the heart of the token table (Tokenizer.cpp): how far a token of plain characters
// goes. A character is plain while splitting is on when it goes into the current token as it
// stands: every one from U+0021 on except the quotation mark and "=", which end the splitting;
// in a line that splits before it is decoded, every byte from 0x21 on except those two (a byte
// from 0x80 on belongs to a character from U+0080 on).
//
// Each scan comes in the tiers the build can run: Scalar looks at one unit at a time and runs
// everywhere; Sse2, where the compiler targets SSE2 (always on x86-64), looks at a vector of
// units at a time and at the rest as Scalar does. Every tier gives the same answer; SkipPlain
// runs the widest, and the tests run each tier on its own. Defined here so that they inline into
// the splitting loops.
#pragma once

#include <bit>

#include "platform/TextScan.h"
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumo::detail::token {

inline bool IsPlain(char16_t c) {
    return c > 0x20 && c != u'"' && c != u'=';
}
inline bool IsPlain(char b) {
    return static_cast<unsigned char>(b) > 0x20 && b != '"' && b != '=';
}

// The first character from p on that is not plain, or end.
inline const char16_t* SkipPlainScalar(const char16_t* p, const char16_t* end) {
    while (p < end && IsPlain(*p))
        ++p;
    return p;
}

// The first byte from p on that is not plain, or end; the line's start is the wider tiers'.
inline const char* SkipPlainScalar(const char* p, const char* end, const char* = nullptr) {
    while (p < end && IsPlain(*p))
        ++p;
    return p;
}

#ifdef __SSE2__
// Eight at a time: a unit at or below U+0020 leaves nothing when U+0020 is subtracted with
// saturation; the mask of the comparisons then points at the first unit that is not plain.
inline const char16_t* SkipPlainSse2(const char16_t* p, const char16_t* end) {
    const __m128i blank = _mm_set1_epi16(0x20), zero = _mm_setzero_si128();
    const __m128i quotes = _mm_set1_epi16(u'"'), equalSigns = _mm_set1_epi16(u'=');
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop = _mm_or_si128(
            _mm_cmpeq_epi16(_mm_subs_epu16(units, blank), zero),
            _mm_or_si128(_mm_cmpeq_epi16(units, quotes), _mm_cmpeq_epi16(units, equalSigns)));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask)) / 2;
    }
    return SkipPlainScalar(p, end);
}

// A mask of the bytes at p to p + 15 that are not plain: bit i for byte p[i], found as above.
inline unsigned NotPlainMask(const char* p) {
    const __m128i blank = _mm_set1_epi8(0x20), zero = _mm_setzero_si128();
    const __m128i quote = _mm_set1_epi8('"'), equals = _mm_set1_epi8('=');
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stop =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(bytes, blank), zero),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, equals)));
    return static_cast<unsigned>(_mm_movemask_epi8(stop));
}

// The first byte from p on that is not plain, or end, in a line from line to end: sixteen at a
// time; the last bytes, when the line has sixteen, as the last sixteen of the line with those
// before p shifted out of the mask, so that nothing outside the line is read.
inline const char* SkipPlainSse2(const char* p, const char* end, const char* line) {
    for (; end - p >= 16; p += 16) {
        if (const unsigned mask = NotPlainMask(p); mask != 0) return p + std::countr_zero(mask);
    }
    if (p < end && end - line >= 16) {
        const auto rest = static_cast<int>(end - p);
        const unsigned mask = NotPlainMask(end - 16) >> (16 - rest);
        return mask != 0 ? p + std::countr_zero(mask) : end;
    }
    return SkipPlainScalar(p, end);
}
#endif

// The widest tiers (chosen as for the platform layer's loops); a line's bytes start at line.
inline const char16_t* SkipPlain(const char16_t* p, const char16_t* end) {
    return LUMO_WIDEST_TIER(SkipPlain)(p, end);
}
inline const char* SkipPlain(const char* p, const char* end, const char* line) {
    return LUMO_WIDEST_TIER(SkipPlain)(p, end, line);
}

}  // namespace lumo::detail::token
