// Number text without the blanks that MyStrToFloat skips first, for the token table: its tokens
// never start with a blank.
#pragma once

#include <cstddef>
#include <string_view>

namespace lumo::detail {

// MyStrToFloat of a text that does not start with a blank. The before bytes ahead of the text
// belong to the same buffer and may be read (a token's line up to the token): a short number is
// then read in whole words.
double FloatOfUnblankedText(std::string_view text, std::size_t before = 0);

}  // namespace lumo::detail
