// Whole text files: loading with byte-order-mark detection, and writing with the write-failure
// seam in front of the operating system.
#include <algorithm>
#include <cstring>

#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {
namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

// Decodes bytes by their byte-order mark into out; answers the end of the text written, or
// nothing when the ANSI code page must be decoded apart.
std::optional<char16_t*> DecodeByByteOrderMark(std::string_view bytes, char16_t* out,
                                               TextEncoding& encoding) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8;
        return detail::DecodeUtf8To(bytes.substr(3), out);
    }
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        return detail::DecodeUtf16To(bytes.substr(2), bigEndian, out);
    }
    encoding = TextEncoding::Ansi;
    return detail::DecodeAnsiTo(bytes, out);
}

}  // namespace

// A file of n bytes never gives more than n code units, so one buffer of n units holds both:
// the bytes are read into its second half and decoded in place from its start. One allocation
// serves a drawing of any size, and its pages are touched only once.
std::optional<LoadedText> LoadTextFile(const std::u16string& path) {
    LoadedText loaded;
    std::u16string& text = loaded.text;
    const std::optional<std::size_t> read = detail::ReadFileBytes(path, [&](std::size_t size) {
        text.resize(size);
        return reinterpret_cast<char*>(text.data()) + size;
    });
    if (!read) return std::nullopt;
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()) + text.size(), *read);
    if (const auto end = DecodeByByteOrderMark(bytes, text.data(), loaded.encoding)) {
        text.resize(static_cast<std::size_t>(*end - text.data()));
    } else {
        text = DecodeAnsi(std::string(bytes));
    }
    return loaded;
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes) {
    const std::int64_t limit = detail::WriteLimit();
    if (limit >= 0 && bytes.size() > static_cast<std::uint64_t>(limit)) {
        detail::WriteFileBytes(path, bytes.substr(0, static_cast<std::size_t>(limit)));
        return false;
    }
    return detail::WriteFileBytes(path, bytes);
}

namespace detail {

// Four code units at a time: a word none of whose units is below U+000E holds no line break
// and no NUL. The test may also flag a unit next to a real one, never miss one.
std::size_t FindLineBreakOrNul(std::u16string_view text, std::size_t from) {
    constexpr std::uint64_t kOnes = 0x0001000100010001u;
    constexpr std::uint64_t kHighs = 0x8000800080008000u;
    const std::size_t size = text.size();
    std::size_t i = from;
    while (i < size) {
        if (i + 4 <= size) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if (((word - kOnes * 0x000E) & ~word & kHighs) == 0) {
                i += 4;
                continue;
            }
        }
        for (const std::size_t stop = std::min(i + 4, size); i < stop; ++i) {
            const char16_t c = text[i];
            if (c == u'\r' || c == u'\n' || c == u'\0') return i;
        }
    }
    return size;
}

}  // namespace detail
}  // namespace platform
