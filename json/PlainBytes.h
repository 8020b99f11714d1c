// The runs of plain bytes (0x20 to 0x7F: ASCII without control characters) that the block input
// passes at once while it checks its bytes as UTF-8 and counts their lines and characters, in
// the tiers the build can run: Scalar a byte at a time, Sse2 (always on x86-64) sixty-four bytes
// a step, then sixteen. SkipPlain runs the widest; the tests run each tier on its own.
#pragma once

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumojson::plain {

inline bool IsPlain(char c) {
    return static_cast<unsigned char>(c) - 0x20u < 0x60u;
}

// The first byte from p to end that is not plain, or end.
inline const char* SkipPlainScalar(const char* p, const char* end) {
    while (p < end && IsPlain(*p))
        ++p;
    return p;
}

#ifdef __SSE2__
// The bytes of the sixteen from p that are not plain: compared as signed numbers, those from 0x80
// on are negative, so one comparison with 0x20 finds them and the control characters.
inline __m128i NotPlainSse2(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
}

inline const char* SkipPlainSse2(const char* p, const char* end) {
    for (; end - p >= 64; p += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(NotPlainSse2(p), NotPlainSse2(p + 16)),
                                         _mm_or_si128(NotPlainSse2(p + 32), NotPlainSse2(p + 48)));
        if (_mm_movemask_epi8(any) != 0) break;  // found below, sixteen bytes at a time
    }
    for (; end - p >= 16; p += 16) {
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(NotPlainSse2(p)));
        if (mask != 0) return p + std::countr_zero(mask);
    }
    return SkipPlainScalar(p, end);
}
#endif

inline const char* SkipPlain(const char* p, const char* end) {
#ifdef __SSE2__
    return SkipPlainSse2(p, end);
#else
    return SkipPlainScalar(p, end);
#endif
}

}  // namespace lumojson::plain
