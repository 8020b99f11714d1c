// Decoding UTF-8 and UTF-16. The UTF-8 decoder validates strictly (no overlong forms, no
// surrogates, nothing above U+10FFFF) and replaces each maximal invalid subsequence by U+FFFD,
// as Unicode recommends; runs of ASCII are copied sixteen bytes at a time where the processor
// can (CopyAscii). The decoders read each byte before they write over it, so they can decode in
// place. Encoding to UTF-8 is the text encoder's (TextEncoder.cpp).
#include <bit>
#include <cstring>

#include "lumo/Platform.h"
#include "platform/LineReader.h"
#include "platform/PlatformDetail.h"
#include "platform/TextScan.h"

namespace platform {
namespace {

using detail::HighSurrogateOf;
using detail::kReplacement;
using detail::LowSurrogateOf;

// The range the second byte of a sequence may take after lead byte b, and the sequence length;
// length 0 for a byte that cannot begin a sequence.
struct LeadInfo {
    int length;
    unsigned char low, high;
};

LeadInfo InfoOfLead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Whether b is the continuation byte of a sequence.
bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes the non-ASCII sequence at in[0]; writes its code units and returns the bytes used.
// Counts an invalid sequence in replaced. The three-byte sequences whose lead byte puts no bound
// of its own on the second (E1 to EC, EE, EF: most of the characters of Japanese text) come first,
// with one test of both continuation bytes.
std::size_t DecodeSequence(const unsigned char* in, std::size_t size, char16_t*& out,
                           std::size_t& replaced) {
    if (size >= 3 && in[0] >= 0xE1 && in[0] <= 0xEF && in[0] != 0xED && IsContinuation(in[1]) &&
        IsContinuation(in[2])) {
        *out++ = static_cast<char16_t>((in[0] & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
        return 3;
    }
    const LeadInfo lead = InfoOfLead(in[0]);
    if (lead.length == 0 || size < 2 || in[1] < lead.low || in[1] > lead.high) {
        *out++ = kReplacement;
        ++replaced;
        return 1;
    }
    char32_t cp = in[0] & (0xFF >> (lead.length + 1));
    for (int k = 1; k < lead.length; ++k) {
        if (static_cast<std::size_t>(k) >= size || !IsContinuation(in[k])) {
            *out++ = kReplacement;
            ++replaced;
            return static_cast<std::size_t>(k);
        }
        cp = (cp << 6) | (in[k] & 0x3F);
    }
    if (cp >= 0x10000) {
        *out++ = HighSurrogateOf(cp);
        *out++ = LowSurrogateOf(cp);
    } else {
        *out++ = static_cast<char16_t>(cp);
    }
    return static_cast<std::size_t>(lead.length);
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    std::size_t replaced = 0;
    text.resize(
        static_cast<std::size_t>(detail::DecodeUtf8To(bytes, text.data(), replaced) - text.data()));
    return text;
}

namespace detail {

char16_t* DecodeUtf8To(std::string_view bytes, char16_t* out, std::size_t& replaced) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        if (in[i] >= 0x80) {
            i += DecodeSequence(in + i, size - i, out, replaced);
            continue;
        }
        const std::size_t ascii = CopyAscii(in + i, size - i, out);
        i += ascii;
        out += ascii;
    }
    return out;
}

char16_t* DecodeUtf16To(std::string_view bytes, bool bigEndian, char16_t* out,
                        std::size_t& replaced) {
    const std::size_t units = bytes.size() / 2;
    if (bigEndian == (std::endian::native == std::endian::big)) {
        std::memmove(out, bytes.data(), units * 2);
    } else {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        for (std::size_t k = 0; k < units; ++k) {
            const unsigned char low = in[2 * k + (bigEndian ? 1 : 0)];
            const unsigned char high = in[2 * k + (bigEndian ? 0 : 1)];
            out[k] = static_cast<char16_t>(high << 8 | low);
        }
    }
    out += units;
    if (bytes.size() % 2 != 0) {
        *out++ = kReplacement;
        ++replaced;
    }
    return out;
}

const SplitDecoder& Utf8Decoder() {
    // A byte below 0x80 is never part of a longer sequence, and a sequence cut short decodes to
    // U+FFFD whether the text ends there or an ASCII byte follows: pieces decode as the whole.
    class Utf8 final : public SplitDecoder {
      public:
        char16_t* DecodeTo(std::string_view bytes, char16_t* out,
                           std::size_t& replaced) const override {
            return DecodeUtf8To(bytes, out, replaced);
        }
    };
    static const Utf8 decoder;
    return decoder;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text(bytes.size() / 2 + 1, u'\0');
    std::size_t replaced = 0;
    text.resize(static_cast<std::size_t>(DecodeUtf16To(bytes, bigEndian, text.data(), replaced) -
                                         text.data()));
    return text;
}

}  // namespace detail
}  // namespace platform
