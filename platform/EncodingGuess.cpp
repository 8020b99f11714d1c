// Which encoding a file's bytes fit: ASCII, UTF-8 (well-formed: no overlong form, no surrogate,
// nothing above U+10FFFF) or Shift-JIS as code page 932 has it (single bytes 00 to 7F and A1 to
// DF; lead bytes 81 to 9F and E0 to FC, each with a trail byte 40 to 7E or 80 to FC).
#include "platform/EncodingGuess.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The first byte at or after p that is not ASCII; end when there is none. Drawings are mostly
// ASCII: thirty-two bytes a step while all are, then eight, the first byte that is not found in
// its word, and one by one at the end. A full reading feeds the guess every byte of a file without
// a byte-order mark: on a 1,000,000-entity drawing in code page 932 the steps of 32 bytes take it
// from 75 to 51 million instructions. (A names-only reading feeds it only the bytes from 0x80 on
// with their neighbours, which its scan of lines finds.)
const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; end - p >= 32; p += 32) {
        std::uint64_t words[4];
        std::memcpy(words, p, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) break;
    }
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t high = word & kHighBits;
        if (high == 0) continue;
        // The first byte in memory order with its high bit set.
        if constexpr (std::endian::native == std::endian::little) {
            return p + std::countr_zero(high) / 8;
        } else {
            return p + std::countl_zero(high) / 8;
        }
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

constexpr bool Within(unsigned char b, unsigned char low, unsigned char high) {
    return b >= low && b <= high;
}

constexpr bool IsShiftJisLead(unsigned char b) {
    return Within(b, 0x81, 0x9F) || Within(b, 0xE0, 0xFC);
}

constexpr bool IsShiftJisTrail(unsigned char b) {
    return Within(b, 0x40, 0x7E) || Within(b, 0x80, 0xFC);
}

// What a byte is to Shift-JIS, as bits: a character of its own (00 to 7F, A1 to DF), a lead byte
// (81 to 9F, E0 to FC), a trail byte (40 to 7E, 80 to FC).
constexpr unsigned char kSingle = 1, kLead = 2, kTrail = 4;

constexpr std::array<unsigned char, 256> ShiftJisBytes() {
    std::array<unsigned char, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const bool single = byte < 0x80 || Within(byte, 0xA1, 0xDF);
        kinds[byte] =
            static_cast<unsigned char>((single ? kSingle : 0) | (IsShiftJisLead(byte) ? kLead : 0) |
                                       (IsShiftJisTrail(byte) ? kTrail : 0));
    }
    return kinds;
}

constexpr std::array<unsigned char, 256> kShiftJisBytes = ShiftJisBytes();

}  // namespace

namespace detail {

const unsigned char* SkipShiftJisOneByOne(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80 || Within(b, 0xA1, 0xDF)) {
            ++p;
        } else if (IsShiftJisLead(b) && end - p >= 2 && IsShiftJisTrail(p[1])) {
            p += 2;
        } else {
            break;
        }
    }
    return p;
}

// Between runs of ASCII, eight characters a turn, a character a step: the step is one byte or two
// by the byte's kind and the next one's, chosen without a branch, and a turn always takes its eight
// steps unless a byte fits no character, so that ASCII and Japanese characters mixed in a text
// cost no mispredicted branch each. A turn reads at most sixteen bytes. The last bytes go one
// by one.
const unsigned char* SkipShiftJis(const unsigned char* p, const unsigned char* end) {
    for (;;) {
        p = SkipAscii(p, end);
        if (end - p < 16) break;
        for (int step = 0; step < 8; ++step) {
            // kLead when this byte is a lead and the next a trail: the two make a character.
            const unsigned pair = kShiftJisBytes[*p] & (kShiftJisBytes[p[1]] >> 1) & kLead;
            if (((kShiftJisBytes[*p] & kSingle) | pair) == 0) return p;
            p += 1 + pair / kLead;
        }
    }
    return SkipShiftJisOneByOne(p, end);
}

}  // namespace detail

// Once the bytes can no longer be UTF-8 (a file in code page 932 after its first character that
// is not ASCII), whole Shift-JIS characters are passed over at once; what they would change is
// settled.
void EncodingGuess::Feed(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (!Pending()) {
            p = utf8_ ? SkipAscii(p, end) : detail::SkipShiftJis(p, end);
            if (p == end) break;
        }
        Byte(*p++);
    }
}

int EncodingGuess::CodePage() const {
    if (ascii_) return 20127;
    if (utf8_ && utf8Pending_ == 0) return 65001;
    if (shiftJis_ && !shiftJisTrail_) return 932;
    return 0;
}

void EncodingGuess::Byte(unsigned char b) {
    if (b >= 0x80) ascii_ = false;
    if (utf8_) Utf8Byte(b);
    if (shiftJis_) ShiftJisByte(b);
}

void EncodingGuess::Utf8Byte(unsigned char b) {
    if (utf8Pending_ > 0) {
        utf8_ = Within(b, utf8Low_, utf8High_);
        --utf8Pending_;
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        return;
    }
    if (b < 0x80) return;
    if (Within(b, 0xC2, 0xDF)) {
        utf8Pending_ = 1;
    } else if (Within(b, 0xE0, 0xEF)) {
        utf8Pending_ = 2;
        if (b == 0xE0) utf8Low_ = 0xA0;   // no overlong form
        if (b == 0xED) utf8High_ = 0x9F;  // no surrogate
    } else if (Within(b, 0xF0, 0xF4)) {
        utf8Pending_ = 3;
        if (b == 0xF0) utf8Low_ = 0x90;   // no overlong form
        if (b == 0xF4) utf8High_ = 0x8F;  // nothing above U+10FFFF
    } else {
        utf8_ = false;
    }
}

void EncodingGuess::ShiftJisByte(unsigned char b) {
    if (shiftJisTrail_) {
        shiftJis_ = IsShiftJisTrail(b);
        shiftJisTrail_ = false;
        return;
    }
    if (b < 0x80 || Within(b, 0xA1, 0xDF)) return;
    if (IsShiftJisLead(b)) {
        shiftJisTrail_ = true;
    } else {
        shiftJis_ = false;
    }
}

}  // namespace platform
