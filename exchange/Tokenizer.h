// The reader's token table: one exchange-file line split into at most 400 tokens in one pass.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "lumo/MyFunc.h"
#include "lumo/Platform.h"
#include "platform/LineReader.h"
#include "util/NumberText.h"

namespace lumo::detail {

// A line comes either as text (UTF-16) or in the bytes of an encoding that splits before it is
// decoded (platform::ByteDecoder): its blanks, tabs, quotation marks, "=" and control characters
// are bytes of their own there, so the bytes split as the decoded text would. Most tokens are
// then views into the line itself; numbers are read from their bytes, and a token is decoded
// only when it is asked for as text. From the first quotation mark, "=" or control character on,
// the rest of the line is decoded into one buffer that keeps its capacity from line to line and
// split there, dropping what the rules drop; after a quotation mark, as in a text line, it
// decodes straight into the last token. So a line costs no allocation, and every line still
// sees a fresh table: slots the line did not reach read as empty.
class TokenTable {
  public:
    static constexpr int kSlots = 400;

    // Splits a line. Blanks and tabs separate tokens (runs of them never make empty tokens); a
    // quotation mark is dropped and ends the splitting, "=" is kept and ends it; once splitting
    // has ended the rest of the line goes into the current token, blanks included. Other control
    // characters are dropped. Tokens past the 400th are ignored.
    void Split(std::u16string_view line);
    // The same for a line in the bytes of an encoding that decoder decodes piecewise; the
    // tokens are those of the decoded line.
    void Split(std::string_view line, const platform::ByteDecoder& decoder);

    // The number of the last slot reached plus 1, at least 1.
    int Count() const { return count_; }

    // Token k as text; empty for a slot the line did not reach. Valid until the next Split and
    // while the line lives.
    std::u16string_view operator[](int k) const {
        if (k < 0 || k >= count_ || k >= kSlots) return {};
        const auto slot = static_cast<std::size_t>(k);
        if (slot >= byteSlots_ || isDecoded_[slot]) return texts_[slot];
        return Decoded(slot);
    }

    // The first code unit of token 0, 0 when the token is empty. A line in bytes answers from its
    // first byte when that is ASCII, without decoding the token: a line of numbers is then never
    // decoded at all.
    char16_t Lead() const {
        if (byteSlots_ > 0) {
            const std::string_view first = bytes_[0];
            if (first.empty()) return u'\0';
            if (static_cast<unsigned char>(first[0]) < 0x80) return static_cast<char16_t>(first[0]);
        }
        const std::u16string_view first = (*this)[0];
        return first.empty() ? u'\0' : first[0];
    }

    // Token k as a number; 0 for text that is not a number and for an empty slot.
    double F(int k) const {
        if (IsByteSlot(k)) return ByteFloat(static_cast<std::size_t>(k));
        return MyStrToFloat((*this)[k]);
    }
    int I(int k) const {
        if (IsByteSlot(k)) return MyStrToInt(bytes_[static_cast<std::size_t>(k)]);
        return MyStrToInt((*this)[k]);
    }

    // Reads tokens first, first + 1, ... as numbers into the fields, in order. Whether they are
    // in bytes, as on most lines, is told once for all of them.
    void ReadFloats(int first, std::initializer_list<double*> fields) const {
        if (first >= 0 && static_cast<std::size_t>(first) + fields.size() <= byteSlots_) {
            auto k = static_cast<std::size_t>(first);
            for (double* field : fields)
                *field = ByteFloat(k++);
            return;
        }
        for (double* field : fields)
            *field = F(first++);
    }

  private:
    bool IsByteSlot(int k) const {
        return k >= 0 && k < count_ && static_cast<std::size_t>(k) < byteSlots_;
    }

    // A token in bytes as a number, read as it stands: its ASCII bytes are its characters, and
    // any other byte belongs to a character that no number has. Slots below byteSlots_ are all
    // reached (byteSlots_ is never above the count).
    double ByteFloat(std::size_t k) const {
        const std::string_view token = bytes_[k];
        return FloatOfUnblankedText(token, static_cast<std::size_t>(token.data() - line_));
    }

    // Token k of the bytes, decoded; operator[] calls it only the first time the token is asked
    // for (most lines ask for token 0 several times).
    std::u16string_view Decoded(std::size_t k) const;

    // Splits the rest of a line in bytes from where splitting turns careful.
    void SplitRest(const char* begin, const char* p, const char* end, std::size_t slot);

    // Makes slot the token of before, a quotation mark and after, the rest of a line in bytes.
    void QuotedToken(std::string_view before, std::string_view after, std::size_t slot);

    // Splits the rest of a line character by character, from p, a token's start in the current
    // slot; returns the last slot reached.
    std::size_t SplitCarefully(const char16_t* p, const char16_t* end, std::size_t slot);

    std::u16string chars_;  // the tokens from where splitting turned careful
    mutable std::array<std::u16string_view, kSlots> texts_{};
    int count_ = 1;

    // A line in bytes: slots below byteSlots_ are bytes, the others text.
    std::size_t byteSlots_ = 0;
    std::array<std::string_view, kSlots> bytes_{};
    const char* line_ = nullptr;  // the line's first byte, which its tokens' numbers may read
    const platform::ByteDecoder* decoder_ = nullptr;
    std::u16string rest_;  // the decoded rest of a line from where splitting turned careful
    // Decoded byte tokens. A line of n bytes decodes to at most n code units, so a buffer of the
    // line's size holds all of them without moving.
    mutable std::u16string decoded_;
    mutable std::size_t decodedUsed_ = 0;
    mutable std::array<bool, kSlots> isDecoded_{};
};

}  // namespace lumo::detail
