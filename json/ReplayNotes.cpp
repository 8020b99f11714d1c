#include "ReplayNotes.h"

#include <algorithm>
#include <iterator>

namespace lumojson {

void NoteUnwritten(const TJGdata& d, const StoreCounts& counts, std::ostream& notes) {
    int reasons[kReplayReasonCount];
    std::copy(std::begin(d.LastReplayReport().Reasons), std::end(d.LastReplayReport().Reasons),
              reasons);
    // What never reached the store counts as the replay would have counted it.
    reasons[static_cast<int>(TReplayReason::BlockInsert)] += counts.blocks;
    reasons[static_cast<int>(TReplayReason::NothingToDraw)] += counts.nothingToDraw;
    for (int r = 0; r < kReplayReasonCount; ++r)
        if (reasons[r] > 0)
            notes << "lumo-json: " << reasons[r]
                  << " entries: " << ReplayReasonText(static_cast<TReplayReason>(r)) << "\n";
}

}  // namespace lumojson
