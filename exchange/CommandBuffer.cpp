// The command buffer, the send state's reset, layer selection and the writer of the exchange file.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/CommandBuffer.h"
#include "exchange/CommandText.h"
#include "exchange/Growth.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Memory.h"
#include "platform/TextEncoder.h"

using namespace lumo::detail;

namespace {

// An entry that ends like a text header is joined with the entry after it into one line.
bool IsTextHeader(std::u16string_view entry) {
    return entry.ends_with(command::kTextHeaderEnd);
}

// Writes the lines of the exchange file through one reused block: each entry is encoded into
// it, and the block goes to the file whenever it is full. The whole text never exists at once,
// in UTF-16 nor in bytes.
class CommandFileWriter {
  public:
    CommandFileWriter(platform::FileWriter& file, bool utf8, int codePage)
        : file_(file), encoder_(utf8, codePage) {
        block_.reserve(kBlockBytes + kBlockBytes / 4);
    }

    // Appends an entry; a CR, LF or NUL inside it becomes a blank, so that an entry never starts
    // a line of its own in the exchange file (the host would carry it out as a command) and
    // never ends the host's reading early.
    void Entry(std::u16string_view entry) {
        if (platform::detail::FindLineBreakOrNul(entry, 0) == entry.size()) {
            encoder_.Append(entry, block_);
            return;
        }
        blanked_.assign(entry);
        std::replace_if(
            blanked_.begin(), blanked_.end(),
            [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }, u' ');
        encoder_.Append(blanked_, block_);
    }

    // Ends the line; false once writing failed.
    bool EndLine() {
        encoder_.Append(u"\r\n", block_);
        return block_.size() < kBlockBytes || Flush();
    }

    bool Flush() {
        const bool written = file_.Write(block_);
        block_.clear();
        return written;
    }

    std::size_t Replaced() const { return encoder_.Replaced(); }

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 18;

    platform::FileWriter& file_;
    platform::TextEncoder encoder_;
    std::string block_;
    std::u16string blanked_;
};

// Writes every entry on a line of its own (a text header and its text on one), each line ended
// by CR LF; "hq" alone for an empty buffer. A byte-order mark comes first when asked.
bool WriteLines(CommandFileWriter& writer, const std::vector<std::u16string>& entries, int count,
                bool byteOrderMark) {
    if (byteOrderMark) writer.Entry(u"\uFEFF");
    if (count == 0) {
        writer.Entry(u"hq");
        return writer.EndLine() && writer.Flush();
    }
    for (int i = 0; i < count; ++i) {
        writer.Entry(entries[i]);
        if (IsTextHeader(entries[i]) && i + 1 < count) writer.Entry(entries[++i]);
        if (!writer.EndLine()) return false;
    }
    return writer.Flush();
}

}  // namespace

void lumo::detail::command::ReserveLines(std::vector<std::u16string>& lines, int count,
                                         std::size_t more) {
    const std::size_t before = lines.capacity();
    ReserveForCount(lines, count, more);
    if (lines.capacity() == before) return;
    platform::PrepareFreshMemory(lines.data(), lines.capacity() * sizeof(std::u16string), 0);
}

void TJGdata::SendMem(std::u16string s) {
    // Before the next step of 1000 lines would outgrow the array: room for twice as many.
    if (t_MemN >= 0 && t_MemN % 1000 == 0 && t_Mem.capacity() < std::size_t(t_MemN) + 1000) {
        command::ReserveLines(t_Mem, t_MemN, std::max(t_MemN, 1000));
    }
    AppendCounted(t_Mem, t_MemN) = std::move(s);
}

void TJGdata::S_Comment(const std::u16string& s) {
    SendMem(u"h#" + s);
}

void TJGdata::StopExchange() {
    t_MemN = 0;
    std::vector<std::u16string>().swap(t_Mem);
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
