// Reads an object's members straight from the text when they come as the field descriptions of
// EntityFields.h name them, in that order (as read writes them): the fast way of write, which
// builds nothing on the way. Anything else (another order, another or a missing member, an
// escape sequence, a number that is no whole number where one is needed or is out of range,
// the end of the bytes at hand) makes it give up without a word, and the caller reads the
// object the general way (FillVisitor), which takes any order and names what is wrong.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "EntityFields.h"
#include "NumberText.h"
#include "SameBytes.h"

namespace lumojson {

// The text of the last attributes object read and its values, kept from entity to entity: an
// entity's attributes are mostly those of the entity before, and the same text gives the same
// values.
struct RememberedAttributes {
    std::string text;
    TEntAttr values;
};

class OrderedFields {
  public:
    // The object's text from its "{"; end is where the bytes at hand end, with a NUL there and
    // kNumberReadRoom readable bytes from it on (numbers' digits are read 16 bytes at a time).
    OrderedFields(const char* at, const char* end, RememberedAttributes& remembered);

    // The calls for members are inline, so that each name is compared as the constant it is.
    void Int(std::string_view name, int& value) {
        Int(name, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    void Int(std::string_view name, int& value, int min, int max) {
        if (!Member(name)) return;
        long long n = 0;
        const char* end = WholeNumber(at_, n);
        if (!end || n < min || n > max) {
            GiveUp();
            return;
        }
        value = static_cast<int>(n);
        at_ = end;
    }
    void Num(std::string_view name, double& value) {
        if (!Member(name)) return;
        if (const char* end = ReadNumber(at_, value))
            at_ = end;
        else
            GiveUp();
    }
    void Text(std::string_view name, std::u16string& value);
    // A string member without escape sequences, as it stands in the text.
    std::string_view Word(std::string_view name);
    template <class F>
    void Object(std::string_view name, F&& fields) {
        if (Member(name)) Body(fields);
    }
    // The attributes object under name: the remembered values when its text is the one
    // remembered, else read and remembered.
    void Attributes(std::string_view name, TEntAttr& a);

    // Where the object's text ends ("}" taken), or null when it gave up.
    const char* Finish() {
        Close();
        return ok_ ? at_ : nullptr;
    }

  private:
    // The object at hand, its members read by fields.
    template <class F>
    void Body(F&& fields) {
        if (!Take('{')) return;
        first_ = true;
        fields();
        Close();
    }
    // JSON's whole number at p, "-"? then "0" or up to ten digits not starting with "0": answers
    // where it ends, or null for a fraction, an exponent and a longer number (beyond any int).
    static const char* WholeNumber(const char* p, long long& n) {
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* digits = p;
        for (unsigned d = 0; (d = static_cast<unsigned char>(*p) - '0') < 10; ++p) {
            if (p - digits == 10 || (p - digits == 1 && n == 0)) return nullptr;
            n = n * 10 + d;
        }
        if (p == digits || *p == '.' || (*p | 0x20) == 'e') return nullptr;
        if (negative) n = -n;
        return p;
    }
    void SkipBlanks();
    // c, after blanks if there are any (read writes none).
    bool Take(char c) {
        if (*at_ != c) {
            SkipBlanks();
            if (*at_ != c) return GiveUp();
        }
        ++at_;
        return true;
    }
    // The member name, quoted, then ":"; after the first member of an object, a "," before it.
    // As read writes a member after the first, without blanks, the bytes are compared at once.
    bool Member(std::string_view name) {
        const std::size_t n = name.size();
        if (ok_ && !first_ && static_cast<std::size_t>(end_ - at_) > n + 3 &&
            SameBytes(at_, ",\"") && SameBytes(at_ + 2, name) && SameBytes(at_ + n + 2, "\":")) {
            at_ += n + 4;
        } else {
            if (!ok_ || (!first_ && !Take(',')) || !Take('"')) return false;
            first_ = false;
            if (static_cast<std::size_t>(end_ - at_) <= n || !SameBytes(at_, name) || at_[n] != '"')
                return GiveUp();
            at_ += n + 1;
            if (!Take(':')) return false;
        }
        if (static_cast<unsigned char>(*at_) <= ' ') SkipBlanks();
        return true;
    }
    void Close();
    bool GiveUp() { return ok_ = false; }

    const char* at_;
    const char* end_;
    RememberedAttributes& remembered_;
    bool first_ = true;  // no member of the object at hand read yet
    bool ok_ = true;
};

}  // namespace lumojson
