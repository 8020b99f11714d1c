// What the tests' oracles need of TJGdata beyond its public calls, and nothing else: the tests
// themselves hold what the library writes and answers. The reader oracle (ReaderOracle.h) hands
// lines of text to the reader as a file's decoded text is split (ReadTempLine) and compares the
// whole send state of two readings, which the public calls show only in part and only by changing
// it (a probe writes a command or adds an entity); the grouping oracle of the replay tests replays
// entry by entry with the replay's own per-entry writers, which no public call writes alone.
#pragma once

#include <string_view>

#include "lumo/Exchange.h"

struct TJGdataTestAccess {
#define LUMO_ACCESS(field)           \
    static auto& field(TJGdata& d) { \
        return d.field;              \
    }
    LUMO_ACCESS(w_FlgLGrp)
    LUMO_ACCESS(w_FlgLay)
    LUMO_ACCESS(w_FlgCol)
    LUMO_ACCESS(w_FlgLtp)
    LUMO_ACCESS(w_FlgWid)
    LUMO_ACCESS(w_FlgMjs)
    LUMO_ACCESS(w_FlgMbs)
    LUMO_ACCESS(w_FlgFont)
    LUMO_ACCESS(w_FlgPCol)
    LUMO_ACCESS(w_FlgSCol)
    LUMO_ACCESS(w_IPNo)
    LUMO_ACCESS(w_LGrp)
    LUMO_ACCESS(w_Lay)
    LUMO_ACCESS(w_Col)
    LUMO_ACCESS(w_Ltp)
    LUMO_ACCESS(w_Wid)
    LUMO_ACCESS(w_Mjs)
    LUMO_ACCESS(w_MjsW)
    LUMO_ACCESS(w_MjsH)
    LUMO_ACCESS(w_MjsD)
    LUMO_ACCESS(w_MjsC)
    LUMO_ACCESS(w_Mbs)
    LUMO_ACCESS(w_Font)
    LUMO_ACCESS(w_Attr)
    LUMO_ACCESS(w_CrvNo)
    LUMO_ACCESS(w_CrvFl)
    LUMO_ACCESS(w_DimFl)
    LUMO_ACCESS(w_PtCol)
    LUMO_ACCESS(w_SlCol)
#undef LUMO_ACCESS

    static void ReadTempLine(TJGdata& d, std::u16string_view line) {
        d.ReadTempLine(line);
    }
    // The replay's writer of one order entry by kind, and its line writer for polyline runs.
    static void S_EntEntry(TJGdata& d, const TEntNo& e, int a1, int a2, int a3, int a4, int a5,
                           int a6, int a7, int a8) {
        d.S_EntEntry(e, {a1, a2, a3, a4, a5, a6, a7, a8});
    }
    static void S_EntLinep(TJGdata& d, int i, int p, int& c, int a1, int a2, int a3, int a4, int a5,
                           int a6, int a7, int a8) {
        d.S_EntLinep(i, p, c, {a1, a2, a3, a4, a5, a6, a7, a8});
    }
};
