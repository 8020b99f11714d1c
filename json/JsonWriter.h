// A JSON writer for the drawing document: compact text straight into a block that goes to the
// stream when full, numbers in the shortest text that reads back as the same double, texts from
// UTF-16. Keys are the document's own ASCII names and are written as they stand.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace lumojson {

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Key(std::string_view name);
    void Int(long long value);
    void Bool(bool value);
    // A non-finite number has no JSON text: it is written as null.
    void Num(double value);
    void Text(std::string_view utf8);
    void Text(std::u16string_view text);
    void StartObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void StartArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Hands what is collected to the stream.
    void Flush();

    // Key and value in one call.
    void Field(std::string_view name, int value) {
        Key(name);
        Int(value);
    }
    void Field(std::string_view name, double value) {
        Key(name);
        Num(value);
    }
    void Field(std::string_view name, std::string_view utf8) {
        Key(name);
        Text(utf8);
    }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    // Room for n more bytes.
    char* Reserve(std::size_t n);
    void Append(std::string_view bytes);
    void Put(char c);
    // A comma before a value that follows another in the same container.
    void BeforeValue();
    void Open(char c);
    void Close(char c);

    std::ostream& out_;
    char block_[kBlock];
    std::size_t used_ = 0;
    bool afterValue_ = false;  // a value was the last thing written: the next one needs a comma
    std::string utf8_;         // a text's UTF-8, reused
};

}  // namespace lumojson
