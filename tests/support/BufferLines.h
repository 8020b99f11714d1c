// The lines a TJGdata holds in its command buffer, to compare with a table of expected lines.
#pragma once

#include <string>
#include <vector>

#include "lumo/Exchange.h"

inline std::vector<std::u16string> BufferLines(const TJGdata& d) {
    return {d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN};
}
