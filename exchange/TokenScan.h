// The scans at the heart of the token table (Tokenizer.cpp): how far a token of plain characters
// goes, and for a line in bytes, which bytes of a window of it end a token. A character is plain
// while splitting is on when it goes into the current token as it stands: every one from U+0021 on
// except the quotation mark and "=", which end the splitting; in a line that splits before it is
// decoded, every byte from 0x21 on except those two (a byte from 0x80 on belongs to a character
// from U+0080 on).
//
// Each scan comes in the tiers the build can run: Scalar looks at one unit at a time and runs
// everywhere; Sse2, where the compiler targets SSE2 (always on x86-64), looks at a vector of
// units at a time and at the rest as Scalar does. Every tier gives the same answer; SkipPlain
// and ByteWindowAt run the widest, and the tests run each tier on its own. Defined here so that
// they inline into the splitting loops.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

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

// What the bytes of a window of a line are to the splitting: bit i for the byte at p + i, for the
// bytes from p to p + 16 or to the line's end, whichever comes first; no bit past the line's end.
struct ByteWindow {
    unsigned notPlain = 0;    // bytes that end a token, separators among them
    unsigned separators = 0;  // blanks and tabs
};

inline ByteWindow ByteWindowScalar(const char* p, const char* end, const char* = nullptr) {
    ByteWindow window;
    const auto size = end - p < 16 ? end - p : 16;
    for (int i = 0; i < size; ++i) {
        if (!IsPlain(p[i])) window.notPlain |= 1u << i;
        if (p[i] == ' ' || p[i] == '\t') window.separators |= 1u << i;
    }
    return window;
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

// The window of the sixteen bytes at p.
inline ByteWindow WindowOfSixteen(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i separators = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
    return {NotPlainMask(p), static_cast<unsigned>(_mm_movemask_epi8(separators))};
}

// The window at p in a line from line to end; its last bytes, when the line has sixteen, as the
// last sixteen of the line with those before p shifted out, and otherwise as a copy, so that
// nothing outside the line is read.
inline ByteWindow ByteWindowSse2(const char* p, const char* end, const char* line) {
    if (end - p >= 16) return WindowOfSixteen(p);
    if (end - line < 16) {
        char copy[16] = {};
        const auto size = static_cast<std::size_t>(end - p);
        std::copy(p, end, copy);  // an empty line may have no bytes at all (p null)
        const unsigned inLine = (1u << size) - 1;
        const ByteWindow window = WindowOfSixteen(copy);
        return {window.notPlain & inLine, window.separators & inLine};
    }
    const ByteWindow last = WindowOfSixteen(end - 16);
    const auto before = static_cast<unsigned>(16 - (end - p));
    return {last.notPlain >> before, last.separators >> before};
}
#endif

// The widest tiers (chosen as for the platform layer's loops); a line's bytes start at line.
inline const char16_t* SkipPlain(const char16_t* p, const char16_t* end) {
    return LUMO_WIDEST_TIER(SkipPlain)(p, end);
}
inline ByteWindow ByteWindowAt(const char* p, const char* end, const char* line) {
    return LUMO_WIDEST_TIER(ByteWindow)(p, end, line);
}

}  // namespace lumo::detail::token
