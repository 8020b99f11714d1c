// The work of the example tool "movelayer", apart from its window: the entries of its two lists
// and the move of every entity of the drawing to one layer group and layer.
#pragma once

#include <string>

#include "lumo/Exchange.h"

// The exchange file of a tool run: JWC_TEMP.TXT in the folder of the tool's executable.
std::u16string ExchangeFileBeside(const std::u16string& executablePath);

// A list entry: the number of a layer group or layer as one hexadecimal digit in brackets, then
// its name ("[A] Walls").
std::u16string ListEntry(int number, const std::u16string& name);

enum class MoveResult { Written, Aborted };

// Writes every entity of the drawing back on the given layer group and layer (S_Init, then the
// replay with those two overrides, then SaveTempFile into file). When the user holds Escape
// during the replay, the replay discards its lines: the file then stays as it was, as after
// Cancel, and the answer is Aborted.
MoveResult MoveAllToLayer(TJGdata& drawing, int group, int layer, const std::u16string& file);
