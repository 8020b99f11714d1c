/*
 * Fills fields from a flat object, each found by name under the current object, checked against
 * its JSON type and converted. Object and Array in the header move current_ in and out, and Get
 * resolves every name against it. Each successful lookup marks its value used, so RequireAllUsed,
 * called once all fields are filled, finds whatever the document held beyond them. Each failure
 * throws InputError with the JSON pointer of the value, or of where a missing one belongs.
 */
#include "FillVisitor.h"

#include <charconv>
#include <limits>

#include "NumberText.h"
#include "lumo/Platform.h"

namespace lumojson {

std::string FillVisitor::PointerOf(std::string_view name) const {
    return name.empty() ? from_.PointerOf(current_) : from_.PointerOf(current_, name);
}

// A missing value has no pointer of its own, so one is built from the current object and the name;
// a value of the wrong type is reported at its own place.
int FillVisitor::Get(std::string_view name, JsonType type, const char* expected) {
    const int v = name.empty() ? current_ : from_.Find(current_, name);
    if (v < 0) throw InputError(PointerOf(name), "missing (" + std::string(expected) + ")");
    if (from_.Type(v) != type) throw InputError(from_.PointerOf(v), std::string("not ") + expected);
    return v;
}

// Checks only two indexes: n = 16 needs element 15 and rejects element 16; n = 0 skips the first
// check.
void FillVisitor::RequireLength(int array, int n) {
    if (n > 0 && from_.FindElement(array, n - 1) < 0)
        throw InputError(from_.PointerOf(array), "needs " + std::to_string(n) + " elements");
    if (from_.FindElement(array, n) >= 0)
        throw InputError(from_.PointerOf(array),
                         "has more than " + std::to_string(n) + " elements");
}

// Probes 0, 1, 2 and so on until an index is missing, marking each element found as used.
int FillVisitor::ArrayLength(std::string_view name) {
    const int array = Get(name, JsonType::Array, "an array");
    int n = 0;
    while (from_.FindElement(array, n) >= 0)
        ++n;
    return n;
}

// Units were handed over while parsing rather than added, so any child still here is a non-object
// element.
void FillVisitor::RequireUnitsOnly(std::string_view name) {
    const int element = from_.FirstChild(Get(name, JsonType::Array, "an array"));
    if (element >= 0) throw InputError(from_.PointerOf(element), "not an object");
}

void FillVisitor::Int(std::string_view name, int& value) {
    Int(name, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void FillVisitor::Int(std::string_view name, int& value, int min, int max) {
    const int v = Get(name, JsonType::Number, "a number");
    const std::string_view text = from_.Text(v);
    // One digit, as most are, needs no conversion.
    if (text.size() == 1 && text[0] - '0' >= min && text[0] - '0' <= max) {
        value = text[0] - '0';
        return;
    }
    long long n = 0;
    // from_chars stops at '.' or 'e': "3.0" reads 3 with text left over, and is refused as not
    // whole.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && end != text.data() + text.size())
        throw InputError(from_.PointerOf(v), std::string(text) + " is not a whole number");
    // Overflowing long long sets ec and is reported as outside the range.
    if (ec != std::errc() || n < min || n > max)
        throw InputError(from_.PointerOf(v), std::string(text) + " is outside " +
                                                 std::to_string(min) + " to " +
                                                 std::to_string(max));
    value = static_cast<int>(n);
}

void FillVisitor::Num(std::string_view name, double& value) {
    const int v = Get(name, JsonType::Number, "a number");
    const std::string_view text = from_.Text(v);
    // ReadNumber must take the whole text; the NULs Add appends after a number stop it there.
    if (ReadNumber(text.data(), value) != text.data() + text.size())
        throw InputError(from_.PointerOf(v),
                         std::string(text) + " is outside the range of a double");
}

void FillVisitor::Bool(std::string_view name, bool& value) {
    value = from_.Flag(Get(name, JsonType::Bool, "true or false"));
}

void FillVisitor::Text(std::string_view name, std::u16string& value) {
    // The flat object keeps string bytes as UTF-8; they become UTF-16 only here.
    value = platform::DecodeUtf8(from_.Text(Get(name, JsonType::String, "a string")));
}

std::string FillVisitor::Word(std::string_view name) {
    return std::string(from_.Text(Get(name, JsonType::String, "a string")));
}

// The top object is marked used when added, so only values that no field asked for are found.
void FillVisitor::RequireAllUsed() const {
    if (const int v = from_.FirstUnused(); v >= 0)
        throw InputError(from_.PointerOf(v), "not a field of the document here");
}

}  // namespace lumojson
