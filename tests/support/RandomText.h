// Random texts made of what the encoders on the way out must treat alike, whole or in pieces:
// ASCII with line breaks and NUL, Japanese, half-width katakana, characters code page 932 lacks
// or maps to a near one (Thai, the yen sign, an umlaut), a surrogate pair, lone surrogates.
#pragma once

#include <random>
#include <string>
#include <string_view>

inline std::u16string RandomText(std::mt19937& rng, std::size_t maxUnits) {
    static constexpr char16_t kHigh[] = {0xD83D}, kLow[] = {0xDE00}, kNul[] = {0};
    static constexpr std::u16string_view kPieces[] = {
        u"12.5 -3.75 1E-5 ", u"lc5", u" \"",     u"\r",     u"\n",     {kNul, 1},
        u"壁の仕上げ",       u"ｱﾙﾐ", u"ก",       u"\u00A5", u"\u00FC", u"\u301C",
        u"\uFF5E",           u"😀",   {kHigh, 1}, {kLow, 1}, u"\uFEFF", u"~\\",
    };
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::u16string text;
    const std::size_t units = std::uniform_int_distribution<std::size_t>(0, maxUnits)(rng);
    while (text.size() < units)
        text += kPieces[pick(rng)];
    return text;
}
