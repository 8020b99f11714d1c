// Every tier of the platform's scanning loops, each on its own, against a plain loop written
// from what the routine answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextScan.h"
#include "support/TierInputs.h"

namespace {

namespace detail = platform::detail;
using namespace std::string_view_literals;

bool IsLineBreakOrNul(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

const Tier<const char*(const char*, const char*)> kLineBreakByteTiers[] = {
    {"scalar", detail::FindLineBreakByteScalar},
#ifdef __SSE2__
    {"sse2", detail::FindLineBreakByteSse2},
#endif
};

TEST(PlatformTiers, FindLineBreakByteStopsAtTheFirstCrLfOrNul) {
    // Bytes next to CR and LF, and with their low bits, stop nothing.
    const std::string_view interesting = "\r\n\0\x0C\x0E\x8D\x8A\x80\xFF "sv;
    ExpectScanTiersMatch(kLineBreakByteTiers, "ab c=\"\x82\xA0"sv, interesting, IsLineBreakOrNul);
}

const Tier<std::size_t(std::u16string_view, std::size_t)> kLineBreakOrNulTiers[] = {
    {"scalar", detail::FindLineBreakOrNulScalar},
#ifdef __SSE2__
    {"sse2", detail::FindLineBreakOrNulSse2},
#endif
};

TEST(PlatformTiers, FindLineBreakOrNulStopsAtTheFirstCrLfOrNulFromWhereItStarts) {
    // Units next to CR and LF, and units with a CR, LF or NUL byte in them, stop nothing; the
    // line breaks before where the search starts are passed over.
    const std::u16string_view interesting = u"\r\n\0\x0C\x0E\x010D\x0A00\x0D0A\x2000\xD800\xFFFD"sv;
    for (const std::u16string_view before : {u""sv, u"\r\n\0"sv}) {
        for (const auto& tier : kLineBreakOrNulTiers) {
            SCOPED_TRACE(tier.name);
            ForEachTierInput(u"ab c\t\u3042"sv, interesting, [&](std::u16string_view text) {
                const std::u16string joined = std::u16string(before) += text;
                const std::vector<char16_t> units = Exact(std::u16string_view(joined));
                const std::u16string_view all(units.data(), units.size());
                const auto want = static_cast<std::size_t>(
                    std::find_if(all.begin() + before.size(), all.end(), IsLineBreakOrNul) -
                    all.begin());
                const std::size_t got = tier.run(all, before.size());
                EXPECT_EQ(got, want) << Hex(all);
                return got == want;
            });
        }
    }
}

const Tier<std::size_t(const unsigned char*, std::size_t, char16_t*)> kCopyAsciiTiers[] = {
    {"scalar", detail::CopyAsciiScalar},
#ifdef __SSE2__
    {"sse2", detail::CopyAsciiSse2},
#endif
};

TEST(PlatformTiers, CopyAsciiCopiesTheAsciiBytesAtTheStartAndWritesNothingElse) {
    constexpr char16_t kUntouched = 0xBEEF;
    const std::string_view interesting = "\x80\xC3\xE3\xFF\x7F\0"sv;
    for (const auto& tier : kCopyAsciiTiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput("ab\r\n\0 ~\x01\x7F"sv, interesting, [&](std::string_view text) {
            const std::vector<char> bytes = Exact(text);
            std::vector<char16_t> out(text.size(), kUntouched);
            const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
            const auto want = static_cast<std::size_t>(
                std::find_if(in, in + bytes.size(), [](unsigned char b) { return b >= 0x80; }) -
                in);
            const std::size_t got = tier.run(in, bytes.size(), out.data());
            std::u16string expected(in, in + want);
            expected.resize(text.size(), kUntouched);
            const bool same =
                got == want && std::u16string_view(out.data(), out.size()) == expected;
            EXPECT_TRUE(same) << "copied " << got << " of " << want << ": " << Hex(text);
            return same;
        });
    }
}

const Tier<std::size_t(std::u16string_view)> kAsciiPrefixTiers[] = {
    {"scalar", [](std::u16string_view text) { return detail::AsciiPrefixScalar(text); }},
#ifdef __SSE2__
    {"sse2", detail::AsciiPrefixSse2},
#endif
};

TEST(PlatformTiers, AsciiPrefixCountsTheAsciiUnitsAtTheStart) {
    const std::u16string_view interesting =
        u"\x0080\x00FF\x0100\x0180\x7FFF\x8000\xD800\xDC00\xFFFD\xFFFF\x007F\0"sv;
    for (const auto& tier : kAsciiPrefixTiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput(u"ab\r\n\0 ~\x7F"sv, interesting, [&](std::u16string_view text) {
            const std::vector<char16_t> units = Exact(text);
            const std::u16string_view all(units.data(), units.size());
            const auto want = static_cast<std::size_t>(
                std::find_if(all.begin(), all.end(), [](char16_t c) { return c >= 0x80; }) -
                all.begin());
            const std::size_t got = tier.run(all);
            EXPECT_EQ(got, want) << Hex(all);
            return got == want;
        });
    }
}

const Tier<std::size_t(std::u16string_view, char*)> kNarrowPlainAsciiTiers[] = {
    {"scalar", detail::NarrowPlainAsciiScalar},
#ifdef __SSE2__
    {"sse2", detail::NarrowPlainAsciiSse2},
#endif
};

TEST(PlatformTiers, NarrowPlainAsciiNarrowsTheUnitsBeforeTheFirstNonAsciiCrLfOrNul) {
    // Units with a CR, LF or NUL byte in them, or an ASCII low byte, are no ASCII.
    const std::u16string_view interesting =
        u"\r\n\0\x0080\x00FF\x0100\x010D\x0A00\x2000\x8000\xD800\xFFFD\x007F"sv;
    for (const auto& tier : kNarrowPlainAsciiTiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput(u"ab c\t~\x01\x7F"sv, interesting, [&](std::u16string_view text) {
            const std::vector<char16_t> units = Exact(text);
            const std::u16string_view all(units.data(), units.size());
            std::vector<char> out(text.size());
            const auto want = static_cast<std::size_t>(
                std::find_if(all.begin(), all.end(),
                             [](char16_t c) { return c >= 0x80 || IsLineBreakOrNul(c); }) -
                all.begin());
            const std::size_t got = tier.run(all, out.data());
            const bool same =
                got == want && std::equal(out.begin(), out.begin() + got, all.begin());
            EXPECT_TRUE(same) << "narrowed " << got << " of " << want << ": " << Hex(all);
            return same;
        });
    }
}

}  // namespace
