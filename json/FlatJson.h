// Reads a JSON document as flat lists of values, each under its path, so that the document's
// fields are looked up by name and every value is accounted for. The elements of the top-level
// arrays named as units (the entities, the commands) are handed over one at a time as they end,
// so that a document of a million entities never stands in memory as a tree.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumojson {

// Bad input: the place (a JSON pointer, or line and column) and what is wrong there.
struct InputError : std::runtime_error {
    InputError(const std::string& place, const std::string& what)
        : std::runtime_error(place + ": " + what) {}
};

struct FlatValue {
    enum class Type { Null, Bool, Number, String, Object, Array };
    Type type = Type::Null;
    std::string key;   // the path below the object's own place, segments escaped as in a pointer
    std::string text;  // a number's text as written, or a string in UTF-8
    bool flag = false;
    bool used = false;
};

// One object's values (nested ones included) in document order; containers are values too.
class FlatObject {
  public:
    std::string pointer;  // the JSON pointer of the object itself, "" for the document

    // The value under key (marked used), nullptr when there is none.
    const FlatValue* Find(std::string_view key);
    // The same for the key prefix + name, without building it.
    const FlatValue* Find(std::string_view prefix, std::string_view name);
    // The first value no Find asked for, nullptr when every one was.
    const FlatValue* FirstUnused() const;
    // The pointer of a value under key.
    std::string PointerOf(std::string_view key) const;

    void Clear(std::string newPointer);
    FlatValue& Add(FlatValue::Type type, std::string_view key);

  private:
    std::vector<FlatValue> values_;
    std::size_t count_ = 0;
    std::size_t cursor_ = 0;  // where the next Find starts: fields are mostly asked in order
};

// Parses json. Values of the document go into top, except the elements of the top-level arrays
// named in units: each of those goes, when it ends, to onUnit(array name, element). Throws
// InputError for text that is not JSON (with line and column) and whatever onUnit throws.
void ParseFlat(std::string_view json, const std::vector<std::string>& units, FlatObject& top,
               const std::function<void(std::string_view, FlatObject&)>& onUnit);

}  // namespace lumojson
