// Internal to the platform layer: the scan that reads a block of a file's bytes for a sink that
// takes only the lines of one lead (LineLead), passing over every other line without looking at
// it line by line. One vector pass over the block marks the bytes that matter: the lead's second
// bytes (rarer in a drawing than its first, which begins many other lines), NUL (the end of the
// text) and the bytes from 0x80 on (for the encoding guess); a vector without any of them is
// passed over at once. Only at a marked second byte is the line around it looked at, and only at
// the last line break of the block is the unfinished line found.
//
// The marks of 64 bytes come in tiers: Scalar (one byte at a time, everywhere), Sse2 (four vectors
// of sixteen bytes, always on x86-64) and Avx2 (two vectors of thirty-two bytes, chosen at run time
// where the processor has it and its table fits the lead). Every tier gives the same answer;
// ScanLeadLines runs the widest the processor can, and the tests run each on its own.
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

// The marks of up to 64 bytes: bit k stands for byte k.
struct LeadMarks {
    std::uint64_t seconds = 0;  // the lead's second bytes
    std::uint64_t nuls = 0;
    std::uint64_t highs = 0;  // bytes from 0x80 on
};

// The marks of the n bytes (at most 64) from p on.
inline LeadMarks LeadMarksScalar(const char* p, std::size_t n, const LineLead& lead) {
    LeadMarks m;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        if (p[k] == lead.seconds[0] || p[k] == lead.seconds[1]) m.seconds |= bit;
        if (p[k] == '\0') m.nuls |= bit;
        if (static_cast<unsigned char>(p[k]) >= 0x80) m.highs |= bit;
    }
    return m;
}

// The tiers' marks of the 64 bytes from p on, for a lead and whether the bytes from 0x80 on are
// wanted (guessing): Any tells at once whether any byte is marked, At gives the marks.
class ScalarMarks {
  public:
    ScalarMarks(const LineLead& lead, bool) : lead_(lead) {}
    // Takes every vector: its marks are worked out once, by At.
    bool Any(const char*) const { return true; }
    LeadMarks At(const char* p) const { return LeadMarksScalar(p, 64, lead_); }

  private:
    const LineLead& lead_;
};

#ifdef __SSE2__
// Four vectors of sixteen bytes.
class Sse2Marks {
  public:
    Sse2Marks(const LineLead& lead, bool guessing)
        : lead_(lead), highs_(guessing ? '\x80' : '\0') {}
    bool Any(const char* p) const {
        const __m128i all = _mm_or_si128(_mm_or_si128(Marked(Load(p)), Marked(Load(p + 16))),
                                         _mm_or_si128(Marked(Load(p + 32)), Marked(Load(p + 48))));
        return _mm_movemask_epi8(all) != 0;
    }
    LeadMarks At(const char* p) const {
        LeadMarks m;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = Load(p + 16 * k);
            const auto mask = [k](__m128i v) {
                return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(v)))
                       << (16 * k);
            };
            m.seconds |= mask(Seconds(bytes));
            m.nuls |= mask(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
            m.highs |= mask(bytes);
        }
        return m;
    }

  private:
    static __m128i Load(const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    // A byte's high bit is set when it is marked.
    __m128i Seconds(__m128i bytes) const {
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(lead_.seconds[0])),
                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(lead_.seconds[1])));
    }
    __m128i Marked(__m128i bytes) const {
        return _mm_or_si128(
            _mm_or_si128(Seconds(bytes), _mm_cmpeq_epi8(bytes, _mm_setzero_si128())),
            _mm_and_si128(bytes, _mm_set1_epi8(highs_)));
    }

    const LineLead& lead_;
    char highs_;  // 0x80 when the bytes from 0x80 on are marked
};

#if defined(__GNUC__) && defined(__x86_64__)
#define LUMO_HAS_AVX2_TIER 1
// Two vectors of thirty-two bytes. Any looks a byte up by its low four bits in a table of sixteen
// (a byte from 0x80 on finds 0 there) and marks it when it finds itself: the table holds NUL and
// the two second bytes each at its own place and, everywhere else, a byte that no byte with those
// low bits equals. So Any takes one look-up and one comparison a vector, for a lead whose second
// bytes are ASCII and differ in their low four bits from each other and from NUL (Fits).
class Avx2Marks {
  public:
    static constexpr bool Fits(const LineLead& lead) {
        const auto low = [](char c) { return c & 0x0F; };
        const auto ascii = [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; };
        return ascii(lead.seconds[0]) && ascii(lead.seconds[1]) && low(lead.seconds[0]) != 0 &&
               low(lead.seconds[1]) != 0 && low(lead.seconds[0]) != low(lead.seconds[1]);
    }
    Avx2Marks(const LineLead& lead, bool guessing) : lead_(lead), guessing_(guessing) {
        for (int k = 0; k < 16; ++k)
            table_[k] = static_cast<char>((k + 1) & 0x0F);
        table_[0] = '\0';
        for (const char second : lead.seconds)
            table_[second & 0x0F] = second;
    }
    __attribute__((target("avx2"))) bool Any(const char* p) const {
        const __m256i table =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table_)));
        const __m256i low = Load(p), high = Load(p + 32);
        const __m256i found =
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, low), low),
                            _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, high), high));
        // A byte from 0x80 on has its high bit set, as a byte found has.
        const __m256i marked =
            guessing_ ? _mm256_or_si256(found, _mm256_or_si256(low, high)) : found;
        return _mm256_movemask_epi8(marked) != 0;
    }
    __attribute__((target("avx2"))) LeadMarks At(const char* p) const {
        const __m256i low = Load(p), high = Load(p + 32);
        const __m256i zero = _mm256_setzero_si256();
        return {Mask(Seconds(low), Seconds(high)),
                Mask(_mm256_cmpeq_epi8(low, zero), _mm256_cmpeq_epi8(high, zero)), Mask(low, high)};
    }

  private:
    __attribute__((target("avx2"))) static __m256i Load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    __attribute__((target("avx2"))) __m256i Seconds(__m256i bytes) const {
        return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(lead_.seconds[0])),
                               _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(lead_.seconds[1])));
    }
    __attribute__((target("avx2"))) static std::uint64_t Mask(__m256i low, __m256i high) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
                   << 32;
    }

    const LineLead& lead_;
    bool guessing_;
    char table_[16];
};
#endif
#endif

// Where the line begins whose lead the byte at q, one of the lead's second bytes, ends, in the
// lines from begin (where a line begins) on; nullptr when it ends none: only control characters
// and quotation marks stand between it and the lead's first byte before it, and only blanks,
// tabs, other control characters and quotation marks between that and the line's start. (No NUL
// stands before q: the text ended there, and nothing after it is marked.)
inline const char* LineLeadStart(const char* begin, const char* q, const LineLead& lead) {
    const auto unit = [](char c) { return static_cast<unsigned char>(c); };
    const char* t = q;
    while (t > begin && (unit(t[-1]) < 0x20 || t[-1] == '"') && t[-1] != '\r' && t[-1] != '\n')
        --t;
    if (t == begin || t[-1] != lead.first) return nullptr;
    const char* r = t - 1;
    while (r > begin && (unit(r[-1]) <= 0x20 || r[-1] == '"') && r[-1] != '\r' && r[-1] != '\n')
        --r;
    return r == begin || r[-1] == '\r' || r[-1] == '\n' ? r : nullptr;
}

// The scan of one block, from begin (where a line begins, or the LF of a CR LF whose CR ended the
// last block: crPending) to end, with the marks of a tier (Marks):
// - line(from, to) gets every line of the lead, in order, as ForEachLine ends lines;
// - high(from, to), when guessing, gets, in order and without overlap, pieces of the bytes from
//   begin + fresh on (those the last block did not hold) that hold the first of them, every byte
//   from 0x80 on and the byte after each: what an encoding guess must see, since a run of ASCII
//   after the byte that ends a character changes nothing; and after a NUL, every byte to the end.
// Answers how many bytes of an unfinished last line remain (none when atEnd), or kTextEnded when
// the text ended; sets crPending when a CR ends a block that is not the last.
template <class Marks, class OnLine, class OnHigh>
[[gnu::always_inline]] inline std::size_t ScanLeadLinesWith(const char* begin, const char* end,
                                                            bool atEnd, bool& crPending,
                                                            std::size_t fresh, const LineLead& lead,
                                                            bool guessing, OnLine& line,
                                                            OnHigh& high) {
    const char* p = begin;
    if (crPending && p < end) {
        if (*p == '\n') ++p;
        crPending = false;
    }
    const char* fed = begin + fresh;  // the bytes before are the guess's
    if (guessing && fed < end) {
        high(fed, fed + 1);
        ++fed;
    }
    const char* handedTo = p;  // the lines before are handed over or passed over
    // The marked bytes of a vector from s on; what comes after a NUL is no line.
    const auto take = [&](const char* s, LeadMarks m) {
        if (m.nuls != 0) {
            if (guessing && fed < end) high(fed, end);
            fed = end;
            m.seconds &= (std::uint64_t{1} << std::countr_zero(m.nuls)) - 1;
        }
        if (guessing && m.highs != 0) {
            const char* from = s + std::countr_zero(m.highs);
            const char* to = std::min(s + (63 - std::countl_zero(m.highs)) + 2, end);
            if (to > fed) high(std::max(from, fed), to);
            fed = std::max(fed, to);
        }
        for (std::uint64_t f = m.seconds; f != 0; f &= f - 1) {
            const char* q = s + std::countr_zero(f);
            if (q < handedTo) continue;
            const char* const from = LineLeadStart(p, q, lead);
            if (from == nullptr) continue;
            handedTo = FindLineBreakByte(q, end);
            if (handedTo == end && !atEnd) return;  // unfinished: the next block hands it over
            line(from, handedTo);
        }
    };
    // The vectors are taken in batches: first the places of those with a marked byte are listed,
    // without a branch on each (whether one is marked is as good as random to the processor),
    // then these are taken in order.
    const Marks marks(lead, guessing);
    constexpr std::size_t kBatch = 256;
    std::uint32_t marked[kBatch];
    const char* s = p;
    while (end - s >= 64) {
        const std::size_t vectors = std::min(kBatch, static_cast<std::size_t>(end - s) / 64);
        std::size_t count = 0;
        for (std::size_t k = 0; k < vectors; ++k) {
            marked[count] = static_cast<std::uint32_t>(k);
            count += marks.Any(s + 64 * k) ? 1 : 0;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const char* const v = s + 64 * marked[i];
            const LeadMarks m = marks.At(v);
            take(v, m);
            if (m.nuls != 0) return kTextEnded;
        }
        s += 64 * vectors;
    }
    const LeadMarks m = LeadMarksScalar(s, static_cast<std::size_t>(end - s), lead);
    take(s, m);
    if (m.nuls != 0 || atEnd) return kTextEnded;
    const char* last = end;  // where the unfinished line begins
    while (last > p && last[-1] != '\r' && last[-1] != '\n')
        --last;
    if (last == end && last > p && end[-1] == '\r') crPending = true;
    return static_cast<std::size_t>(end - last);
}

// The scan made apart for guessing and for not guessing, so that a file whose byte-order mark
// names its encoding does not pay for marking the bytes from 0x80 on.
template <class Marks, class OnLine, class OnHigh>
[[gnu::always_inline]] inline std::size_t ScanLeadLinesOf(const char* begin, const char* end,
                                                          bool atEnd, bool& crPending,
                                                          std::size_t fresh, const LineLead& lead,
                                                          bool guessing, OnLine& line,
                                                          OnHigh& high) {
    if (guessing)
        return ScanLeadLinesWith<Marks>(begin, end, atEnd, crPending, fresh, lead, true, line,
                                        high);
    return ScanLeadLinesWith<Marks>(begin, end, atEnd, crPending, fresh, lead, false, line, high);
}

// The tiers of the scan, each with its own marks.
template <class OnLine, class OnHigh>
std::size_t ScanLeadLinesScalar(const char* begin, const char* end, bool atEnd, bool& crPending,
                                std::size_t fresh, const LineLead& lead, bool guessing,
                                OnLine&& line, OnHigh&& high) {
    return ScanLeadLinesOf<ScalarMarks>(begin, end, atEnd, crPending, fresh, lead, guessing, line,
                                        high);
}

#ifdef __SSE2__
template <class OnLine, class OnHigh>
std::size_t ScanLeadLinesSse2(const char* begin, const char* end, bool atEnd, bool& crPending,
                              std::size_t fresh, const LineLead& lead, bool guessing, OnLine&& line,
                              OnHigh&& high) {
    return ScanLeadLinesOf<Sse2Marks>(begin, end, atEnd, crPending, fresh, lead, guessing, line,
                                      high);
}
#endif

#ifdef LUMO_HAS_AVX2_TIER
template <class OnLine, class OnHigh>
__attribute__((target("avx2"))) std::size_t ScanLeadLinesAvx2(const char* begin, const char* end,
                                                              bool atEnd, bool& crPending,
                                                              std::size_t fresh,
                                                              const LineLead& lead, bool guessing,
                                                              OnLine&& line, OnHigh&& high) {
    return ScanLeadLinesOf<Avx2Marks>(begin, end, atEnd, crPending, fresh, lead, guessing, line,
                                      high);
}

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The widest tier the processor runs.
template <class OnLine, class OnHigh>
std::size_t ScanLeadLines(const char* begin, const char* end, bool atEnd, bool& crPending,
                          std::size_t fresh, const LineLead& lead, bool guessing, OnLine&& line,
                          OnHigh&& high) {
#ifdef LUMO_HAS_AVX2_TIER
    if (HasAvx2() && Avx2Marks::Fits(lead))
        return ScanLeadLinesAvx2(begin, end, atEnd, crPending, fresh, lead, guessing, line, high);
#endif
    return LUMO_WIDEST_TIER(ScanLeadLines)(begin, end, atEnd, crPending, fresh, lead, guessing,
                                           line, high);
}

}  // namespace platform::detail
