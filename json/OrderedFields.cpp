#include "OrderedFields.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "NumberText.h"
#include "lumo/Platform.h"

namespace lumojson {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the n bytes at a are those of b, without a call for the short names of the document:
// two overlapping 8-byte or 4-byte comparisons, else byte by byte.
bool SameBytes(const char* a, std::string_view b) {
    const std::size_t n = b.size();
    const auto same = [&](std::size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b.data() + at, sizeof y);
        return x == y;
    };
    if (n >= 8 && n <= 16) return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
    if (n >= 4 && n < 8) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
    if (n > 16) return std::memcmp(a, b.data(), n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

OrderedFields::OrderedFields(const char* at, const char* end) : at_(at), end_(end) {
    Take('{');
}

void OrderedFields::SkipBlanks() {
    while (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')
        ++at_;
}

// c, after blanks if there are any (read writes none).
bool OrderedFields::Take(char c) {
    if (*at_ != c) {
        SkipBlanks();
        if (*at_ != c) return GiveUp();
    }
    ++at_;
    return true;
}

// The member name, quoted, then ":"; after the first member of an object, a "," before it.
bool OrderedFields::Member(std::string_view name) {
    if (!ok_ || (!first_ && !Take(',')) || !Take('"')) return false;
    first_ = false;
    const std::size_t n = name.size();
    if (static_cast<std::size_t>(end_ - at_) <= n || !SameBytes(at_, name) || at_[n] != '"')
        return GiveUp();
    at_ += n + 1;
    if (!Take(':')) return false;
    if (static_cast<unsigned char>(*at_) <= ' ') SkipBlanks();
    return true;
}

void OrderedFields::Close() {
    if (!ok_) return;
    Take('}');
    first_ = false;
}

// JSON's number: "-"?, "0" or digits not starting with "0", then "." and digits, then "e" or
// "E", a sign and digits. The NUL after the bytes at hand stops every loop.
std::string_view OrderedFields::Number(bool& whole) {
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
    whole = true;
    if (*p == '.') {
        whole = false;
        if (!IsDigit(*++p)) return {};
        while (IsDigit(*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E') {
        whole = false;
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

void OrderedFields::Int(std::string_view name, int& value) {
    Int(name, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void OrderedFields::Int(std::string_view name, int& value, int min, int max) {
    if (!Member(name)) return;
    bool whole = false;
    const std::string_view text = Number(whole);
    // Ten digits and a sign hold every int; a longer text is left to the general way.
    if (text.empty() || !whole || text.size() > 11) {
        GiveUp();
        return;
    }
    const bool negative = text[0] == '-';
    long long n = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i)
        n = n * 10 + (text[i] - '0');
    if (negative) n = -n;
    if (n < min || n > max) {
        GiveUp();
        return;
    }
    value = static_cast<int>(n);
}

void OrderedFields::Num(std::string_view name, double& value) {
    if (!Member(name)) return;
    bool whole = false;
    const std::string_view text = Number(whole);
    if (text.empty() || !NumberValue(text, value)) GiveUp();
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
