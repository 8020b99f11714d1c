// Whole text files: loading with byte-order-mark detection, reading them line by line, and
// writing with the write-failure seam in front of the operating system.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {
namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

// The encoding that the byte-order mark at the start of a file names, and the mark's length.
struct ByteOrderMark {
    TextEncoding encoding;
    std::size_t length;
};

ByteOrderMark MarkOf(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
    if (StartsWith(bytes, "\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
    if (StartsWith(bytes, "\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
    return {TextEncoding::Ansi, 0};
}

// Decodes bytes (the mark left out) into out; answers the end of the text written, or nothing
// when the ANSI code page must be decoded apart, as a whole.
std::optional<char16_t*> DecodeTo(TextEncoding encoding, std::string_view bytes, char16_t* out) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return detail::DecodeUtf8To(bytes, out);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            return detail::DecodeUtf16To(bytes, encoding == TextEncoding::Utf16BE, out);
        case TextEncoding::Ansi:
            break;
    }
    return detail::DecodeAnsiTo(bytes, out);
}

constexpr std::size_t kBlockBytes = 64 * 1024;

// The end of the block that starts at from: kBlockBytes on, just after the next line feed, so
// that a block holds whole lines; the end of bytes when no line feed follows. A line-feed byte (in
// UTF-16 a line-feed unit) is never part of another character in these encodings, so a block
// also holds whole characters and decodes as it would within the whole text.
std::size_t BlockEnd(std::string_view bytes, std::size_t from, TextEncoding encoding) {
    const std::size_t size = bytes.size();
    std::size_t at = from + kBlockBytes;
    if (at >= size) return size;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        const std::size_t low = encoding == TextEncoding::Utf16LE ? 0 : 1;  // the low byte's place
        for (; at + 1 < size; at += 2) {
            if (bytes[at + low] == '\n' && bytes[at + 1 - low] == '\0') return at + 2;
        }
        return size;
    }
    const void* lineFeed = std::memchr(bytes.data() + at, '\n', size - at);
    if (lineFeed == nullptr) return size;
    return static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
}

using LineFn = std::function<void(std::u16string_view)>;

void DecodeLinesInBlocks(TextEncoding encoding, std::string_view bytes, const LineFn& lineFn) {
    std::u16string block;  // a byte never gives more than one code unit
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t to = BlockEnd(bytes, from, encoding);
        if (block.size() < to - from) block.resize(to - from);
        const std::optional<char16_t*> end =
            DecodeTo(encoding, bytes.substr(from, to - from), block.data());
        if (!end) {
            ForEachLine(DecodeAnsi(bytes.substr(from)), lineFn);
            return;
        }
        const std::u16string_view text(block.data(), static_cast<std::size_t>(*end - block.data()));
        if (!ForEachLine(text, lineFn)) return;  // a NUL ended the text
        from = to;
    }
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
    const ByteOrderMark mark = MarkOf(bytes);
    loaded.encoding = mark.encoding;
    if (const auto end = DecodeTo(mark.encoding, bytes.substr(mark.length), text.data())) {
        text.resize(static_cast<std::size_t>(*end - text.data()));
    } else {
        text = DecodeAnsi(std::string(bytes));
    }
    return loaded;
}

std::optional<TextEncoding> ReadTextLines(const std::u16string& path, const LineFn& lineFn,
                                          const std::function<void(std::size_t)>& lineEstimate) {
    std::unique_ptr<char[]> buffer;
    const std::optional<std::size_t> read = detail::ReadFileBytes(path, [&](std::size_t size) {
        buffer = std::make_unique_for_overwrite<char[]>(size);
        return buffer.get();
    });
    if (!read) return std::nullopt;
    std::string_view bytes(buffer.get(), *read);
    const ByteOrderMark mark = MarkOf(bytes);
    bytes.remove_prefix(mark.length);
    if (lineEstimate) lineEstimate(detail::CountLineFeeds(bytes));
    DecodeLinesInBlocks(mark.encoding, bytes, lineFn);
    return mark.encoding;
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes, bool* opened) {
    if (opened) *opened = false;
    if (detail::TakeRefusedWrite()) return false;
    bool created = false;
    const std::int64_t limit = detail::WriteLimit();
    bool written;
    if (limit >= 0 && bytes.size() > static_cast<std::uint64_t>(limit)) {
        detail::WriteFileBytes(path, bytes.substr(0, static_cast<std::size_t>(limit)), created);
        written = false;
    } else {
        written = detail::WriteFileBytes(path, bytes, created);
    }
    if (opened) *opened = created;
    return written;
}

namespace detail {

// Four code units at a time: a word none of whose units is below U+000E holds no line break
// and no NUL. The test may also flag a unit next to a real one, never miss one.
std::size_t FindLineBreakOrNul(std::u16string_view text, std::size_t from) {
    constexpr std::uint64_t kOnes = 0x0001000100010001u;
    constexpr std::uint64_t kHighs = 0x8000800080008000u;
    const std::size_t size = text.size();
    std::size_t i = from;
#ifdef __SSE2__
    // Eight code units at a time, compared with CR, LF and NUL at once.
    const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n'), nul = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)),
                         _mm_cmpeq_epi16(units, nul));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
    }
#endif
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

std::size_t CountLineFeeds(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::size_t count = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: a line feed compares as -1, so subtracting the comparison counts
    // it in its byte lane; the lanes are summed before one of them could overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int k = 0; k < 255 && end - p >= 16; ++k, p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, lf));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p)
        count += *p == '\n' ? 1 : 0;
    return count;
}

}  // namespace detail
}  // namespace platform
