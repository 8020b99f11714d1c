#include "ReplayNotes.h"

#include "EntityFields.h"

namespace lumojson {

namespace {

// Entities that refer to an index point: no command carries the reference.
int IndexPointReferences(const TJGdata& d) {
    int n = 0;
    for (int i = 0; i < d.EntN; ++i) {
        const TEntAttr* a = d.EntAttr(d.EntNo[i]);
        if (a && a->IPNo != 0) ++n;
    }
    return n;
}

}  // namespace

void NoteUnwritten(const TJGdata& d, const StoreCounts& counts, std::ostream& notes) {
    if (counts.blocks > 0)
        notes << "lumo-json: not written: " << counts.blocks
              << " block inserts (the answer has no line for them)\n";
    for (int code = 1; code <= kKindCount; ++code)
        if (counts.degenerate[code] > 0)
            notes << "lumo-json: not written: " << counts.degenerate[code] << " "
                  << kKindNames[code] << " entities of degenerate geometry\n";
    if (const int refs = IndexPointReferences(d); refs > 0)
        notes << "lumo-json: written differently: " << refs
              << " entities lose their index-point reference\n";
}

}  // namespace lumojson
