// Encoding text for a file in pieces, and UTF-8 whole. Runs of ASCII, which make up most of a
// command file, are found eight code units at a time where the processor can (AsciiPrefix) and
// narrowed in a plain loop, which the compiler vectorises. Other characters in a code page come
// from a table filled on first use by asking the code page's converter about the one character:
// the ANSI code pages are stateless and encode character by character, so a text encodes to the
// bytes of its characters encoded one by one. The table also keeps whether the character was
// replaced: its bytes decode to something else. Surrogates go to the converter one character at a
// time, a pair never split.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"
#include "platform/TextEncoder.h"
#include "platform/TextScan.h"

namespace platform {
namespace {

using detail::AsciiPrefix;
using detail::CharOfPair;
using detail::IsHighSurrogate;
using detail::IsLowSurrogate;
using detail::IsSurrogate;
using detail::kReplacement;

// Appends the ASCII code units of text as bytes. They are narrowed on the stack a piece at a time
// and appended as bytes: growing out first would clear the bytes only to write them again.
inline void AppendAscii(std::u16string_view ascii, std::string& out) {
    char bytes[256];
    while (!ascii.empty()) {
        const std::size_t piece = std::min(ascii.size(), sizeof bytes);
        for (std::size_t k = 0; k < piece; ++k)
            bytes[k] = static_cast<char>(ascii[k]);
        out.append(bytes, piece);
        ascii.remove_prefix(piece);
    }
}

// Writes the UTF-8 form of the non-ASCII character at text[i] from out on, at most four bytes: a
// surrogate pair as one character, a lone surrogate as U+FFFD, which counts in replaced. Adds the
// bytes written to written and answers the code units used.
std::size_t PutUtf8Char(std::u16string_view text, std::size_t i, char* out, std::size_t& written,
                        std::size_t& replaced) {
    char32_t cp = text[i];
    std::size_t used = 1;
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        cp = CharOfPair(text[i], text[i + 1]);
        used = 2;
    } else if (IsSurrogate(text[i])) {
        cp = kReplacement;
        ++replaced;
    }
    std::size_t n;
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        n = 1;
    } else if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        n = 2;
    } else {
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        n = 3;
    }
    out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    written += n;
    return used;
}

// Appends the UTF-8 form of the characters from text[i] on up to the next ASCII unit, and answers
// where it stopped. They are gathered on the stack and appended at once: appending each
// character on its own cost more than encoding it.
std::size_t AppendUtf8Run(std::u16string_view text, std::size_t i, std::string& out,
                          std::size_t& replaced) {
    char bytes[4 * 64];
    std::size_t n = 0;
    while (i < text.size() && text[i] >= 0x80 && n <= sizeof bytes - 4)
        i += PutUtf8Char(text, i, bytes + n, n, replaced);
    out.append(bytes, n);
    return i;
}

}  // namespace

// The bytes of each code unit in a code page, asked of the converter once per unit.
class TextEncoder::AnsiCache {
  public:
    explicit AnsiCache(int codePage) : codePage_(codePage), entries_(0x10000, kUnknown) {
        std::u16string ascii(0x80, u'\0');
        std::string expected(0x80, '\0');
        for (int c = 0; c < 0x80; ++c) {
            ascii[c] = static_cast<char16_t>(c);
            expected[c] = static_cast<char>(c);
        }
        asciiAsIs_ = detail::EncodeCodePage(codePage_, ascii) == expected;
    }

    void Append(std::u16string_view text, std::string& out, std::size_t& replaced) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (asciiAsIs_) {
                const std::size_t ascii = AsciiPrefix(text.substr(i));
                AppendAscii(text.substr(i, ascii), out);
                i += ascii;
                if (i == text.size()) break;
            }
            if (IsSurrogate(text[i])) {
                const bool pair =
                    i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
                const std::size_t length = pair ? 2 : 1;
                replaced += AppendChar(text.substr(i, length), out) ? 0 : 1;
                i += length;
                continue;
            }
            const std::size_t end = AppendRun(text, i, out, replaced);
            if (end == i) {
                AppendLongUnit(text[i++], out, replaced);
            } else {
                i = end;
            }
        }
    }

    bool AsciiAsIs() const { return asciiAsIs_; }

  private:
    // A known entry has its top bit set, whether the character was replaced in bit 26, the
    // count of its bytes in bits 24 and 25 and up to three bytes below them.
    static constexpr std::uint32_t kUnknown = 0;
    static constexpr std::uint32_t kKnown = 0x80000000u;
    static constexpr std::uint32_t kTooLong = 0xC0000000u;  // more than three bytes: not kept
    static constexpr std::uint32_t kReplaced = 0x04000000u;

    // Appends the bytes of a unit that encodes to more than three, as the converter gives them.
    void AppendLongUnit(char16_t c, std::string& out, std::size_t& replaced) const {
        if (entries_[c] & kReplaced) ++replaced;
        out += detail::EncodeCodePage(codePage_, std::u16string_view(&c, 1));
    }

    // Appends the bytes of the units from i on up to the next one the caller takes otherwise (an
    // ASCII unit where ASCII is kept as it is, a surrogate) or one of more than three bytes, and
    // answers where it stopped. They are gathered on the stack and appended at once: a text's
    // characters, Japanese in a drawing, come in runs, and appending each on its own cost more
    // than looking it up.
    std::size_t AppendRun(std::u16string_view text, std::size_t i, std::string& out,
                          std::size_t& replaced) {
        char bytes[3 * 64];
        std::size_t n = 0;
        for (; i < text.size() && n <= sizeof bytes - 3; ++i) {
            const char16_t c = text[i];
            if ((asciiAsIs_ && c < 0x80) || IsSurrogate(c)) break;
            std::uint32_t& entry = entries_[c];
            if (entry == kUnknown) entry = Learn(c);
            if ((entry & kTooLong) == kTooLong) break;
            if (entry & kReplaced) ++replaced;
            bytes[n] = static_cast<char>(entry);
            bytes[n + 1] = static_cast<char>(entry >> 8);
            bytes[n + 2] = static_cast<char>(entry >> 16);
            n += (entry >> 24) & 3;
        }
        out.append(bytes, n);
        return i;
    }

    // Appends the bytes of one character; false when they decode to something else.
    bool AppendChar(std::u16string_view character, std::string& out) const {
        const std::string bytes = detail::EncodeCodePage(codePage_, character);
        out += bytes;
        return Holds(character, bytes);
    }

    bool Holds(std::u16string_view character, const std::string& bytes) const {
        std::size_t ignored = 0;
        return detail::DecodeCodePage(codePage_, bytes, ignored) == character;
    }

    std::uint32_t Learn(char16_t c) const {
        const std::u16string_view character(&c, 1);
        const std::string bytes = detail::EncodeCodePage(codePage_, character);
        const std::uint32_t replaced = Holds(character, bytes) ? 0 : kReplaced;
        if (bytes.size() > 3) return kTooLong | replaced;
        std::uint32_t entry = kKnown | replaced | static_cast<std::uint32_t>(bytes.size()) << 24;
        for (std::size_t k = 0; k < bytes.size(); ++k)
            entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
        return entry;
    }

    int codePage_;
    std::vector<std::uint32_t> entries_;
    bool asciiAsIs_ = false;
};

TextEncoder::TextEncoder(bool utf8, int codePage) {
    if (codePage == 0) codePage = AnsiCodePage();
    if (!utf8 && codePage != kUtf8CodePage) ansi_ = std::make_unique<AnsiCache>(codePage);
}

TextEncoder::~TextEncoder() = default;

bool TextEncoder::AsciiAsIs() const {
    return !ansi_ || ansi_->AsciiAsIs();
}

void TextEncoder::Append(std::u16string_view text, std::string& out) {
    if (ansi_) {
        ansi_->Append(text, out, replaced_);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii = AsciiPrefix(text.substr(i));
        AppendAscii(text.substr(i, ascii), out);
        i = AppendUtf8Run(text, i + ascii, out, replaced_);
    }
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    TextEncoder(true).Append(text, bytes);
    return bytes;
}

}  // namespace platform
