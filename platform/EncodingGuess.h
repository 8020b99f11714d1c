// Which encoding a file's bytes fit, for a file without byte-order mark: a reader that uses a
// code page the bytes do not fit reads garbled names, often without one invalid byte.
#pragma once

#include <string_view>

namespace platform {

// Takes a text's bytes in pieces, in order, and tells which of ASCII, UTF-8 and Shift-JIS (code
// page 932) they fit as a whole.
class EncodingGuess {
  public:
    void Feed(std::string_view bytes);
    // After the last piece: 20127 when every byte is ASCII, else 65001 when the bytes are UTF-8,
    // else 932 when they are Shift-JIS, else 0. A text cut inside a character fits neither of the
    // two.
    int CodePage() const;

  private:
    void Byte(unsigned char b);
    void Utf8Byte(unsigned char b);
    void ShiftJisByte(unsigned char b);
    // Whether a character begun in an earlier byte still waits for its next byte.
    bool Pending() const { return (utf8_ && utf8Pending_ > 0) || (shiftJis_ && shiftJisTrail_); }

    bool ascii_ = true;
    bool utf8_ = true;
    bool shiftJis_ = true;
    int utf8Pending_ = 0;  // continuation bytes the UTF-8 character still needs
    unsigned char utf8Low_ = 0x80, utf8High_ = 0xBF;  // the range of the next one
    bool shiftJisTrail_ = false;                      // a Shift-JIS lead byte waits for its trail
};

}  // namespace platform
