// The characters a text's blanks are made of, for MyDelSpace, which drops them, and the entity
// rules, which take a text of them only for no text.
#pragma once

namespace lumo::detail {

// The controls, the blank and the ideographic space.
constexpr bool IsBlank(char16_t c) {
    return c <= u' ' || c == u'\u3000';
}

}  // namespace lumo::detail
