// Number text without the blanks that MyStrToFloat skips first, for the token table: its tokens
// never start with a blank.
#pragma once

#include <string_view>

namespace lumo::detail {

// MyStrToFloat of a text that does not start with a blank.
double FloatOfUnblankedText(std::string_view text);

}  // namespace lumo::detail
