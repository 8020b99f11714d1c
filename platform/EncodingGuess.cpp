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

// Past the ASCII byte at p and the run of ASCII after it. Between two characters that are not
// ASCII mostly one ASCII byte stands, or one ends a piece, so the next byte is looked at first.
const unsigned char* SkipAsciiFrom(const unsigned char* p, const unsigned char* end) {
    return ++p < end && *p < 0x80 ? SkipAscii(p, end) : p;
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

// What a byte may be in Shift-JIS, as bits: ASCII, another character of its own, a lead byte, a
// trail byte.
constexpr unsigned char kAscii = 1, kHighSingle = 2, kLead = 4, kTrail = 8;
constexpr std::array<unsigned char, 256> kShiftJisRoles = [] {
    std::array<unsigned char, 256> roles{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        roles[byte] = static_cast<unsigned char>(
            (byte < 0x80 ? kAscii : 0) | (Within(byte, 0xA1, 0xDF) ? kHighSingle : 0) |
            (IsShiftJisLead(byte) ? kLead : 0) | (IsShiftJisTrail(byte) ? kTrail : 0));
    }
    return roles;
}();

// The first byte at or after p that does not begin a whole Shift-JIS character; end when there is
// none. Stops at a byte that fits no character and at a lead byte whose trail is not in the
// piece; runs of ASCII go as in SkipAsciiFrom. One look-up tells what a byte may be: the bytes from
// 0x80 on come mostly in pairs, with a few ASCII bytes between them.
const unsigned char* SkipShiftJis(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned char role = kShiftJisRoles[*p];
        if ((role & kLead) != 0) {
            if (end - p < 2 || (kShiftJisRoles[p[1]] & kTrail) == 0) break;
            p += 2;
        } else if ((role & kAscii) != 0) {
            p = SkipAsciiFrom(p, end);
        } else if ((role & kHighSingle) != 0) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

// A byte from 0x80 on that begins a well-formed UTF-8 character: how many bytes follow it, and
// the range of the first of them (the others are 80 to BF); more is 0 for any other byte.
struct Utf8Lead {
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;
};

constexpr Utf8Lead Utf8LeadOf(unsigned char b) {
    if (Within(b, 0xC2, 0xDF)) return {1};
    if (Within(b, 0xE0, 0xEF)) {
        // no overlong form, no surrogate
        return {2, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    }
    if (Within(b, 0xF0, 0xF4)) {
        // no overlong form, nothing above U+10FFFF
        return {3, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};
}

// The first byte at or after p that does not begin a whole well-formed UTF-8 character; end when
// there is none. Stops at a byte that fits no character and at a character that the piece does
// not hold whole; runs of ASCII go as in SkipAsciiFrom.
const unsigned char* SkipUtf8(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        if (*p < 0x80) {
            p = SkipAsciiFrom(p, end);
            continue;
        }
        const Utf8Lead lead = Utf8LeadOf(*p);
        if (lead.more == 0 || end - p <= lead.more || !Within(p[1], lead.low, lead.high)) break;
        for (int k = 2; k <= lead.more; ++k) {
            if (!Within(p[k], 0x80, 0xBF)) return p;
        }
        p += 1 + lead.more;
    }
    return p;
}

}  // namespace

// Once the bytes fit only one of UTF-8 and Shift-JIS (a file after its first character that is
// not ASCII), whole characters of that one are passed over at once; what they would change is
// settled. Once they fit neither, nothing can change the answer.
void EncodingGuess::Feed(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (!Pending()) {
            if (utf8_) {
                p = shiftJis_ ? SkipAscii(p, end) : SkipUtf8(p, end);
            } else if (shiftJis_) {
                p = SkipShiftJis(p, end);
            } else {
                return;
            }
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
    const Utf8Lead lead = Utf8LeadOf(b);
    utf8_ = lead.more > 0;
    utf8Pending_ = lead.more;
    utf8Low_ = lead.low;
    utf8High_ = lead.high;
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
