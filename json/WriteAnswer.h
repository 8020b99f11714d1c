// lumo-json write: a JSON document of the drawing's shape becomes the host's answer.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace lumojson {

// Fills a drawing from the document json, replays it in the polyline form after naming the
// layer groups and layers whose names differ from those of the drawing in target, appends the
// document's further commands, and replaces target with the answer in one step. What the answer
// cannot carry is said on notes. Throws InputError for bad input, before target is touched;
// false when target could not be replaced (it then stays as it was). The document is read block
// by block, never whole; InputUnreadable when it cannot be read.
bool WriteAnswer(std::istream& json, const std::u16string& target, std::ostream& notes);

}  // namespace lumojson
