// Encoding text in pieces, for writing a file through a buffer of bounded size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The code page of UTF-8.
inline constexpr int kUtf8CodePage = 65001;

// Whether texts can be converted in the code page: 0 (the ANSI code page, which is ASCII where
// the system does not know it) and 65001 always, any other when the system knows it.
bool KnowsCodePage(int codePage);

// Encodes text as UTF-8, or in a code page as EncodeAnsi does in the ANSI code page, appending
// to a buffer. Encoding a text in pieces gives the bytes of encoding it whole, as long as no piece
// ends between the two halves of a surrogate pair. Not safe to share between threads.
class TextEncoder {
  public:
    // codePage: the code page when not utf8; 0 is the ANSI code page.
    explicit TextEncoder(bool utf8, int codePage = 0);
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;
    ~TextEncoder();

    void Append(std::u16string_view text, std::string& out);

    // Whether every ASCII character encodes as its own byte (UTF-8 and the usual code pages), so
    // that a caller may copy ASCII text as bytes itself.
    bool AsciiAsIs() const;

    // The characters replaced so far because the encoding cannot hold them: lone surrogates,
    // and characters of the text that the code page lacks (they encode to bytes that decode to
    // something else: "?", or a look-alike the system's conversion chose).
    std::size_t Replaced() const { return replaced_; }

  private:
    class AnsiCache;
    std::unique_ptr<AnsiCache> ansi_;  // nothing: UTF-8
    std::size_t replaced_ = 0;
};

}  // namespace platform
