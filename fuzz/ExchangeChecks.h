// Checks shared by the fuzz targets and the native tests that replay their inputs: an exchange
// file of any bytes must read into a sound drawing, and what the replay writes from it must be a
// whole command file that reads back. Each check answers an empty text when all is well,
// otherwise what went wrong, so that a fuzz target can stop and a test can show it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TJGdata;

namespace exchange_checks {

// The drawing's tables have their fixed lengths, every count lies within its array, the order
// list holds exactly one entry for every entity in the order they were added, and every entity
// lies on a layer group and layer from 0 to 15.
std::string CheckDrawing(const TJGdata& d);

// Writes bytes as the exchange file JWC_TEMP.TXT in folder, reads it and checks the drawing, and
// that the drawing is, field by field, the one the reference reader (which decodes the whole
// file before it splits lines and tokens) reads from the same file.
std::string CheckRead(std::string_view bytes, const std::filesystem::path& folder);

// Writes bytes as the exchange file JWC_TEMP.TXT in folder and reads it in full and names only
// (OpenTempFileNames): the names-only reading must answer as the full one and leave a fresh
// drawing with the full reading's layer tables, host's layer group and layer, and encoding.
std::string CheckNamesRead(std::string_view bytes, const std::filesystem::path& folder);

// As CheckRead, then replays every entity (S_Init, S_EntAllp with no overrides), saves the
// command buffer over the exchange file and checks the file: the byte-order mark as read, only
// CR LF line ends, no NUL, last line ended. The saved file must read back into a sound drawing
// with no more entities than the first (the entity commands drop degenerate geometry), and what
// a replay of that writes must read back with the same entities, kind by kind. (Its bytes may
// differ: the first layer-group line of a file is the host's current group, and a dropped entity
// may have selected one.)
std::string CheckRoundTrip(std::string_view bytes, const std::filesystem::path& folder);

}  // namespace exchange_checks
