// How the store and the reader append an entity; only they include this.
#pragma once

#include "exchange/EntityKinds.h"
#include "exchange/Growth.h"
#include "lumo/Exchange.h"

// Inline: the reader appends an entity per line, and a call costs as much as the work here.
template <class Kind>
inline typename Kind::Record& TJGdata::AddEntity() {
    int& count = this->*Kind::count;
    typename Kind::Record& e = lumo::detail::AppendCounted(this->*Kind::items, count);
    AddEntNo(Kind::code, count - 1);
    GetEntAttr(e.att);
    return e;
}
