// Reads an object's members straight from the text when they come as the field descriptions of
// EntityFields.h name them, in that order (as read writes them): the fast way of write, which
// builds nothing on the way. Anything else (another order, another or a missing member, an
// escape sequence, a number that is no whole number where one is needed or is out of range,
// the end of the bytes at hand) makes it give up without a word, and the caller reads the
// object the general way (FillVisitor), which takes any order and names what is wrong.
#pragma once

#include <string>
#include <string_view>

namespace lumojson {

class OrderedFields {
  public:
    // The object's text from its "{"; end is where the bytes at hand end, a NUL standing there.
    OrderedFields(const char* at, const char* end);

    void Int(std::string_view name, int& value);
    void Int(std::string_view name, int& value, int min, int max);
    void Num(std::string_view name, double& value);
    void Text(std::string_view name, std::u16string& value);
    // A string member without escape sequences, as it stands in the text.
    std::string_view Word(std::string_view name);
    template <class F>
    void Object(std::string_view name, F&& fields) {
        if (!Member(name) || !Take('{')) return;
        first_ = true;
        fields();
        Close();
    }

    // Where the object's text ends ("}" taken), or null when it gave up.
    const char* Finish() {
        Close();
        return ok_ ? at_ : nullptr;
    }
    bool Ok() const { return ok_; }

  private:
    void SkipBlanks();
    bool Take(char c);
    bool Member(std::string_view name);
    void Close();
    // The text of the number at hand, empty when there is none; whole tells whether it is
    // written without fraction and exponent.
    std::string_view Number(bool& whole);
    bool GiveUp() { return ok_ = false; }

    const char* at_;
    const char* end_;
    bool first_ = true;  // no member of the object at hand read yet
    bool ok_ = true;
};

}  // namespace lumojson
