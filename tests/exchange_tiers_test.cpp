// Every tier of the token table's scan and of the scan of a text header's words, each on its own,
// against a plain loop written from what a plain character and a number's character are.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/HeaderScan.h"
#include "exchange/TokenScan.h"
#include "support/TierInputs.h"

namespace {

namespace command = lumo::detail::command;
namespace token = lumo::detail::token;

using namespace std::string_view_literals;

template <class Unit>
bool EndsAToken(Unit unit) {
    const auto u = static_cast<std::make_unsigned_t<Unit>>(unit);
    return u <= 0x20 || u == '"' || u == '=';
}

const Tier<const char16_t*(const char16_t*, const char16_t*)> kTextTiers[] = {
    {"scalar", token::SkipPlainScalar},
#ifdef __SSE2__
    {"sse2", token::SkipPlainSse2},
#endif
};

TEST(TokenizerTiers, SkipPlainStopsAtTheFirstCharacterThatEndsAToken) {
    // Every control character and the blank end a token, and so do the quotation mark and "=";
    // their neighbours do not, nor units with one of them as either byte.
    const std::u16string_view interesting =
        u" \t\"=\0\x01\x1F\r\n!#<>\x7F\x80\x0120\x2000\x2200\x3D00\xFF20\xD800\xFFFD"sv;
    ExpectScanTiersMatch(kTextTiers, u"a1.-\u3042Z"sv, interesting, EndsAToken<char16_t>);
}

const Tier<token::ByteWindow(const char*, const char*, const char*)> kByteTiers[] = {
    {"scalar", token::ByteWindowScalar},
#ifdef __SSE2__
    {"sse2", token::ByteWindowSse2},
#endif
};

// The window of the sixteen bytes from p, or of those to the line's end, written from what a
// plain byte and a separator are.
token::ByteWindow ExpectedWindow(const char* p, const char* end) {
    token::ByteWindow window;
    for (int i = 0; i < 16 && p + i < end; ++i) {
        if (EndsAToken(p[i])) window.notPlain |= 1u << i;
        if (p[i] == ' ' || p[i] == '\t') window.separators |= 1u << i;
    }
    return window;
}

TEST(TokenizerTiers, ByteWindowMarksTheBytesThatEndATokenAndReadsOnlyTheLine) {
    // As for text; bytes from 0x80 on never end a token. The window starts at the line's start,
    // or after more than a vector of bytes, as the windows after the first do.
    const std::string_view interesting = " \t\"=\0\x01\x1F\r\n!#<>\x7F\x80\xA0\xA2\xBD\xFF"sv;
    for (const std::string_view before : {""sv, "= \"\t= \"\t= \"\t= \"\t="sv}) {
        for (const auto& tier : kByteTiers) {
            SCOPED_TRACE(tier.name);
            ForEachTierInput("a1.-\x82\xA0Z"sv, interesting, [&](std::string_view text) {
                const std::string joined = std::string(before) += text;
                const std::vector<char> line = Exact(std::string_view(joined));
                const char* const p = line.data() + before.size();
                const char* const end = line.data() + line.size();
                const token::ByteWindow want = ExpectedWindow(p, end);
                const token::ByteWindow got = tier.run(p, end, line.data());
                EXPECT_EQ(got.notPlain, want.notPlain) << Hex(std::string_view(joined));
                EXPECT_EQ(got.separators, want.separators) << Hex(std::string_view(joined));
                return got.notPlain == want.notPlain && got.separators == want.separators;
            });
        }
    }
}

const Tier<bool(std::u16string_view)> kNumberWordsTiers[] = {
    {"scalar", [](std::u16string_view text) { return command::OnlyNumberWordsScalar(text); }},
#ifdef __SSE2__
    {"sse2", command::OnlyNumberWordsSse2},
#endif
};

// Only blanks and the characters of numbers, at least one of those.
bool ExpectedNumberWords(std::u16string_view text) {
    constexpr std::u16string_view kNumberChars = u"0123456789+-.Ee";
    bool number = false;
    for (const char16_t c : text) {
        if (kNumberChars.find(c) != std::u16string_view::npos) {
            number = true;
        } else if (c != u' ' && c != u'\t') {
            return false;
        }
    }
    return number;
}

TEST(HeaderTiers, OnlyNumberWordsAcceptsBlanksAndTheCharactersOfNumbers) {
    // The neighbours of the allowed characters, letters of "NAN" and "INF", and units that narrow
    // to an allowed byte or that byte with 0x20 set.
    const std::u16string_view others =
        u",/*:DdFfNnIA\0\r\x0130\x0165\x2B00\x8000\xFF0B\x00AB\x00C5\x00E5\x0120"sv;
    // Blanks around single numbers' characters, and no numbers at all.
    const std::u16string_view numberChars = u"0159+-.Ee"sv;
    for (const auto& tier : kNumberWordsTiers) {
        SCOPED_TRACE(tier.name);
        for (const auto& [background, interesting] :
             {std::pair{u"1.5 -2E+3\t0e9 "sv, others}, std::pair{u" \t"sv, numberChars},
              std::pair{u" \t"sv, others}}) {
            ForEachTierInput(background, interesting, [&](std::u16string_view text) {
                const std::vector<char16_t> units = Exact(text);
                const std::u16string_view all(units.data(), units.size());
                const bool want = ExpectedNumberWords(all);
                const bool got = tier.run(all);
                EXPECT_EQ(got, want) << Hex(all);
                return got == want;
            });
        }
    }
}

}  // namespace
