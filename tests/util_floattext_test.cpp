// MyFloatToStr against the way it was written before its fast path: every double rounded exactly
// to 15 significant digits by std::to_chars, then laid out in the general format. Millions of
// values of every kind must give the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lumo/MyFunc.h"
#include "util/Digits.h"
#include "util/FloatText.h"

namespace {

// ---- The oracle: the general format from exactly rounded digits -----------------------------

struct Digits {
    std::string digits;  // 1 to 15 significant digits, no trailing zero
    int exponent;        // the value is 0.digits x 10^exponent
};

Digits RoundedTo15(double value) {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    const std::string s(text, end);
    const std::size_t e = s.find('e');
    Digits d{s.substr(0, 1) + s.substr(2, e - 2), std::stoi(s.substr(e + 1)) + 1};
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::u16string Widen(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::u16string OracleFloatToStr(double value) {
    if (std::isnan(value)) return u"NAN";
    std::u16string out;
    if (value < 0) out += u'-';
    if (std::isinf(value)) return out += u"INF";
    if (value == 0) return u"0";
    const Digits d = RoundedTo15(std::fabs(value));
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < -3 || d.exponent > 15) {
        out += Widen(d.digits.substr(0, 1));
        if (count > 1) {
            out += u'.';
            out += Widen(d.digits.substr(1));
        }
        out += u'E';
        return out += Widen(std::to_string(d.exponent - 1));
    }
    if (d.exponent <= 0) {
        out += u"0.";
        out.append(static_cast<std::size_t>(-d.exponent), u'0');
        return out += Widen(d.digits);
    }
    const int whole = std::min(d.exponent, count);
    out += Widen(d.digits.substr(0, static_cast<std::size_t>(whole)));
    out.append(static_cast<std::size_t>(d.exponent - whole), u'0');
    if (count > d.exponent) {
        out += u'.';
        out += Widen(d.digits.substr(static_cast<std::size_t>(d.exponent)));
    }
    return out;
}

// ---- Values -------------------------------------------------------------------------------

// The edges: zeros, the ends of the normal and subnormal ranges, the boundaries of the fixed
// format and values that round up to the next power of ten at 15 digits, with their neighbours.
std::vector<double> EdgeValues() {
    using limits = std::numeric_limits<double>;
    std::vector<double> edges = {
        0.0,
        -0.0,
        limits::min(),
        limits::denorm_min(),
        limits::max(),
        limits::infinity(),
        limits::quiet_NaN(),
        1e15,
        1e-4,
        1e-5,
        999999999999999.0,
        999999999999999.5,
        9.999999999999995e14,
        0.00099999999999999995,
        123456789012345.6,
        0.1,
        1.0 / 3,
        2.0 / 3,
        5e-324,
        2.2250738585072009e-308,
        // The longest fixed texts for each length of the whole part, which fill the most of a
        // buffer that MyFormatFloat copies its digits into in pieces of fixed size.
        -0.000123456789012345,
        -0.123456789012345,
        -1.23456789012345,
        -123456.123456789,
        -1234567.12345678,
        -12345678901234.5,
        -123456789012345.0,
    };
    for (int e = -330; e <= 310; ++e)
        edges.push_back(std::pow(10.0, e));
    const std::size_t n = edges.size();
    for (std::size_t k = 0; k < n; ++k) {
        edges.push_back(std::nextafter(edges[k], 0.0));
        edges.push_back(std::nextafter(edges[k], limits::infinity()));
    }
    return edges;
}

TEST(FloatTextTest, SameTextAsExactRoundingToFifteenDigits) {
    std::vector<double> values = EdgeValues();
    std::mt19937_64 rng(2024);
    std::uniform_int_distribution<int> digitCount(1, 17), exponent(-25, 25);
    for (int k = 0; k < 400000; ++k) {
        // Any bit pattern: every exponent, subnormals, NaN and the infinities.
        values.push_back(std::bit_cast<double>(rng()));
        // Decimals as a drawing holds them: up to 17 digits at a moderate scale.
        const std::uint64_t mantissa =
            rng() % static_cast<std::uint64_t>(std::pow(10.0, digitCount(rng)));
        const double decimal = static_cast<double>(mantissa) * std::pow(10.0, exponent(rng));
        values.push_back(rng() % 2 ? decimal : -decimal);
        // Values computed from others, with digits to the last place.
        values.push_back(decimal * 1.1 / 3.7);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(rng() >> 14)) / 2);
    }
    int failures = 0;
    for (const double v : values) {
        const std::u16string expected = OracleFloatToStr(v);
        if (MyFloatToStr(v) == expected) continue;
        ADD_FAILURE() << "value with bits " << std::hex << std::bit_cast<std::uint64_t>(v);
        if (++failures == 10) break;
    }
}

// The text appended and the text written into a buffer are the text of MyFloatToStr; the writing
// keeps within kMyFloatMaxChars, also where it copies digits in pieces of fixed size.
TEST(FloatTextTest, AppendAndFormatWriteTheSameText) {
    constexpr char16_t kUntouched = u'#';
    for (const double v : EdgeValues()) {
        const std::u16string text = MyFloatToStr(v);
        std::u16string appended = u"x";
        MyAppendFloat(appended, v);
        char16_t buffer[kMyFloatMaxChars + 8];
        std::fill(std::begin(buffer), std::end(buffer), kUntouched);
        const std::u16string formatted(buffer, MyFormatFloat(v, buffer));
        EXPECT_EQ(appended.substr(0, 1), u"x");
        EXPECT_EQ(appended.substr(1), text);
        EXPECT_EQ(formatted, text);
        EXPECT_LE(formatted.size(), kMyFloatMaxChars);
        EXPECT_TRUE(std::all_of(buffer + kMyFloatMaxChars, std::end(buffer), [](char16_t c) {
            return c == kUntouched;
        })) << text.size();
    }
}

// ---- The fast path against the plain way --------------------------------------------------

std::u16string ThousandthsText(std::uint64_t thousandths) {
    char16_t text[kMyFloatMaxChars];
    return std::u16string(text, lumo::detail::WriteThousandths(thousandths, text));
}

// Values the fast path takes, with their thousandths, and values it leaves to the plain way:
// more than three decimals, a sum that does not read back as its short decimal, the bound.
TEST(FloatTextTest, ThousandthsTakeValuesOfAtMostThreeDecimals) {
    struct Case {
        double value;
        std::optional<std::uint64_t> thousandths;
    };
    const Case cases[] = {
        {1.0, 1000},
        {0.5, 500},
        {0.1, 100},
        {0.001, 1},
        {1234.5, 1234500},
        {60588.125, 60588125},
        {12.345, 12345},
        {99999.999, 99999999},
        {999999999999.999, 999999999999999},
        {123456789012.0, 123456789012000},
        {0.0015, std::nullopt},
        {0.0005, std::nullopt},
        {0.0001, std::nullopt},
        {1.0005, std::nullopt},
        {0.1 + 0.2, std::nullopt},
        {56421.8091146668, std::nullopt},
        {1e12, std::nullopt},
        {1e15, std::nullopt},
        {std::numeric_limits<double>::max(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::uint64_t> t = lumo::detail::Thousandths(c.value);
        ASSERT_EQ(t.has_value(), c.thousandths.has_value()) << c.value;
        if (!t) continue;
        EXPECT_EQ(*t, *c.thousandths) << c.value;
        EXPECT_EQ(ThousandthsText(*t), OracleFloatToStr(c.value)) << c.value;
    }
}

// Every decimal of three decimals below 10^12 is taken and gives the plain way's text; values
// with more digits give the plain text whenever the fast path takes them.
TEST(FloatTextTest, ThousandthsGiveThePlainText) {
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int> digitCount(1, 15);
    for (int k = 0; k < 300000; ++k) {
        const std::uint64_t integer =
            1 + rng() % static_cast<std::uint64_t>(std::pow(10.0, digitCount(rng)) - 1);
        const double value = static_cast<double>(integer) / 1000;
        const std::optional<std::uint64_t> t = lumo::detail::Thousandths(value);
        ASSERT_TRUE(t.has_value()) << integer;
        ASSERT_EQ(*t, integer);
        ASSERT_EQ(ThousandthsText(integer), OracleFloatToStr(value)) << integer;
        for (const double other :
             {value * 1.1 / 3.7, std::nextafter(value, 0.0), std::bit_cast<double>(rng() >> 2)}) {
            const std::optional<std::uint64_t> taken = lumo::detail::Thousandths(other);
            if (!taken) continue;
            ASSERT_EQ(ThousandthsText(*taken), OracleFloatToStr(other))
                << std::hex << std::bit_cast<std::uint64_t>(other);
        }
    }
}

// The text of the second fast path, or nothing where it leaves the value to the plain way.
std::optional<std::u16string> FifteenDigitsText(double value) {
    char16_t text[kMyFloatMaxChars];
    char16_t* const end = lumo::detail::WriteFifteenDigits(value, text);
    if (end == nullptr) return std::nullopt;
    return std::u16string(text, end);
}

// Values from 1 to below 10^15 whose 15-digit rounding reads back are taken with the plain text;
// values below 1, from 10^15 on, and those that do not read back are left to the plain way.
TEST(FloatTextTest, FifteenDigitsTakeValuesThatReadBack) {
    struct Case {
        double value;
        std::optional<std::u16string> text;
    };
    const Case cases[] = {
        {1.0, u"1"},
        {1.5, u"1.5"},
        {56421.8091146668, u"56421.8091146668"},
        {9.99999999999999, u"9.99999999999999"},
        {1.00000000000001, u"1.00000000000001"},
        {99999999999999.9, u"99999999999999.9"},
        {999999999999999.0, u"999999999999999"},
        {562949953421312.0, u"562949953421312"},  // 2^49
        {1125899906842.62, u"1125899906842.62"},
        {100000000000000.0, u"100000000000000"},
        {8.0, u"8"},
        {15.9999999999999, u"15.9999999999999"},
        {std::nextafter(1.0, 0.0), std::nullopt},
        {0.5, std::nullopt},
        {1e15, std::nullopt},
        {999999999999999.5, std::nullopt},
        {123456789012345.6, std::nullopt},
        {1.1 / 3.7 * 1000, std::nullopt},
        {std::nextafter(56421.8091146668, 1e9), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::u16string> text = FifteenDigitsText(c.value);
        ASSERT_EQ(text.has_value(), c.text.has_value()) << c.value;
        if (!text) continue;
        EXPECT_EQ(*text, *c.text) << c.value;
        EXPECT_EQ(*text, OracleFloatToStr(c.value)) << c.value;
    }
}

// Every decimal of up to 15 significant digits from 1 to below 10^15 is taken and gives the plain
// way's text; computed values, neighbours and any bit pattern give the plain text whenever the
// path takes them.
TEST(FloatTextTest, FifteenDigitsGiveThePlainText) {
    std::mt19937_64 rng(15);
    std::uniform_int_distribution<int> digitCount(1, 15), places(0, 14);
    for (int k = 0; k < 300000; ++k) {
        const int count = digitCount(rng);
        const std::uint64_t integer =
            1 + rng() % static_cast<std::uint64_t>(std::pow(10.0, count) - 1);
        const int fraction = std::min(places(rng), count - 1);
        const double value = static_cast<double>(integer) / std::pow(10.0, fraction);
        if (value < 1) continue;
        const std::optional<std::u16string> text = FifteenDigitsText(value);
        ASSERT_TRUE(text.has_value()) << integer << " " << fraction;
        ASSERT_EQ(*text, OracleFloatToStr(value)) << integer << " " << fraction;
        for (const double other :
             {value * 1.1 / 3.7, std::nextafter(value, 0.0), std::nextafter(value, 1e300),
              std::bit_cast<double>(rng() >> 1)}) {
            const std::optional<std::u16string> taken = FifteenDigitsText(other);
            if (!taken) continue;
            ASSERT_EQ(*taken, OracleFloatToStr(other))
                << std::hex << std::bit_cast<std::uint64_t>(other);
        }
    }
}

// ---- Digit characters in their tiers ------------------------------------------------------

// The digits std::to_chars writes, with leading zeros to sixteen, and the mask of the '0's.
unsigned ExpectedDigits(std::uint64_t n, char16_t* out) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    const auto length = static_cast<int>(end - text);
    unsigned zeros = 0;
    for (int k = 0; k < 16; ++k) {
        const char c = k < 16 - length ? '0' : text[k - (16 - length)];
        out[k] = static_cast<char16_t>(c);
        if (c == '0') zeros |= 1u << k;
    }
    return zeros;
}

// Each tier of SixteenDigitChars on its own against std::to_chars: the edges of every length, then
// every digit in every place.
TEST(FloatTextTest, SixteenDigitCharsTiersWriteTheDigits) {
    using Tier = unsigned (*)(std::uint64_t, char16_t*);
    std::vector<std::pair<const char*, Tier>> tiers = {
        {"Scalar", lumo::detail::SixteenDigitCharsScalar}};
#ifdef __SSE2__
    tiers.emplace_back("Sse2", lumo::detail::SixteenDigitCharsSse2);
#endif
    std::vector<std::uint64_t> values = {0, 9999999999999999};
    for (std::uint64_t p = 1; p < 10000000000000000; p *= 10) {
        values.insert(values.end(), {p, p - 1, p + 1, 9 * p, 10 * p - 1});
    }
    std::mt19937_64 rng(7);
    for (int k = 0; k < 20000; ++k) {
        std::uint64_t n = 0;
        for (int place = 0; place < 16; ++place)
            n = n * 10 + rng() % 10;
        values.push_back(n);
    }
    for (const auto& [name, tier] : tiers) {
        for (const std::uint64_t n : values) {
            char16_t expected[16], written[16];
            const unsigned zeros = ExpectedDigits(n, expected);
            ASSERT_EQ(tier(n, written), zeros) << name << " " << n;
            ASSERT_TRUE(std::equal(written, written + 16, expected)) << name << " " << n;
        }
    }
}

}  // namespace
