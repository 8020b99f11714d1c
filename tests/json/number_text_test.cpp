// lumo-json's number text against std::to_chars, which it must equal character for character:
// the numbers drawings hold (whole numbers, decimals of up to 16 digits), the edges of its fast
// path (powers of ten and of two, the neighbours of each value, where scientific notation is as
// short) and random doubles of every kind. Read back, the text must give what std::from_chars
// gives: the edges of the exact path (2^53, 10^22, 19 digits) and random texts of every length and
// form, the reading ending where JSON's number ends.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DecimalDigits.h"
#include "NumberText.h"

namespace {

std::string ToChars(double value) {
    char text[lumojson::kNumberTextRoom];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Written(double value) {
    char text[lumojson::kNumberTextRoom];
    return std::string(text, lumojson::NumberText(value, text));
}

// The significant digits of value's shortest text.
int SignificantDigits(double value) {
    std::string mantissa = ToChars(value);
    mantissa = mantissa.substr(0, mantissa.find('e'));
    std::erase(mantissa, '.');
    mantissa.erase(0, mantissa.find_first_not_of('0'));
    return static_cast<int>(mantissa.find_last_not_of('0') + 1);
}

// The first double from value on toward toward whose shortest text has the given number of
// significant digits (value itself when none comes within a thousand steps).
double WithDigits(double value, double toward, int digits) {
    double v = value;
    for (int i = 0; i < 1000; ++i, v = std::nextafter(v, toward))
        if (SignificantDigits(v) == digits) return v;
    return value;
}

// value, its neighbours and their negatives.
void ExpectSameAround(double value) {
    for (const double v : {value, std::nextafter(value, 0.0), std::nextafter(value, INFINITY)})
        for (const double signed_ : {v, -v})
            ASSERT_EQ(Written(signed_), ToChars(signed_)) << "for " << ToChars(signed_);
}

// Each tier of the sixteen digits against printf's, with the mask of the '0' digits.
TEST(NumberText, SixteenDigitsInEveryTier) {
    using Tier = unsigned (*)(std::uint64_t, char*);
    std::vector<std::pair<const char*, Tier>> tiers = {
        {"scalar", lumojson::digits::SixteenDigitsScalar}};
#ifdef __SSE2__
    tiers.emplace_back("sse2", lumojson::digits::SixteenDigitsSse2);
#endif
    std::vector<std::uint64_t> numbers = {0,
                                          1,
                                          9,
                                          10,
                                          99,
                                          100,
                                          9999,
                                          10000,
                                          99999999,
                                          100000000,
                                          100010001,
                                          9999999999999999,
                                          1000000000000000,
                                          1234567890123456,
                                          9000000000000009};
    std::mt19937_64 random(16);
    for (int i = 0; i < 200000; ++i)
        numbers.push_back(random() % (std::uint64_t{1} << (1 + i % 53)) % 10000000000000000);
    for (const auto& [name, tier] : tiers) {
        SCOPED_TRACE(name);
        for (const std::uint64_t n : numbers) {
            char want[17];
            std::snprintf(want, sizeof want, "%016llu", static_cast<unsigned long long>(n));
            unsigned wantZeros = 0;
            for (int k = 0; k < 16; ++k)
                wantZeros |= want[k] == '0' ? 1u << k : 0u;
            char got[16];
            const unsigned zeros = tier(n, got);
            ASSERT_EQ(std::string(got, 16), want);
            ASSERT_EQ(zeros, wantZeros) << want;
        }
    }
}

TEST(NumberText, EdgesOfTheShortForms) {
    for (const double v : {0.0,
                           1.0,
                           0.5,
                           0.001,
                           0.005,
                           0.0005,
                           0.01,
                           0.1,
                           0.3,
                           10000.0,
                           100000.0,
                           120000.0,
                           1e15,
                           1e16,
                           0x1p51,
                           0x1p52,
                           40924.0022510648,
                           0.860600601282916,
                           0.1 + 0.2,
                           123456789.12345678,
                           2.5e20,
                           1e-300,
                           5e-324,
                           1.7976931348623157e308})
        ExpectSameAround(v);
    for (int exponent = -30; exponent <= 30; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double v : {power, 2 * power, 5 * power, 9.5 * power, 1.25 * power})
            ExpectSameAround(v);
    }
    // Where the places of the fast path change: at each power of two, and the numbers of 15 and
    // 16 significant digits just above it and just below the next one.
    for (int exponent = -12; exponent <= 53; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        for (const double v : {power, 1.5 * power, std::nextafter(2 * power, 0.0)})
            ExpectSameAround(v);
        for (const int digits : {15, 16}) {
            const double step = 3 * std::pow(10.0, 1 - digits);
            for (const double v : {WithDigits(power * (1 + step), INFINITY, digits),
                                   WithDigits(2 * power * (1 - step), 0.0, digits)}) {
                ASSERT_EQ(SignificantDigits(v), digits) << ToChars(v);
                ExpectSameAround(v);
            }
        }
    }
}

TEST(NumberText, DecimalsOfEveryLength) {
    std::mt19937_64 random(22);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 17);
        const std::uint64_t mantissa = random() % static_cast<std::uint64_t>(std::pow(10, digits));
        const int exponent = static_cast<int>(random() % 30) - 20;
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
        ExpectSameAround(std::stod(text));
    }
}

TEST(NumberText, RandomDoubles) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v)) ExpectSameAround(v);
        ExpectSameAround(static_cast<double>(random() % 100000000));
    }
}

// What std::from_chars reads from text, or nothing for a text beyond a double's range.
std::optional<double> FromChars(const std::string& text) {
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (ec != std::errc() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// ReadNumber on text, which a NUL ends, with the room after it that the reader may read, filled
// with digits that must not be taken: answers the length read, -1 for none.
std::ptrdiff_t Read(const std::string& text, double& value) {
    const std::string room = text + '\0' + std::string(lumojson::kNumberReadRoom - 1, '7');
    const char* end = lumojson::ReadNumber(room.c_str(), value);
    return end ? end - room.c_str() : -1;
}

void ExpectReadAsFromChars(const std::string& text) {
    double value = 0;
    const std::ptrdiff_t length = Read(text, value);
    const std::optional<double> expected = FromChars(text);
    ASSERT_EQ(length >= 0, expected.has_value()) << text;
    if (length >= 0) {
        ASSERT_EQ(length, static_cast<std::ptrdiff_t>(text.size())) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*expected))
            << text;
    }
}

TEST(ReadNumber, EdgesOfTheExactPath) {
    for (const char* text : {"0",
                             "-0",
                             "0.0",
                             "-0.0",
                             "1",
                             "-1",
                             "0.5",
                             "9007199254740992",
                             "9007199254740993",
                             "9007199254740991.5",
                             "1e22",
                             "1e23",
                             "1E22",
                             "1e+22",
                             "1e-22",
                             "1e-23",
                             "123e-25",
                             "1234567890123456789",
                             "12345678901234567890",
                             "0.1234567890123456789",
                             "0.00000000000000000001",
                             "4.35",
                             "26856.2852478364",
                             "-34619.74197052",
                             "0.30000000000000004",
                             "1e308",
                             "1.8e308",
                             "1e-400",
                             "5e-324",
                             "2e-324",
                             "1e999",
                             "0.000",
                             "100000000000000000000000",
                             "12345678",
                             "1234567812345678",
                             "12345678123456781",
                             "-9007199254.740993",
                             "0.12345678123456781234567812345678",
                             "1234567812345678.1234567812345678e-16",
                             "0.0000000012345678",
                             "1e00000000000000000022",
                             "1e123",
                             "-2e-123",
                             "1e1000",
                             "1e-0000000000000000000000000000400",
                             "0e-99999",
                             "-0e+99999"})
        ExpectReadAsFromChars(text);
}

// The reader stops where JSON's number ends, at any byte that cannot continue it (bytes next to
// the digits' codes among them), and reads no text that does not start with one.
TEST(ReadNumber, EndsWhereTheNumberEnds) {
    const std::vector<std::pair<std::string, int>> cases = {{"0,", 1},
                                                            {"-0}", 2},
                                                            {"12]", 2},
                                                            {"1.5x", 3},
                                                            {"1e5.3", 3},
                                                            {"1E+05 ", 5},
                                                            {"-1.25e-3\n", 8},
                                                            {"1/", 1},
                                                            {"1:", 1},
                                                            {"7\xB5", 1},
                                                            {"12\xFA"
                                                             "3",
                                                             2},
                                                            {"9\xFF", 1},
                                                            {"123456789,", 9},
                                                            {"12345678.5,", 10},
                                                            {"0.123456789}", 11},
                                                            {"0e12345678901", 13},
                                                            {"", -1},
                                                            {"-", -1},
                                                            {"+1", -1},
                                                            {".5", -1},
                                                            {"01", -1},
                                                            {"-01", -1},
                                                            {"00", -1},
                                                            {"1.", -1},
                                                            {"1.e5", -1},
                                                            {"1e", -1},
                                                            {"1e+", -1},
                                                            {"1E-x", -1},
                                                            {"-a", -1},
                                                            {"1e999", -1},
                                                            {"-1e400", -1},
                                                            {"\xB1", -1}};
    for (const auto& [text, length] : cases) {
        double value = 0;
        EXPECT_EQ(Read(text, value), length) << text;
    }
}

// Random numbers of up to 30 digits, some with leading zeros in their fraction, each alone and
// before a byte that ends it; and the texts of random doubles.
TEST(ReadNumber, RandomTexts) {
    std::mt19937_64 random(53);
    const std::string ends = ",]} :/\xFA";
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 30);
        std::string mantissa = std::to_string(1 + random() % 9);
        for (int d = 1; d < digits; ++d)
            mantissa += static_cast<char>('0' + random() % 10);
        const std::size_t point = random() % 2 ? 1 + random() % mantissa.size() : mantissa.size();
        std::string text = random() % 2 ? "-" : "";
        if (random() % 4 == 0)
            text += "0." + std::string(random() % 12, '0') + mantissa;
        else
            text += mantissa.substr(0, point);
        if (point < mantissa.size() && text.find('.') == std::string::npos) {
            text += '.';
            text += mantissa.substr(point);
        }
        if (random() % 3 == 0) {
            text += random() % 2 ? 'e' : 'E';
            text += std::to_string(static_cast<int>(random() % 60) - 30);
        }
        ExpectReadAsFromChars(text);
        double value = 0;
        const std::string followed = text + ends[random() % ends.size()];
        ASSERT_EQ(Read(followed, value), static_cast<std::ptrdiff_t>(text.size())) << followed;
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v)) ExpectReadAsFromChars(Written(v));
    }
}

}  // namespace
