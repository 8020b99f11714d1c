// Internal to the POSIX platform layer: Windows code page numbers for the character-set names of
// locales and iconv, and back.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// The code page of a character-set name ("UTF-8", "SHIFT_JIS", "ANSI_X3.4-1968", "ISO-8859-1");
// 20127 (ASCII) for a name it does not know.
int CodePageOfCharset(std::string_view charset);
// The iconv name of a code page ("CP932", "ISO-8859-1", ...).
std::string IconvNameOfCodePage(int codePage);

}  // namespace platform::detail
