// Building command lines: a keyword, then numbers separated by single blanks. A line is built in
// place on the stack and handed out as a string of exactly its length, so that a command line
// costs one allocation of its own size, and none when it is short enough to live inside the
// string itself: the command buffer holds every line until the file is written.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lumo/MyFunc.h"

namespace lumo::detail::command {

// Every text or dimension header ends with a blank and a double quote; the text itself is the
// next entry of the command buffer, and the writer joins the two into one line.
inline constexpr std::u16string_view kTextHeaderEnd = u" \"";

class LineBuilder {
  public:
    // The most numbers a line holds (an eight-number solid), and the longest keyword (the
    // keywords are short literals: "lc10 " is the longest).
    static constexpr std::size_t kMaxNumbers = 8;
    static constexpr std::size_t kMaxKeyword = 16;

    explicit LineBuilder(std::u16string_view keyword) {
        const std::size_t n = std::min(keyword.size(), kMaxKeyword);
        end_ = std::copy_n(keyword.data(), n, end_);
    }

    LineBuilder& Blank() {
        *end_++ = u' ';
        return *this;
    }

    // The numbers separated by single blanks, none before the first or after the last.
    template <std::size_t N>
    LineBuilder& Numbers(const double (&values)[N]) {
        static_assert(N <= kMaxNumbers);
        for (std::size_t k = 0; k < N; ++k) {
            if (k > 0) *end_++ = u' ';
            end_ = MyFormatFloat(values[k], end_);
        }
        return *this;
    }

    // The integer in decimal, directly or after a blank.
    LineBuilder& Int(int value) {
        end_ = MyFormatInt(value, end_);
        return *this;
    }
    LineBuilder& IntField(int value) { return Blank().Int(value); }

    // The end of a text header: the text follows as the next entry.
    LineBuilder& TextHeaderEnd() {
        end_ = std::copy(kTextHeaderEnd.begin(), kTextHeaderEnd.end(), end_);
        return *this;
    }

    std::u16string Done() const {
        return std::u16string(text_, static_cast<std::size_t>(end_ - text_));
    }

  private:
    char16_t text_[kMaxKeyword + kMaxNumbers * (kMyFloatMaxChars + 1) + 1 + kMyIntMaxChars +
                   kTextHeaderEnd.size()];
    char16_t* end_ = text_;
};

// The keyword (with its own trailing blank, where it has one) followed directly by the numbers.
template <std::size_t N>
std::u16string NumberLine(std::u16string_view keyword, const double (&values)[N]) {
    return LineBuilder(keyword).Numbers(values).Done();
}

// The keyword followed directly by the integer in decimal.
inline std::u16string IntLine(std::u16string_view keyword, int value) {
    return LineBuilder(keyword).Int(value).Done();
}

// The keyword followed by the value in upper-case hexadecimal with at least one digit; a negative
// value gives its 32-bit two's-complement pattern.
inline std::u16string HexLine(std::u16string_view keyword, int value) {
    char digits[8];
    const char* const end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16).ptr;
    std::u16string line;
    line.reserve(keyword.size() + static_cast<std::size_t>(end - digits));
    line += keyword;
    for (const char* p = digits; p != end; ++p)
        line += static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p);
    return line;
}

}  // namespace lumo::detail::command
