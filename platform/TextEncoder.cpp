// Encoding text for a file in pieces. Runs of ASCII, which make up most of a command file, are
// narrowed eight code units at a time. Other characters in the ANSI code page come from a table
// filled on first use by asking the code page's converter about the one character: the ANSI code
// pages are stateless and encode character by character, so a text encodes to the bytes of its
// characters encoded one by one. Surrogates go to the converter as a run, a pair never split.
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lumo/Platform.h"
#include "platform/TextEncoder.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The number of ASCII code units at the start of text.
std::size_t AsciiPrefix(std::u16string_view text) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128());
        if (_mm_movemask_epi8(ascii) != 0xFFFF) break;
    }
#endif
    while (i < text.size() && text[i] < 0x80)
        ++i;
    return i;
}

// Appends the ASCII code units of text as bytes.
void AppendAscii(std::u16string_view ascii, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + ascii.size());
    char* bytes = out.data() + start;
    for (std::size_t k = 0; k < ascii.size(); ++k)
        bytes[k] = static_cast<char>(ascii[k]);
}

// Appends the UTF-8 form of the non-ASCII character at text[i]; answers the code units used.
// A lone surrogate becomes U+FFFD, as in EncodeUtf8.
std::size_t AppendUtf8Char(std::u16string_view text, std::size_t i, std::string& out) {
    char32_t cp = text[i];
    std::size_t used = 1;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        used = 2;
    } else if (IsSurrogate(static_cast<char16_t>(cp))) {
        cp = kReplacement;
    }
    char bytes[4];
    std::size_t n;
    if (cp < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        n = 1;
    } else if (cp < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        n = 2;
    } else {
        bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
        bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        n = 3;
    }
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    out.append(bytes, n);
    return used;
}

}  // namespace

// The bytes of each code unit in the ANSI code page, asked of the converter once per unit.
class TextEncoder::AnsiCache {
  public:
    AnsiCache() : entries_(0x10000, kUnknown) {
        std::u16string ascii(0x80, u'\0');
        std::string expected(0x80, '\0');
        for (int c = 0; c < 0x80; ++c) {
            ascii[c] = static_cast<char16_t>(c);
            expected[c] = static_cast<char>(c);
        }
        asciiAsIs_ = EncodeAnsi(ascii) == expected;
    }

    void Append(std::u16string_view text, std::string& out) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (asciiAsIs_) {
                const std::size_t ascii = AsciiPrefix(text.substr(i));
                AppendAscii(text.substr(i, ascii), out);
                i += ascii;
                if (i == text.size()) break;
            }
            if (IsSurrogate(text[i])) {
                std::size_t end = i + 1;
                while (end < text.size() && IsSurrogate(text[end]))
                    ++end;
                out += EncodeAnsi(text.substr(i, end - i));
                i = end;
                continue;
            }
            AppendUnit(text[i++], out);
        }
    }

  private:
    // A known entry has its top bit set, the count of its bytes in bits 24 and 25 and up to
    // three bytes below them.
    static constexpr std::uint32_t kUnknown = 0;
    static constexpr std::uint32_t kKnown = 0x80000000u;
    static constexpr std::uint32_t kTooLong = 0xC0000000u;  // more than three bytes: not kept

    void AppendUnit(char16_t c, std::string& out) {
        std::uint32_t& entry = entries_[c];
        if (entry == kUnknown) entry = Learn(c);
        if (entry == kTooLong) {
            out += EncodeAnsi(std::u16string_view(&c, 1));
            return;
        }
        const char bytes[3] = {static_cast<char>(entry), static_cast<char>(entry >> 8),
                               static_cast<char>(entry >> 16)};
        out.append(bytes, (entry >> 24) & 3);
    }

    static std::uint32_t Learn(char16_t c) {
        const std::string bytes = EncodeAnsi(std::u16string_view(&c, 1));
        if (bytes.size() > 3) return kTooLong;
        std::uint32_t entry = kKnown | static_cast<std::uint32_t>(bytes.size()) << 24;
        for (std::size_t k = 0; k < bytes.size(); ++k)
            entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
        return entry;
    }

    std::vector<std::uint32_t> entries_;
    bool asciiAsIs_ = false;
};

TextEncoder::TextEncoder(bool utf8) {
    if (!utf8 && AnsiCodePage() != 65001) ansi_ = std::make_unique<AnsiCache>();
}

TextEncoder::~TextEncoder() = default;

void TextEncoder::Append(std::u16string_view text, std::string& out) {
    if (ansi_) {
        ansi_->Append(text, out);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii = AsciiPrefix(text.substr(i));
        AppendAscii(text.substr(i, ascii), out);
        i += ascii;
        if (i < text.size()) i += AppendUtf8Char(text, i, out);
    }
}

}  // namespace platform
