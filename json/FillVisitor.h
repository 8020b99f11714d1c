// Fills fields from a flat object (FlatJson.h) through the descriptions of EntityFields.h and
// DrawingFields.h; a missing field, a wrong type or a number out of range throws InputError
// with the field's JSON pointer.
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
        Get(name, FlatValue::Type::Object, "an object");
        const std::size_t before = Push(name);
        fields();
        prefix_.resize(before);
    }
    template <class F>
    void Array(std::string_view name, int n, F&& element) {
        Get(name, FlatValue::Type::Array, "an array");
        const std::size_t before = Push(name);
        RequireLength(n);
        for (int i = 0; i < n; ++i) {
            const std::size_t inner = Push(std::to_string(i));
            element(i);
            prefix_.resize(inner);
        }
        prefix_.resize(before);
    }

    // The number of elements of the array under name (which must be one).
    int ArrayLength(std::string_view name);
    // True when the document has a value under name (which then counts as used).
    bool Has(std::string_view name);

    // Throws for the first value that no field took.
    void RequireAllUsed() const;
    // The pointer of a field at the current place.
    std::string PointerOf(std::string_view name) const;
    FlatObject& From() { return from_; }

  private:
    std::string Key(std::string_view name) const;
    const FlatValue& Get(std::string_view name, FlatValue::Type type, const char* expected);
    std::size_t Push(std::string_view name);
    void RequireLength(int n);

    FlatObject& from_;
    std::string prefix_;  // the path of the object being filled, "" or ending in "/"
};

}  // namespace lumojson
