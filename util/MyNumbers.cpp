// Conversions between text and numbers. The parsers check the whole text against their grammar
// and answer 0 for anything else; the number text never depends on the locale.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "lumo/MyFunc.h"
#include "util/Digits.h"
#include "util/NumberText.h"

namespace {

using lumo::detail::HexDigitValue;
using lumo::detail::IsDecimalDigit;

std::size_t SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

// Length of a hexadecimal prefix "$", "x", "X", "0x" or "0X" at the start of text; 0 for none.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return 1;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
    return 0;
}

// Hexadecimal digits with at most eight significant ones, as a 32-bit pattern.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        if (value != 0 || digit != 0) ++significant;
        if (significant > 8) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Decimal digits whose value is at most limit.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits, std::uint32_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (!IsDecimalDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The powers of ten that are exact doubles.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of the four decimal digits at p, or -1 when one of them is no digit. The four bytes
// are tested and combined as the lanes of one word, the first byte in the lowest lane. Four at a
// time suits the usual numbers best: their runs of digits are seldom eight long. Reading a drawing
// of 20,000 entities (1.1 MB, code page 932) takes 54.2 million instructions with it and 57.7
// million digit by digit (callgrind, read_bench --read).
int FourDigits(const char* p) {
    constexpr std::uint32_t kOnes = 0x01010101u;
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    // Every lane is 0x30 to 0x39: its high half is 3, and adding 6 leaves it 3.
    const std::uint32_t high = word & (kOnes * 0xF0);
    const std::uint32_t carried = (word + kOnes * 0x06) & (kOnes * 0xF0);
    if ((high | carried >> 4) != kOnes * 0x33) return -1;
    const std::uint32_t digits = word - kOnes * '0';
    const std::uint32_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FFu;
    return static_cast<int>(((pairs * (1 + (100u << 16))) >> 16) & 0xFFFF);
}

// Appends the decimal digits from p on to value; answers where they end. Past the 19th digit
// value overflows; the caller then does not use it.
const char* AppendDigits(const char* p, const char* end, std::uint64_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 4) {
            const int four = FourDigits(p);
            if (four < 0) break;
            value = value * 10000 + static_cast<std::uint64_t>(four);
            p += 4;
        }
    }
    for (; p < end && IsDecimalDigit(*p); ++p)
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return p;
}

// The common case of MyStrToFloat, in one pass: a sign, digits and a point, no exponent, where
// the digits without the point make an integer of at most 2^53 and at most 22 of them follow the
// point. That integer and the power of ten are then both exact doubles, so one correctly rounded
// division gives the correctly rounded value, the one the general parser gives. Nothing for any
// other text. Reading the drawing named at FourDigits takes 57.7 million instructions with this
// pass (digit by digit) and 60.9 million with from_chars reading every number.
std::optional<double> ParseShortDecimal(std::string_view number) {
    const char* p = number.data();
    const char* const end = p + number.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    std::uint64_t digits = 0;
    const char* const whole = p;
    p = AppendDigits(p, end, digits);
    std::size_t count = static_cast<std::size_t>(p - whole);
    std::size_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const first = ++p;
        p = AppendDigits(p, end, digits);
        fraction = static_cast<std::size_t>(p - first);
        count += fraction;
    }
    if (p != end || count == 0 || count > 19 || digits > std::uint64_t{1} << 53 ||
        fraction >= std::size(kPowersOfTen)) {
        return std::nullopt;
    }
    const double value = static_cast<double>(digits) / kPowersOfTen[fraction];
    return negative ? -value : value;
}

// Writes the ASCII characters from first to last as code units from out on; answers the end.
char16_t* WidenAscii(const char* first, const char* last, char16_t* out) {
    for (const char* p = first; p != last; ++p)
        *out++ = static_cast<char16_t>(*p);
    return out;
}

constexpr std::size_t kNarrowBuffer = 64;

// The text as bytes, one for each code unit, when every unit is ASCII; nothing otherwise. The
// number grammars admit only ASCII, so a text with any other unit is no number. Texts of usual
// length go into buffer, longer ones into longer. The plain form, a std::string of the bytes
// returned by value, made reading a UTF-16 drawing of 200000 entities (make_drawing, then
// read_bench --read under callgrind) cost 538 million instructions instead of 415 million: the
// string is filled before it is written and numbers longer than its inline room allocate.
std::optional<std::string_view> NarrowAscii(std::u16string_view text, char (&buffer)[kNarrowBuffer],
                                            std::string& longer) {
    char* ascii = buffer;
    if (text.size() > kNarrowBuffer) {
        longer.resize(text.size());
        ascii = longer.data();
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] >= 0x80) return std::nullopt;
        ascii[k] = static_cast<char>(text[k]);
    }
    return std::string_view(ascii, text.size());
}

// The significant digits of a finite positive value rounded to 15 of them, trailing zeros
// dropped, and its decimal exponent e in the form 0.d1d2... x 10^e.
struct DecimalDigits {
    char digits[17];
    int count = 0;
    int exponent = 0;
};

// Reads the digits and the exponent of to_chars' scientific form d.ddde+XX; trailing zeros of
// the digits are dropped.
DecimalDigits FromScientific(const char* text, const char* end) {
    DecimalDigits d;
    const char* p = text;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    int exponent = 0;
    std::from_chars(p + (*(p + 1) == '+' ? 2 : 1), end, exponent);
    d.exponent = exponent + 1;
    return d;
}

constexpr std::uint64_t kPowersOfTenInt[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};

// The binary exponent of a positive normal double, as ilogb gives it, without a library call:
// the replay formats millions of numbers.
int BinaryExponent(double value) {
    return static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF) - 1023;
}

// The integer nearest a value from 0 to below 2^52 (ties to even, as nearbyint rounds in the
// default rounding mode), without a library call: adding 2^52 leaves no bits below the units, and
// subtracting it again is exact. A larger value gives a result no smaller than 2^52.
double NearestInteger(double value) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    return (value + kTwoTo52) - kTwoTo52;
}

// The digits of value when a decimal of at most 15 significant digits reads back as value, as
// values read from a drawing or typed do: those are then its digits rounded to 15, for a decimal
// of at most 15 significant digits comes back unchanged from the nearest double (DBL_DIG). With
// d = 14 - e for a value of the decade 10^e, such a decimal is the integer nearest value x 10^d
// over 10^d; both are exact doubles, so one correctly rounded division tells whether it reads
// back as value. Values from 1e-8 to below 1e15; nothing for others or when the test fails.
std::optional<DecimalDigits> ShortDecimal(double value) {
    static constexpr double kDecadeEnds[] = {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                             1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                             1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!(value >= 1e-8 && value < 1e15)) return std::nullopt;
    // The decade from the binary exponent, which can be one too low. Where the bound is itself
    // rounded the decade may still be off by one next to it; the integer then has the wrong
    // number of digits or does not read back, and the value goes the exact way.
    int decade = static_cast<int>(std::floor(BinaryExponent(value) * 0.30102999566398120));
    if (decade >= -8 && decade <= 14 && value >= kDecadeEnds[decade + 8]) ++decade;
    const int d = 14 - decade;
    if (d < 0 || d >= static_cast<int>(std::size(kPowersOfTen))) return std::nullopt;
    const double whole = NearestInteger(value * kPowersOfTen[d]);
    if (whole >= 1e15 || whole / kPowersOfTen[d] != value) return std::nullopt;
    // The trailing zeros go before the digits are made: a value from a drawing has a few digits,
    // and its integer here is mostly zeros. The integer is below 10^15, so it has at most 14.
    auto integer = static_cast<std::uint64_t>(whole);
    int zeros = 0;
    for (const int step : {8, 4, 2, 1}) {
        const std::uint64_t unit = kPowersOfTenInt[step];
        if (integer % unit == 0) {
            integer /= unit;
            zeros += step;
        }
    }
    DecimalDigits digits;
    const auto end =
        std::to_chars(digits.digits, digits.digits + sizeof digits.digits, integer).ptr;
    digits.count = static_cast<int>(end - digits.digits);
    digits.exponent = digits.count + zeros - d;
    return digits;
}

// The digits rounded exactly to 15 significant ones.
DecimalDigits ToDecimalDigits(double value) {
    if (const std::optional<DecimalDigits> digits = ShortDecimal(value)) return *digits;
    char text[32];  // d.dddddddddddddde-ddd
    const auto rounded =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    return FromScientific(text, rounded.ptr);
}

char16_t* WriteFixed(const DecimalDigits& d, char16_t* out) {
    if (d.exponent <= 0) {
        *out++ = u'0';
        *out++ = u'.';
        out = std::fill_n(out, -d.exponent, u'0');
        return WidenAscii(d.digits, d.digits + d.count, out);
    }
    const int whole = d.exponent < d.count ? d.exponent : d.count;
    out = WidenAscii(d.digits, d.digits + whole, out);
    out = std::fill_n(out, d.exponent - whole, u'0');
    if (d.count > d.exponent) {
        *out++ = u'.';
        out = WidenAscii(d.digits + d.exponent, d.digits + d.count, out);
    }
    return out;
}

char16_t* WriteScientific(const DecimalDigits& d, char16_t* out) {
    *out++ = static_cast<char16_t>(d.digits[0]);
    if (d.count > 1) {
        *out++ = u'.';
        out = WidenAscii(d.digits + 1, d.digits + d.count, out);
    }
    *out++ = u'E';
    return MyFormatInt(d.exponent - 1, out);
}

}  // namespace

int MyStrToInt(std::string_view text) {
    std::size_t i = SkipBlanks(text);
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string_view rest = text.substr(i);
    const std::size_t prefix = HexPrefixLength(rest);
    const std::optional<std::uint32_t> magnitude =
        prefix > 0 ? ParseHex(rest.substr(prefix))
                   : ParseDecimal(rest, negative ? 2147483648u : 2147483647u);
    if (!magnitude) return 0;
    // The sign applies to the 32-bit pattern; negating in unsigned arithmetic wraps like it.
    return static_cast<int>(negative ? 0u - *magnitude : *magnitude);
}

int MyStrToInt(std::u16string_view text) {
    char buffer[kNarrowBuffer];
    std::string longer;
    const std::optional<std::string_view> ascii = NarrowAscii(text, buffer, longer);
    return ascii ? MyStrToInt(*ascii) : 0;
}

std::u16string MyIntToStr(int value) {
    std::u16string text;
    MyAppendInt(text, value);
    return text;
}

void MyAppendInt(std::u16string& out, int value) {
    char16_t text[kMyIntMaxChars];
    out.append(text, MyFormatInt(value, text));
}

char16_t* MyFormatInt(int value, char16_t* out) {
    char text[kMyIntMaxChars];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return WidenAscii(text, result.ptr, out);
}

double MyStrToFloat(std::string_view text) {
    return lumo::detail::FloatOfUnblankedText(text.substr(SkipBlanks(text)));
}

double lumo::detail::FloatOfUnblankedText(std::string_view number) {
    if (const std::optional<double> value = ParseShortDecimal(number)) return *value;
    const char* const first = number.data();
    const char* const last = first + number.size();
    // from_chars takes no plus sign and reads "inf" and "nan", which are no numbers here: after
    // the sign comes a digit or the point, and from_chars reads the rest, to the text's end.
    const bool plus = first != last && *first == '+';
    const char* const body = first != last && (plus || *first == '-') ? first + 1 : first;
    if (body == last || !(IsDecimalDigit(*body) || *body == '.')) return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(plus ? body : first, last, value);
    return error == std::errc() && end == last ? value : 0;  // 0 outside a double's range too
}

double MyStrToFloat(std::u16string_view text) {
    char buffer[kNarrowBuffer];
    std::string longer;
    const std::optional<std::string_view> ascii = NarrowAscii(text, buffer, longer);
    return ascii ? MyStrToFloat(*ascii) : 0;
}

std::u16string MyFloatToStr(double value) {
    std::u16string text;
    MyAppendFloat(text, value);
    return text;
}

void MyAppendFloat(std::u16string& out, double value) {
    char16_t text[kMyFloatMaxChars];
    out.append(text, MyFormatFloat(value, text));
}

char16_t* MyFormatFloat(double value, char16_t* out) {
    if (std::isnan(value)) return std::copy_n(u"NAN", 3, out);
    if (value < 0) *out++ = u'-';  // not for -0.0, which is written as 0
    if (std::isinf(value)) return std::copy_n(u"INF", 3, out);
    if (value == 0) {
        *out++ = u'0';
        return out;
    }
    const DecimalDigits d = ToDecimalDigits(std::fabs(value));
    return d.exponent >= -3 && d.exponent <= 15 ? WriteFixed(d, out) : WriteScientific(d, out);
}
