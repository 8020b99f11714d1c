// Reads a JSON document as flat lists of values, each with its parent container, so that the
// document's fields are looked up by name and every value is accounted for. The elements of the
// top-level arrays named as units (the entities, the commands) are handed over one at a time as
// they end, so that a document of a million entities never stands in memory as a tree, and the
// lists are reused from unit to unit. Keys and texts are copies the object keeps.
#pragma once

#include <cstddef>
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
    // A number's text as written (NULs after it, where ReadNumber stops and the room it reads),
    // or a string in UTF-8.
    std::string_view Text(int value) const { return View(values_[value].text); }
    bool Flag(int value) const { return values_[value].flag; }
    // The first value no Find asked for, -1 when every one was.
    int FirstUnused() const;
    // The JSON pointer of a value, and of a member name of parent that may be missing.
    std::string PointerOf(int value) const;
    std::string PointerOf(int parent, std::string_view name) const;

    // Filling: Clear starts the object, the document or element of the document's array;
    // Add answers the new value's index.
    // Add keeps copies of key and text.
    void Clear(std::string_view array = {}, int element = -1);
    int Add(JsonType type, int parent, int index, std::string_view key, std::string_view text);
    void SetFlag(int value, bool flag) { values_[value].flag = flag; }

  private:
    // Where a key or text stands in bytes_ (kNumberReadRoom NULs after a number's text).
    struct Span {
        std::size_t at, size;
    };
    struct Value {
        JsonType type;
        int parent;  // -1 for the object itself
        int index;   // the element's index in an array parent, -1 for a member
        Span key, text;
        bool flag;
        bool used;
    };
    Span Keep(std::string_view bytes);
    std::string_view View(Span span) const { return {bytes_.data() + span.at, span.size}; }
    // The first value from the cursor on that matches (marked used), -1 when there is none.
    template <class Match>
    int FindFromCursor(Match&& match);
    void AppendSegment(std::string& path, int value) const;

    std::string array_;  // the object is element element_ of the document's array array_,
    int element_ = -1;   // or the document itself (-1)
    std::vector<Value> values_;
    std::size_t count_ = 0;
    std::string bytes_;       // the keys and texts, one after another, reused from object to object
    std::size_t cursor_ = 0;  // where the next Find starts: fields are mostly asked in order
};

class BlockInput;

// Reads the document from input (UTF-8) value by value; the parts of the document and every
// unit are read whole into the buffer first. Values of the document go into top, except the
// elements of the top-level arrays named in units: each of those goes, when it ends, to
// onUnit(array name, element), unless tryUnit(array name, text, end of the bytes at hand) takes
// it first, answering where its text ends (null: it did not). Throws InputError for text that
// is not JSON in UTF-8 (with line and column) and whatever onUnit throws.
void ParseFlat(
    BlockInput& input, const std::vector<std::string>& units, FlatObject& top,
    const std::function<void(std::string_view, FlatObject&)>& onUnit,
    const std::function<const char*(std::string_view, const char*, const char*)>& tryUnit);

}  // namespace lumojson
