// The growth of the command buffer, shared by the commands that append to it and the replay,
// which knows beforehand about how many lines it will append.
#pragma once

#include <cstddef>

#include "lumo/CommandLines.h"

namespace lumo::detail::command {

// Makes room for more lines after the first count without moving any line. Only the capacity
// changes, never the length.
void ReserveLines(TCommandLines& lines, int count, std::size_t more);

}  // namespace lumo::detail::command
