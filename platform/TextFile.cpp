// Text files: loading whole with byte-order-mark detection, reading them line by line in blocks,
// and writing with the write-failure seam in front of the operating system.
#include <algorithm>
#include <cstring>
#include <memory>

#include "lumo/Platform.h"
#include "platform/EncodingGuess.h"
#include "platform/LineReader.h"
#include "platform/PlatformDetail.h"
#include "platform/TextEncoder.h"
#include "platform/TextScan.h"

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

constexpr std::size_t kLongestMark = 3;

ByteOrderMark MarkOf(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
    if (StartsWith(bytes, "\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
    if (StartsWith(bytes, "\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
    return {TextEncoding::Ansi, 0};
}

// Decodes bytes (the mark left out) into out, a file without a mark in codePage (0: the ANSI
// code page); answers the end of the text written, or nothing when the code page must be decoded
// apart, as a whole.
std::optional<char16_t*> DecodeTo(TextEncoding encoding, int codePage, std::string_view bytes,
                                  char16_t* out, std::size_t& replaced) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return detail::DecodeUtf8To(bytes, out, replaced);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            return detail::DecodeUtf16To(bytes, encoding == TextEncoding::Utf16BE, out, replaced);
        case TextEncoding::Ansi:
            break;
    }
    return detail::DecodeCodePageTo(codePage, bytes, out, replaced);
}

// The decoder that decodes lines of the encoding piecewise; nothing for encodings whose lines
// are decoded whole.
const detail::SplitDecoder* PiecewiseDecoder(TextEncoding encoding, int codePage) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return &detail::Utf8Decoder();
        case TextEncoding::Ansi:
            return detail::CodePageDecoder(codePage);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            break;
    }
    return nullptr;
}

// An open file read from its start, with the read-failure seam in front of the system.
class FileBytes {
  public:
    explicit FileBytes(const std::u16string& path) : file_(path) {}

    bool ok() const { return file_.ok(); }
    std::uint64_t size() const { return file_.size(); }
    std::uint64_t offset() const { return offset_; }  // the bytes read so far

    // Reads until size bytes are in or the file ends: the number read, nothing on failure.
    std::optional<std::size_t> Read(char* data, std::size_t size) {
        const std::int64_t limit = detail::ReadLimit();
        if (limit >= 0 && offset_ + size > static_cast<std::uint64_t>(limit)) return std::nullopt;
        const std::optional<std::size_t> read = file_.Read(data, size);
        if (read) offset_ += *read;
        return read;
    }

  private:
    detail::ReadableFile file_;
    std::uint64_t offset_ = 0;
};

// A decoder for the lines of one file: it counts what the encoding's decoder replaced.
class CountingDecoder final : public ByteDecoder {
  public:
    explicit CountingDecoder(const detail::SplitDecoder& decoder) : decoder_(decoder) {}
    char16_t* DecodeTo(std::string_view bytes, char16_t* out) const override {
        return decoder_.DecodeTo(bytes, out, replaced_);
    }
    std::size_t replaced() const { return replaced_; }

  private:
    const detail::SplitDecoder& decoder_;
    mutable std::size_t replaced_ = 0;
};

// Reads the rest of the file after its first bytes, head, and decodes the whole by the mark (a
// file without one in codePage). A file of n bytes never gives more than n code units, so one
// buffer of n units holds both: it is allocated zero-filled, the bytes are read into its second
// half and decoded in place from its start, and the text is cut to the units decoded. Only a code
// page that the tables cannot decode (DecodeCodePageTo) costs more: its bytes are copied out and
// decoded whole by the system.
std::optional<LoadedText> LoadRest(FileBytes& in, std::string_view head, int codePage,
                                   std::size_t& replaced, EncodingGuess* guess = nullptr) {
    const auto size = std::max(static_cast<std::size_t>(in.size()), head.size());
    LoadedText loaded;
    std::u16string& text = loaded.text;
    text.resize(size);
    char* const bytesAt = reinterpret_cast<char*>(text.data()) + size;
    std::copy(head.begin(), head.end(), bytesAt);
    const std::optional<std::size_t> read = in.Read(bytesAt + head.size(), size - head.size());
    if (!read) return std::nullopt;
    const std::string_view bytes(bytesAt, head.size() + *read);
    const ByteOrderMark mark = MarkOf(bytes);
    if (guess != nullptr) guess->Feed(bytes.substr(mark.length));
    loaded.encoding = mark.encoding;
    if (const auto end =
            DecodeTo(mark.encoding, codePage, bytes.substr(mark.length), text.data(), replaced)) {
        text.resize(static_cast<std::size_t>(*end - text.data()));
    } else {
        text = detail::DecodeCodePage(codePage, std::string(bytes), replaced);
    }
    return loaded;
}

// The lines of a file in a byte encoding that splits before decoding, read in blocks into one
// buffer: the whole lines of a block are handed over, the unfinished last one stays at the
// buffer's start for the next block to finish. The buffer grows only for a line longer than it.
// A CR, LF and NUL byte is never part of another character there, so a line also holds whole
// characters.
class ByteLineSplitter {
  public:
    // guess, when given, is fed every byte read.
    ByteLineSplitter(FileBytes& in, LineSink& sink, const ByteDecoder& decoder,
                     EncodingGuess* guess)
        : in_(in), sink_(sink), decoder_(decoder), guess_(guess) {}

    // Reads and hands over every line after the bytes already in the buffer; false when reading
    // failed.
    bool Run(std::string_view first) {
        capacity_ = std::max(detail::ReadBlockBytes(), first.size());
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
        std::memcpy(buffer_.get(), first.data(), first.size());
        filled_ = first.size();
        if (guess_ != nullptr) guess_->Feed(first);
        if (!Fill()) return false;
        for (;;) {
            const std::size_t rest = HandOverLines();
            if (rest == kStopped) return true;
            sink_.Progress(in_.offset() - rest, in_.size());
            std::memmove(buffer_.get(), buffer_.get() + filled_ - rest, rest);
            filled_ = rest;
            if (filled_ == capacity_) Grow();
            if (!Fill()) return false;
        }
    }

  private:
    static constexpr std::size_t kStopped = static_cast<std::size_t>(-1);

    // Reads as much as the buffer takes after the bytes it holds; learns whether the file ended.
    bool Fill() {
        const std::size_t room = capacity_ - filled_;
        const std::optional<std::size_t> read = in_.Read(buffer_.get() + filled_, room);
        if (!read) return false;
        if (guess_ != nullptr) guess_->Feed({buffer_.get() + filled_, *read});
        filled_ += *read;
        atEnd_ = *read < room;
        return true;
    }

    void Grow() {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(larger.get(), buffer_.get(), filled_);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }

    void HandOver(const char* from, const char* to) {
        sink_.ByteLine(std::string_view(from, static_cast<std::size_t>(to - from)), decoder_);
    }

    // Hands over the whole lines in the buffer; answers how many bytes of an unfinished line
    // remain, or kStopped when the text ended (at the end of the file or at a NUL).
    std::size_t HandOverLines() {
        const char* p = buffer_.get();
        const char* const end = p + filled_;
        // A CR that ended the last block may be the first half of CR LF.
        if (crPending_ && p < end) {
            if (*p == '\n') ++p;
            crPending_ = false;
        }
        for (;;) {
            const char* const lineEnd = detail::FindLineBreakByte(p, end);
            if (lineEnd == end) break;
            if (*lineEnd == '\0') {
                if (lineEnd > p) HandOver(p, lineEnd);
                return kStopped;
            }
            HandOver(p, lineEnd);
            p = lineEnd + 1;
            if (*lineEnd != '\r') continue;
            if (p == end) {
                crPending_ = !atEnd_;
            } else if (*p == '\n') {
                ++p;
            }
        }
        if (!atEnd_) return static_cast<std::size_t>(end - p);
        if (p < end) HandOver(p, end);  // a last line without a line break
        return kStopped;
    }

    FileBytes& in_;
    LineSink& sink_;
    const ByteDecoder& decoder_;
    EncodingGuess* guess_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t filled_ = 0;
    bool atEnd_ = false;
    bool crPending_ = false;
};

}  // namespace

std::optional<LoadedText> LoadTextFile(const std::u16string& path) {
    FileBytes in(path);
    if (!in.ok()) return std::nullopt;
    std::size_t replaced = 0;
    return LoadRest(in, {}, 0, replaced);
}

std::optional<TextEncoding> ReadLines(const std::u16string& path, LineSink& sink, int codePage,
                                      std::size_t* replaced, int* looksLike) {
    std::size_t ignored = 0;
    std::size_t& count = replaced ? *replaced : ignored;
    count = 0;
    if (looksLike != nullptr) *looksLike = 0;
    FileBytes in(path);
    if (!in.ok()) return std::nullopt;
    char head[kLongestMark];
    const std::optional<std::size_t> read = in.Read(head, sizeof head);
    if (!read) return std::nullopt;
    const std::string_view first(head, *read);
    const ByteOrderMark mark = MarkOf(first);
    if (mark.encoding == TextEncoding::Ansi && !KnowsCodePage(codePage)) return std::nullopt;
    EncodingGuess guess;
    EncodingGuess* const guessing =
        looksLike != nullptr && mark.encoding == TextEncoding::Ansi ? &guess : nullptr;
    if (const detail::SplitDecoder* decoder = PiecewiseDecoder(mark.encoding, codePage)) {
        CountingDecoder counting(*decoder);
        ByteLineSplitter splitter(in, sink, counting, guessing);
        const bool whole = splitter.Run(first.substr(mark.length));
        count = counting.replaced();
        if (!whole) return std::nullopt;
        if (guessing != nullptr) *looksLike = guess.CodePage();
        return mark.encoding;
    }
    const std::optional<LoadedText> loaded = LoadRest(in, first, codePage, count, guessing);
    if (!loaded) return std::nullopt;
    if (guessing != nullptr) *looksLike = guess.CodePage();
    ForEachLine(loaded->text, [&sink](std::u16string_view line) { sink.TextLine(line); });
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

std::size_t FindLineBreakOrNul(std::u16string_view text, std::size_t from) {
    return LUMO_WIDEST_TIER(FindLineBreakOrNul)(text, from);
}

}  // namespace detail
}  // namespace platform
