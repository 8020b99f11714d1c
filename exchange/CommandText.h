// Building command lines: a keyword, then numbers separated by single blanks, appended into one
// string without temporaries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/MyFunc.h"

namespace command {

// Every text or dimension header ends with a blank and a double quote; the text itself is the
// next entry of the command buffer, and the writer joins the two into one line.
inline constexpr std::u16string_view kTextHeaderEnd = u" \"";

// Appends the numbers separated by single blanks, none before the first or after the last.
inline void AppendNumbers(std::u16string& line, std::initializer_list<double> values) {
    bool first = true;
    for (double value : values) {
        if (!first) line += u' ';
        first = false;
        MyAppendFloat(line, value);
    }
}

// The keyword (with its own trailing blank, where it has one) followed directly by the numbers.
inline std::u16string NumberLine(std::u16string_view keyword,
                                 std::initializer_list<double> values) {
    std::u16string line;
    line.reserve(keyword.size() + values.size() * 24);
    line += keyword;
    AppendNumbers(line, values);
    return line;
}

// The keyword followed directly by the integer in decimal.
inline std::u16string IntLine(std::u16string_view keyword, int value) {
    std::u16string line(keyword);
    MyAppendInt(line, value);
    return line;
}

// A blank and the integer in decimal.
inline void AppendIntField(std::u16string& line, int value) {
    line += u' ';
    MyAppendInt(line, value);
}

// The keyword followed by the value in upper-case hexadecimal with at least one digit; a negative
// value gives its 32-bit two's-complement pattern.
inline std::u16string HexLine(std::u16string_view keyword, int value) {
    char16_t digits[8];
    int n = 0;
    auto bits = static_cast<std::uint32_t>(value);
    do {
        digits[n++] = u"0123456789ABCDEF"[bits & 0xFu];
        bits >>= 4;
    } while (bits != 0);
    std::u16string line(keyword);
    while (n > 0)
        line += digits[--n];
    return line;
}

}  // namespace command
