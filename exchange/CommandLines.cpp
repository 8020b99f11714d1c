// The command buffer's lines: an index of places in a few large blocks of text. A replay
// appends millions of short lines; one heap string each would cost an allocation per line and
// fault in its memory page by page. Here a line is copied to the end of the last block, and the
// blocks grow geometrically, so that a buffer of any size takes a few dozen allocations, and large
// blocks are made ready for writing in bulk (on large pages where the system has them). A line's
// place takes eight bytes, half of a text view: the 1.35 million lines of a text-heavy drawing of
// 1,000,000 entities take 106 MB instead of 117.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "lumo/CommandLines.h"
#include "platform/Memory.h"

namespace {

using Traits = std::char_traits<char16_t>;

// The first block holds a small job's lines (a few hundred short lines); each further one is as
// large as the one before it, twice, up to the largest.
constexpr std::size_t kFirstBlock = std::size_t{1} << 12;
constexpr std::size_t kLargestBlock = std::size_t{1} << 24;

// Blocks of this size and more are made ready for writing a step of this many code units ahead of
// the lines: the system's bulk faulting costs a fraction of a fault per page, and a step keeps an
// unfilled block's tail from being touched.
constexpr std::size_t kPrepareStep = std::size_t{1} << 20;

// The code units before a long line's text that hold its length.
constexpr std::size_t kLengthUnits = sizeof(std::uint64_t) / sizeof(char16_t);

// The blocks a place can number (12 bits), far more than memory holds: the blocks past the first
// dozen are of the largest size. A place's offset (28 bits) reaches past the largest block, and
// a longer block holds one line from its start.
constexpr std::size_t kMostBlocks = std::size_t{1} << 12;

}  // namespace

TCommandLines::TCommandLines(const TCommandLines& other) {
    std::size_t text = 0;
    for (const std::u16string_view line : other)
        text += line.size();
    if (text > 0) AddBlock(std::min(text, kLargestBlock));
    places_.reserve(other.size());
    for (const std::u16string_view line : other)
        places_.push_back(Store(line));
}

TCommandLines& TCommandLines::operator=(const TCommandLines& other) {
    if (this != &other) TCommandLines(other).swap(*this);
    return *this;
}

TCommandLines& TCommandLines::operator=(TCommandLines&& other) noexcept {
    TCommandLines(std::move(other)).swap(*this);
    return *this;
}

TCommandLines::~TCommandLines() = default;

void TCommandLines::resize(std::size_t count) {
    places_.resize(count);
    if (count == 0) blocks_.clear();
}

// A large array of lines is one of the largest blocks of fresh memory a replay touches: where the
// system has large pages, it gets them.
void TCommandLines::reserve(std::size_t count) {
    const std::size_t before = places_.capacity();
    places_.reserve(count);
    if (places_.capacity() == before) return;
    platform::PrepareFreshMemory(places_.data(), places_.capacity() * sizeof(places_[0]), 0);
}

void TCommandLines::assign(std::size_t count, std::u16string_view text) {
    // text may be one of these lines: it is copied before the old lines go.
    TCommandLines fresh;
    fresh.places_.reserve(std::max(count, capacity()));
    for (std::size_t k = 0; k < count; ++k)
        fresh.push_back(text);
    swap(fresh);
}

void TCommandLines::push_back(std::u16string_view text) {
    places_.push_back(Store(text));
}

void TCommandLines::clear() {
    places_.clear();
    blocks_.clear();
}

void TCommandLines::swap(TCommandLines& other) noexcept {
    places_.swap(other.places_);
    blocks_.swap(other.blocks_);
}

std::size_t TCommandLines::LongLength(const char16_t* text) {
    std::uint64_t length;
    std::memcpy(&length, text - kLengthUnits, sizeof length);
    return static_cast<std::size_t>(length);
}

TCommandLines::Place TCommandLines::PlaceOf(std::size_t block, char16_t* text, std::size_t length) {
    if (length == 0) return 0;
    const auto offset = static_cast<Place>(text - blocks_[block].text.get());
    if (length >= kLongLine) {
        const auto longLength = static_cast<std::uint64_t>(length);
        std::memcpy(text - kLengthUnits, &longLength, sizeof longLength);
        length = kLongLine;
    }
    return static_cast<Place>(block) << kBlockShift | offset << kOffsetShift | length;
}

void TCommandLines::Replace(std::size_t i, std::u16string_view text) {
    const std::u16string_view line = Text(i);
    if (!text.empty() && text.size() <= line.size()) {
        // The line's place is its own, a long line's length before it included; text may lie
        // inside it.
        auto* place = const_cast<char16_t*>(line.data());
        Traits::move(place, text.data(), text.size());
        places_[i] = PlaceOf(places_[i] >> kBlockShift, place, text.size());
    } else {
        places_[i] = Store(text);
    }
}

void TCommandLines::Append(std::size_t i, std::u16string_view text) {
    const std::u16string_view line = Text(i);
    if (text.empty()) return;
    const std::size_t length = line.size() + text.size();
    // A line that grows into a long one needs room for its length before it: it moves.
    const bool lastStored =
        !line.empty() && !blocks_.empty() &&
        line.data() + line.size() == blocks_.back().text.get() + blocks_.back().used &&
        (line.size() >= kLongLine || length < kLongLine);
    if (lastStored && blocks_.back().size - blocks_.back().used >= text.size()) {
        // The line grows where it ends; text may be the line itself, which stays where it is.
        Traits::copy(Room(text.size()), text.data(), text.size());
        places_[i] = PlaceOf(blocks_.size() - 1, const_cast<char16_t*>(line.data()), length);
        return;
    }
    const std::size_t before = length >= kLongLine ? kLengthUnits : 0;
    char16_t* place = Room(before + length) + before;
    Traits::copy(place, line.data(), line.size());
    Traits::copy(place + line.size(), text.data(), text.size());
    places_[i] = PlaceOf(blocks_.size() - 1, place, length);
}

void TCommandLines::FreeText::operator()(char16_t* text) const {
    ::operator delete[](text, alignment);
}

// On Linux, a block that is made ready in bulk begins on a boundary of the system's large pages,
// so that all of it can be backed by them, not only its aligned middle: replaying a drawing of
// 1,000,000 entities took some 2,700 faults of small pages in the blocks' heads and tails
// otherwise. Elsewhere the alignment is the ordinary one (see platform::kLargePageAlignment).
void TCommandLines::AddBlock(std::size_t count) {
    if (blocks_.size() == kMostBlocks) throw std::length_error("TCommandLines: too many blocks");
    const std::size_t previous = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().size;
    Block block;
    block.size = std::max(count, std::min(2 * previous, kLargestBlock));
    const bool bulk = block.size >= kPrepareStep;
    const auto alignment = static_cast<std::align_val_t>(bulk ? platform::kLargePageAlignment
                                                              : alignof(std::max_align_t));
    block.text = {
        static_cast<char16_t*>(::operator new[](block.size * sizeof(char16_t), alignment)),
        FreeText{alignment}};
    block.prepared = bulk ? 0 : block.size;
    blocks_.push_back(std::move(block));
}

char16_t* TCommandLines::Room(std::size_t count) {
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < count) AddBlock(count);
    Block& b = blocks_.back();
    char16_t* place = b.text.get() + b.used;
    b.used += count;
    if (b.used > b.prepared) {
        const std::size_t ready =
            std::min(b.size - b.prepared, std::max(kPrepareStep, b.used - b.prepared));
        platform::PrepareFreshMemory(b.text.get() + b.prepared,
                                     (b.size - b.prepared) * sizeof(char16_t),
                                     ready * sizeof(char16_t));
        b.prepared += ready;
    }
    return place;
}

TCommandLines::Place TCommandLines::Store(std::u16string_view text) {
    if (text.empty()) return 0;
    const std::size_t before = text.size() >= kLongLine ? kLengthUnits : 0;
    char16_t* place = Room(before + text.size()) + before;
    Traits::copy(place, text.data(), text.size());
    return PlaceOf(blocks_.size() - 1, place, text.size());
}
