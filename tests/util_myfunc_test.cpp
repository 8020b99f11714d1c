/*
 * Tests the number and text helpers: integer and float parsing, float formatting and appending,
 * distance, code-unit text operations, blank removal, half-width checks, surrogate kinds, RGB
 * composition, file checks and the Escape key query. Each parser case runs on the UTF-16 text and
 * again on its bytes through AsBytes, so both forms must agree on every value and every rejection.
 * Short decimals are checked against std::from_chars as the oracle. FloatOfUnblankedText is
 * checked to give the same value whatever bytes precede the token in its line. File tests get a
 * fresh TempDir each, and the Escape test swaps the key query through the platform seam.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lumo/MyFunc.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/TempDir.h"
#include "util/NumberText.h"

namespace {

// The text for the parsers on bytes: each ASCII unit as its byte, any other unit as a byte from
// 0x80 on, as a multi-byte character of the exchange file's encodings would begin.
std::string AsBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text)
        bytes += c < 0x80 ? static_cast<char>(c) : '\xE3';
    return bytes;
}

// A text and the int MyStrToInt must answer for it; 0 stands both for a literal zero and for any
// rejected text.
struct IntCase {
    std::u16string_view text;
    int expected;
};

TEST(MyStrToInt, ReadsDecimalAndHexadecimalFormsAndAnswersZeroForAnythingElse) {
    // The cases show the rules: leading spaces are skipped but tabs and trailing spaces are not;
    // hex takes $, 0x or x; up to 32 hex bits are taken as two's complement, so $FFFFFFFF is -1
    // and -$FFFFFFFF negates that to 1; leading zeros don't count toward the 32 bits; decimal
    // overflow gives 0.
    const IntCase cases[] = {
        {u"42", 42},
        {u"  42", 42},
        {u"42 ", 0},
        {u"\t42", 0},
        {u"+7", 7},
        {u"-7", -7},
        {u"00042", 42},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"2147483648", 0},
        {u"-2147483649", 0},
        {u"99999999999999999999", 0},
        {u"$1F", 31},
        {u"0x1f", 31},
        {u"0X1F", 31},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"-$10", -16},
        {u"+$10", 16},
        {u" -0x10", -16},
        {u"$FFFFFFFF", -1},
        {u"$80000000", INT_MIN},
        {u"-$80000000", INT_MIN},
        {u"-$FFFFFFFF", 1},
        {u"$000000001F", 31},
        {u"$123456789", 0},
        {u"$", 0},
        {u"0x", 0},
        {u"$G", 0},
        {u"0xx1", 0},
        {u"$-1", 0},
        {u"1.0", 0},
        {u"- 5", 0},
        {u"+-5", 0},
        {u"", 0},
        {u" ", 0},
        {u"-", 0},
        {u"\uFF11", 0},  // a full-width digit
    };
    for (const IntCase& c : cases) {
        // The failure message narrows each unit to a char only so it can be printed.
        EXPECT_EQ(MyStrToInt(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(MyStrToInt(AsBytes(c.text)), c.expected) << AsBytes(c.text);
    }
}

TEST(MyIntToStr, WritesPlainDecimalDigits) {
    EXPECT_EQ(MyIntToStr(0), u"0");
    EXPECT_EQ(MyIntToStr(1500), u"1500");
    EXPECT_EQ(MyIntToStr(-42), u"-42");
    EXPECT_EQ(MyIntToStr(INT_MAX), u"2147483647");
    // INT_MIN has no positive counterpart in int, so this checks the one value whose digits cannot
    // come from negating.
    EXPECT_EQ(MyIntToStr(INT_MIN), u"-2147483648");
}

struct FloatCase {
    std::u16string_view text;
    double expected;
};

TEST(MyStrToFloat, ReadsTheNumberGrammarWithCorrectRounding) {
    // A point with digits on only one side is a number ("5.", ".5"), while a lone "." is rejected
    // in the next test.
    const FloatCase cases[] = {
        {u"2.5", 2.5},
        {u"  -0.25", -0.25},
        {u"1e3", 1000},
        {u"+1.5E+2", 150},
        {u"1e-2", 0.01},
        {u"5.", 5},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"0.1", 0.1},
        {u"007", 7},
        // Halfway between two doubles: rounds to the even one, which a digit-by-digit sum misses.
        {u"9007199254740993", 9007199254740992.0},
        {u"2.2250738585072014e-308", DBL_MIN},
        {u"1.7976931348623157e308", DBL_MAX},
        // Longer than any usual number text.
        {u"0.100000000000000000000000000000000000000000000000000000000000000000000001", 0.1},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(MyStrToFloat(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(MyStrToFloat(AsBytes(c.text)), c.expected) << AsBytes(c.text);
    }
}

// The last ones put a unit that is no digit among digits that are read several at once.
TEST(MyStrToFloat, AnswersZeroForTextThatIsNotANumberOrOutOfRange) {
    // Rejections include a comma separator, hex, inf and nan, values beyond double range and stray
    // blanks. The last seven cases put a non-digit, such as '/' or ':' right beside the digit
    // range, inside a run of digits.
    const std::u16string_view cases[] = {
        u"",
        u" ",
        u".",
        u"-",
        u"+",
        u"1,5",
        u"1e",
        u"1e+",
        u"e5",
        u"0x10",
        u"2.5 ",
        u"\t2.5",
        u"1.2.3",
        u"--1",
        u"inf",
        u"nan",
        u"INF",
        u"1e400",
        u"-1e400",
        u"\uFF11",
        u"1 000",
        u"1234567/89",
        u"1234567:89",
        u"1234\u8030567890",
        u"0.12345\uFF10789",
        u"12345678\u0130",
        u"12345678/9012",
        u"0.123456789012:45",
        u"-98765432109876\u3042",
    };
    for (const std::u16string_view text : cases) {
        for (const double value : {MyStrToFloat(text), MyStrToFloat(AsBytes(text))}) {
            EXPECT_EQ(value, 0.0) << AsBytes(text);
            // Rejected texts such as "-" or "-1e400" must answer +0.0, and EXPECT_EQ alone cannot
            // tell that from -0.0.
            EXPECT_FALSE(std::signbit(value)) << AsBytes(text);
        }
    }
}

// The general parser, as the oracle for the one-pass reading of short decimals.
double ParsedByFromChars(std::u16string_view text) {
    std::string ascii(text.begin(), text.end());
    // std::from_chars does not accept a leading '+', so it is dropped before parsing.
    if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The whole text must be consumed, so the oracle never answers for only a prefix.
    EXPECT_TRUE(error == std::errc() && end == ascii.data() + ascii.size()) << ascii;
    return value;
}

// Decimals without exponent, at the limits of the shortcut they take (at most sixteen characters
// after the sign, an integer of at most 2^53) and random ones of 1 to 20 digits around them.
std::vector<std::u16string> ShortDecimalTexts() {
    // 2^53 and 2^53+1 sit at the integer bound, and "12345678.1234567" (16 characters) and
    // "12345678.12345678" (17) sit on either side of the length bound. Texts of 19 to 23
    // characters must fall back without changing the result.
    std::vector<std::u16string> texts = {
        u"9007199254740992",
        u"9007199254740993",
        u"0.9007199254740993",
        u"900719925474099.3",
        u"9999999999999999",
        u"999999999999999.9",
        u"1234567890123456",
        u"-1234567890123456",
        u"12345678.1234567",
        u"12345678.12345678",
        u"0000000000000001",
        u"000000000000000.1",
        u"-0",
        u"-0.000",
        u"+0.5",
        u"5.",
        u".5",
        u"-.5",
        u"1234567890123456789",
        u"12345678901234567890",
        u"0.0000000000000000000001",
        u"0.00000000000000000000001",
        u"23456.7890123457",
        u"-18.7144033951672",
    };
    std::mt19937 random(11);
    for (int k = 0; k < 20000; ++k) {
        // About a quarter of the random texts are negative.
        std::u16string text = random() % 4 == 0 ? u"-" : u"";
        const int digits = 1 + static_cast<int>(random() % 20);
        const int point = static_cast<int>(random() % (digits + 2));  // digits + 1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += u'.';
            text += static_cast<char16_t>(u'0' + random() % 10);
        }
        // point == digits puts the point after the last digit, as in "123."; point 0 gives ".123";
        // digits + 1 leaves no point.
        if (point == digits) text += u'.';
        texts.push_back(text);
    }
    return texts;
}

// The shortcut must give the correctly rounded value, sign of zero included.
TEST(MyStrToFloat, ShortDecimalsReadAsTheGeneralParserReadsThem) {
    for (const std::u16string& text : ShortDecimalTexts()) {
        const double expected = ParsedByFromChars(text);
        for (const double value : {MyStrToFloat(text), MyStrToFloat(AsBytes(text))}) {
            EXPECT_EQ(value, expected) << AsBytes(text);
            // "-0" and "-0.000" must give -0.0, which only the sign bit tells apart.
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << AsBytes(text);
        }
    }
}

// The reader's tokens are read where they stand in their line, and a short one together with
// the bytes ahead of it: whatever those bytes are (digits, points, signs, bytes of other
// characters), the number is the same, and so is the 0 of a text that is none.
TEST(MyStrToFloat, TokensReadTheSameWhateverStandsAheadOfThem) {
    std::vector<std::u16string> texts = ShortDecimalTexts();
    // Keeps the fixed texts and the first random ones, since each text is tried with every prefix
    // length.
    texts.resize(2000);
    for (const std::u16string_view text : {u"1.2.3", u".", u"-", u"1 2", u"12345678/9012", u"1e5",
                                           u"0.123456789012:45", u"-98765432109876\u3042"}) {
        texts.emplace_back(text);
    }
    // The prefix mixes digits, points, signs, a space and the bytes of a multi-byte character, so
    // any of them can end up right before the token.
    const std::string ahead =
        "7.-+ 0\xE3\x81\x82"
        "9.5-1234567890";
    for (const std::u16string& text : texts) {
        const std::string token = AsBytes(text);
        const double expected = MyStrToFloat(token);
        for (std::size_t before = 0; before <= ahead.size(); ++before) {
            // The last `before` bytes of the prefix are joined to the token. For example, before =
            // 3 gives "890" followed by the token, and the view passed starts at offset 3, with
            // `before` telling how many bytes stand ahead.
            const std::string line = ahead.substr(ahead.size() - before) + token;
            const double value =
                lumo::detail::FloatOfUnblankedText(std::string_view(line).substr(before), before);
            EXPECT_EQ(value, expected) << token << " after " << before << " bytes";
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << token;
        }
    }
}

struct FormatCase {
    double value;
    std::u16string_view expected;
};

TEST(MyFloatToStr, WritesTheGeneralFormatWith15SignificantDigits) {
    // -0.0 prints without a sign, and 999999999999999.9 rounds at 15 digits up to 1E15. Fixed form
    // holds from 0.0001 up to 15 whole digits; 1e-5 and 1234567890123456 switch to the E form.
    const FormatCase cases[] = {
        {0.0, u"0"},
        {-0.0, u"0"},
        {100, u"100"},
        {1500, u"1500"},
        {12.5, u"12.5"},
        {0.1, u"0.1"},
        {0.1 + 0.2, u"0.3"},
        {1.0 / 3, u"0.333333333333333"},
        {2.0 / 3, u"0.666666666666667"},
        {-2.5, u"-2.5"},
        {123456789012345, u"123456789012345"},
        {1234567890123456, u"1.23456789012346E15"},
        {999999999999999.9, u"1E15"},
        {1e15, u"1E15"},
        {0.0001, u"0.0001"},
        {0.00012345, u"0.00012345"},
        {1e-5, u"1E-5"},
        {1.5e-7, u"1.5E-7"},
        {-1.25e-10, u"-1.25E-10"},
        {1e100, u"1E100"},
        {DBL_MAX, u"1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {std::numeric_limits<double>::infinity(), u"INF"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(MyFloatToStr(c.value), c.expected) << c.value;
    }
}

TEST(MyFloatToStr, ReadsBackThroughMyStrToFloat) {
    // Each of these values has at most 15 significant digits, so its 15-digit text parses back to
    // the same double.
    for (const double value : {0.1, -2.5, 1e15, 1.5e-7, 123456.789, 1e-300}) {
        EXPECT_EQ(MyStrToFloat(MyFloatToStr(value)), value) << value;
    }
}

TEST(MyAppendNumbers, AppendToTheTextAlreadyThere) {
    // The text already in the line is kept; -0.0 appends "0" as MyFloatToStr writes it.
    std::u16string line = u"ci ";
    MyAppendFloat(line, 1.5);
    line += u' ';
    MyAppendInt(line, -3);
    line += u' ';
    MyAppendFloat(line, -0.0);
    EXPECT_EQ(line, u"ci 1.5 -3 0");
}

TEST(MyDistance, IsTheEuclideanDistanceWithoutOverflow) {
    EXPECT_EQ(MyDistance(0, 0, 3, 4), 5.0);
    EXPECT_EQ(MyDistance(1, 1, 1, 1), 0.0);
    // From (-1,-1) to (2,3) the differences are 3 and 4, a 3-4-5 triangle.
    EXPECT_EQ(MyDistance(-1, -1, 2, 3), 5.0);
    // The squares exceed a double's range; the extended-precision sum does not.
    EXPECT_DOUBLE_EQ(MyDistance(0, 0, 3e200, 4e200), 5e200);
}

TEST(MyTextOperations, CountAndCutInCodeUnits) {
    EXPECT_EQ(MyLength(u""), 0);
    EXPECT_EQ(MyLength(u"lgn"), 3);
    // U+1F600 is a surrogate pair, so it counts as two units, and index 1 yields its low surrogate
    // alone.
    EXPECT_EQ(MyLength(u"\U0001F600"), 2);

    EXPECT_EQ(MyCharAt(u"lgn", 0), u"l");
    EXPECT_EQ(MyCharAt(u"lgn", 2), u"n");
    EXPECT_EQ(MyCharAt(u"\U0001F600", 1), u"\xDE00");
    // Indexes outside 0 to length-1 give the empty text instead of failing.
    EXPECT_EQ(MyCharAt(u"lgn", 3), u"");
    EXPECT_EQ(MyCharAt(u"lgn", -1), u"");
}

struct PosCase {
    std::u16string_view sub, text;
    int expected;
};

TEST(MyPos, FindsTheFirstOccurrenceByCodeUnits) {
    // The answer is a 0-based index or -1. An empty sub gives -1, not 0, and matching is
    // case-sensitive.
    const PosCase cases[] = {
        {u"lgn", u"lgn1", 0}, {u"file=", u"xfile=a", 1}, {u"", u"abc", -1},  {u"a", u"", -1},
        {u"", u"", -1},       {u"A", u"abc", -1},        {u"b", u"abab", 1}, {u"abcd", u"abc", -1},
    };
    for (const PosCase& c : cases) {
        EXPECT_EQ(MyPos(c.sub, c.text), c.expected) << std::string(c.sub.begin(), c.sub.end());
    }
}

struct SubstrCase {
    std::u16string_view text;
    int start, count;  // count -99 means the two-argument form
    std::u16string_view expected;
};

TEST(MySubstr, ClampsStartAndCount) {
    // A negative start clamps to 0, a start at or past the end gives "", and a negative count
    // gives "". With INT_MAX for both start and count, start + count must not overflow into a
    // wrong cut.
    const SubstrCase cases[] = {
        {u"lgn1", 3, -99, u"1"}, {u"abc", -2, -99, u"abc"}, {u"abc", 5, -99, u""},
        {u"abc", 3, -99, u""},   {u"lg5", 2, 1, u"5"},      {u"abc", -2, 2, u"ab"},
        {u"abc", 1, 10, u"bc"},  {u"abc", 1, -1, u""},      {u"abc", 3, 1, u""},
        {u"abc", 0, 0, u""},     {u"", 0, 1, u""},          {u"abc", INT_MAX, INT_MAX, u""},
    };
    for (const SubstrCase& c : cases) {
        const std::u16string result =
            c.count == -99 ? MySubstr(c.text, c.start) : MySubstr(c.text, c.start, c.count);
        EXPECT_EQ(result, c.expected) << c.start << " " << c.count;
    }
}

TEST(MyDelSpace, RemovesBlanksIdeographicSpacesAndControlCharacters) {
    // Space, U+3000, tab, CR, LF and 0x1F are removed; 0x7F and half-width or kana characters
    // stay.
    EXPECT_EQ(MyDelSpace(u" \u3000\tab"), u"ab");
    EXPECT_EQ(MyDelSpace(u"a\r\nb\x1F c\x7F"), u"abc\x7F");
    EXPECT_EQ(MyDelSpace(u"\uFF71\u3042"), u"\uFF71\u3042");
    EXPECT_EQ(MyDelSpace(u""), u"");
}

TEST(MyIsHankaku, ComparesTheWholeTextWithTheHalfWidthRanges) {
    // The true cases bound the ranges at 0x20 to 0x7E and 0xFF61 to 0xFF9F. Every unit must fall
    // inside them, and the empty text is false.
    const std::pair<std::u16string_view, bool> cases[] = {
        {u" ", true},      {u"~", true},      {u"A", true},        {u"\uFF71", true},
        {u"\uFF61", true}, {u"\uFF9F", true}, {u"\u3042", false},  {u"", false},
        {u"\x1F", false},  {u"\x7F", false},  {u"\uFF60", false},  {u"\uFFA0", false},
        {u"ab", true},     {u"~a", false},    {u"\uFF9Fa", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(MyIsHankaku(text), expected) << static_cast<int>(text.empty() ? 0 : text[0]);
    }
}

TEST(MySurrogate, TellsTheKindOfTheFirstCodeUnit) {
    // Only the first unit is looked at: 1 for D800 to DBFF, 2 for DC00 to DFFF, 0 otherwise and
    // for the empty text.
    EXPECT_EQ(MySurrogate(u"a"), 0);
    EXPECT_EQ(MySurrogate(u"\xD800"), 1);
    EXPECT_EQ(MySurrogate(u"\xDBFF"), 1);
    EXPECT_EQ(MySurrogate(u"\xDC00x"), 2);
    EXPECT_EQ(MySurrogate(u"\xDFFF"), 2);
    EXPECT_EQ(MySurrogate(u"\xE000"), 0);
    EXPECT_EQ(MySurrogate(u""), 0);
}

struct RgbCase {
    int r, g, b, expected;
};

TEST(MyRGB, ComposesIn32BitArithmeticWithoutClamping) {
    // The result is r + g*256 + b*65536 wrapped to 32 bits, so {256,0,0} and {0,1,0} both give
    // 256. 32768 * 65536 is 2^31, which wraps to INT_MIN.
    const RgbCase cases[] = {
        {255, 0, 0, 255},
        {0, 255, 0, 65280},
        {0, 0, 255, 16711680},
        {255, 255, 255, 16777215},
        {256, 0, 0, 256},
        {0, 1, 0, 256},
        {-1, 0, 0, -1},
        {0, 0, 32768, INT_MIN},                   // wraps past the largest int
        {0, 0, 65536, 0},                         // wraps past 32 bits
        {INT_MAX, INT_MAX, INT_MAX, 2147417855},  // (2^31 - 1) * 65793 modulo 2^32
    };
    for (const RgbCase& c : cases) {
        EXPECT_EQ(MyRGB(c.r, c.g, c.b), c.expected) << c.r << " " << c.g << " " << c.b;
    }
}

class MyFileOperations : public ::testing::Test {
  protected:
    // Each test gets its own TempDir, so files written in one test are not seen by another.
    TempDir dir;
};

TEST_F(MyFileOperations, FileExistsOnlyForFiles) {
    const std::u16string file = dir.write("a.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_TRUE(MyFileExists(file));
    // A directory is not a file here, even though it exists.
    EXPECT_FALSE(MyFileExists(dir.file("folder")));
    EXPECT_FALSE(MyFileExists(dir.file("missing.txt")));
    EXPECT_FALSE(MyFileExists(u""));
}

TEST_F(MyFileOperations, DeleteFileAnswersWhetherTheFileWasDeleted) {
    const std::u16string file = dir.write("a.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_TRUE(MyDeleteFile(file));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.txt"));
    // The file is already gone, so the second delete reports false.
    EXPECT_FALSE(MyDeleteFile(file));
    EXPECT_FALSE(MyDeleteFile(dir.file("folder")));
    // A failed delete of a directory must leave it in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));
    EXPECT_FALSE(MyDeleteFile(u""));
    // A path with an embedded NUL unit is refused rather than cut short at the NUL.
    EXPECT_FALSE(MyDeleteFile(std::u16string(u"a\0b", 3)));
}

TEST(MyEscKey, FollowsTheKeyState) {
    platform::testing::SetEscKeyQuery([] { return true; });
    EXPECT_TRUE(MyEscKey());
    platform::testing::SetEscKeyQuery([] { return false; });
    EXPECT_FALSE(MyEscKey());
    // The empty function is set last so the stub installed here does not carry over to later
    // tests.
    platform::testing::SetEscKeyQuery({});
    EXPECT_FALSE(MyEscKey());  // nobody presses Escape while the tests run
}

}  // namespace
