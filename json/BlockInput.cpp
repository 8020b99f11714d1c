#include "BlockInput.h"

#include <cstring>
#include <string_view>

#include "FlatJson.h"
#include "NumberText.h"
#include "PlainBytes.h"

namespace lumojson {

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;
// The NUL after the bytes and the 15 bytes RapidJSON's scans and ReadNumber at the NUL read on.
constexpr std::size_t kRoom = 16;
static_assert(kRoom >= kNumberReadRoom);

// The length of the sequence a UTF-8 lead byte starts and the range its second byte must be in
// (no overlong forms, surrogates or characters beyond U+10FFFF); 0 for no lead byte.
struct Lead {
    int length;
    unsigned char low, high;
};
Lead LeadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// Whether the bytes at p (available of them) begin a UTF-8 sequence for a lead byte, as far as
// they go.
bool ValidSoFar(const unsigned char* p, std::size_t available, const Lead& lead) {
    if (available > 1 && (p[1] < lead.low || p[1] > lead.high)) return false;
    for (std::size_t k = 2; k < available && k < static_cast<std::size_t>(lead.length); ++k)
        if ((p[k] & 0xC0) != 0x80) return false;
    return true;
}

}  // namespace

// Runs of plain bytes are passed a block at a time.
void BlockInput::Position::Advance(const char* from, const char* to) {
    while (from < to) {
        const char* stop = plain::SkipPlain(from, to);
        column += stop - from;
        from = stop;
        if (from == to) return;
        const auto c = static_cast<unsigned char>(*from++);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
}

BlockInput::BlockInput(std::istream& in) : in_(in), buffer_(kBlock + kRoom) {
    More(0);
}

// Counted back from the end of the bytes checked, whose position Check keeps: so only the bytes
// after offset (a short stretch where the reading is) are passed, and those before it back to
// the line's start, unless that lies before the buffer.
BlockInput::Position BlockInput::PositionAt(std::size_t offset) const {
    const char* b = Begin();
    Position after{0, 0};  // the line breaks after offset, and the characters after the last
    after.Advance(b + offset, End());
    if (after.line == 0) return {end_.line, end_.column - after.column};
    Position at{end_.line - after.line, 1};
    const std::size_t lineStart = std::string_view(b, offset).rfind('\n');
    if (lineStart == std::string_view::npos) {
        Position fromStart = start_;
        fromStart.Advance(b, b + offset);
        at.column = fromStart.column;
    } else {
        at.Advance(b + lineStart + 1, b + offset);
    }
    return at;
}

bool BlockInput::More(std::size_t keep) {
    start_ = PositionAt(keep);
    std::memmove(buffer_.data(), buffer_.data() + keep, size_ - keep);
    size_ -= keep;
    if (eof_) {
        buffer_[size_] = 0;
        return false;
    }
    const std::size_t capacity = buffer_.size() - kRoom;
    if (capacity - size_ < kBlock / 2) buffer_.resize(capacity * 2 + kRoom);
    std::memcpy(buffer_.data() + size_, pending_.data(), pending_.size());
    const std::size_t from = size_;
    size_ += pending_.size();
    pending_.clear();
    in_.read(buffer_.data() + size_, static_cast<std::streamsize>(buffer_.size() - kRoom - size_));
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) throw InputUnreadable();
    eof_ = !in_;
    size_ += got;
    Check(from);
    buffer_[size_] = 0;
    return got > 0;
}

// Checks the bytes from offset from on as UTF-8 text without NUL bytes, passing runs of plain
// bytes a block at a time, and counts their lines and characters into end_; a character cut by
// the end of the block waits for the next one.
void BlockInput::Check(std::size_t from) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
    std::size_t i = from;
    while (i < size_) {
        const char* at = buffer_.data() + i;
        const auto run = static_cast<std::size_t>(plain::SkipPlain(at, End()) - at);
        end_.column += static_cast<long long>(run);
        i += run;
        if (i == size_) return;
        const unsigned char c = bytes[i];
        if (c == '\n') {
            ++end_.line;
            end_.column = 1;
            ++i;
            continue;
        }
        if (c == 0) throw InputError(Place(i), "a NUL byte");
        if (c < 0x80) {  // another control character
            ++end_.column;
            ++i;
            continue;
        }
        const Lead lead = LeadOf(c);
        const std::size_t available = size_ - i;
        if (lead.length == 0 || !ValidSoFar(bytes + i, available, lead))
            throw InputError(Place(i), "a byte that is no part of UTF-8 text");
        if (available < static_cast<std::size_t>(lead.length)) {
            if (eof_) throw InputError(Place(i), "a byte that is no part of UTF-8 text");
            pending_.assign(buffer_.data() + i, available);
            size_ = i;
            return;
        }
        ++end_.column;
        i += static_cast<std::size_t>(lead.length);
    }
}

std::string BlockInput::Place(std::size_t offset) const {
    Position p = start_;
    p.Advance(Begin(), Begin() + offset);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

}  // namespace lumojson
