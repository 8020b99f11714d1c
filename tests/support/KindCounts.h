// The entity counts of a drawing by kind, from the library's table of kinds.
#pragma once

#include "exchange/EntityKinds.h"
#include "lumo/Exchange.h"

// The count of the array that holds entities of the kind; 0 for a code no kind has.
inline int CountOfKind(const TJGdata& d, int code) {
    int count = 0;
    lumo::detail::VisitKind(code, [&](auto kind) { count = d.*decltype(kind)::count; });
    return count;
}

// The sum of all entity counts.
inline int AllCounts(const TJGdata& d) {
    int sum = 0;
    lumo::detail::ForEachKind([&](auto kind) { sum += d.*decltype(kind)::count; });
    return sum;
}
