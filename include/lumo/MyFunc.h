// Shared helpers: tolerant conversions between text and numbers, the character tests of the
// exchange-file tokenizer, text operations with 0-based positions, two file operations that
// swallow errors, the Escape-key test and the composition of a colour value.
#pragma once

#include <string>
#include <string_view>

// Text that is empty or not a whole number gives 0. Accepts leading blanks, a sign, decimal
// digits, or the hexadecimal prefixes "$", "x", "X", "0x", "0X" with up to eight digits.
int MyStrToInt(std::u16string_view text);
// Decimal digits, a leading "-" for negative values, no blanks or leading zeros.
std::u16string MyIntToStr(int value);

// Text that is empty, not a number, or outside the range of a double gives 0. "." is the only
// decimal separator.
double MyStrToFloat(std::u16string_view text);

// The same conversions on text in a byte encoding whose ASCII bytes are the ASCII characters, as
// the exchange file's are: every byte counts as one character, and a byte from 0x80 on, which is
// part of no number, gives 0 as any other character outside the grammar does.
int MyStrToInt(std::string_view text);
double MyStrToFloat(std::string_view text);
// General format with 15 significant digits and "." as the decimal separator; -0.0 gives "0",
// not-a-number "NAN", the infinities "INF" and "-INF".
std::u16string MyFloatToStr(double value);
// Appends the text of MyFloatToStr(value) to out without a temporary string.
void MyAppendFloat(std::u16string& out, double value);
// Appends the text of MyIntToStr(value) to out without a temporary string.
void MyAppendInt(std::u16string& out, int value);
// The most code units MyFloatToStr and MyIntToStr write ("-1.23456789012345E-308",
// "-2147483648").
inline constexpr std::size_t kMyFloatMaxChars = 24;
inline constexpr std::size_t kMyIntMaxChars = 12;
// Write the text of MyFloatToStr(value) or MyIntToStr(value) from out on, where there is room for
// kMyFloatMaxChars or kMyIntMaxChars code units; answer the end of the text. The room past the
// end of the text may be written too (MyFormatFloat copies its digits in pieces of fixed size).
char16_t* MyFormatFloat(double value, char16_t* out);
char16_t* MyFormatInt(int value, char16_t* out);

// The distance between (x1, y1) and (x2, y2).
double MyDistance(double x1, double y1, double x2, double y2);

// The number of UTF-16 code units (a character outside the BMP counts two).
int MyLength(std::u16string_view text);
// The caller keeps index within 0 .. MyLength(text) - 1; outside it the result is empty.
std::u16string MyCharAt(std::u16string_view text, int index);
// 0-based index of the first occurrence of sub in text; -1 when there is none or either is empty.
int MyPos(std::u16string_view sub, std::u16string_view text);
// The text from the 0-based index start on (a negative start counts as 0), at most count code
// units of it; empty when start lies past the end or count is negative.
std::u16string MySubstr(std::u16string_view text, int start);
std::u16string MySubstr(std::u16string_view text, int start, int count);
// The text without blanks, ideographic spaces and control characters below U+0020.
std::u16string MyDelSpace(std::u16string_view text);
// Compares the whole text, in code-unit order, with " " and "~" and with U+FF61 and U+FF9F: true
// when it lies between either pair ("ab" is true, "~a" false, the empty text false). For the one
// character the tokenizer passes: true for U+0020 .. U+007E and U+FF61 .. U+FF9F (half-width).
bool MyIsHankaku(std::u16string_view text);
// 1 for a high surrogate, 2 for a low surrogate, 0 otherwise (and for the empty text); looks
// at the first code unit.
int MySurrogate(std::u16string_view text);

// True when an entry of that name exists and is not a folder; links are followed.
bool MyFileExists(const std::u16string& name);
// Deletes the file; False when it could not be deleted. Never throws.
bool MyDeleteFile(const std::u16string& name);
// True while the Escape key is held down (on Windows; always false elsewhere). The replay asks it.
bool MyEscKey();

// r + g * 256 + b * 65536 in 32-bit arithmetic, without clamping.
int MyRGB(int r, int g, int b);
