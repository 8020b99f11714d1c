// TCommandLines: the type of the command buffer TJGdata::t_Mem, an array of text lines. It reads
// and writes like an array of strings: t_Mem[i] gives a line, which compares with a string and can
// be assigned or appended to; size, resize, reserve, assign, push_back and clear work as for a
// std::vector. The lines live in large blocks of text owned by the array, not in one heap string
// each, so that a buffer of millions of lines costs a few allocations, and the array keeps eight
// bytes for each line where it finds the line's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class TCommandLines {
  public:
    // A line of a non-const array: reads as the text it holds and takes a new text by assignment
    // or appending. It refers to its place in the array, so it stays meaningful while the array
    // keeps its size; the text it gives stays valid until the line is changed or the array is
    // cleared, resized, assigned or destroyed.
    class Line {
      public:
        Line& operator=(std::u16string_view text) {
            lines_->Set(index_, text);
            return *this;
        }
        // Copies the text of another line, as assigning one string to another does.
        Line& operator=(const Line& other) { return *this = other.view(); }
        Line& operator+=(std::u16string_view text) {
            lines_->Append(index_, text);
            return *this;
        }

        std::u16string_view view() const { return lines_->Text(index_); }
        operator std::u16string_view() const { return view(); }
        operator std::u16string() const { return std::u16string(view()); }
        std::size_t size() const { return view().size(); }
        bool empty() const { return view().empty(); }
        char16_t operator[](std::size_t k) const { return view()[k]; }

        friend bool operator==(const Line& line, std::u16string_view text) {
            return line.view() == text;
        }

        Line(const Line&) = default;

      private:
        friend class TCommandLines;
        Line(TCommandLines& lines, std::size_t index) : lines_(&lines), index_(index) {}

        TCommandLines* lines_;
        std::size_t index_;
    };

    // Goes through the lines as a std::vector's iterator does; a line reads as a
    // std::u16string_view, a value (not a reference into the array).
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::u16string_view;

        const_iterator() = default;
        std::u16string_view operator*() const { return lines_->Text(index_); }
        std::u16string_view operator[](difference_type n) const { return *(*this + n); }

        const_iterator& operator+=(difference_type n) {
            index_ += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        const_iterator& operator++() { return *this += 1; }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --*this;
            return before;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_ - b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) {
            return a.index_ != b.index_;
        }
        friend bool operator<(const const_iterator& a, const const_iterator& b) {
            return a.index_ < b.index_;
        }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return b < a; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) {
            return !(b < a);
        }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) {
            return !(a < b);
        }

      private:
        friend class TCommandLines;
        const_iterator(const TCommandLines& lines, std::size_t index)
            : lines_(&lines), index_(index) {}

        const TCommandLines* lines_ = nullptr;
        std::size_t index_ = 0;
    };

    using value_type = std::u16string_view;
    using size_type = std::size_t;

    TCommandLines() = default;
    TCommandLines(const TCommandLines& other);
    TCommandLines(TCommandLines&& other) noexcept { swap(other); }
    TCommandLines& operator=(const TCommandLines& other);
    TCommandLines& operator=(TCommandLines&& other) noexcept;
    ~TCommandLines();

    // The number of lines, spare ones included, and the lines there is room for without moving.
    std::size_t size() const { return places_.size(); }
    std::size_t capacity() const { return places_.capacity(); }
    bool empty() const { return places_.empty(); }

    // Line i, 0-based, below size().
    std::u16string_view operator[](std::size_t i) const { return Text(i); }
    Line operator[](std::size_t i) { return Line(*this, i); }

    // The lines in order, as texts: read only (change a line through operator[]).
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

    // New lines are empty; lines cut off are dropped.
    void resize(std::size_t count);
    void reserve(std::size_t count);
    // count copies of text, in place of every line.
    void assign(std::size_t count, std::u16string_view text);
    void push_back(std::u16string_view text);
    // Drops every line and releases the text; the room for lines stays, as with a std::vector.
    void clear();
    void swap(TCommandLines& other) noexcept;

  private:
    // Frees a block's text, which was allocated with this alignment.
    struct FreeText {
        std::align_val_t alignment;
        void operator()(char16_t* text) const;
    };

    // A block of text; lines are copied into it one after the other.
    struct Block {
        std::unique_ptr<char16_t[], FreeText> text;
        std::size_t size = 0;      // code units
        std::size_t used = 0;      // code units taken by lines
        std::size_t prepared = 0;  // code units made ready for writing (see Room)
    };

    // Where a line's text is, in 64 bits: its length in the lowest 24, its offset in its block in
    // the next 28, the block's number in the highest 12; 0 for the empty line. A line of
    // kLongLine code units or more has kLongLine as its length here and its real length in the
    // four code units before its text.
    using Place = std::uint64_t;
    static constexpr int kOffsetShift = 24;
    static constexpr int kBlockShift = 52;
    static constexpr std::size_t kLongLine = (std::size_t{1} << kOffsetShift) - 1;
    static constexpr Place kOffsetMask = (Place{1} << (kBlockShift - kOffsetShift)) - 1;

    // The text of line i, below size().
    std::u16string_view Text(std::size_t i) const {
        const Place place = places_[i];
        const std::size_t length = place & kLongLine;
        if (length == 0) return {};
        const char16_t* text =
            blocks_[place >> kBlockShift].text.get() + (place >> kOffsetShift & kOffsetMask);
        return {text, length == kLongLine ? LongLength(text) : length};
    }
    static std::size_t LongLength(const char16_t* text);
    // The place of length code units at text in block number block; writes a long line's length
    // before its text.
    Place PlaceOf(std::size_t block, char16_t* text, std::size_t length);

    // The text of line i becomes text: in the line's own place when it fits there, else in new
    // room. A line's place is never shared with another line. The usual case, an empty line (a
    // new one) given a short text for which the last block has room ready, is decided here, so
    // that it compiles into the caller: a replay sets millions of lines so.
    void Set(std::size_t i, std::u16string_view text) {
        if (places_[i] == 0 && !text.empty() && text.size() < kLongLine && !blocks_.empty()) {
            Block& last = blocks_.back();
            if (last.prepared - last.used >= text.size()) {
                char16_t* const place = last.text.get() + last.used;
                places_[i] = static_cast<Place>(blocks_.size() - 1) << kBlockShift |
                             static_cast<Place>(last.used) << kOffsetShift | text.size();
                last.used += text.size();
                // Copied last, so that the copy ends the caller's work: text lies outside the
                // place, which was room never given to a line.
                std::char_traits<char16_t>::copy(place, text.data(), text.size());
                return;
            }
        }
        Replace(i, text);
    }
    void Replace(std::size_t i, std::u16string_view text);
    void Append(std::size_t i, std::u16string_view text);
    // A new last block with room for at least count code units.
    void AddBlock(std::size_t count);
    // Room for count code units at the end of the text, in a new block when the last one is full.
    char16_t* Room(std::size_t count);
    // A copy of text in new room (the empty text takes none), and its place.
    Place Store(std::u16string_view text);

    std::vector<Place> places_;
    std::vector<Block> blocks_;  // the text of the lines; only the last has room
};
