#include "FillVisitor.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "lumo/Platform.h"

namespace lumojson {

std::string FillVisitor::Key(std::string_view name) const {
    if (name.empty())
        return prefix_.empty() ? std::string() : prefix_.substr(0, prefix_.size() - 1);
    return prefix_ + std::string(name);
}

std::string FillVisitor::PointerOf(std::string_view name) const {
    return from_.PointerOf(Key(name));
}

const FlatValue& FillVisitor::Get(std::string_view name, FlatValue::Type type,
                                  const char* expected) {
    const FlatValue* v = name.empty() ? from_.Find(Key(name)) : from_.Find(prefix_, name);
    if (!v) throw InputError(PointerOf(name), "missing (" + std::string(expected) + ")");
    if (v->type != type) throw InputError(PointerOf(name), std::string("not ") + expected);
    return *v;
}

std::size_t FillVisitor::Push(std::string_view name) {
    const std::size_t before = prefix_.size();
    if (!name.empty()) (prefix_ += name) += '/';
    return before;
}

void FillVisitor::RequireLength(int n) {
    if (n > 0 && !from_.Find(Key(std::to_string(n - 1))))
        throw InputError(PointerOf(""), "needs " + std::to_string(n) + " elements");
    if (from_.Find(Key(std::to_string(n))))
        throw InputError(PointerOf(""), "has more than " + std::to_string(n) + " elements");
}

int FillVisitor::ArrayLength(std::string_view name) {
    Get(name, FlatValue::Type::Array, "an array");
    const std::string element = Key(name) + '/';
    int n = 0;
    while (from_.Find(element + std::to_string(n)))
        ++n;
    return n;
}

bool FillVisitor::Has(std::string_view name) {
    return from_.Find(Key(name)) != nullptr;
}

void FillVisitor::Int(std::string_view name, int& value) {
    Int(name, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void FillVisitor::Int(std::string_view name, int& value, int min, int max) {
    const std::string& text = Get(name, FlatValue::Type::Number, "a number").text;
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && end != text.data() + text.size())
        throw InputError(PointerOf(name), text + " is not a whole number");
    if (ec != std::errc() || n < min || n > max)
        throw InputError(PointerOf(name), text + " is outside " + std::to_string(min) + " to " +
                                              std::to_string(max));
    value = static_cast<int>(n);
}

void FillVisitor::Num(std::string_view name, double& value) {
    const std::string& text = Get(name, FlatValue::Type::Number, "a number").text;
    double x = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (ec != std::errc() || !std::isfinite(x))
        throw InputError(PointerOf(name), text + " is outside the range of a double");
    value = x;
}

void FillVisitor::Bool(std::string_view name, bool& value) {
    value = Get(name, FlatValue::Type::Bool, "true or false").flag;
}

void FillVisitor::Text(std::string_view name, std::u16string& value) {
    value = platform::DecodeUtf8(Get(name, FlatValue::Type::String, "a string").text);
}

std::string FillVisitor::Word(std::string_view name) {
    return Get(name, FlatValue::Type::String, "a string").text;
}

void FillVisitor::RequireAllUsed() const {
    if (const FlatValue* v = from_.FirstUnused())
        throw InputError(from_.PointerOf(v->key), "not a field of the document here");
}

}  // namespace lumojson
