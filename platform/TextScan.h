// Internal to the platform layer: the scanning loops of reading and writing text, each in the
// tiers the build can run. Scalar looks at one unit at a time and runs everywhere; Sse2, where
// the compiler targets SSE2 (always on x86-64), looks at a vector of units at a time and at the
// rest as Scalar does. Every tier gives the same answer; the entry point without a suffix runs
// the widest, and the tests run each tier on its own. Defined here so that they inline into the
// loops that call them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::detail {

// The first CR, LF or NUL byte from p on, or end.
inline const char* FindLineBreakByteScalar(const char* p, const char* end) {
    while (p < end && *p != '\r' && *p != '\n' && *p != '\0')
        ++p;
    return p;
}

// The CR, LF and NUL bytes among the sixty-four from p on: bit i for the byte at p + i.
inline std::uint64_t LineBreakBitsScalar(const char* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        if (p[i] == '\r' || p[i] == '\n' || p[i] == '\0') bits |= std::uint64_t{1} << i;
    }
    return bits;
}

// FindLineBreakOrNul (Platform.h): the first CR, LF or NUL code unit from from on.
inline std::size_t FindLineBreakOrNulScalar(std::u16string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size() && text[i] != u'\r' && text[i] != u'\n' && text[i] != u'\0')
        ++i;
    return i;
}

// Copies the ASCII bytes at the start of in as code units to out and answers how many; writes
// nothing past them.
inline std::size_t CopyAsciiScalar(const unsigned char* in, std::size_t size, char16_t* out) {
    std::size_t i = 0;
    for (; i < size && in[i] < 0x80; ++i)
        out[i] = in[i];
    return i;
}

// The number of ASCII code units at the start of text; the Scalar tier counts from from on.
inline std::size_t AsciiPrefixScalar(std::u16string_view text, std::size_t from = 0) {
    std::size_t i = from;
    while (i < text.size() && text[i] < 0x80)
        ++i;
    return i;
}

// Writes as bytes the units at the start of text that are plain ASCII, from the blank to 0x7F
// (a line of a file holds them as they are; no control character, so neither CR, LF nor NUL),
// and answers how many. Of out, no byte from text.size() on is written; the ones after the units
// counted may be.
inline std::size_t NarrowPlainAsciiScalar(std::u16string_view text, char* out) {
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || c >= 0x80) break;
        out[i] = static_cast<char>(c);
    }
    return i;
}

#ifdef __SSE2__
// Sixteen bytes at a time, compared with CR, LF and NUL at once.
inline const char* FindLineBreakByteSse2(const char* p, const char* end) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                         _mm_cmpeq_epi8(bytes, nul));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
    }
    return FindLineBreakByteScalar(p, end);
}

// Sixteen bytes at a time, compared with CR, LF and NUL at once, four times.
inline std::uint64_t LineBreakBitsSse2(const char* p) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                         _mm_cmpeq_epi8(bytes, nul));
        bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)))
                << (16 * k);
    }
    return bits;
}

// Eight code units at a time, compared with CR, LF and NUL at once.
inline std::size_t FindLineBreakOrNulSse2(std::u16string_view text, std::size_t from) {
    const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n'), nul = _mm_setzero_si128();
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)),
                         _mm_cmpeq_epi16(units, nul));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
    }
    return FindLineBreakOrNulScalar(text, i);
}

// Sixteen bytes at a time: their high bits show whether all are ASCII, and interleaving them with
// zero bytes gives their code units. The units written never reach a byte not yet read when
// decoding in place (see PlatformDetail.h): 2 * (i + 16) <= size + i + 16.
inline std::size_t CopyAsciiSse2(const unsigned char* in, std::size_t size, char16_t* out) {
    std::size_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(bytes) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    return i + CopyAsciiScalar(in + i, size - i, out + i);
}

// Eight code units at a time: a unit is ASCII when none of its bits from 0x80 up is set.
inline std::size_t AsciiPrefixSse2(std::u16string_view text) {
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128());
        if (_mm_movemask_epi8(ascii) != 0xFFFF) break;
    }
    return AsciiPrefixScalar(text, i);
}

// Sixteen units at a time, narrowed by one pack and tested as bytes; the last sixteen of a text
// of at least sixteen overlap the ones before them, and a shorter text goes eight at a time, its
// last eight overlapping likewise, so that no unit is left for a slower loop. The pack makes a unit
// from 0x80 to 0x7FFF a byte from 0x80 on and one from 0x8000 on the byte 0, so that the bytes
// alone tell the plain units, and one signed comparison tells them all: a byte from 0x80 on is
// negative, below the blank as a control character is.
inline std::size_t NarrowPlainAsciiSse2(std::u16string_view text, char* out) {
    const __m128i blank = _mm_set1_epi8(' ');
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    };
    // A bit for each byte that is no plain unit.
    const auto notPlain = [&](__m128i bytes) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, blank)));
    };
    // How many of the eight units from at on are plain, 8 for all; their bytes are written.
    const auto narrowEight = [&](std::size_t at) {
        const __m128i units = load(at);
        const __m128i bytes = _mm_packus_epi16(units, units);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), bytes);
        return static_cast<std::size_t>(std::countr_zero(notPlain(bytes) | 0x100u));
    };
    // How many of the sixteen units from at on are plain, 16 for all; their bytes are written.
    const auto narrowSixteen = [&](std::size_t at) {
        const __m128i bytes = _mm_packus_epi16(load(at), load(at + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytes);
        return static_cast<std::size_t>(std::countr_zero(notPlain(bytes) | 0x10000u));
    };
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const std::size_t sixteen = narrowSixteen(i);
        if (sixteen < 16) return i + sixteen;
    }
    // The units before i are plain: the last sixteen of a text of at least sixteen end it.
    if (i == n) return n;
    if (n >= 16) return n - 16 + narrowSixteen(n - 16);
    if (i + 8 <= n) {
        const std::size_t eight = narrowEight(i);
        if (eight < 8) return i + eight;
        i += 8;
    }
    if (i == n) return n;
    if (n < 8) return NarrowPlainAsciiScalar(text, out);
    return n - 8 + narrowEight(n - 8);
}
#endif

// The widest tier of a loop, for its entry point.
#ifdef __SSE2__
#define LUMO_WIDEST_TIER(name) name##Sse2
#else
#define LUMO_WIDEST_TIER(name) name##Scalar
#endif

inline const char* FindLineBreakByte(const char* p, const char* end) {
    return LUMO_WIDEST_TIER(FindLineBreakByte)(p, end);
}
inline std::uint64_t LineBreakBits(const char* p) {
    return LUMO_WIDEST_TIER(LineBreakBits)(p);
}
inline std::size_t CopyAscii(const unsigned char* in, std::size_t size, char16_t* out) {
    return LUMO_WIDEST_TIER(CopyAscii)(in, size, out);
}
inline std::size_t AsciiPrefix(std::u16string_view text) {
    return LUMO_WIDEST_TIER(AsciiPrefix)(text);
}
inline std::size_t NarrowPlainAscii(std::u16string_view text, char* out) {
    return LUMO_WIDEST_TIER(NarrowPlainAscii)(text, out);
}

}  // namespace platform::detail
