#include "NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "DecimalDigits.h"

namespace lumojson {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Below this, a decimal of k places is at least twice the gap between neighbouring doubles apart
// from the next one of k places: at most one decimal of up to k places reads back as a value,
// so the one found is the shortest, and no other of its length is closer.
constexpr double kUnique = 0x1p51;

// The fast path's range (with zero): from 1e-3 on, fixed notation is never longer than
// scientific for a fraction; whole numbers are weighed (FixedIsShortest).
constexpr double kSmallest = 1e-3;

// Whether fixed notation writes a whole number of len digits, the last zeros of them, no longer
// than scientific ("d.ddde+XX"; the exponent stays below 100): to_chars' choice in a tie.
bool FixedIsShortest(int len, int zeros) {
    const int significant = len - zeros;
    return len <= significant + (significant > 1 ? 1 : 0) + 4;
}

// The decimal digits of a whole number below 10^16, leading zeros included, behind 16 more '0'
// characters (for the leading zeros of a fraction down to 10^-17), with room to copy 16 bytes
// from any digit on; and how many of its own digits are leading and trailing zeros.
struct Digits {
    static constexpr int kEnd = 32;  // one past the last digit
    char text[48];
    int leadingZeros = 0;   // of the 16 digits of n
    int trailingZeros = 0;  // of the 16 digits of n

    explicit Digits(std::uint64_t n) {
        std::memset(text, '0', 16);
        const auto zeros = static_cast<std::uint16_t>(digits::SixteenDigits(n, text + 16));
        std::memset(text + kEnd, '0', sizeof text - kEnd);
        leadingZeros = std::countr_one(zeros);
        trailingZeros = std::countl_one(zeros);
    }
};

// The digits of n (below 10^16) with a point before its last places (0 to 18) digits, trailing
// zeros of the fraction dropped (a fraction that is not all zeros); nullptr for a whole number
// that scientific notation writes shorter. Writes up to 32 bytes from out.
char* Decimal(std::uint64_t n, int places, char* out) {
    const Digits d(n);
    const int point = Digits::kEnd - places;
    // The whole part: from the first digit that is not a leading zero, at least one digit.
    const int first = std::min(16 + d.leadingZeros, point - 1);
    const int wholeDigits = point - first;
    std::memcpy(out, d.text + first, 16);
    if (places == 0) {
        if (wholeDigits > 5 && !FixedIsShortest(wholeDigits, d.trailingZeros)) return nullptr;
        return out + wholeDigits;
    }
    char* fraction = out + wholeDigits + 1;
    fraction[-1] = '.';
    std::memcpy(fraction, d.text + point, 16);
    if (places > 16) std::memcpy(fraction + 16, d.text + point + 16, 2);
    return fraction + places - d.trailingZeros;
}

// The number of decimal places that give magnitude (from kSmallest to kUnique) 15 significant
// digits; near a power of ten below 1 it may be one place off, which costs the second try.
int PlacesFor15Digits(double magnitude) {
    int exponent = 0;  // 10^exponent <= magnitude < 10^(exponent + 1)
    if (magnitude < 1) {
        exponent = magnitude >= 0.1 ? -1 : magnitude >= 0.01 ? -2 : -3;
    } else {
        // From the binary exponent b (2^b <= magnitude < 2^(b + 1)): floor(b * log10(2)), with
        // 1233 / 4096 close enough to log10(2) for these b, is the exponent or one below it.
        const int binary = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
        exponent = binary * 1233 >> 12;
        if (magnitude >= kPowersOfTen[exponent + 1]) ++exponent;
    }
    return std::max(0, 14 - exponent);
}

// The fixed text of magnitude (0, or from kSmallest to kUnique) when a decimal of up to 16
// significant digits reads back as it, and fixed notation is the shorter; nullptr otherwise.
char* ShortDecimal(double magnitude, char* out) {
    // Signed conversions, which are single instructions, for numbers below 2^51.
    const auto whole = static_cast<std::int64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude)
        return Decimal(static_cast<std::uint64_t>(whole), 0, out);
    for (int places = PlacesFor15Digits(magnitude), last = places + 1; places <= last; ++places) {
        const double scaled = magnitude * kPowersOfTen[places];
        if (scaled >= kUnique) return nullptr;
        const auto n = static_cast<std::int64_t>(scaled + 0.5);
        // n and the power of ten are exact doubles: the quotient rounds as reading the text does.
        if (static_cast<double>(n) / kPowersOfTen[places] == magnitude)
            return Decimal(static_cast<std::uint64_t>(n), places, out);
    }
    return nullptr;
}

// Up to 19 digits fit in 64 bits; a whole number up to 2^53, and a power of ten up to 10^22, is
// a double exactly.
constexpr int kMostDigits = 19;
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
constexpr int kExactPower = 22;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits from p on added to n (which wraps beyond 19 digits in all, which the caller counts);
// answers where they end and counts them.
const char* AddDigits(const char* p, std::uint64_t& n, std::ptrdiff_t& digits) {
    const char* start = p;
    for (unsigned d = 0; (d = static_cast<unsigned char>(*p) - '0') < 10; ++p)
        n = n * 10 + d;
    digits += p - start;
    return p;
}

// The value of a number whose digits make n (up to kMostDigits of them) times 10^exponent, when
// n is a double exactly and so is the power of ten: then one multiplication or division of the
// two rounds as reading the text does. False otherwise.
bool ExactValue(std::uint64_t n, std::ptrdiff_t digits, std::ptrdiff_t exponent, bool negative,
                double& value) {
    if (digits > kMostDigits || n > kExactWhole || exponent < -kExactPower ||
        exponent > kExactPower)
        return false;
    const double whole = static_cast<double>(n);
    const double magnitude =
        exponent < 0 ? whole / kExactPowersOfTen[-exponent] : whole * kExactPowersOfTen[exponent];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

// One pass over the text: JSON's form ("-"?, "0" or digits not starting with "0", then "." and
// digits, then "e" or "E", a sign and digits) read as the digits' whole number and a power of
// ten. A number beyond the exact path is read again by std::from_chars.
const char* ReadNumber(const char* text, double& value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t n = 0;
    std::ptrdiff_t digits = 0;
    const char* whole = p;
    p = AddDigits(p, n, digits);
    if (p == whole || (*whole == '0' && p - whole > 1)) return nullptr;
    std::ptrdiff_t exponent = 0;
    if (*p == '.') {
        const char* fraction = ++p;
        p = AddDigits(p, n, digits);
        if (p == fraction) return nullptr;
        exponent = fraction - p;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        const char* exponentDigits = p;
        int e = 0;
        // Beyond 1000 the exponent is past the exact path whatever follows.
        for (; *p >= '0' && *p <= '9'; ++p)
            if (e < 1000) e = e * 10 + (*p - '0');
        if (p == exponentDigits) return nullptr;
        exponent += negativeExponent ? -e : e;
    }
    if (ExactValue(n, digits, exponent, negative, value)) return p;
    double x = 0.0;
    const auto [end, ec] = std::from_chars(text, p, x);
    if (ec != std::errc() || !std::isfinite(x)) return nullptr;
    value = x;
    return p;
}

char* NumberText(double value, char* out) {
    const double magnitude = std::fabs(value);
    if ((magnitude >= kSmallest && magnitude < kUnique) || magnitude == 0) {
        const bool negative = std::signbit(value);
        if (char* end = ShortDecimal(magnitude, out + (negative ? 1 : 0))) {
            if (negative) *out = '-';
            return end;
        }
    }
    return std::to_chars(out, out + kNumberTextRoom, value).ptr;
}

}  // namespace lumojson
