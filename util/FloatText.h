// The pieces of MyFloatToStr's text, internal to the library: the decimal of a value rounded to
// 15 significant digits, found by two fast paths for the values drawings hold most or by the
// plain way that takes any value, and the general format written from it. The tests hold the fast
// paths to the plain one.
#pragma once

#include <cstdint>
#include <optional>

namespace lumo::detail {

// A finite positive value rounded to 15 significant digits, as an integer and the power of ten
// that scales it: the value is integer x 10^-scale. The integer is below 10^15; it may end in
// zeros, so that one value has several decimals, all of which give the same text. A value below
// 10^15 gets a scale of at least 0.
struct Decimal {
    std::uint64_t integer = 0;
    int scale = 0;
};

// The fast path: the thousandths of a value below 10^12 whose rounding to 15 significant digits
// has at most three decimals (whole numbers, halves, millimetres), that is the integer of its
// decimal with the scale 3; nothing for any other value.
std::optional<std::uint64_t> Thousandths(double value);

// The text of the thousandths Thousandths found (not 0): the whole part, at
// least "0", then the point and the decimals without trailing zeros where there are any; what
// WriteDecimal writes of it, with less to decide. out as for WriteDecimal.
char16_t* WriteThousandths(std::uint64_t thousandths, char16_t* out);

// The second fast path: the text of a value from 1 to below 10^15 whose rounding to 15
// significant digits reads back as the value, as the coordinates a drawing holds with all their
// digits do, written from out on as WriteDecimal writes that decimal; nullptr, with nothing
// written, for any other value. out as for WriteDecimal.
char16_t* WriteFifteenDigits(double value, char16_t* out);

// The plain way, for any finite positive value.
Decimal RoundedDecimal(double value);

// The general format of a decimal whose integer is not 0, from out on, where there is room for
// kMyFloatMaxChars - 1 code units (more may be written than the text takes); answers its end.
char16_t* WriteDecimal(const Decimal& d, char16_t* out);

}  // namespace lumo::detail
