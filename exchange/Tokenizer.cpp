#include "exchange/Tokenizer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

template <class Char>
bool IsSeparator(Char c) {
    return c == Char{' '} || c == Char{'\t'};
}

// A character that goes into the current token as it stands while splitting is on: every one
// from U+0021 on except the quotation mark and "=", which end the splitting.
bool IsPlain(char16_t c) {
    return c > 0x20 && c != u'"' && c != u'=';
}

// The same for a byte of a line that splits before it is decoded: every byte from 0x80 on
// belongs to a character from U+0080 on.
bool IsPlain(char b) {
    return static_cast<unsigned char>(b) > 0x20 && b != '"' && b != '=';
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

#ifdef __SSE2__
// A mask of the bytes at p to p + 15 that are not plain: bit i for byte p[i].
unsigned NotPlainMask(const char* p) {
    const __m128i blank = _mm_set1_epi8(0x20), zero = _mm_setzero_si128();
    const __m128i quote = _mm_set1_epi8('"'), equals = _mm_set1_epi8('=');
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stop =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(bytes, blank), zero),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, equals)));
    return static_cast<unsigned>(_mm_movemask_epi8(stop));
}
#endif

// The first byte from p on that is not plain, or end, in a line that starts at line. Sixteen at
// a time with SSE2, as above; the last bytes of a line are looked at as the last sixteen of the
// line, so that nothing outside it is read.
const char* SkipPlain(const char* p, const char* end, const char* line) {
#ifdef __SSE2__
    for (; end - p >= 16; p += 16) {
        if (const unsigned mask = NotPlainMask(p); mask != 0) return p + std::countr_zero(mask);
    }
    if (p < end && end - line >= 16) {
        const auto rest = static_cast<int>(end - p);
        const unsigned mask = NotPlainMask(end - 16) >> (16 - rest);
        return mask != 0 ? p + std::countr_zero(mask) : end;
    }
#endif
    (void)line;
    while (p < end && IsPlain(*p))
        ++p;
    return p;
}

}  // namespace

void TokenTable::Split(std::u16string_view line) {
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    std::size_t slot = 0;
    byteSlots_ = 0;
    texts_[0] = {};
    for (;;) {
        while (p < end && IsSeparator(*p))
            ++p;
        const char16_t* const begin = p;
        p = SkipPlain(p, end);
        if (p < end && !IsSeparator(*p)) {
            slot = SplitCarefully(begin, end, slot);
            break;
        }
        texts_[slot] = {begin, static_cast<std::size_t>(p - begin)};
        // A separator after a token moves to the next slot; when the table is full, the rest of
        // the line is ignored.
        if (p == end || slot + 1 == kSlots) break;
        texts_[++slot] = {};
    }
    count_ = static_cast<int>(slot) + 1;
}

// As the text's Split, with the tokens in bytes; from where splitting turns careful, the rest of
// the line is decoded and split as text. It starts where a token starts, after a separator or
// at the line's start, so where a character starts.
void TokenTable::Split(std::string_view line, const platform::ByteDecoder& decoder) {
    decoder_ = &decoder;
    if (decoded_.size() < line.size()) decoded_.resize(line.size());
    decodedUsed_ = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    std::size_t slot = 0;
    bytes_[0] = {};
    isDecoded_[0] = false;
    for (;;) {
        while (p < end && IsSeparator(*p))
            ++p;
        const char* const begin = p;
        p = SkipPlain(p, end, line.data());
        if (p < end && !IsSeparator(*p)) {
            byteSlots_ = slot;
            const std::string_view rest(begin, static_cast<std::size_t>(end - begin));
            if (rest_.size() < rest.size()) rest_.resize(rest.size());
            const char16_t* const restEnd = decoder.DecodeTo(rest, rest_.data());
            count_ = static_cast<int>(SplitCarefully(rest_.data(), restEnd, slot)) + 1;
            return;
        }
        bytes_[slot] = {begin, static_cast<std::size_t>(p - begin)};
        if (p == end || slot + 1 == kSlots) break;
        bytes_[++slot] = {};
        isDecoded_[slot] = false;
    }
    byteSlots_ = slot + 1;
    count_ = static_cast<int>(slot) + 1;
}

// A token of ASCII bytes, as keywords and numbers are, is its bytes widened: its decoder would
// give the same. Any other token goes through the decoder.
std::u16string_view TokenTable::Decoded(std::size_t k) const {
    if (isDecoded_[k]) return texts_[k];
    const std::string_view bytes = bytes_[k];
    char16_t* const out = decoded_.data() + decodedUsed_;
    std::size_t units = 0;
    while (units < bytes.size() && static_cast<unsigned char>(bytes[units]) < 0x80) {
        out[units] = static_cast<char16_t>(bytes[units]);
        ++units;
    }
    if (units < bytes.size())
        units = static_cast<std::size_t>(decoder_->DecodeTo(bytes, out) - out);
    texts_[k] = {out, units};
    decodedUsed_ += units;
    isDecoded_[k] = true;
    return texts_[k];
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
                texts_[slot++] = {out + begin, used - begin};
                begin = used;
                continue;
            }
        }
        if (c < 0x20) continue;  // control characters are dropped, also after splitting ended
        out[used++] = c;
    }
    texts_[slot] = {out + begin, used - begin};
    return slot;
}
