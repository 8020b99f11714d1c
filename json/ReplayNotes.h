// What the answer does not carry of the document's entities, said for the user.
#pragma once

#include <ostream>

#include "StoreEntity.h"
#include "lumo/Exchange.h"

namespace lumojson {

// One line on notes per reason of the replay's report (ReplayReasonText): what the replay of d
// did not write or wrote differently, with the entities the store could not take (counts).
void NoteUnwritten(const TJGdata& d, const StoreCounts& counts, std::ostream& notes);

}  // namespace lumojson
