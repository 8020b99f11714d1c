// lumo-json read: the drawing of an exchange file as a JSON document.
#pragma once

#include <ostream>

#include "FileEncoding.h"
#include "lumo/Exchange.h"

namespace lumojson {

// Writes the document of the drawing d, read from a file in encoding, to out.
void WriteDocument(TJGdata& d, const FileEncoding& encoding, std::ostream& out);

}  // namespace lumojson
