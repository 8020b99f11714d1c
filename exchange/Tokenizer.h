// The reader's token table: one exchange-file line split into at most 400 tokens in one pass.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/MyFunc.h"

// Most tokens are views into the line itself. From the first quotation mark, "=" or control
// character on, the rest of the line is copied into one buffer that keeps its capacity from line
// to line, dropping what the rules drop. So a line costs no allocation, and every line still
// sees a fresh table: slots the line did not reach read as empty.
class TokenTable {
  public:
    static constexpr int kSlots = 400;

    // Splits a line. Blanks and tabs separate tokens (runs of them never make empty tokens); a
    // quotation mark is dropped and ends the splitting, "=" is kept and ends it; once splitting
    // has ended the rest of the line goes into the current token, blanks included. Other control
    // characters are dropped. Tokens past the 400th are ignored.
    void Split(std::u16string_view line);

    // The number of the last slot reached plus 1, at least 1.
    int Count() const { return count_; }

    // Token k; empty for a slot the line did not reach. Valid until the next Split and while
    // the line lives.
    std::u16string_view operator[](int k) const {
        if (k < 0 || k >= count_ || k >= kSlots) return {};
        return slots_[static_cast<std::size_t>(k)];
    }

    // Token k as a number; 0 for text that is not a number and for an empty slot.
    double F(int k) const { return MyStrToFloat((*this)[k]); }
    int I(int k) const { return MyStrToInt((*this)[k]); }

    // Reads tokens first, first + 1, ... as numbers into the fields, in order.
    void ReadFloats(int first, std::initializer_list<double*> fields) const {
        for (double* field : fields)
            *field = F(first++);
    }

  private:
    // Splits the rest of a line character by character, from p, a token's start in the current
    // slot; returns the last slot reached.
    std::size_t SplitCarefully(const char16_t* p, const char16_t* end, std::size_t slot);

    std::u16string chars_;
    std::array<std::u16string_view, kSlots> slots_{};
    int count_ = 1;
};
