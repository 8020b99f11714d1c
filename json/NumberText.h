// Numbers as JSON text: the shortest text that reads back as the same double, character for
// character as std::to_chars(char*, char*, double) writes it (fixed notation unless scientific
// is shorter), found without its general algorithm for the numbers drawings mostly hold.
#pragma once

namespace lumojson {

// Room the text of any double needs.
inline constexpr int kNumberTextRoom = 32;

// Writes the text of value at out (kNumberTextRoom bytes of room) and answers its end.
char* NumberText(double value, char* out);

}  // namespace lumojson
