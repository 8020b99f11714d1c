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
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lumo/MyFunc.h"
#include "util/Digits.h"
#include "util/FloatText.h"
#include "util/NumberText.h"

namespace {

using lumo::detail::Decimal;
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

#ifdef __SSE2__
// The sixteen bytes that end where the text from p to end (one to sixteen bytes) ends, the last
// in the last lane. The before bytes ahead of p may be read; where that is fewer than sixteen in
// all, the text is put together behind zeros from two words, or byte by byte when it is shorter
// than one (a call to memcpy would make every number save registers for it).
__m128i LastSixteen(const char* p, const char* end, std::size_t before) {
    const auto size = static_cast<std::size_t>(end - p);
    if (before + size >= 16) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    std::uint64_t first = 0;  // lanes 0 to 7
    std::uint64_t last = 0;   // lanes 8 to 15
    if (size >= 8) {
        std::memcpy(&last, end - 8, sizeof last);
        if (size > 8) {
            std::memcpy(&first, p, sizeof first);
            first <<= 8 * (16 - size);
        }
    } else {
        for (std::size_t k = 0; k < size; ++k)
            last = last >> 8 | std::uint64_t{static_cast<unsigned char>(p[k])} << 56;
    }
    return _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
}

// A mask of the last lanes lanes (0 to 16) of sixteen.
__m128i LastLanes(int lanes) {
    static constexpr unsigned char kLanes[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                 0,    0,    0,    0,    0,    0,    0,    0,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes + lanes));
}

// The value of sixteen digit values (0 to 9) in the lanes, the first the most significant: pairs,
// fours and eights, each a multiply-add of neighbouring lanes.
std::uint64_t SixteenDigitValue(__m128i digits) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set1_epi32(1 << 16 | 10);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
    const auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto last = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    return std::uint64_t{first} * 100000000 + last;
}

// The common case of MyStrToFloat: a sign, then at most sixteen digits with at most one point
// among them, no exponent. The text is looked at as one vector: one comparison tells the digits;
// the digits before the point move up one lane over it, and all are converted at once. When they
// make an integer of at most 2^53, it and the power of ten of the digits after the point are both
// exact doubles, so one correctly rounded division gives the correctly rounded value, the one the
// general parser gives. Nothing for any other text. The numbers of a drawing have up to 15
// significant digits: reading one of 200,000 entities in UTF-8 (make_drawing, read_bench --read,
// callgrind) costs 116 million instructions in number reading with a scalar pass taking four
// digits at a time, 78 million this way. before: as for FloatOfUnblankedText.
std::optional<double> ParseShortDecimal(std::string_view number, std::size_t before) {
    const char* p = number.data();
    const char* const end = p + number.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const auto size = static_cast<int>(end - p);
    if (size == 0 || size > 16) return std::nullopt;
    const __m128i text = LastSixteen(p, end, before + static_cast<std::size_t>(p - number.data()));
    __m128i digits = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    const auto isDigit = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits)));
    const unsigned others = ~isDigit & (0xFFFFu << (16 - size)) & 0xFFFFu;
    int count = size;
    int fraction = 0;
    if (others != 0) {
        // The one byte that is no digit must be the point.
        const int point = std::countr_zero(others);
        if (others != 1u << point || end[point - 16] != '.' || size == 1) return std::nullopt;
        const __m128i after = LastLanes(15 - point);
        digits = _mm_or_si128(_mm_and_si128(after, digits),
                              _mm_andnot_si128(after, _mm_slli_si128(digits, 1)));
        count = size - 1;
        fraction = 15 - point;
    }
    const std::uint64_t value = SixteenDigitValue(_mm_and_si128(digits, LastLanes(count)));
    if (value > std::uint64_t{1} << 53) return std::nullopt;
    const double magnitude = static_cast<double>(value) / kPowersOfTen[fraction];
    return negative ? -magnitude : magnitude;
}
#else
// Without vectors every number takes the general parser.
std::optional<double> ParseShortDecimal(std::string_view, std::size_t) {
    return std::nullopt;
}
#endif

// MyStrToFloat of a text without leading blanks by the general parser. Kept out of line, so
// that the short numbers' path saves no registers for it.
[[gnu::noinline]] double GeneralFloat(std::string_view number) {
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

// The decimal from std::to_chars' scientific form d.dddddddddddddde+XX (15 digits).
Decimal FromScientific(const char* text, const char* end) {
    Decimal d;
    const char* p = text;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') d.integer = d.integer * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    int exponent = 0;
    std::from_chars(p + (*(p + 1) == '+' ? 2 : 1), end, exponent);
    d.scale = 14 - exponent;
    return d;
}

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

// An integer below 10^15 as a double, as an integer: through the signed conversion, one
// instruction, where the unsigned one tests for values from 2^63 on.
std::uint64_t WholeOf(double whole) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
}

// The decimal of value when one of at most 15 significant digits reads back as value, as values
// read from a drawing or typed do: those are then its digits rounded to 15, for a decimal of at
// most 15 significant digits comes back unchanged from the nearest double (DBL_DIG). With
// d = 14 - e for a value of the decade 10^e, such a decimal is the integer nearest value x 10^d
// over 10^d; both are exact doubles, so one correctly rounded division tells whether it reads
// back as value. Values from 1e-8 to below 1e15; nothing for others or when the test fails.
std::optional<Decimal> ShortDecimal(double value) {
    static constexpr double kDecadeEnds[] = {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                             1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                             1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!(value >= 1e-8 && value < 1e15)) return std::nullopt;
    // The decade from the binary exponent, which can be one too low. Where the bound is itself
    // rounded the decade may still be off by one next to it; the integer then has one digit too
    // few, which changes no digit, or does not read back, and the value goes the exact way.
    // floor(e x log10(2)) for a binary exponent e, in integers (exact for |e| < 680).
    int decade = BinaryExponent(value) * 1233 >> 12;
    if (decade >= -8 && decade <= 14 && value >= kDecadeEnds[decade + 8]) ++decade;
    const int d = 14 - decade;
    if (d < 0 || d >= static_cast<int>(std::size(kPowersOfTen))) return std::nullopt;
    const double whole = NearestInteger(value * kPowersOfTen[d]);
    if (whole >= 1e15 || whole / kPowersOfTen[d] != value) return std::nullopt;
    return Decimal{WholeOf(whole), d};
}

// The digits of an integer below 10^16 as 16 characters with leading zeros, and where its
// significant digits begin and end: the text without leading and trailing zeros. Sixteen more
// characters follow the digits, so that a copy of a fixed number of them from any digit on stays
// inside: a copy of fixed size is a few moves, one of a size known only at run time a call.
// Replaying a drawing of 200,000 entities formatted its numbers in 136 million instructions so and
// in 184 million with copies of the digits' own length, one digit at a time (callgrind).
class SixteenDigits {
  public:
    explicit SixteenDigits(std::uint64_t integer) {
        const unsigned zeros = lumo::detail::SixteenDigitChars(integer, text_);
        std::fill_n(text_ + 16, 16, u'0');
        first_ = std::countr_one(zeros);
        end_ = 16 - std::countl_one(static_cast<std::uint16_t>(zeros));
    }

    int First() const { return first_; }
    int End() const { return end_; }
    // Writes the digits from position from to position to.
    char16_t* Copy(int from, int to, char16_t* out) const {
        return std::copy(text_ + from, text_ + to, out);
    }
    // Writes Count characters from position from on (at most 16); the caller counts as written
    // only the digits it needs.
    template <int Count>
    void CopyFixed(int from, char16_t* out) const {
        static_assert(Count <= 16);
        std::memcpy(out, text_ + from, Count * sizeof(char16_t));
    }

  private:
    char16_t text_[32];
    int first_;
    int end_;
};

// The scientific form: d.dddE-x.
char16_t* WriteScientific(const SixteenDigits& digits, int exponent, char16_t* out) {
    const int first = digits.First();
    out = digits.Copy(first, first + 1, out);
    if (digits.End() - first > 1) {
        *out++ = u'.';
        out = digits.Copy(first + 1, digits.End(), out);
    }
    *out++ = u'E';
    return MyFormatInt(exponent - 1, out);
}

// The fixed form of the digits with the point before digit point (1 to 16): the whole part from
// digit first on (first < point), then the point and the decimals without trailing zeros where
// there are any. The digits from first to their end are at most 15, so that after a whole part of
// more than six digits the fraction has at most 8, which its copy of 8 units relies on. The whole
// part takes at most 16 characters; the fraction after it and the point at most 8, or 16 after a
// whole part of up to six digits (6 + 1 + 16 = 23), within the room WriteDecimal has.
char16_t* WriteFixed(const SixteenDigits& digits, int first, int point, char16_t* out) {
    digits.CopyFixed<16>(first, out);
    out += point - first;
    const int end = digits.End();
    if (end <= point) return out;
    *out++ = u'.';
    if (point - first <= 6) {
        digits.CopyFixed<16>(point, out);
    } else {
        digits.CopyFixed<8>(point, out);
    }
    return out + (end - point);
}

}  // namespace

// A value of at most three decimals is the integer nearest value x 1000 over 1000, a decimal of
// at most 15 significant digits below 10^12; both are exact doubles, so one correctly rounded
// division tells whether it reads back as value, and then it is the value's rounding to 15
// significant digits, as in ShortDecimal. Replaying a drawing of 200,000 entities (make_drawing,
// S_EntAll) formats its numbers, two in five of them of that kind, in 115 million
// instructions with this path, WriteThousandths and the digits' SSE2 tier, in 136 million with
// ShortDecimal alone and the digits as scalar words (callgrind).
std::optional<std::uint64_t> lumo::detail::Thousandths(double value) {
    if (!(value < 1e12)) return std::nullopt;
    const double thousandths = NearestInteger(value * 1000);
    if (thousandths / 1000 != value) return std::nullopt;
    return WholeOf(thousandths);
}

// Thousandths below 10^15 have a whole part of at most twelve digits, from digit 1 to digit 12,
// and at most three decimals after it; a whole part of 0 is written as its digit 12.
char16_t* lumo::detail::WriteThousandths(std::uint64_t thousandths, char16_t* out) {
    constexpr int kPoint = 13;
    const SixteenDigits digits(thousandths);
    return WriteFixed(digits, std::min(digits.First(), kPoint - 1), kPoint, out);
}

// A value of the binary decade 2^b (b from 0 to 49) times 10^places, with places the fewest that
// bring 2^b x 10^places to 10^14 at least, lies from 10^14 to below 2 x 10^15; where the integer
// nearest it has 16 digits, one place fewer gives 15. Where that integer reads back as the value
// over 10^places (both exact doubles: one correctly rounded division tells), it is the value's
// rounding to 15 significant digits, as in ShortDecimal. The places come from the binary exponent
// alone, and the text is written from the sixteen digit characters at once: its whole part is
// never empty.
char16_t* lumo::detail::WriteFifteenDigits(double value, char16_t* out) {
    if (!(value >= 1 && value < 1e15)) return nullptr;
    // floor(b x log10(2)) in integers, exact for the exponents here.
    int places = 14 - (BinaryExponent(value) * 1233 >> 12);
    double whole = NearestInteger(value * kPowersOfTen[places]);
    if (whole >= 1e15) {
        if (places == 0) return nullptr;
        --places;
        whole = NearestInteger(value * kPowersOfTen[places]);
    }
    if (whole / kPowersOfTen[places] != value) return nullptr;
    const SixteenDigits digits(WholeOf(whole));
    return WriteFixed(digits, digits.First(), 16 - places, out);
}

Decimal lumo::detail::RoundedDecimal(double value) {
    if (const std::optional<Decimal> decimal = ShortDecimal(value)) return *decimal;
    char text[32];  // d.dddddddddddddde-ddd
    const auto rounded =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    return FromScientific(text, rounded.ptr);
}

// The general format of a decimal whose integer is not 0: fixed for a value from 10^-4 to below
// 10^15, scientific otherwise. out has room for kMyFloatMaxChars - 1 characters (a sign may stand
// before it); the fixed form copies its digits in pieces of fixed size into that room and counts
// only those it needs: at most 15 digits, a point and four zeros never take it all.
char16_t* lumo::detail::WriteDecimal(const Decimal& d, char16_t* out) {
    const SixteenDigits digits(d.integer);
    const int first = digits.First();
    const int end = digits.End();
    // The value is 0.ddd x 10^exponent, with ddd the significant digits.
    const int exponent = 16 - first - d.scale;
    if (exponent < -3 || exponent > 15) return WriteScientific(digits, exponent, out);
    if (exponent <= 0) {
        // "0.", up to three zeros, then the digits: at most 5 + 16 characters written.
        std::memcpy(out, u"0.000", 5 * sizeof(char16_t));
        out += 2 - exponent;
        digits.CopyFixed<16>(first, out);
        return out + (end - first);
    }
    // The point lies within the 16 digits: a value below 10^15 has a scale of at least 0.
    return WriteFixed(digits, first, 16 - d.scale, out);
}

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
    const std::size_t blanks = SkipBlanks(text);
    return lumo::detail::FloatOfUnblankedText(text.substr(blanks), blanks);
}

double lumo::detail::FloatOfUnblankedText(std::string_view number, std::size_t before) {
    if (const std::optional<double> value = ParseShortDecimal(number, before)) return *value;
    return GeneralFloat(number);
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

// A drawing's numbers are finite and mostly not 0: one test lets them pass to the fast paths.
char16_t* MyFormatFloat(double value, char16_t* out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude > 0 && magnitude <= std::numeric_limits<double>::max())) {
        if (std::isnan(value)) return std::copy_n(u"NAN", 3, out);
        if (value < 0) *out++ = u'-';  // not for -0.0, which is written as 0
        if (std::isinf(value)) return std::copy_n(u"INF", 3, out);
        *out++ = u'0';
        return out;
    }
    if (value < 0) *out++ = u'-';
    if (const std::optional<std::uint64_t> thousandths = lumo::detail::Thousandths(magnitude)) {
        return lumo::detail::WriteThousandths(*thousandths, out);
    }
    if (char16_t* const end = lumo::detail::WriteFifteenDigits(magnitude, out)) return end;
    return lumo::detail::WriteDecimal(lumo::detail::RoundedDecimal(magnitude), out);
}
