// Encoding text in pieces, for writing a file through a buffer of bounded size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Encodes text as UTF-8, or in the ANSI code page as EncodeAnsi does, appending to a buffer.
// Encoding a text in pieces gives the bytes of encoding it whole, as long as no piece ends
// between the two halves of a surrogate pair. Not safe to share between threads.
class TextEncoder {
  public:
    explicit TextEncoder(bool utf8);
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;
    ~TextEncoder();

    void Append(std::u16string_view text, std::string& out);

  private:
    class AnsiCache;
    std::unique_ptr<AnsiCache> ansi_;  // nothing: UTF-8
};

}  // namespace platform
