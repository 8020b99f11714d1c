// The further commands of a write document: every attribute and entity command of TJGdata, by
// its name, with its arguments named as the library names its parameters.
#pragma once

#include "FillVisitor.h"
#include "lumo/Exchange.h"

namespace lumojson {

// Appends the command the object names ({"command": "S_Line", "x1": 0, ...}) to d's buffer.
// Throws InputError for an unknown command and for a missing, mistyped or unknown argument.
void RunCommand(FlatObject& command, TJGdata& d);

}  // namespace lumojson
