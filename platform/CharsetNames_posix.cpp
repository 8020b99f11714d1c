/*
 * Maps character-set names to Windows code page numbers and back. CodePageOfCharset first
 * normalizes a name by upper-casing ASCII letters and dropping "-" and "_". It then tries the
 * table, an ISO8859 number, and a CP, WINDOWS or IBM number, in that order, and falls back to
 * ASCII. IconvNameOfCodePage goes the other way: the iconv table first, then the ISO-8859 range,
 * then "CP" with the number.
 */
#include "platform/CharsetNames_posix.h"

#include <charconv>

namespace platform::detail {
namespace {

constexpr int kAscii = 20127;
constexpr int kIsoBase = 28590;  // ISO-8859-n is code page 28590 + n

struct NamedCodePage {
    std::string_view name;  // upper case, without "-" and "_"
    int codePage;
};

// Keys are normalized, so "Shift_JIS" and "shift-jis" both match SHIFTJIS, and "ANSI_X3.4-1968"
// becomes "ANSIX3.41968" with its dot kept.
constexpr NamedCodePage kNames[] = {
    {"UTF8", 65001},     {"SHIFTJIS", 932},   {"SJIS", 932},
    {"WINDOWS31J", 932}, {"MSKANJI", 932},    {"EUCJP", 20932},
    {"UJIS", 20932},     {"GB2312", 936},     {"EUCCN", 936},
    {"GBK", 936},        {"GB18030", 54936},  {"BIG5", 950},
    {"EUCKR", 51949},    {"UHC", 949},        {"ANSIX3.41968", kAscii},
    {"ASCII", kAscii},   {"USASCII", kAscii}, {"TIS620", 874},
    {"KOI8R", 20866},    {"KOI8U", 21866},
};

// The iconv names of the code pages that are not "CP" and their number.
constexpr NamedCodePage kIconvNames[] = {
    {"ASCII", kAscii},  {"EUC-JP", 20932}, {"EUC-KR", 51949},
    {"GB18030", 54936}, {"KOI8-R", 20866}, {"KOI8-U", 21866},
};

std::string Normalize(std::string_view charset) {
    std::string name;
    for (const char c : charset) {
        if (c == '-' || c == '_') continue;
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

// The number after prefix when name is prefix followed by digits only; 0 otherwise.
int NumberAfter(std::string_view name, std::string_view prefix) {
    // At least one character must follow the prefix, and from_chars must consume the rest. "CP932"
    // gives 932, while "CP", "CP932X" and an overflowing number give 0.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data() + prefix.size(), end, number);
    return ec == std::errc() && ptr == end ? number : 0;
}

}  // namespace

int CodePageOfCharset(std::string_view charset) {
    const std::string name = Normalize(charset);
    for (const NamedCodePage& entry : kNames) {
        if (entry.name == name) return entry.codePage;
    }
    // "ISO-8859-15" normalizes to "ISO885915", so iso is 15 and the code page is 28605.
    if (const int iso = NumberAfter(name, "ISO8859"); iso > 0) return kIsoBase + iso;
    // The table was checked first, so "WINDOWS31J" gives 932 rather than 31.
    for (const std::string_view prefix : {"CP", "WINDOWS", "IBM"}) {
        if (const int number = NumberAfter(name, prefix); number > 0) return number;
    }
    return kAscii;
}

std::string IconvNameOfCodePage(int codePage) {
    for (const NamedCodePage& entry : kIconvNames) {
        if (entry.codePage == codePage) return std::string(entry.name);
    }
    // Only 28591 to 28606 get ISO names (ISO-8859-1 to 16); 28590 falls through to "CP28590".
    if (codePage > kIsoBase && codePage <= kIsoBase + 16) {
        return "ISO-8859-" + std::to_string(codePage - kIsoBase);
    }
    // Any other number, 65001 included, becomes "CP" with its digits, such as "CP932".
    return "CP" + std::to_string(codePage);
}

}  // namespace platform::detail
