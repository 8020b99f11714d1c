// The command buffer, the send state's reset, layer selection and the writer of the exchange file.
#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/CommandBuffer.h"
#include "exchange/CommandText.h"
#include "exchange/EntityRules.h"
#include "exchange/Growth.h"
#include "exchange/HeaderScan.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"
#include "platform/TextEncoder.h"
#include "platform/TextScan.h"

using namespace lumo::detail;

namespace {

// A text header: a text keyword, its numbers, then a blank and a double quote; the text follows
// as the next entry and goes on the same line. Only this form joins: a name or comment that
// happens to end in a blank and a quote must not swallow the command after it. The writer asks
// this of every entry: most are told by their last two units, and the words of a header as the text
// commands write them by one scan. A number is written with the characters of numbers, or as
// "NAN", "INF" or "-INF".
bool IsTextHeader(std::u16string_view entry) {
    using command::HeaderChar;
    using command::HeaderCharOf;
    if (!entry.ends_with(command::kTextHeaderEnd)) return false;
    entry.remove_suffix(command::kTextHeaderEnd.size());
    std::size_t keywordEnd = 0;
    while (keywordEnd < entry.size() && HeaderCharOf(entry[keywordEnd]) != HeaderChar::Blank)
        ++keywordEnd;
    if (keywordEnd == entry.size()) return false;
    if (std::find(std::begin(rules::kTextKeywords), std::end(rules::kTextKeywords),
                  entry.substr(0, keywordEnd)) == std::end(rules::kTextKeywords)) {
        return false;
    }
    if (command::OnlyNumberWords(entry.substr(keywordEnd))) return true;
    bool numbers = false;
    std::size_t start = keywordEnd;  // of the word being read
    bool numberChars = true;         // whether the word has only the characters of numbers
    for (std::size_t at = keywordEnd; at <= entry.size(); ++at) {
        const HeaderChar c = at < entry.size() ? HeaderCharOf(entry[at]) : HeaderChar::Blank;
        if (c != HeaderChar::Blank) {
            numberChars = numberChars && c == HeaderChar::Number;
            continue;
        }
        if (at > start) {
            const std::u16string_view word = entry.substr(start, at - start);
            if (!numberChars && word != u"NAN" && word != u"INF" && word != u"-INF") return false;
            numbers = true;
        }
        start = at + 1;
        numberChars = true;
    }
    return numbers;
}

// The name line of a layer group or layer: keyword + name, or keyword + '"' + name where the
// reader would not give the name back from the plain form (a quote ends its splitting; a tab or
// a second blank in a row would be lost between words).
std::u16string NameLine(std::u16string_view keyword, const std::u16string& name) {
    const bool plain = name.find_first_of(u"\"\t") == std::u16string::npos &&
                       name.find(u"  ") == std::u16string::npos;
    std::u16string line(keyword);
    if (!plain) line += u'"';
    return line + name;
}

// The position of the first character of entry the encoding lacks; -1 when it lacks none. A
// surrogate pair is one character.
int FirstUnwritable(std::u16string_view entry, bool utf8, int codePage) {
    platform::TextEncoder encoder(utf8, codePage);
    std::string scratch;
    for (std::size_t at = 0; at < entry.size();) {
        const bool pair = at + 1 < entry.size() && platform::detail::IsHighSurrogate(entry[at]) &&
                          platform::detail::IsLowSurrogate(entry[at + 1]);
        const std::size_t length = pair ? 2 : 1;
        encoder.Append(entry.substr(at, length), scratch);
        if (encoder.Replaced() != 0) return static_cast<int>(std::min<std::size_t>(at, INT_MAX));
        at += length;
    }
    return -1;
}

bool IsLayerNumber(int n) {
    return n >= 0 && n <= 15;
}

// Writes the lines of the exchange file through one reused block of fixed size: each line is
// encoded into it, and the block goes to the file whenever the next piece does not fit. The whole
// text never exists at once, in UTF-16 nor in bytes. A line of plain ASCII without control
// characters, as command lines are, is narrowed straight into the block with its line end where
// the encoding keeps ASCII as it is; any other goes through the encoder.
class CommandFileWriter {
  public:
    CommandFileWriter(platform::FileWriter& file, bool utf8, int codePage)
        : file_(file),
          encoder_(utf8, codePage),
          asciiAsIs_(encoder_.AsciiAsIs()),
          block_(new char[kBlockBytes]) {
        // Every line ends in the same bytes: they are encoded once.
        encoder_.Append(u"\r\n", lineEnd_);
        lineEndReplaced_ = encoder_.Replaced();
    }

    // Writes a line: entry, then text (the text that follows a text header on its line; empty
    // after any other entry), then the line end. A CR, LF or NUL inside either becomes a blank,
    // so that an entry never starts a line of its own in the exchange file (the host would carry
    // it out as a command) and never ends the host's reading early. False once writing failed.
    // The usual line is decided here, so that it compiles into the caller's loop: room for all of
    // it is made at once, and where the encoding keeps ASCII as it is, CR LF is the line end.
    bool Line(std::u16string_view entry, std::u16string_view text) {
        const std::size_t plain = entry.size() + text.size() + kCrLf.size();
        if (!asciiAsIs_ || plain > kBlockBytes) return EncodedLine(entry, text);
        if (kBlockBytes - used_ < plain) Flush();
        if (!Narrowed(entry)) return EncodedLine(entry, text);
        if (!Narrowed(text)) return EncodedLine({}, text);
        std::copy(kCrLf.begin(), kCrLf.end(), block_.get() + used_);
        used_ += kCrLf.size();
        return written_;
    }

    // Writes a piece of text without a line end (the byte-order mark, a line's only word).
    void Piece(std::u16string_view piece) { Encoded(piece); }

    // Writes what the block holds; false once writing failed.
    bool Flush() {
        if (used_ > 0) written_ = file_.Write({block_.get(), used_}) && written_;
        used_ = 0;
        return written_;
    }

    std::size_t Replaced() const { return encoder_.Replaced() - lineEndReplaced_; }

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
    static constexpr std::string_view kCrLf = "\r\n";

    // Narrows a piece of plain ASCII into the block, which has room for it, and counts it; false,
    // with nothing counted, for a piece with any other unit.
    bool Narrowed(std::u16string_view piece) {
        const std::size_t plain = platform::detail::NarrowPlainAscii(piece, block_.get() + used_);
        if (plain != piece.size()) return false;
        used_ += plain;
        return true;
    }

    // The line through the encoder, for the pieces not written yet (an empty one: nothing to do).
    [[gnu::noinline]] bool EncodedLine(std::u16string_view entry, std::u16string_view text) {
        if (!entry.empty()) Encoded(entry);
        if (!text.empty()) Encoded(text);
        Put(lineEnd_);
        return written_;
    }

    void Encoded(std::u16string_view piece) {
        encoded_.clear();
        if (platform::detail::FindLineBreakOrNul(piece, 0) == piece.size()) {
            encoder_.Append(piece, encoded_);
        } else {
            blanked_.assign(piece);
            std::replace_if(
                blanked_.begin(), blanked_.end(),
                [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }, u' ');
            encoder_.Append(blanked_, encoded_);
        }
        Put(encoded_);
    }

    // Copies bytes into the block; a piece larger than the block goes to the file directly.
    void Put(std::string_view bytes) {
        if (kBlockBytes - used_ < bytes.size()) Flush();
        if (bytes.size() > kBlockBytes) {
            written_ = file_.Write(bytes) && written_;
            return;
        }
        std::copy(bytes.begin(), bytes.end(), block_.get() + used_);
        used_ += bytes.size();
    }

    platform::FileWriter& file_;
    platform::TextEncoder encoder_;
    const bool asciiAsIs_;  // the encoder's answer, asked once
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    bool written_ = true;
    std::string encoded_;
    std::u16string blanked_;
    std::string lineEnd_;
    std::size_t lineEndReplaced_ = 0;
};

// Writes every entry on a line of its own (a text header and its text on one), each line ended
// by CR LF; "hq" alone for an empty buffer. A byte-order mark comes first when asked.
bool WriteLines(CommandFileWriter& writer, const TCommandLines& entries, int count,
                bool byteOrderMark) {
    if (byteOrderMark) writer.Piece(u"\uFEFF");
    if (count == 0) {
        writer.Piece(u"hq");
        return writer.Line({}, {}) && writer.Flush();
    }
    for (int i = 0; i < count; ++i) {
        const std::u16string_view entry = entries[static_cast<std::size_t>(i)];
        const bool joined = IsTextHeader(entry) && i + 1 < count;
        const std::u16string_view text =
            joined ? entries[static_cast<std::size_t>(++i)] : std::u16string_view();
        if (!writer.Line(entry, text)) return false;
    }
    return writer.Flush();
}

// Appends a line that begins a step of growth, or after a count a caller changed. Before the next
// step of 1000 lines would outgrow the array: room for twice as many.
[[gnu::noinline]] void AppendGrowing(TCommandLines& lines, int& count, std::u16string_view s) {
    if (count >= 0 && count % 1000 == 0 && lines.capacity() < std::size_t(count) + 1000) {
        command::ReserveLines(lines, count, std::max(count, 1000));
    }
    AppendCounted(lines, count) = s;
}

}  // namespace

void lumo::detail::command::ReserveLines(TCommandLines& lines, int count, std::size_t more) {
    ReserveForCount(lines, count, more);
}

// The usual line, one that exists between two steps of growth, is decided first, so that it needs
// none of the growth's registers: a replay sends millions.
void TJGdata::SendMem(std::u16string_view s) {
    if (NextExists(t_Mem, t_MemN)) {
        t_Mem[static_cast<std::size_t>(t_MemN++)] = s;
        return;
    }
    AppendGrowing(t_Mem, t_MemN, s);
}

void TJGdata::S_Comment(const std::u16string& s) {
    SendMem(u"h#" + s);
}

void TJGdata::StopExchange() {
    t_MemN = 0;
    TCommandLines().swap(t_Mem);
}

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = u"<ＭＳ ゴシック>";
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::S_LGrp(int lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    SendMem(command::HexLine(u"lg", lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // Selecting a group gives the host that group's own current layer: select the layer again.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    SendMem(command::HexLine(u"ly", lay));
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_LGrpName(int lgrp, const std::u16string& name) {
    if (!IsLayerNumber(lgrp)) return;
    S_LGrp(lgrp);
    SendMem(NameLine(u"lgn", name));
}

void TJGdata::S_LayName(int lgrp, int lay, const std::u16string& name) {
    if (!IsLayerNumber(lgrp) || !IsLayerNumber(lay)) return;
    S_LGrp(lgrp);
    S_Lay(lay);
    SendMem(NameLine(u"lyn", name));
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    replacedChars_ = 0;
    // UTF-8 with byte-order mark when the host wrote UTF-8, otherwise the file's code page, which
    // also gets the mark when it is UTF-8 itself.
    if (!MojiCode && !platform::KnowsCodePage(FileCodePage)) return false;
    const int codePage = FileCodePage != 0 ? FileCodePage : platform::AnsiCodePage();
    const bool byteOrderMark = MojiCode || codePage == platform::kUtf8CodePage;
    const int count = std::clamp(t_MemN, 0, static_cast<int>(t_Mem.size()));
    std::size_t replaced = 0;
    // The host must not find a partial command list: the file is replaced whole or stays as the
    // host wrote it.
    const bool saved = platform::ReplaceFileWhole(fn, [&](platform::FileWriter& file) {
        CommandFileWriter writer(file, MojiCode, codePage);
        const bool written = WriteLines(writer, t_Mem, count, byteOrderMark);
        replaced = writer.Replaced();
        return written;
    });
    if (saved) replacedChars_ = replaced;
    return saved;
}

TUnwritable TJGdata::UnwritableChars() const {
    TUnwritable found;
    if (!MojiCode && !platform::KnowsCodePage(FileCodePage)) return found;
    const int codePage = FileCodePage != 0 ? FileCodePage : platform::AnsiCodePage();
    platform::TextEncoder encoder(MojiCode, codePage);
    std::string scratch;
    std::size_t chars = 0;
    const int count = std::clamp(t_MemN, 0, static_cast<int>(t_Mem.size()));
    for (int i = 0; i < count; ++i) {
        const std::u16string_view entry = t_Mem[static_cast<std::size_t>(i)];
        scratch.clear();
        encoder.Append(entry, scratch);
        if (encoder.Replaced() == chars) continue;
        chars = encoder.Replaced();
        if (found.Entry < 0) {
            found.Entry = i;
            found.Pos = FirstUnwritable(entry, MojiCode, codePage);
        }
    }
    found.Chars = static_cast<int>(std::min<std::size_t>(chars, INT_MAX));
    return found;
}
