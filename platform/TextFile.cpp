// Text files: loading whole with byte-order-mark detection, reading them line by line in blocks,
// and writing with the write-failure seam in front of the operating system.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "lumo/Platform.h"
#include "platform/EncodingGuess.h"
#include "platform/LeadLineScan.h"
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

// The line breaks (CR, LF, NUL) of a block, one after the other. In bytes, sixty-four are looked
// at a time and the bits of the last look are kept, so that the lines that end among them need no
// look of their own and no loop that stops at a line's end: a line costs a branch the processor
// mispredicts less often than once. The last bytes of the block are searched from each line's
// start.
template <class Unit>
class LineBreaks {
  public:
    explicit LineBreaks(const Unit* end) : end_(end) {}

    // The first line break from p on, or the block's end; p never goes back from one call to the
    // next.
    const Unit* Next(const Unit* p) {
        if constexpr (sizeof(Unit) == 1) {
            for (;;) {
                if (!looked_ || p - window_ >= 64) {
                    if (end_ - p < 64) return detail::FindLineBreakByte(p, end_);
                    window_ = p;
                    bits_ = detail::LineBreakBits(p);
                    looked_ = true;
                }
                const std::uint64_t ahead = bits_ & (~std::uint64_t{0} << (p - window_));
                if (ahead != 0) return window_ + std::countr_zero(ahead);
                p = window_ + 64;
            }
        } else {
            return p + detail::FindLineBreakOrNul({p, static_cast<std::size_t>(end_ - p)}, 0);
        }
    }

  private:
    const Unit* end_;
    const Unit* window_ = nullptr;  // the first of the sixty-four units looked at last
    std::uint64_t bits_ = 0;        // their line breaks
    bool looked_ = false;
};

// Hands every whole line from p (where a line begins, or the LF of a CR LF whose CR ended the
// last block: crPending) to end over to lines; answers how many units of an unfinished line
// remain, or kTextEnded when the text ended (at the end of the file or at a NUL).
template <class Unit, class Lines>
std::size_t HandOverEveryLine(const Unit* p, const Unit* end, bool atEnd, bool& crPending,
                              Lines& lines) {
    // A CR that ended the last block may be the first half of CR LF.
    if (crPending && p < end) {
        if (*p == Unit{'\n'}) ++p;
        crPending = false;
    }
    LineBreaks<Unit> breaks(end);
    for (;;) {
        const Unit* const lineEnd = breaks.Next(p);
        if (lineEnd == end) break;
        if (*lineEnd == Unit{'\0'}) {
            if (lineEnd > p) lines.Line(p, lineEnd);
            return detail::kTextEnded;
        }
        lines.Line(p, lineEnd);
        p = lineEnd + 1;
        if (*lineEnd != Unit{'\r'}) continue;
        if (p == end) {
            crPending = !atEnd;
        } else if (*p == Unit{'\n'}) {
            ++p;
        }
    }
    if (!atEnd) return static_cast<std::size_t>(end - p);
    if (p < end) lines.Line(p, end);  // a last line without a line break
    return detail::kTextEnded;
}

// The lines of a file in a byte encoding that splits before decoding, handed over undecoded with
// the decoder of their encoding. A CR, LF and NUL byte is never part of another character there,
// so a line also holds whole characters.
class ByteLines {
  public:
    // guess, when given, is fed every byte read, or, for a sink with a lead, every byte it needs.
    ByteLines(LineSink& sink, const ByteDecoder& decoder, EncodingGuess* guess)
        : sink_(sink), decoder_(decoder), guess_(guess), lead_(sink.Lead()) {}

    // The bytes read are the units; those from done on are new.
    std::size_t Units(char* units, std::size_t done, std::size_t bytes, bool) {
        fresh_ = done;
        if (guess_ != nullptr && lead_ == nullptr) guess_->Feed({units + done, bytes - done});
        return bytes;
    }
    void Line(const char* from, const char* to) {
        sink_.ByteLine(std::string_view(from, static_cast<std::size_t>(to - from)), decoder_);
    }
    std::size_t HandOver(const char* begin, const char* end, bool atEnd, bool& crPending) {
        if (lead_ == nullptr) return HandOverEveryLine(begin, end, atEnd, crPending, *this);
        const std::size_t rest = detail::ScanLeadLines(
            begin, end, atEnd, crPending, fresh_, *lead_, guess_ != nullptr,
            [this](const char* from, const char* to) { Line(from, to); },
            [this](const char* from, const char* to) {
                guess_->Feed({from, static_cast<std::size_t>(to - from)});
            });
        if (rest != static_cast<std::size_t>(end - begin)) sink_.Passed();
        return rest;
    }

  private:
    LineSink& sink_;
    const ByteDecoder& decoder_;
    EncodingGuess* guess_;
    const LineLead* lead_;
    std::size_t fresh_ = 0;  // the bytes of the block from here on are new
};

// The lines of a UTF-16 file: its bytes are its code units once they are in the machine's byte
// order, and a last odd byte is U+FFFD, as when the file is decoded whole.
class Utf16Lines {
  public:
    Utf16Lines(LineSink& sink, bool bigEndian, std::size_t& replaced)
        : sink_(sink),
          swap_(bigEndian != (std::endian::native == std::endian::big)),
          replaced_(replaced) {}

    // The units in bytes bytes from units on, of which the first done are already in order.
    std::size_t Units(char16_t* units, std::size_t done, std::size_t bytes, bool atEnd) {
        const std::size_t whole = bytes / 2;
        if (swap_) {
            for (std::size_t k = done; k < whole; ++k)
                units[k] = static_cast<char16_t>(units[k] << 8 | units[k] >> 8);
        }
        if (!atEnd || bytes % 2 == 0) return whole;
        units[whole] = detail::kReplacement;
        ++replaced_;
        return whole + 1;
    }
    void Line(const char16_t* from, const char16_t* to) {
        sink_.TextLine(std::u16string_view(from, static_cast<std::size_t>(to - from)));
    }
    std::size_t HandOver(const char16_t* begin, const char16_t* end, bool atEnd, bool& crPending) {
        return HandOverEveryLine(begin, end, atEnd, crPending, *this);
    }

  private:
    LineSink& sink_;
    bool swap_;
    std::size_t& replaced_;
};

// The lines of a file read in blocks into one buffer of code units (bytes, or UTF-16 units):
// the whole lines of a block go to lines, the unfinished last one stays at the buffer's start
// for the next block to finish. The buffer grows only for a line longer than it, so reading
// takes one block of memory however large the file is.
template <class Unit, class Lines>
class LineSplitter {
  public:
    LineSplitter(FileBytes& in, LineSink& sink, Lines& lines)
        : in_(in), sink_(sink), lines_(lines) {}

    // Reads and hands over every line after the bytes already read, first; false when reading
    // failed.
    bool Run(std::string_view first) {
        capacity_ =
            std::max({detail::ReadBlockBytes() / sizeof(Unit), first.size(), std::size_t{1}});
        buffer_ = std::make_unique_for_overwrite<Unit[]>(capacity_);
        std::memcpy(buffer_.get(), first.data(), first.size());
        filledBytes_ = first.size();
        if (!Fill()) return false;
        for (;;) {
            const std::size_t rest =
                lines_.HandOver(buffer_.get(), buffer_.get() + filled_, atEnd_, crPending_);
            if (rest == detail::kTextEnded) return true;
            sink_.Progress(in_.offset() - rest * sizeof(Unit), in_.size());
            std::memmove(buffer_.get(), buffer_.get() + filled_ - rest, rest * sizeof(Unit));
            filled_ = rest;
            filledBytes_ = rest * sizeof(Unit);
            if (filled_ == capacity_) Grow();
            if (!Fill()) return false;
        }
    }

  private:
    // Reads as much as the buffer takes after what it holds; learns whether the file ended.
    bool Fill() {
        const std::size_t room = capacity_ * sizeof(Unit) - filledBytes_;
        char* const bytes = reinterpret_cast<char*>(buffer_.get());
        const std::optional<std::size_t> read = in_.Read(bytes + filledBytes_, room);
        if (!read) return false;
        filledBytes_ += *read;
        atEnd_ = *read < room;
        filled_ = lines_.Units(buffer_.get(), filled_, filledBytes_, atEnd_);
        return true;
    }

    void Grow() {
        auto larger = std::make_unique_for_overwrite<Unit[]>(capacity_ * 2);
        std::memcpy(larger.get(), buffer_.get(), filledBytes_);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }

    FileBytes& in_;
    LineSink& sink_;
    Lines& lines_;
    std::unique_ptr<Unit[]> buffer_;
    std::size_t capacity_ = 0;     // in units
    std::size_t filled_ = 0;       // the whole units read
    std::size_t filledBytes_ = 0;  // the bytes read, a unit's first byte included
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
        ByteLines lines(sink, counting, guessing);
        LineSplitter<char, ByteLines> splitter(in, sink, lines);
        const bool whole = splitter.Run(first.substr(mark.length));
        count = counting.replaced();
        if (!whole) return std::nullopt;
        if (guessing != nullptr) *looksLike = guess.CodePage();
        return mark.encoding;
    }
    if (mark.encoding == TextEncoding::Utf16LE || mark.encoding == TextEncoding::Utf16BE) {
        Utf16Lines lines(sink, mark.encoding == TextEncoding::Utf16BE, count);
        LineSplitter<char16_t, Utf16Lines> splitter(in, sink, lines);
        if (!splitter.Run(first.substr(mark.length))) return std::nullopt;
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
