#include "OrderedFields.h"

#include "lumo/Platform.h"

namespace lumojson {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

OrderedFields::OrderedFields(const char* at, const char* end) : at_(at), end_(end) {
    Take('{');
}

void OrderedFields::SkipBlanks() {
    while (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')
        ++at_;
}

void OrderedFields::Close() {
    if (!ok_) return;
    Take('}');
    first_ = false;
}

// JSON's number: "-"?, "0" or digits not starting with "0", then "." and digits, then "e" or
// "E", a sign and digits. The NUL after the bytes at hand stops every loop.
std::string_view OrderedFields::Number() {
    const char* p = at_;
    if (*p == '-') ++p;
    if (*p == '0') {
        ++p;
    } else if (IsDigit(*p)) {
        while (IsDigit(*p))
            ++p;
    } else {
        return {};
    }
    if (*p == '.') {
        if (!IsDigit(*++p)) return {};
        while (IsDigit(*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!IsDigit(*p)) return {};
        while (IsDigit(*p))
            ++p;
    }
    const std::string_view text(at_, static_cast<std::size_t>(p - at_));
    at_ = p;
    return text;
}

std::string_view OrderedFields::Word(std::string_view name) {
    if (!Member(name) || !Take('"')) return {};
    const char* start = at_;
    while (static_cast<unsigned char>(*at_) >= 0x20 && *at_ != '"' && *at_ != '\\')
        ++at_;
    if (*at_ != '"') {
        GiveUp();
        return {};
    }
    return {start, static_cast<std::size_t>(at_++ - start)};
}

void OrderedFields::Text(std::string_view name, std::u16string& value) {
    const std::string_view text = Word(name);
    if (ok_) value = platform::DecodeUtf8(text);
}

}  // namespace lumojson
