// Reads a JSON document as flat lists of values, each with its parent container, so that the
// document's fields are looked up by name and every value is accounted for. The elements of the
// top-level arrays named as units (the entities, the commands) are handed over one at a time as
// they end, so that a document of a million entities never stands in memory as a tree, and the
// lists are reused from unit to unit.
#pragma once

#include <cstdint>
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

enum class JsonType { Null, Bool, Number, String, Object, Array };

// One object's values (nested ones included) in document order; containers are values too, the
// object itself the first (index 0, no parent).
class FlatObject {
  public:
    // The index of the member name of the container parent (marked used), -1 when there is none.
    int Find(int parent, std::string_view name);
    // The index of element i of the array parent (marked used), -1 when there is none.
    int FindElement(int parent, int i);
    // The index of the first value inside parent, -1 when it is empty.
    int FirstChild(int parent) const;
    JsonType Type(int value) const { return values_[value].type; }
    // A number's text as written, or a string in UTF-8.
    std::string_view Text(int value) const {
        return Span(values_[value].textAt, values_[value].textLen);
    }
    bool Flag(int value) const { return values_[value].flag; }
    // The first value no Find asked for, -1 when every one was.
    int FirstUnused() const;
    // The JSON pointer of a value, and of a member name of parent that may be missing.
    std::string PointerOf(int value) const;
    std::string PointerOf(int parent, std::string_view name) const;

    // Filling: Clear starts the object at the given pointer; Add answers the new value's index.
    void Clear(std::string pointer);
    int Add(JsonType type, int parent, int index, std::string_view key, std::string_view text);
    void SetFlag(int value, bool flag) { values_[value].flag = flag; }

  private:
    struct Value {
        JsonType type;
        int parent;  // -1 for the object itself
        int index;   // the element's index in an array parent, -1 for a member
        std::uint32_t keyAt, keyLen, textAt, textLen;  // in arena_
        bool flag;
        bool used;
    };
    std::string_view Span(std::uint32_t at, std::uint32_t len) const {
        return std::string_view(arena_).substr(at, len);
    }
    std::uint32_t Keep(std::string_view bytes);
    void AppendSegment(std::string& path, int value) const;

    std::string pointer_;  // the pointer of the object itself, "" for the document
    std::vector<Value> values_;
    std::size_t count_ = 0;
    std::string arena_;       // the keys and texts, one after another
    std::size_t cursor_ = 0;  // where the next Find starts: fields are mostly asked in order
};

// Parses json. Values of the document go into top, except the elements of the top-level arrays
// named in units: each of those goes, when it ends, to onUnit(array name, element). Throws
// InputError for text that is not JSON (with line and column) and whatever onUnit throws.
void ParseFlat(std::string_view json, const std::vector<std::string>& units, FlatObject& top,
               const std::function<void(std::string_view, FlatObject&)>& onUnit);

}  // namespace lumojson
