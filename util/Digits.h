// The digits of number text, for the number parsers (MyNumbers.cpp) and the reader's layer
// digits alike: ASCII in every encoding the host writes, whatever the character type.
#pragma once

namespace lumo::detail {

template <class Char>
constexpr bool IsDecimalDigit(Char c) {
    return c >= Char{'0'} && c <= Char{'9'};
}

// The value of a hexadecimal digit (0 to 9, A to F, a to f), -1 for any other character.
template <class Char>
constexpr int HexDigitValue(Char c) {
    if (IsDecimalDigit(c)) return static_cast<int>(c - Char{'0'});
    if (c >= Char{'a'} && c <= Char{'f'}) return static_cast<int>(c - Char{'a'}) + 10;
    if (c >= Char{'A'} && c <= Char{'F'}) return static_cast<int>(c - Char{'A'}) + 10;
    return -1;
}

}  // namespace lumo::detail
