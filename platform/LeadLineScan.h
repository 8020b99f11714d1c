// Internal to the platform layer: the scan that reads a block of a file's bytes for a sink that
// takes only the lines of one lead (LineLead), passing over every other line without looking at
// it line by line. One vector pass over the block marks the bytes that matter: the lead's first
// byte, NUL (the end of the text) and the bytes from 0x80 on (for the encoding guess); a vector
// without any of them is passed over at once. Only at a marked first byte is the line around it
// looked at, and only at the last line break of the block is the unfinished line found.
//
// The marks come in tiers: Scalar (one byte at a time, everywhere), Sse2 (sixteen bytes, always
// on x86-64) and Avx2 (thirty-two bytes, chosen at run time where the processor has it). Every
// tier gives the same answer; ScanLeadLines runs the widest the processor can, and the tests run
// each on its own.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/LineReader.h"
#include "platform/TextScan.h"
#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace platform::detail {

// ScanLeadLines's answer for a text that has ended (at the end of the file or at a NUL).
inline constexpr std::size_t kTextEnded = static_cast<std::size_t>(-1);

// The marks of a vector of bytes: bit k stands for its byte k.
struct LeadMarks {
    std::uint64_t firsts = 0;  // the lead's first byte
    std::uint64_t nuls = 0;
    std::uint64_t highs = 0;  // bytes from 0x80 on
};

// The marks of the n bytes (at most 64) from p on.
inline LeadMarks LeadMarksScalar(const char* p, std::size_t n, char first) {
    LeadMarks m;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        if (p[k] == first) m.firsts |= bit;
        if (p[k] == '\0') m.nuls |= bit;
        if (static_cast<unsigned char>(p[k]) >= 0x80) m.highs |= bit;
    }
    return m;
}

// The tiers' marks of one vector of bytes from p on.
struct ScalarMarks {
    static constexpr std::size_t kWidth = 64;
    static LeadMarks At(const char* p, char first) { return LeadMarksScalar(p, kWidth, first); }
};

#ifdef __SSE2__
struct Sse2Marks {
    static constexpr std::size_t kWidth = 16;
    static LeadMarks At(const char* p, char first) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = [](__m128i v) {
            return static_cast<std::uint16_t>(_mm_movemask_epi8(v));
        };
        return {mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(first))),
                mask(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())), mask(bytes)};
    }
};

#if defined(__GNUC__) && defined(__x86_64__)
#define LUMO_HAS_AVX2_TIER 1
struct Avx2Marks {
    static constexpr std::size_t kWidth = 32;
    __attribute__((target("avx2"))) static LeadMarks At(const char* p, char first) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i firsts = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(first));
        const __m256i nuls = _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256());
        return {static_cast<std::uint32_t>(_mm256_movemask_epi8(firsts)),
                static_cast<std::uint32_t>(_mm256_movemask_epi8(nuls)),
                static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))};
    }
};
#endif
#endif

// Whether the byte first at q begins a line of the lead in the lines from begin (where a line
// begins) to end: only blanks, tabs, other control characters and quotation marks stand between
// it and the line's start, and only control characters and quotation marks between it and one of
// the lead's second bytes. False too for a line the block does not finish before that byte.
inline bool BeginsLeadLine(const char* begin, const char* end, const char* q,
                           const LineLead& lead) {
    const auto unit = [](char c) { return static_cast<unsigned char>(c); };
    const char* r = q;
    while (r > begin && (unit(r[-1]) <= 0x20 || r[-1] == '"') && r[-1] != '\r' && r[-1] != '\n')
        --r;
    if (r > begin && r[-1] != '\r' && r[-1] != '\n') return false;
    const char* t = q + 1;
    while (t < end && (unit(*t) < 0x20 || *t == '"') && *t != '\r' && *t != '\n' && *t != '\0')
        ++t;
    return t < end && (*t == lead.seconds[0] || *t == lead.seconds[1]);
}

// The scan of one block, from begin (where a line begins, or the LF of a CR LF whose CR ended the
// last block: crPending) to end, with the marks of a tier (Marks):
// - line(from, to) gets every line of the lead, in order, as ForEachLine ends lines;
// - high(from, to) gets, in order and without overlap, pieces of the bytes from begin + fresh on
//   (those the last block did not hold) that hold the first of them, every byte from 0x80 on and
//   the byte after each: what an encoding guess must see, since a run of ASCII after the byte
//   that ends a character changes nothing; and after a NUL, every byte to the end.
// Answers how many bytes of an unfinished last line remain (none when atEnd), or kTextEnded when
// the text ended; sets crPending when a CR ends a block that is not the last.
template <class Marks, class OnLine, class OnHigh>
[[gnu::always_inline]] inline std::size_t ScanLeadLinesWith(const char* begin, const char* end,
                                                            bool atEnd, bool& crPending,
                                                            std::size_t fresh, const LineLead& lead,
                                                            OnLine& line, OnHigh& high) {
    const char* p = begin;
    if (crPending && p < end) {
        if (*p == '\n') ++p;
        crPending = false;
    }
    const char* fed = begin + fresh;  // the bytes before are the guess's
    if (fed < end) {
        high(fed, fed + 1);
        ++fed;
    }
    const char* handedTo = p;  // the lines before are handed over or passed over
    // The marked bytes of a vector from s on; what comes after a NUL is no line.
    const auto take = [&](const char* s, LeadMarks m) {
        if (m.nuls != 0) {
            if (fed < end) high(fed, end);
            fed = end;
            m.firsts &= (std::uint64_t{1} << std::countr_zero(m.nuls)) - 1;
        }
        if (m.highs != 0) {
            const char* from = s + std::countr_zero(m.highs);
            const char* to = std::min(s + (63 - std::countl_zero(m.highs)) + 2, end);
            if (to > fed) high(std::max(from, fed), to);
            fed = std::max(fed, to);
        }
        for (std::uint64_t f = m.firsts; f != 0; f &= f - 1) {
            const char* q = s + std::countr_zero(f);
            if (q < handedTo || !BeginsLeadLine(p, end, q, lead)) continue;
            const char* from = q;
            while (from > p && from[-1] != '\r' && from[-1] != '\n')
                --from;
            handedTo = FindLineBreakByte(q, end);
            if (handedTo == end && !atEnd) return;  // unfinished: the next block hands it over
            line(from, handedTo);
        }
    };
    const char* s = p;
    for (; static_cast<std::size_t>(end - s) >= Marks::kWidth; s += Marks::kWidth) {
        const LeadMarks m = Marks::At(s, lead.first);
        if ((m.firsts | m.nuls | m.highs) == 0) continue;
        take(s, m);
        if (m.nuls != 0) return kTextEnded;
    }
    const LeadMarks m = LeadMarksScalar(s, static_cast<std::size_t>(end - s), lead.first);
    take(s, m);
    if (m.nuls != 0 || atEnd) return kTextEnded;
    const char* last = end;  // where the unfinished line begins
    while (last > p && last[-1] != '\r' && last[-1] != '\n')
        --last;
    if (last == end && last > p && end[-1] == '\r') crPending = true;
    return static_cast<std::size_t>(end - last);
}

// The tiers of the scan, each with its own marks.
template <class OnLine, class OnHigh>
std::size_t ScanLeadLinesScalar(const char* begin, const char* end, bool atEnd, bool& crPending,
                                std::size_t fresh, const LineLead& lead, OnLine&& line,
                                OnHigh&& high) {
    return ScanLeadLinesWith<ScalarMarks>(begin, end, atEnd, crPending, fresh, lead, line, high);
}

#ifdef __SSE2__
template <class OnLine, class OnHigh>
std::size_t ScanLeadLinesSse2(const char* begin, const char* end, bool atEnd, bool& crPending,
                              std::size_t fresh, const LineLead& lead, OnLine&& line,
                              OnHigh&& high) {
    return ScanLeadLinesWith<Sse2Marks>(begin, end, atEnd, crPending, fresh, lead, line, high);
}
#endif

#ifdef LUMO_HAS_AVX2_TIER
template <class OnLine, class OnHigh>
__attribute__((target("avx2"))) std::size_t ScanLeadLinesAvx2(const char* begin, const char* end,
                                                              bool atEnd, bool& crPending,
                                                              std::size_t fresh,
                                                              const LineLead& lead, OnLine&& line,
                                                              OnHigh&& high) {
    return ScanLeadLinesWith<Avx2Marks>(begin, end, atEnd, crPending, fresh, lead, line, high);
}

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The widest tier the processor runs.
template <class OnLine, class OnHigh>
std::size_t ScanLeadLines(const char* begin, const char* end, bool atEnd, bool& crPending,
                          std::size_t fresh, const LineLead& lead, OnLine&& line, OnHigh&& high) {
#ifdef LUMO_HAS_AVX2_TIER
    if (HasAvx2()) return ScanLeadLinesAvx2(begin, end, atEnd, crPending, fresh, lead, line, high);
#endif
    return LUMO_WIDEST_TIER(ScanLeadLines)(begin, end, atEnd, crPending, fresh, lead, line, high);
}

}  // namespace platform::detail
