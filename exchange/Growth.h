// The growth rule of the counted arrays (the order list, the entity arrays, the command buffer):
// they grow in steps of 1000 elements, so that reading or storing many thousand elements
// reallocates rarely, and new elements are zero-filled.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>

namespace lumo::detail {

// Call after count was incremented for a new element: when count leaves the remainder 1 on
// division by 1000 (1, 1001, 2001, ...) the length becomes count + 999. An array that is shorter
// than its count (a count changed by a caller, or arrays released by DataFree) is brought up to
// the next step too, so that element count - 1 always exists. Arrays never shrink here.
template <class Items>
void GrowForCount(Items& items, int count) {
    if (count <= 0) return;
    const auto needed = static_cast<std::size_t>(count);
    if (count % 1000 != 1 && items.size() >= needed) return;
    const std::size_t length = (needed + 999) / 1000 * 1000;
    if (items.size() < length) items.resize(length);  // value-initialises the new elements
}

// Makes room for the array to grow by the rule above until its count has risen by more, so that
// this growth moves no element. Only the capacity changes, never the length; when the memory
// cannot be had, the array grows as it would have anyway.
template <class Items>
void ReserveForCount(Items& items, int count, std::size_t more) {
    const std::size_t target = static_cast<std::size_t>(std::max(count, 0)) + more;
    const std::size_t length = (target + 999) / 1000 * 1000;
    if (length <= items.capacity()) return;
    try {
        items.reserve(length);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// Whether the array can grow by the rule above to hold element count - 1.
template <class Items>
bool TryGrowForCount(Items& items, int count) {
    try {
        GrowForCount(items, count);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

// AppendCounted's usual case: element count exists between two steps of the rule above, and the
// count is one AppendCounted keeps as it is.
template <class Items>
bool NextExists(const Items& items, int count) {
    return count >= 0 && count < std::numeric_limits<int>::max() && count % 1000 != 0 &&
           static_cast<std::size_t>(count) < items.size();
}

// Increments count, grows items by the rule above and returns the new element items[count - 1].
// A count that only a caller can have set is brought back into reach first: a negative one starts
// again from 0, and one the array cannot grow to (the end of int's range, or more elements than
// memory holds) continues from the array's length. The usual case, an element that exists
// between two steps, is decided first and at once: the reader appends one for every line.
template <class Items>
decltype(auto) AppendCounted(Items& items, int& count) {
    if (NextExists(items, count)) return items[static_cast<std::size_t>(count++)];
    if (count < 0) count = 0;
    if (count == std::numeric_limits<int>::max() || !TryGrowForCount(items, count + 1)) {
        const std::size_t last = std::numeric_limits<int>::max() - 1;
        count = static_cast<int>(std::min(items.size(), last));
        GrowForCount(items, count + 1);
    }
    ++count;
    return items[static_cast<std::size_t>(count) - 1];
}

}  // namespace lumo::detail
