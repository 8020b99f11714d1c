// Fills fields from a flat object (FlatJson.h) through the descriptions of EntityFields.h and
// DrawingFields.h; a missing field, a wrong type or a number out of range throws InputError
// with the field's JSON pointer. Inside an array, an empty name is the element itself.
#pragma once

#include <string>
#include <string_view>

#include "FlatJson.h"

namespace lumojson {

class FillVisitor {
  public:
    explicit FillVisitor(FlatObject& from) : from_(from) {}

    void Int(std::string_view name, int& value);
    void Int(std::string_view name, int& value, int min, int max);
    void Num(std::string_view name, double& value);
    void Bool(std::string_view name, bool& value);
    void Text(std::string_view name, std::u16string& value);
    // A string in UTF-8, for names of kinds, commands and encodings.
    std::string Word(std::string_view name);

    template <class F>
    void Object(std::string_view name, F&& fields) {
        const int object = Get(name, JsonType::Object, "an object");
        const int outer = current_;
        current_ = object;
        fields();
        current_ = outer;
    }
    template <class F>
    void Array(std::string_view name, int n, F&& element) {
        const int array = Get(name, JsonType::Array, "an array");
        RequireLength(array, n);
        const int outer = current_;
        for (int i = 0; i < n; ++i) {
            current_ = from_.FindElement(array, i);
            element(i);
        }
        current_ = outer;
    }
    // The number of elements of the array under name (which must be one).
    int ArrayLength(std::string_view name);
    // Requires the array under name to hold nothing but the units handed over while parsing:
    // any other element is no object.
    void RequireUnitsOnly(std::string_view name);
    // True when the current object has a member name (which then counts as used).
    bool Has(std::string_view name) { return from_.Find(current_, name) >= 0; }

    // Throws for the first value that no field took.
    void RequireAllUsed() const;
    // The pointer of a member of the current object.
    std::string PointerOf(std::string_view name) const;

  private:
    // The value under name, of the type, or InputError.
    int Get(std::string_view name, JsonType type, const char* expected);
    void RequireLength(int array, int n);

    FlatObject& from_;
    int current_ = 0;  // the object being filled, or the array element
};

}  // namespace lumojson
