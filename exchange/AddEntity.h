// How the store and the reader append an entity; only they include this.
#pragma once

#include <vector>

#include "exchange/Growth.h"
#include "lumo/Exchange.h"

template <class T>
T& TJGdata::AddEntity(int kind, std::vector<T>& items, int& count) {
    T& e = AppendCounted(items, count);
    AddEntNo(kind, count - 1);
    GetEntAttr(e.att);
    return e;
}
