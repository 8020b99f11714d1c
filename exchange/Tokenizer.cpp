#include "exchange/Tokenizer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A character that goes into the current token as it stands while splitting is on: every one
// from U+0021 on except the quotation mark and "=", which end the splitting.
bool IsPlain(char16_t c) {
    return c > 0x20 && c != u'"' && c != u'=';
}

// The first character from p on that is not plain, or end. Eight at a time with SSE2; then four
// at a time where it can: a word of four plain characters has none at or below U+0020 and none
// equal to the quotation mark or "=". The test may flag a character after a real one (by a
// borrow), never miss one; the characters of a flagged word are then looked at one by one.
const char16_t* SkipPlain(const char16_t* p, const char16_t* end) {
#ifdef __SSE2__
    // Eight at a time: a unit at or below U+0020 leaves nothing when U+0020 is subtracted with
    // saturation; the mask of the comparisons then points at the first unit that is not plain.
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
#endif
    constexpr std::uint64_t kOnes = 0x0001000100010001u;
    constexpr std::uint64_t kHighs = 0x8000800080008000u;
    constexpr std::uint64_t kQuotes = kOnes * u'"', kEquals = kOnes * u'=';
    for (; end - p >= 4; p += 4) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t quote = word ^ kQuotes, equals = word ^ kEquals;
        const std::uint64_t flagged = ((word - kOnes * 0x21) & ~word) | ((quote - kOnes) & ~quote) |
                                      ((equals - kOnes) & ~equals);
        if ((flagged & kHighs) != 0) break;
    }
    while (p < end && IsPlain(*p))
        ++p;
    return p;
}

}  // namespace

void TokenTable::Split(std::u16string_view line) {
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    std::size_t slot = 0;
    slots_[0] = {};
    for (;;) {
        while (p < end && IsSeparator(*p))
            ++p;
        const char16_t* const begin = p;
        p = SkipPlain(p, end);
        if (p < end && !IsSeparator(*p)) {
            slot = SplitCarefully(begin, end, slot);
            break;
        }
        slots_[slot] = {begin, static_cast<std::size_t>(p - begin)};
        // A separator after a token moves to the next slot; when the table is full, the rest of
        // the line is ignored.
        if (p == end || slot + 1 == kSlots) break;
        slots_[++slot] = {};
    }
    count_ = static_cast<int>(slot) + 1;
}

std::size_t TokenTable::SplitCarefully(const char16_t* p, const char16_t* end, std::size_t slot) {
    // No token is longer than the rest of the line, so the buffer never grows inside the loop.
    const auto rest = static_cast<std::size_t>(end - p);
    if (chars_.size() < rest) chars_.resize(rest);
    char16_t* const out = chars_.data();
    std::size_t used = 0;   // characters written to the buffer
    std::size_t begin = 0;  // where the current slot's token starts
    bool splitting = true;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x7F && splitting) {
            if (c == u'"') {
                splitting = false;
                continue;
            }
            if (c == u'=') splitting = false;
            if (IsSeparator(c)) {
                if (used == begin) continue;  // a run of separators makes no empty token
                if (slot + 1 == kSlots) break;
                slots_[slot++] = {out + begin, used - begin};
                begin = used;
                continue;
            }
        }
        if (c < 0x20) continue;  // control characters are dropped, also after splitting ended
        out[used++] = c;
    }
    slots_[slot] = {out + begin, used - begin};
    return slot;
}
