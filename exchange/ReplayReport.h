// What a replay writes of each order entry, compared with the record: written as it stands,
// written differently, or left out, and why. The replay notes every entry it is given.
#pragma once

#include "lumo/Exchange.h"

namespace lumo::detail::replay {

// Counts the entry e in report: what the replay's writer makes of it (splitRuns: the lines of
// polyline runs are written as lines of their own).
void NoteEntry(TReplayReport& report, const TJGdata& d, const TEntNo& e, bool splitRuns);

}  // namespace lumo::detail::replay
