#include "JsonWriter.h"

#include <algorithm>
#include <cstring>

namespace lumojson {

void JsonWriter::Flush() {
    out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

void JsonWriter::Spill() {
    const std::size_t blocks = used_ / kBlock * kBlock;
    out_.write(buffer_.get(), static_cast<std::streamsize>(blocks));
    used_ -= blocks;
    std::memmove(buffer_.get(), buffer_.get() + blocks, used_);
}

void JsonWriter::Widen(std::size_t n) {
    auto wider = std::make_unique_for_overwrite<char[]>(kBlock + n);
    std::memcpy(wider.get(), buffer_.get(), used_);
    buffer_ = std::move(wider);
    spare_ = n;
}

void JsonWriter::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(kSpare, bytes.size());
        std::memcpy(Reserve(n), bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    Append(value ? "true" : "false");
}

void JsonWriter::Field(std::string_view name, double value) {
    WrittenTo(NumberAt(KeyAt(name, kNumberTextRoom), value));
}

void JsonWriter::Num(double value) {
    BeforeValue();
    WrittenTo(NumberAt(Reserve(kNumberTextRoom), value));
}

namespace {

// A byte written as it is inside a JSON string.
bool IsPlain(unsigned char c) {
    return c >= 0x20 && c != '"' && c != '\\';
}

}  // namespace

char* JsonWriter::EscapeAt(char* p, unsigned char c) {
    if (c >= 0x20) {
        p[0] = '\\';
        p[1] = static_cast<char>(c);
        return p + 2;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::memcpy(p, "\\u00", 4);
    p[4] = kHex[c >> 4];
    p[5] = kHex[c & 15];
    return p + 6;
}

// Quotes and backslashes escaped, control characters as \u00XX; everything else as it is. A text
// with nothing to escape, as most are, is copied whole.
void JsonWriter::Text(std::string_view utf8) {
    BeforeValue();
    std::size_t plain = 0;
    while (plain < utf8.size() && IsPlain(static_cast<unsigned char>(utf8[plain])))
        ++plain;
    if (plain == utf8.size() && utf8.size() + 2 <= kSpare) {
        char* p = Reserve(utf8.size() + 2);
        *p = '"';
        std::memcpy(p + 1, utf8.data(), utf8.size());
        p[utf8.size() + 1] = '"';
        used_ += utf8.size() + 2;
        return;
    }
    Put('"');
    std::size_t run = 0;  // where the plain bytes not yet written start
    for (std::size_t i = plain; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (IsPlain(c)) continue;
        Append(utf8.substr(run, i - run));
        WrittenTo(EscapeAt(Reserve(kEscapeRoom), c));
        run = i + 1;
    }
    Append(utf8.substr(run));
    Put('"');
}

// Each character encoded into UTF-8 where it goes, escaped as the UTF-8 text is; a lone
// surrogate is written as U+FFFD, as the library encodes it. Room is made for a run of units at
// a time, kEscapeRoom bytes for each (a pair of units takes four bytes).
void JsonWriter::PutText(std::u16string_view text) {
    constexpr std::size_t kRun = 1024;
    static_assert(kRun * kEscapeRoom <= kSpare);
    Put('"');
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.size(), i + kRun);
        WrittenTo(UnitsAt(Reserve((end - i) * kEscapeRoom), text, i, end));
    }
    Put('"');
}

char* JsonWriter::CharacterAt(char* p, std::u16string_view text, std::size_t& i) {
    const char32_t c = text[i];
    if (c < 0x80) {
        if (!IsPlain(static_cast<unsigned char>(c)))
            return EscapeAt(p, static_cast<unsigned char>(c));
        *p = static_cast<char>(c);
        return p + 1;
    }
    if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | c >> 6);
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
        return p;
    }
    if (c < 0xD800 || c > 0xDFFF) return ThreeBytes(p, c);
    if (c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        const char32_t pair = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        *p++ = static_cast<char>(0xF0 | pair >> 18);
        *p++ = static_cast<char>(0x80 | (pair >> 12 & 0x3F));
        *p++ = static_cast<char>(0x80 | (pair >> 6 & 0x3F));
        *p++ = static_cast<char>(0x80 | (pair & 0x3F));
        return p;
    }
    return ThreeBytes(p, 0xFFFD);
}

}  // namespace lumojson
