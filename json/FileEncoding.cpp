/*
 * Finds an exchange file's encoding from its first bytes and d's code page, and turns a chosen
 * encoding back into d's answer settings.
 */
#include "FileEncoding.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "lumo/Platform.h"

namespace lumojson {

namespace {

// Up to three bytes; a short or unopened file gives fewer, so a two-byte file can still match a
// UTF-16 mark.
std::string ByteOrderMark(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    char bytes[3] = {};
    in.read(bytes, sizeof bytes);
    return std::string(bytes, static_cast<std::size_t>(in.gcount()));
}

}  // namespace

FileEncoding EncodingOf(const std::u16string& path, const TJGdata& d) {
    const std::string head = ByteOrderMark(path);
    const std::string_view h(head);
    FileEncoding e;
    e.codePage = d.FileCodePage != 0 ? d.FileCodePage : platform::AnsiCodePage();
    // No mark leaves the default name "codePage".
    if (h.starts_with("\xEF\xBB\xBF"))
        e.name = "UTF-8";
    else if (h.starts_with("\xFF\xFE"))
        e.name = "UTF-16LE";
    else if (h.starts_with("\xFE\xFF"))
        e.name = "UTF-16BE";
    return e;
}

bool AnswerIn(const FileEncoding& encoding, TJGdata& d) {
    const std::string& n = encoding.name;
    if (n != "UTF-8" && n != "UTF-16LE" && n != "UTF-16BE" && n != "codePage") return false;
    // Only UTF-8 sets MojiCode; the UTF-16 names still store the code page.
    d.MojiCode = n == "UTF-8";
    d.FileCodePage = encoding.codePage;
    return true;
}

}  // namespace lumojson
