// The command buffer's lines: an index of text views into a few large blocks of text. A replay
// appends millions of short lines; one heap string each would cost an allocation per line and
// fault in its memory page by page. Here a line is copied to the end of the last block, and the
// blocks grow geometrically, so that a buffer of any size takes a few dozen allocations, and large
// blocks are made ready for writing in bulk (on large pages where the system has them).
#include <algorithm>
#include <cstddef>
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

}  // namespace

TCommandLines::TCommandLines(const TCommandLines& other) {
    std::size_t text = 0;
    for (const std::u16string_view line : other.entries_)
        text += line.size();
    if (text > 0) AddBlock(text);
    entries_.reserve(other.entries_.size());
    for (const std::u16string_view line : other.entries_)
        entries_.push_back(Store(line));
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
    entries_.resize(count);
    if (count == 0) blocks_.clear();
}

// A large array of lines is one of the largest blocks of fresh memory a replay touches: where the
// system has large pages, it gets them.
void TCommandLines::reserve(std::size_t count) {
    const std::size_t before = entries_.capacity();
    entries_.reserve(count);
    if (entries_.capacity() == before) return;
    platform::PrepareFreshMemory(entries_.data(), entries_.capacity() * sizeof(entries_[0]), 0);
}

void TCommandLines::assign(std::size_t count, std::u16string_view text) {
    // text may be one of these lines: it is copied before the old lines go.
    TCommandLines fresh;
    fresh.entries_.reserve(std::max(count, capacity()));
    for (std::size_t k = 0; k < count; ++k)
        fresh.push_back(text);
    swap(fresh);
}

void TCommandLines::push_back(std::u16string_view text) {
    entries_.push_back(Store(text));
}

void TCommandLines::clear() {
    entries_.clear();
    blocks_.clear();
}

void TCommandLines::swap(TCommandLines& other) noexcept {
    entries_.swap(other.entries_);
    blocks_.swap(other.blocks_);
}

void TCommandLines::Set(std::size_t i, std::u16string_view text) {
    std::u16string_view& line = entries_[i];
    if (text.empty()) {
        line = {};
    } else if (text.size() <= line.size()) {
        // The line's place is its own; text may lie inside it.
        auto* place = const_cast<char16_t*>(line.data());
        Traits::move(place, text.data(), text.size());
        line = {place, text.size()};
    } else {
        line = Store(text);
    }
}

void TCommandLines::Append(std::size_t i, std::u16string_view text) {
    std::u16string_view& line = entries_[i];
    if (text.empty()) return;
    const bool lastStored =
        !line.empty() && !blocks_.empty() &&
        line.data() + line.size() == blocks_.back().text.get() + blocks_.back().used;
    if (lastStored && blocks_.back().size - blocks_.back().used >= text.size()) {
        // The line grows where it ends; text may be the line itself, which stays where it is.
        Traits::copy(Room(text.size()), text.data(), text.size());
        line = {line.data(), line.size() + text.size()};
        return;
    }
    char16_t* place = Room(line.size() + text.size());
    Traits::copy(place, line.data(), line.size());
    Traits::copy(place + line.size(), text.data(), text.size());
    line = {place, line.size() + text.size()};
}

void TCommandLines::AddBlock(std::size_t count) {
    const std::size_t previous = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().size;
    Block block;
    block.size = std::max(count, std::min(2 * previous, kLargestBlock));
    block.text.reset(new char16_t[block.size]);
    block.prepared = block.size < kPrepareStep ? block.size : 0;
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

std::u16string_view TCommandLines::Store(std::u16string_view text) {
    if (text.empty()) return {};
    char16_t* place = Room(text.size());
    Traits::copy(place, text.data(), text.size());
    return {place, text.size()};
}
