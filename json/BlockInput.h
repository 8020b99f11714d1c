// The document write reads, block by block into one reused buffer, so that it never stands in
// memory whole: the buffer holds what is being read and grows only for a value larger than it.
// The bytes are checked as UTF-8 text as they come (a NUL byte is refused too: JSON has no
// place for one), and the line and column of any byte still in the buffer can be told.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumojson {

// The input could not be read (not bad input: a failing file or stream).
struct InputUnreadable : std::runtime_error {
    InputUnreadable() : std::runtime_error("the input could not be read") {}
};

class BlockInput {
  public:
    // Reads the first block; throws InputError for bytes that are no UTF-8 text.
    explicit BlockInput(std::istream& in);

    // The bytes at hand, followed by a NUL and 15 more bytes of room, read by RapidJSON's
    // scans and by ReadNumber, which reads a number's digits sixteen bytes at a time.
    const char* Begin() const { return buffer_.data(); }
    const char* End() const { return buffer_.data() + size_; }
    std::size_t Size() const { return size_; }
    bool AtEnd() const { return eof_; }

    // Lets go of the bytes before offset keep (offsets after it shift down by keep) and reads
    // more, the buffer growing when what is kept leaves little room; false when nothing more
    // came. Throws InputError for bytes that are no UTF-8 text, InputUnreadable for a failed read.
    bool More(std::size_t keep);

    // "line L, column C" (from 1, columns counting characters) of an offset in the buffer.
    std::string Place(std::size_t offset) const;

  private:
    struct Position {
        long long line = 1, column = 1;
        void Advance(const char* from, const char* to);
    };
    Position PositionAt(std::size_t offset) const;
    void Check(std::size_t from);

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t size_ = 0;
    std::string pending_;  // a character cut by the end of the last block read
    bool eof_ = false;
    Position start_;  // the position of the buffer's first byte
    Position end_;    // the position after the last byte checked (at Size())
};

}  // namespace lumojson
