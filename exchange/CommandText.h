// Building command lines: a keyword, then numbers separated by single blanks. A line is built in
// place on the stack and handed to the command buffer as a view, which copies it into its own
// text: building a command line allocates nothing.
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        size_ = std::min(keyword.size(), kMaxKeyword);
        std::copy_n(keyword.data(), size_, text_);
    }

    LineBuilder& Blank() {
        text_[size_++] = u' ';
        return *this;
    }

    // The numbers separated by single blanks, none before the first or after the last. A value
    // with the bits of the one two places before it (the same coordinate of the point before, as
    // the ends of a line drawn along an axis share) takes a copy of that one's text: the same bits
    // give the same text. Replaying a drawing of 200,000 entities copies 116,000 of its 731,000
    // numbers so. Called once per builder: the text's room, which CopyNumber's copies of fixed
    // size rely on, holds the keyword and one set of numbers.
    template <std::size_t N>
    LineBuilder& Numbers(const double (&values)[N]) {
        static_assert(N <= kMaxNumbers);
        std::size_t starts[N], ends[N];  // where the text of each number begins and ends
        for (std::size_t k = 0; k < N; ++k) {
            if (k > 0) Blank();
            starts[k] = size_;
            if (k >= 2 && std::bit_cast<std::uint64_t>(values[k]) ==
                              std::bit_cast<std::uint64_t>(values[k - 2])) {
                CopyNumber(starts[k - 2], ends[k - 2]);
            } else {
                size_ = static_cast<std::size_t>(MyFormatFloat(values[k], text_ + size_) - text_);
            }
            ends[k] = size_;
        }
        return *this;
    }

    // The integer in decimal, directly or after a blank.
    LineBuilder& Int(int value) {
        size_ = static_cast<std::size_t>(MyFormatInt(value, text_ + size_) - text_);
        return *this;
    }
    LineBuilder& IntField(int value) { return Blank().Int(value); }

    // The end of a text header: the text follows as the next entry.
    LineBuilder& TextHeaderEnd() {
        std::copy(kTextHeaderEnd.begin(), kTextHeaderEnd.end(), text_ + size_);
        size_ += kTextHeaderEnd.size();
        return *this;
    }

    // The upper-case hexadecimal digits of the value, at least one; a negative value gives its
    // 32-bit two's-complement pattern.
    LineBuilder& Hex(int value) {
        char digits[8];
        const char* const end =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16)
                .ptr;
        for (const char* p = digits; p != end; ++p)
            text_[size_++] = static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p);
        return *this;
    }

    // The line built so far; valid while the builder lives (a temporary builder: until the end
    // of the statement).
    std::u16string_view Done() const { return {text_, size_}; }
    operator std::u16string_view() const { return Done(); }

  private:
    // Appends the text of an earlier number, from start to end. A copy of fixed size is a few
    // moves where one of the text's own length is a call: kMyFloatMaxChars code units go through
    // registers, those past the text's end included, which the following ones overwrite or
    // leave uncounted; the room for the number that is appended takes them.
    void CopyNumber(std::size_t start, std::size_t end) {
        char16_t number[kMyFloatMaxChars];
        std::memcpy(number, text_ + start, sizeof number);
        std::memcpy(text_ + size_, number, sizeof number);
        size_ += end - start;
    }

    char16_t text_[kMaxKeyword + kMaxNumbers * (kMyFloatMaxChars + 1) + 1 + kMyIntMaxChars +
                   kTextHeaderEnd.size()];
    std::size_t size_ = 0;  // a length, not a pointer, so that a copy of the builder is whole
};

// The keyword (with its own trailing blank, where it has one) followed directly by the numbers.
template <std::size_t N>
LineBuilder NumberLine(std::u16string_view keyword, const double (&values)[N]) {
    LineBuilder line(keyword);
    line.Numbers(values);
    return line;
}

// The keyword followed directly by the integer in decimal.
inline LineBuilder IntLine(std::u16string_view keyword, int value) {
    LineBuilder line(keyword);
    line.Int(value);
    return line;
}

// The keyword followed by the value in upper-case hexadecimal with at least one digit; a negative
// value gives its 32-bit two's-complement pattern.
inline LineBuilder HexLine(std::u16string_view keyword, int value) {
    LineBuilder line(keyword);
    line.Hex(value);
    return line;
}

}  // namespace lumo::detail::command
