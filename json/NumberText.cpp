#include "NumberText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "DecimalDigits.h"
#include "DigitRun.h"

namespace lumojson {

namespace {

// Up to 19 digits fit in 64 bits; a whole number up to 2^53, and a power of ten up to 10^22, is
// a double exactly.
constexpr int kMostDigits = 19;
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
constexpr int kExactPower = 22;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Below this, a decimal of k places is at least twice the gap between neighbouring doubles apart
// from the next one of k places: at most one decimal of up to k places reads back as a value,
// so the one found is the shortest, and no other of its length is closer.
constexpr double kUnique = 0x1p51;

// The fast path's range (with zero): from 1e-3 on, fixed notation is never longer than
// scientific for a fraction; whole numbers are weighed (FixedIsShortest).
constexpr double kSmallest = 1e-3;

// The binary exponents of the fast path's range.
constexpr int kLowestExponent = -10;
constexpr int kHighestExponent = 50;

// 2^b as a double.
constexpr double PowerOfTwo(int b) {
    double power = 1;
    for (; b > 0; --b)
        power *= 2;
    for (; b < 0; ++b)
        power /= 2;
    return power;
}
static_assert(PowerOfTwo(kLowestExponent) <= kSmallest &&
              kSmallest < PowerOfTwo(kLowestExponent + 1));
static_assert(PowerOfTwo(kHighestExponent + 1) == kUnique);

// The decimal places that give every magnitude of binary exponent b (2^b <= magnitude <
// 2^(b + 1)) at least 15 significant digits: the fewest that take 2^b to 10^14 or beyond.
// As 2^51 / 10^14 is more than 10, they keep the magnitude below kUnique too.
constexpr auto kPlacesOfExponent = [] {
    std::array<std::int8_t, kHighestExponent - kLowestExponent + 1> places{};
    for (int b = kLowestExponent; b <= kHighestExponent; ++b) {
        int p = 0;
        while (kExactPowersOfTen[p] * PowerOfTwo(b) < 1e14)
            ++p;
        places[static_cast<std::size_t>(b - kLowestExponent)] = static_cast<std::int8_t>(p);
    }
    return places;
}();

constexpr bool PlacesKeepBelowUnique() {
    for (int b = kLowestExponent; b <= kHighestExponent; ++b) {
        const int p = kPlacesOfExponent[static_cast<std::size_t>(b - kLowestExponent)];
        if (kExactPowersOfTen[p] * PowerOfTwo(b + 1) > kUnique) return false;
    }
    return true;
}
static_assert(PlacesKeepBelowUnique());

// Whether fixed notation writes a whole number of len digits, the last zeros of them, no longer
// than scientific ("d.ddde+XX"; the exponent stays below 100): to_chars' choice in a tie.
bool FixedIsShortest(int len, int zeros) {
    const int significant = len - zeros;
    return len <= significant + (significant > 1 ? 1 : 0) + 4;
}

// The sixteen decimal digits of a whole number below 10^16, leading zeros included, with room
// to copy 16 bytes from any digit on.
struct Digits {
    char text[32];
    unsigned zeros;  // the '0' digits, bit k for the k-th

    explicit Digits(std::uint64_t n) : zeros(digits::SixteenDigits(n, text)) {
        std::memset(text + 16, '0', 16);
    }
    int LeadingZeros() const { return std::countr_one(zeros); }
    int TrailingZeros() const { return std::countl_one(static_cast<std::uint16_t>(zeros)); }
};

// The text of n / 10^places (n from 10^14 to 10^16, places up to 19; at least 10^-3): its
// digits with a point before the last places of them, trailing zeros of the fraction dropped,
// and the point too for a whole number; nullptr for a whole number that scientific notation
// writes shorter. Writes up to 33 bytes from out.
char* DecimalText(std::uint64_t n, int places, char* out) {
    const Digits d(n);
    const char* first = d.text + d.LeadingZeros();
    const int whole = 16 - d.LeadingZeros() - places;  // digits before the point; 0 or less below 1
    const int fraction = places - d.TrailingZeros();   // digits after the point
    if (fraction <= 0) {
        std::memcpy(out, first, 16);
        if (whole > 5 && !FixedIsShortest(whole, -fraction)) return nullptr;
        return out + whole;
    }
    if (whole > 0) {
        std::memcpy(out, first, 16);
        out[whole] = '.';
        std::memcpy(out + whole + 1, first + whole, 16);
        return out + whole + 1 + fraction;
    }
    std::memcpy(out, "0.00", 4);  // "0." and the zeros after the point before the first digit
    std::memcpy(out + 2 - whole, first, 16);
    return out + 2 + fraction;
}

// The fixed text of magnitude (from kSmallest to kUnique) when a decimal of up to 16 significant
// digits reads back as it, and fixed notation is the shorter; nullptr otherwise. At the places
// for 15 digits, a decimal that reads back is the only one of its places that does; with 16
// digits there, or with one place more when 15 do not read back, the same holds below kUnique.
char* ShortDecimal(double magnitude, char* out) {
    const int exponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    int places = kPlacesOfExponent[static_cast<std::size_t>(exponent - kLowestExponent)];
    double scaled = magnitude * kExactPowersOfTen[places];
    for (;;) {
        // Signed conversions, which are single instructions, for numbers below 2^51.
        const auto n = static_cast<std::int64_t>(scaled + 0.5);
        // n and the power of ten are exact doubles: the quotient rounds as reading the text does.
        if (static_cast<double>(n) / kExactPowersOfTen[places] == magnitude)
            return DecimalText(static_cast<std::uint64_t>(n), places, out);
        if (scaled >= kUnique / 10) return nullptr;
        ++places;
        scaled = magnitude * kExactPowersOfTen[places];
    }
}

// The run of digits from p on added to n (which wraps beyond 19 digits in all, which the caller
// counts); answers where it ends and counts its digits. A run of sixteen may go on. Inline, so
// that n and the count stay in registers.
[[gnu::always_inline]] inline const char* AddRun(const char* p, std::uint64_t& n,
                                                 std::ptrdiff_t& digits) {
    const int count = digitrun::RunLength(p);
    n = n * digitrun::kPowersOfTen[count] + digitrun::RunValue(p, count);
    digits += count;
    return p + count;
}

// The digits from p on added to n, as AddRun, the rest of a long run by a loop of its own, so
// that the numbers drawings mostly hold take one run inline.
[[gnu::always_inline]] inline const char* AddDigits(const char* p, std::uint64_t& n,
                                                    std::ptrdiff_t& digits) {
    const char* end = AddRun(p, n, digits);
    while (end - p == digitrun::kRunBytes)
        [[unlikely]] {
            p = end;
            end = AddRun(p, n, digits);
        }
    return end;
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

// The value of the number text from text to end as std::from_chars reads it: end, or null when
// it is beyond the range of a double. Out of line, so that the exact path keeps few registers.
[[gnu::noinline]] const char* GeneralValue(const char* text, const char* end, double& value) {
    double x = 0.0;
    const auto [stop, ec] = std::from_chars(text, end, x);
    if (ec != std::errc() || !std::isfinite(x)) return nullptr;
    value = x;
    return end;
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
    return GeneralValue(text, p, value);
}

char* NumberText(double value, char* out) {
    const double magnitude = std::fabs(value);
    // The sign written in any case, and written over for a number without one.
    const bool negative = std::signbit(value);
    *out = '-';
    char* const unsigned_ = out + (negative ? 1 : 0);
    if (magnitude >= kSmallest && magnitude < kUnique) {
        if (char* end = ShortDecimal(magnitude, unsigned_)) return end;
    } else if (magnitude == 0) {
        *unsigned_ = '0';
        return unsigned_ + 1;
    }
    return std::to_chars(out, out + kNumberTextRoom, value).ptr;
}

}  // namespace lumojson
