// Lets the tests read and set the private state of TJGdata and call its private operations.
#pragma once

#include <initializer_list>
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

    static void AddEntNo(TJGdata& d, int kind, int index) {
        d.AddEntNo(kind, index);
    }
    static int ColRGB(TJGdata& d, int col) {
        return d.ColRGB(col);
    }
    static void ReadTempLine(TJGdata& d, std::u16string_view line) {
        d.ReadTempLine(line);
    }
    // Interprets the lines in order, as OpenTempFile does with the lines of a file.
    static void ReadTempLines(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
        for (const std::u16string_view line : lines)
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
