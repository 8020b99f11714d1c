// Puts one entity of a write document into the drawing's store, through the library's adders.
#pragma once

#include "FlatJson.h"
#include "OrderedFields.h"
#include "lumo/Exchange.h"

namespace lumojson {

// What the store could not take, by kind code.
struct StoreCounts {
    int blocks = 0;         // block inserts: the library has no adder, the answer no line
    int nothingToDraw = 0;  // entities the adder dropped as degenerate, as their command would
};

// Adds the entity the object describes ({"kind": ..., fields}) with all its fields: the adder of
// its kind appends the record, which then takes every field of the object. Throws InputError
// for an unknown kind and a missing, mistyped, unknown or out-of-range field.
void StoreEntity(FlatObject& entity, TJGdata& d, StoreCounts& counts);

// The same for the entity whose text starts at "{" (a NUL at end and kNumberReadRoom readable
// bytes from it on, as numbers' digits are read 16 bytes at a time), when its members come in
// the order read writes them and are all good: answers where its text ends. Otherwise adds
// nothing and answers null, for StoreEntity to read it. The attributes remembered are those of
// the entities read before, in the order they come.
const char* StoreEntityInOrder(const char* at, const char* end, TJGdata& d, StoreCounts& counts,
                               RememberedAttributes& remembered);

}  // namespace lumojson
