// A JSON writer for the drawing document: RapidJSON's writer on a buffered output stream, with
// numbers in the shortest text that reads back as the same double and texts from UTF-16.
#pragma once

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "lumo/Platform.h"
#include "rapidjson/writer.h"

namespace lumojson {

// Collects bytes in a block and hands each full block to the stream.
class BufferedOut {
  public:
    using Ch = char;
    explicit BufferedOut(std::ostream& out) : out_(out) { buffer_.reserve(kBlock); }
    void Put(char c) {
        buffer_.push_back(c);
        if (buffer_.size() >= kBlock) Flush();
    }
    void Flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::ostream& out_;
    std::string buffer_;
};

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : stream_(out), writer_(stream_) {}
    ~JsonWriter() { stream_.Flush(); }

    void Key(std::string_view name) {
        writer_.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    }
    void Int(long long value) { writer_.Int64(value); }
    void Bool(bool value) { writer_.Bool(value); }
    // A non-finite number has no JSON text: it is written as null.
    void Num(double value) {
        if (!std::isfinite(value)) {
            writer_.Null();
            return;
        }
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        writer_.RawValue(text, static_cast<std::size_t>(end - text), rapidjson::kNumberType);
    }
    void Text(std::string_view utf8) {
        writer_.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    }
    void Text(std::u16string_view text) { Text(platform::EncodeUtf8(text)); }
    void StartObject() { writer_.StartObject(); }
    void EndObject() { writer_.EndObject(); }
    void StartArray() { writer_.StartArray(); }
    void EndArray() { writer_.EndArray(); }

    // Key and value in one call.
    template <class T>
    void Field(std::string_view name, const T& value) {
        Key(name);
        Put(value);
    }

  private:
    void Put(int value) { Int(value); }
    void Put(bool value) { Bool(value); }
    void Put(double value) { Num(value); }
    void Put(const std::u16string& value) { Text(value); }
    void Put(const char* value) { Text(std::string_view(value)); }

    BufferedOut stream_;
    rapidjson::Writer<BufferedOut> writer_;
};

}  // namespace lumojson
