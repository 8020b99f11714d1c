// The run of decimal digits at the start of a number's text, read up to sixteen at a time: its
// length, in the tiers the build can run (Scalar eight bytes at a time in a 64-bit word, Sse2
// (always on x86-64) all sixteen by one comparison), and the value of its digits, eight at a
// time in a 64-bit word. Each reads the sixteen bytes from p, so they must be readable even
// where the run is shorter. RunLength runs the widest tier; the tests run each on its own.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumojson::digitrun {

// Characters are taken eight at a time, the first in the lowest byte.
static_assert(std::endian::native == std::endian::little);

// The bytes read from the start of a run on.
inline constexpr int kRunBytes = 16;

inline std::uint64_t Eight(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The digits at the start of eight characters: a byte is a digit when its high half is 3 and
// adding 6 leaves it so (0x30 to 0x39). Adding 6 carries from a byte from 0xFA on into the next,
// but only after the first byte that is no digit, which is all that counts.
inline int EightRunLength(std::uint64_t chars) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0, kSix = 0x0606060606060606,
                            kThrees = 0x3333333333333333;
    const std::uint64_t notDigit = ((chars & kHigh) | ((chars + kSix) & kHigh) >> 4) ^ kThrees;
    return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

inline int RunLengthScalar(const char* p) {
    const int first = EightRunLength(Eight(p));
    return first < 8 ? first : 8 + EightRunLength(Eight(p + 8));
}

#ifdef __SSE2__
// The bytes that are no digit are those that, less '0', are 10 or more as unsigned bytes.
inline int RunLengthSse2(const char* p) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i values = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i notDigit = _mm_cmpeq_epi8(_mm_max_epu8(values, _mm_set1_epi8(10)), values);
    return std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(notDigit)) | 1u << 16);
}
#endif

inline int RunLength(const char* p) {
#ifdef __SSE2__
    return RunLengthSse2(p);
#else
    return RunLengthScalar(p);
#endif
}

// The number of eight digit characters (only their low halves count): pairs, then fours, then
// all eight, each step one multiplication for all lanes.
inline std::uint64_t EightValue(std::uint64_t chars) {
    const std::uint64_t pairs = (chars & 0x0F0F0F0F0F0F0F0F) * (1 + (10 << 8)) >> 8;
    const std::uint64_t fours = (pairs & 0x00FF00FF00FF00FF) * (1 + (100 << 16)) >> 16;
    return (fours & 0x0000FFFF0000FFFF) * (1 + (std::uint64_t{10000} << 32)) >> 32;
}

// The number of the first count (up to 8) characters of eight: the others shifted out, zeros
// shifted in ahead of them (in two steps, as a shift by 64 is not one).
inline std::uint64_t LeadingValue(std::uint64_t chars, int count) {
    const int half = 32 - 4 * count;
    return EightValue(chars << half << half);
}

inline constexpr std::uint64_t kPowersOfTen[] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000,
                                                 10000000000000000};

// The number the count (up to 16) digits from p write.
inline std::uint64_t RunValue(const char* p, int count) {
    if (count <= 8) return LeadingValue(Eight(p), count);
    return EightValue(Eight(p)) * kPowersOfTen[count - 8] + LeadingValue(Eight(p + 8), count - 8);
}

}  // namespace lumojson::digitrun
