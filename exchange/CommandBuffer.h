// The growth of the command buffer, shared by the commands that append to it and the replay,
// which knows beforehand about how many lines it will append.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumo::detail::command {

// Makes room for more lines after the first count without moving any line, on large pages where
// the system has them: the buffer of a large replay is one of the largest blocks of fresh memory
// the library touches. Only the capacity changes, never the length.
void ReserveLines(std::vector<std::u16string>& lines, int count, std::size_t more);

}  // namespace lumo::detail::command
