// A JSON writer for the drawing document: compact text straight into a buffer that goes to the
// stream in whole blocks (the file system then takes whole pages, and large ones), numbers in the
// shortest text that reads back as the same double, texts from UTF-16 encoded into UTF-8 where they
// go. Keys are the document's own ASCII names and are written as they stand. Records of one kind,
// which share all but their values, are written as pieces of text composed once (Piece) with a
// value after each.
#pragma once

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "NumberText.h"

namespace lumojson {

class JsonWriter {
  public:
    // The unit of what goes to the stream: all but the last write are whole blocks, so that a
    // file is written at offsets and in lengths that are multiples of it. (Larger blocks write
    // no faster, and this one stays in the processor's cache.)
    static constexpr std::size_t kBlock = 1 << 16;

    // JSON text composed beforehand, such as a record's text between two of its values; kept
    // with room to be copied in whole 16-byte moves, 32 bytes at least.
    class Piece {
      public:
        explicit Piece(std::string_view json) : text_(json), size_(json.size()) {
            text_.resize(std::max<std::size_t>(32, (size_ + 15) / 16 * 16));
        }

      private:
        friend class JsonWriter;
        std::string text_;  // the piece, padded
        std::size_t size_;
    };

    explicit JsonWriter(std::ostream& out)
        : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kBlock + kSpare)) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Key(std::string_view name) {
        WrittenTo(KeyAt(name, 0));
        afterValue_ = false;
    }
    void Int(long long value) {
        BeforeValue();
        WrittenTo(IntAt(Reserve(kIntRoom), value));
    }
    void Bool(bool value);
    // A non-finite number has no JSON text: it is written as null.
    void Num(double value);
    void Text(std::string_view utf8);
    void Text(std::u16string_view text) {
        BeforeValue();
        PutText(text);
    }
    void StartObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void StartArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Key and value in one call, with room made once for both.
    void Field(std::string_view name, int value) { WrittenTo(IntAt(KeyAt(name, kIntRoom), value)); }
    void Field(std::string_view name, double value);
    void Field(std::string_view name, std::string_view utf8) {
        Key(name);
        Text(utf8);
    }

    // A value given by pieces follows: the comma before it when it is not the first in its
    // container. The pieces bring their own punctuation.
    void BeginValue() { BeforeValue(); }
    // Writing by pieces through a cursor: Room(n) answers where n bytes of room start, the
    // static writers below write at a cursor and answer their end, and WrittenTo(end) takes
    // everything up to end as written (before any other call).
    char* Room(std::size_t n) {
        if (n > spare_) [[unlikely]]
            Widen(n);
        return Reserve(n);
    }
    void WrittenTo(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    // The room a piece takes at a cursor: the piece and the bytes after it that it overwrites.
    static std::size_t RoomOf(const Piece& piece) { return piece.text_.size(); }
    static char* PieceAt(char* p, const Piece& piece) {
        return CopyAt(p, piece.text_.data(), piece.size_);
    }
    // Copies size bytes of text to p in whole 16-byte moves, 32 bytes at least: both have room
    // for them. Answers the end of the copy.
    static char* CopyAt(char* p, const char* text, std::size_t size) {
        std::memcpy(p, text, 32);  // as most texts are short, without a loop
        for (std::size_t i = 32; i < size; i += 16)
            std::memcpy(p + i, text + i, 16);
        return p + size;
    }
    // Writes value at p (kIntRoom bytes of room) and answers its end; one digit, as most are,
    // without a call.
    static constexpr std::size_t kIntRoom = 24;
    static char* IntAt(char* p, long long value) {
        if (value >= 0 && value < 10) {
            *p = static_cast<char>('0' + value);
            return p + 1;
        }
        return std::to_chars(p, p + kIntRoom, value).ptr;
    }
    // Writes the text of value at p (kNumberTextRoom bytes of room), null for a number that
    // has none, and answers its end.
    static char* NumberAt(char* p, double value) {
        if (std::isfinite(value)) [[likely]]
            return NumberText(value, p);
        return NullAt(p);
    }
    // The text in quotes, encoded into UTF-8 and escaped where it goes.
    void PutText(std::u16string_view text);
    // The room the text of units UTF-16 units takes in quotes at most.
    static constexpr std::size_t TextRoom(std::size_t units) { return units * kEscapeRoom + 2; }
    // Writes text in quotes at p (TextRoom(text.size()) bytes of room), encoded and escaped as
    // PutText writes it, and answers its end.
    static char* TextAt(char* p, std::u16string_view text) {
        *p++ = '"';
        std::size_t i = 0;
        p = UnitsAt(p, text, i, text.size());
        *p++ = '"';
        return p;
    }
    // Where a value goes in a record's text that is to be cut into pieces: the comma before it
    // as for a value, then a NUL byte (which JSON text never holds) in its place.
    void Hole() {
        BeforeValue();
        Put('\0');
    }

  private:
    // Hands everything collected to the stream.
    void Flush();
    // Writes null at p and answers its end.
    static char* NullAt(char* p) {
        std::memcpy(p, "null", 4);
        return p + 4;
    }
    // The room the writer's own calls take at most beyond a full block (a text in one piece, a
    // run of a UTF-16 text, a key and its value).
    static constexpr std::size_t kSpare = 1 << 13;
    // The key (with the comma before it when a value came last) written, with room for
    // valueRoom more bytes after it; answers where its value goes, which the caller writes.
    char* KeyAt(std::string_view name, std::size_t valueRoom) {
        char* p = Reserve(name.size() + 4 + valueRoom);
        if (afterValue_) *p++ = ',';
        *p++ = '"';
        p = CopyShort(p, name);
        *p++ = '"';
        *p++ = ':';
        afterValue_ = true;
        return p;
    }
    // Room for n more bytes (at most spare_): a whole block collected goes to the stream first.
    char* Reserve([[maybe_unused]] std::size_t n) {
        assert(n <= spare_);
        if (used_ >= kBlock) [[unlikely]]
            Spill();
        return buffer_.get() + used_;
    }
    // Hands the whole blocks collected to the stream and moves what follows them to the front.
    void Spill();
    // Makes the room beyond a full block n bytes.
    void Widen(std::size_t n);
    void Append(std::string_view bytes);
    // Writes at p the escape sequence of a byte that a JSON string cannot hold as it is (at most
    // kEscapeRoom bytes) and answers its end.
    static constexpr std::size_t kEscapeRoom = 6;
    static char* EscapeAt(char* p, unsigned char c);
    // Writes at p text[i] in UTF-8, escaped (at most kEscapeRoom bytes), and answers its end; i
    // moves past the second unit of a surrogate pair.
    static char* CharacterAt(char* p, std::u16string_view text, std::size_t& i);
    // Writes at p the units of text from i to end (with the second of a pair that begins before
    // end, i moving past what it wrote) and answers the end of what it wrote.
    static char* UnitsAt(char* p, std::u16string_view text, std::size_t& i, std::size_t end) {
        for (; i < end; ++i)
            p = CharacterAt(p, text, i);
        return p;
    }
    // A character of the Basic Multilingual Plane from U+0800 on in UTF-8.
    static char* ThreeBytes(char* p, char32_t c) {
        *p++ = static_cast<char>(0xE0 | c >> 12);
        *p++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
        return p;
    }
    void Put(char c) {
        *Reserve(1) = c;
        ++used_;
    }
    // A comma before a value that follows another in the same container.
    void BeforeValue() {
        if (afterValue_) Put(',');
        afterValue_ = true;
    }
    // Copies a short string (the document's names) without a call: two overlapping 8-byte or
    // 4-byte moves, else byte by byte; a longer one with memcpy.
    static char* CopyShort(char* to, std::string_view s) {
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
    void Open(char c) {
        BeforeValue();
        Put(c);
        afterValue_ = false;
    }
    void Close(char c) {
        Put(c);
        afterValue_ = true;
    }

    std::ostream& out_;
    std::unique_ptr<char[]> buffer_;  // a block and the room beyond it
    std::size_t spare_ = kSpare;      // the room beyond a block
    std::size_t used_ = 0;
    bool afterValue_ = false;  // a value was the last thing written: the next one needs a comma
};

}  // namespace lumojson
