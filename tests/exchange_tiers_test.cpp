// Every tier of the token table's scan, each on its own, against a plain loop written from what
// a plain character is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "exchange/TokenScan.h"
#include "support/TierInputs.h"

namespace {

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

}  // namespace
