// Which encoding a file's bytes fit: ASCII, UTF-8 (well-formed: no overlong form, no surrogate,
// nothing above U+10FFFF) or Shift-JIS as code page 932 has it (single bytes 00 to 7F and A1 to
// DF; lead bytes 81 to 9F and E0 to FC, each with a trail byte 40 to 7E or 80 to FC).
#include "platform/EncodingGuess.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The first byte at or after p that is not ASCII; end when there is none. Drawings are mostly
// ASCII: thirty-two bytes a step while all are, then eight, then one. A full reading feeds the
// guess every byte of a file without a byte-order mark: on a 1,000,000-entity drawing in code page
// 932 the steps of 32 bytes take it from 75 to 51 million instructions. (A names-only reading
// feeds it only the bytes from 0x80 on with their neighbours, which its scan of lines finds.)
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
        if ((word & kHighBits) != 0) break;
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
// piece; runs of ASCII go as in SkipAscii. One look-up tells what a byte may be: the bytes from
// 0x80 on come mostly in pairs, with a few ASCII bytes between them.
const unsigned char* SkipShiftJis(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned char role = kShiftJisRoles[*p];
        if ((role & kLead) != 0) {
            if (end - p < 2 || (kShiftJisRoles[p[1]] & kTrail) == 0) break;
            p += 2;
        } else if ((role & kAscii) != 0) {
            // Mostly one ASCII byte stands between two characters, or ends a piece.
            if (++p < end && *p < 0x80) p = SkipAscii(p, end);
        } else if ((role & kHighSingle) != 0) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

}  // namespace

// Once the bytes can no longer be UTF-8 (a file in code page 932 after its first character that
// is not ASCII), whole Shift-JIS characters are passed over at once; what they would change is
// settled.
void EncodingGuess::Feed(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (!Pending()) {
            p = utf8_ ? SkipAscii(p, end) : SkipShiftJis(p, end);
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
