#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "NumberText.h"
#include "lumo/Platform.h"

namespace lumojson {

void JsonWriter::Flush() {
    out_.write(block_, static_cast<std::streamsize>(used_));
    used_ = 0;
}

char* JsonWriter::Reserve(std::size_t n) {
    if (used_ + n > kBlock) Flush();
    return block_ + used_;
}

void JsonWriter::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t room = kBlock - used_;
        if (room == 0) {
            Flush();
            continue;
        }
        const std::size_t n = std::min(room, bytes.size());
        std::memcpy(block_ + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void JsonWriter::Put(char c) {
    *Reserve(1) = c;
    ++used_;
}

void JsonWriter::BeforeValue() {
    if (afterValue_) Put(',');
    afterValue_ = true;
}

void JsonWriter::Open(char c) {
    BeforeValue();
    Put(c);
    afterValue_ = false;
}

void JsonWriter::Close(char c) {
    Put(c);
    afterValue_ = true;
}

namespace {

// Copies a short string (the document's names) without a call: two overlapping 8-byte or 4-byte
// moves, else byte by byte; a longer one with memcpy.
char* CopyShort(char* to, std::string_view s) {
    const std::size_t n = s.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(to, s.data(), 8);
        std::memcpy(to + n - 8, s.data() + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, s.data(), 4);
        std::memcpy(to + n - 4, s.data() + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = s[i];
    } else {
        std::memcpy(to, s.data(), n);
    }
    return to + n;
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
    char* p = Reserve(name.size() + 4);
    if (afterValue_) *p++ = ',';
    *p++ = '"';
    p = CopyShort(p, name);
    *p++ = '"';
    *p++ = ':';
    used_ = static_cast<std::size_t>(p - block_);
    afterValue_ = false;
}

void JsonWriter::Int(long long value) {
    BeforeValue();
    if (value >= 0 && value < 10) {
        Put(static_cast<char>('0' + value));
        return;
    }
    char* p = Reserve(24);
    used_ = static_cast<std::size_t>(std::to_chars(p, p + 24, value).ptr - block_);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    Append(value ? "true" : "false");
}

void JsonWriter::Num(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        Append("null");
        return;
    }
    used_ = static_cast<std::size_t>(NumberText(value, Reserve(kNumberTextRoom)) - block_);
}

// Quotes and backslashes escaped, control characters as \u00XX; everything else as it is.
void JsonWriter::Text(std::string_view utf8) {
    BeforeValue();
    Put('"');
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        Append(utf8.substr(plain, i - plain));
        char escape[7] = {'\\', static_cast<char>(c), 0};
        if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            std::memcpy(escape, "\\u00", 4);
            escape[4] = kHex[c >> 4];
            escape[5] = kHex[c & 15];
        }
        Append(escape);
        plain = i + 1;
    }
    Append(utf8.substr(plain));
    Put('"');
}

void JsonWriter::Text(std::u16string_view text) {
    utf8_ = platform::EncodeUtf8(text);
    Text(std::string_view(utf8_));
}

}  // namespace lumojson
