// Numbers as JSON text both ways. Written: the shortest text that reads back as the same double,
// character for character as std::to_chars(char*, char*, double) writes it (fixed notation
// unless scientific is shorter). Read: the double nearest to the text, as std::from_chars finds
// it. Both without the general algorithms for the numbers drawings mostly hold.
#pragma once

namespace lumojson {

// Room the text of any double needs.
inline constexpr int kNumberTextRoom = 40;

// Writes the text of value at out (kNumberTextRoom bytes of room) and answers its end; the
// bytes of the room after the end may be overwritten.
char* NumberText(double value, char* out);

// Reads the JSON number at the start of text into value and answers where its text ends; null
// when text starts with no JSON number (a "0" before more digits included) or the number is
// beyond the range of a double (too large, or too small to be told from zero). A byte that cannot
// continue the number ends its text (a NUL at the latest); the digits are read sixteen bytes at a
// time, so the kNumberReadRoom bytes from the byte that ends the text on must be readable.
inline constexpr int kNumberReadRoom = 16;
const char* ReadNumber(const char* text, double& value);

}  // namespace lumojson
