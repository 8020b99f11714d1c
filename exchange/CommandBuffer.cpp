// The command buffer, the send state's reset, layer selection and the writer of the exchange file.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/CommandText.h"
#include "exchange/Exchange.h"
#include "exchange/Growth.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

// An entry that ends like a text header is joined with the entry after it into one line.
bool IsTextHeader(std::u16string_view entry) {
    return entry.ends_with(command::kTextHeaderEnd);
}

// Appends an entry; a CR, LF or NUL inside it becomes a blank, so that an entry never starts a
// line of its own in the exchange file (the host would carry it out as a command) and never ends
// the host's reading early.
void AppendEntry(std::u16string& text, std::u16string_view entry) {
    const std::size_t start = text.size();
    text += entry;
    std::replace_if(
        text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
        [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }, u' ');
}

// The file's text: every entry on a line of its own (a text header and its text on one), each
// line ended by CR LF; "hq" alone for an empty buffer. A byte-order mark comes first when asked.
std::u16string BuildFileText(const std::vector<std::u16string>& entries, int count,
                             bool byteOrderMark) {
    std::u16string text;
    if (byteOrderMark) text += u'\uFEFF';
    if (count == 0) return text += u"hq\r\n";
    std::size_t size = text.size();
    for (int i = 0; i < count; ++i)
        size += entries[i].size() + 2;
    text.reserve(size);
    for (int i = 0; i < count; ++i) {
        AppendEntry(text, entries[i]);
        if (IsTextHeader(entries[i]) && i + 1 < count) AppendEntry(text, entries[++i]);
        text += u"\r\n";
    }
    return text;
}

}  // namespace

void TJGdata::SendMem(std::u16string s) {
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
    // UTF-8 with byte-order mark when the host wrote UTF-8, otherwise the ANSI code page, which
    // also gets the mark when it is UTF-8 itself.
    const bool byteOrderMark = MojiCode || platform::AnsiCodePage() == 65001;
    const int count = std::clamp(t_MemN, 0, static_cast<int>(t_Mem.size()));
    const std::u16string text = BuildFileText(t_Mem, count, byteOrderMark);
    const std::string bytes = MojiCode ? platform::EncodeUtf8(text) : platform::EncodeAnsi(text);
    bool opened = false;
    if (platform::WriteWholeFile(fn, bytes, &opened)) return true;
    // The host must not find a partial command list. A file that could not even be opened for
    // writing is still the host's own and stays as it was.
    if (opened && MyFileExists(fn)) MyDeleteFile(fn);
    return false;
}
