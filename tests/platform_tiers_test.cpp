// Every tier of the platform's scanning loops, each on its own, against a plain loop written
// from what the routine answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EncodingGuess.h"
#include "platform/LeadLineScan.h"
#include "platform/TextScan.h"
#include "support/ReaderInputs.h"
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

const Tier<std::uint64_t(const char*)> kLineBreakBitsTiers[] = {
    {"scalar", detail::LineBreakBitsScalar},
#ifdef __SSE2__
    {"sse2", detail::LineBreakBitsSse2},
#endif
};

// Each tier marks the CR, LF and NUL bytes of sixty-four, and no other, at every place.
TEST(PlatformTiers, LineBreakBitsMarkEveryCrLfAndNulOfSixtyFour) {
    const std::string_view interesting = "\r\n\0\x0C\x0E\x8D\x8A\xFF"sv;
    for (const auto& tier : kLineBreakBitsTiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput("ab c=\"\x82\xA0"sv, interesting, [&](std::string_view text) {
            if (text.size() < 64) return true;
            const std::vector<char> bytes = Exact(text);
            for (std::size_t from = 0; from + 64 <= bytes.size(); from += 3) {
                std::uint64_t want = 0;
                for (std::size_t i = 0; i < 64; ++i) {
                    if (IsLineBreakOrNul(static_cast<unsigned char>(bytes[from + i]))) {
                        want |= std::uint64_t{1} << i;
                    }
                }
                const std::uint64_t got = tier.run(bytes.data() + from);
                if (got != want) {
                    ADD_FAILURE() << std::hex << got << " instead of " << want << " from " << from
                                  << ": " << Hex(text);
                    return false;
                }
            }
            return true;
        });
    }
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

TEST(PlatformTiers, NarrowPlainAsciiNarrowsTheUnitsBeforeTheFirstControlOrNonAsciiUnit) {
    // Control characters at both ends of their range, and units with a plain low byte or with a
    // control character's byte in them, which are no ASCII.
    const std::u16string_view interesting =
        u"\r\n\0\t\x01\x1F\x0080\x00FF\x0100\x010D\x0A00\x2000\x2020\x8000\xD800\xFFFD"sv;
    for (const auto& tier : kNarrowPlainAsciiTiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput(u"ab c~ \x7F"sv, interesting, [&](std::u16string_view text) {
            const std::vector<char16_t> units = Exact(text);
            const std::u16string_view all(units.data(), units.size());
            std::vector<char> out(text.size());
            const auto want = static_cast<std::size_t>(
                std::find_if(all.begin(), all.end(),
                             [](char16_t c) { return c < 0x20 || c >= 0x80; }) -
                all.begin());
            const std::size_t got = tier.run(all, out.data());
            const bool same =
                got == want && std::equal(out.begin(), out.begin() + got, all.begin());
            EXPECT_TRUE(same) << "narrowed " << got << " of " << want << ": " << Hex(all);
            return same;
        });
    }
}

// What a scan for the lines of a lead found in one block.
struct LeadScanOutcome {
    std::vector<std::string> lines;
    std::size_t rest = 0;  // or kTextEnded
    bool crPending = false;

    bool operator==(const LeadScanOutcome&) const = default;
};

// The block split line by line as ForEachLine ends lines, keeping the lines of the lead.
LeadScanOutcome LeadLinesOneByOne(std::string_view block, bool atEnd, bool crPending) {
    LeadScanOutcome out;
    std::size_t p = 0;
    if (crPending && !block.empty()) {
        if (block[0] == '\n') p = 1;
        crPending = false;
    }
    const auto keep = [&](std::size_t from, std::size_t to) {
        if (reader_inputs::HasLayerLead(block.substr(from, to - from)))
            out.lines.emplace_back(block.substr(from, to - from));
    };
    out.rest = detail::kTextEnded;
    for (;;) {
        const std::size_t e = block.find_first_of("\r\n\0"sv, p);
        if (e == std::string_view::npos) break;
        if (block[e] == '\0') {
            keep(p, e);
            return out;
        }
        keep(p, e);
        p = e + 1;
        if (block[e] != '\r') continue;
        if (p == block.size()) {
            crPending = !atEnd;
        } else if (block[p] == '\n') {
            ++p;
        }
    }
    out.crPending = crPending;
    if (!atEnd) {
        out.rest = block.size() - p;
    } else {
        keep(p, block.size());
    }
    return out;
}

using Pieces = std::function<void(const char*, const char*)>;
using LeadTier = Tier<std::size_t(const char*, const char*, bool, bool&, std::size_t,
                                  const platform::LineLead&, bool, Pieces&&, Pieces&&)>;
constexpr platform::LineLead kLayerLead = {'l', {'g', 'y'}};

const LeadTier kLeadLineTiers[] = {
    {"scalar", detail::ScanLeadLinesScalar<Pieces, Pieces>},
#ifdef __SSE2__
    {"sse2", detail::ScanLeadLinesSse2<Pieces, Pieces>},
#endif
#ifdef LUMO_HAS_AVX2_TIER
    {"avx2", detail::ScanLeadLinesAvx2<Pieces, Pieces>},
#endif
};

#ifdef __SSE2__
// Whether the marks a vector tier gives the 64 bytes from p on are the plain ones, and whether it
// tells that a byte is marked exactly when one is (a byte from 0x80 on only when guessing). The
// scalar marks are the plain ones, and the scalar tier takes every vector.
template <class Marks>
bool MarksAlike(const char* p, bool guessing) {
    const Marks marks(kLayerLead, guessing);
    const detail::LeadMarks want = detail::LeadMarksScalar(p, 64, kLayerLead);
    const detail::LeadMarks got = marks.At(p);
    const bool any = (want.seconds | want.nuls | (guessing ? want.highs : 0)) != 0;
    return got.seconds == want.seconds && got.nuls == want.nuls && got.highs == want.highs &&
           marks.Any(p) == any;
}

const Tier<bool(const char*, bool)> kLeadMarksTiers[] = {
    {"sse2", MarksAlike<detail::Sse2Marks>},
#ifdef LUMO_HAS_AVX2_TIER
    {"avx2", MarksAlike<detail::Avx2Marks>},
#endif
};

// Every byte at every place of sixty-four that are otherwise not marked: a tier marks it when it is
// a second byte of the lead, NUL or from 0x80 on, and no other (the AVX2 tier finds a byte by its
// low four bits, so every byte that shares them with one it looks for is tried too).
TEST(PlatformTiers, LeadMarksMarkTheSecondBytesNulAndHighBytesAlone) {
    std::string filler;
    while (filler.size() < 64)
        filler += "0 0 1 1\r\nlc2 \"x\"\tBL ";
    filler.resize(64);
    for (const auto& tier : kLeadMarksTiers) {
        if (std::string_view(tier.name) == "avx2" && !detail::HasAvx2()) continue;
        SCOPED_TRACE(tier.name);
        for (int b = 0; b < 256; ++b) {
            for (std::size_t place = 0; place < 64; ++place) {
                std::string bytes = filler;
                bytes[place] = static_cast<char>(b);
                for (const bool guessing : {false, true}) {
                    EXPECT_TRUE(tier.run(bytes.data(), guessing))
                        << "byte " << b << " at " << place << ", guessing " << guessing;
                }
            }
        }
    }
}
#endif

#ifdef LUMO_HAS_AVX2_TIER
// The AVX2 tier's table holds NUL and the two second bytes each at the place of its low four bits.
TEST(PlatformTiers, Avx2MarksFitOnlyLeadsWhoseSecondBytesTheirLowBitsTellApart) {
    const struct {
        platform::LineLead lead;
        bool fits;
    } kCases[] = {
        {kLayerLead, true},         {{'l', {'y', 'g'}}, true},   {{'l', {'a', 'q'}}, false},
        {{'l', {'g', 'p'}}, false}, {{'l', {'g', '\0'}}, false}, {{'l', {'g', '\x87'}}, false},
        {{'l', {'g', 'g'}}, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(detail::Avx2Marks::Fits(c.lead), c.fits)
            << c.lead.seconds[0] << c.lead.seconds[1];
    }
}
#endif

// The scan's entry point takes any lead, also one whose second bytes the AVX2 tier's table cannot
// tell apart (a and q share their low four bits). A lead line stands alone in about every vector.
TEST(PlatformTiers, ScanLeadLinesHandsOverTheLinesOfAnyLead) {
    const platform::LineLead kLeads[] = {kLayerLead, {'l', {'a', 'q'}}, {'m', {'g', 'p'}}};
    for (const platform::LineLead& lead : kLeads) {
        std::string block;
        std::vector<std::string> want;
        for (int k = 0; k < 40; ++k) {
            std::string line{lead.first, lead.seconds[k % 2]};
            line += std::to_string(k);
            want.push_back(line);
            block += line + "\r\n0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1\n";
        }
        std::vector<std::string> got;
        bool crPending = false;
        const std::size_t rest = detail::ScanLeadLines(
            block.data(), block.data() + block.size(), true, crPending, 0, lead, false,
            [&got](const char* from, const char* to) { got.emplace_back(from, to); },
            [](const char*, const char*) {});
        EXPECT_EQ(rest, detail::kTextEnded);
        EXPECT_EQ(got, want) << lead.first << lead.seconds[0] << lead.seconds[1];
    }
}

bool Runs([[maybe_unused]] const LeadTier& tier) {
#ifdef LUMO_HAS_AVX2_TIER
    if (std::string_view(tier.name) == "avx2") return detail::HasAvx2();
#endif
    return true;
}

// Scans block with a tier and checks its answer against the lines one by one. Guessing, it checks
// the pieces it gives an encoding guess: in order, from fresh on, holding the first byte, every
// byte from 0x80 on and the one after it, and every byte from a NUL on; fed in front of the rest
// of a file (before), they leave the guess that all bytes leave. Not guessing, it gives none.
bool ExpectLeadScanAlike(const LeadTier& tier, std::string_view block, bool atEnd, bool crPending,
                         std::size_t fresh, std::string_view before, bool guessing = true) {
    const std::vector<char> bytes = Exact(block);
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    LeadScanOutcome got;
    got.crPending = crPending;
    std::vector<bool> fed(block.size(), false);
    bool inOrder = true;
    std::size_t fedTo = fresh, pieces = 0;
    platform::EncodingGuess guess;
    guess.Feed(before);
    got.rest = tier.run(
        begin, end, atEnd, got.crPending, fresh, kLayerLead, guessing,
        [&](const char* from, const char* to) { got.lines.emplace_back(from, to); },
        [&](const char* from, const char* to) {
            ++pieces;
            inOrder = inOrder && from >= begin + fedTo && to > from && to <= end;
            fedTo = static_cast<std::size_t>(to - begin);
            for (const char* b = from; b < to; ++b)
                fed[static_cast<std::size_t>(b - begin)] = true;
            guess.Feed({from, static_cast<std::size_t>(to - from)});
        });
    const LeadScanOutcome want = LeadLinesOneByOne(block, atEnd, crPending);
    bool needed = true;
    const std::size_t nul = std::min(block.find('\0'), block.size());
    for (std::size_t i = fresh; i < block.size(); ++i) {
        const bool high = static_cast<unsigned char>(block[i]) >= 0x80;
        const bool afterHigh = i > fresh && static_cast<unsigned char>(block[i - 1]) >= 0x80;
        if ((i == fresh || high || afterHigh || i >= nul) && !fed[i]) needed = false;
    }
    platform::EncodingGuess all;
    all.Feed(before);
    all.Feed(block.substr(std::min(fresh, block.size())));
    const bool guessed =
        guessing ? inOrder && needed && guess.CodePage() == all.CodePage() : pieces == 0;
    const bool same = got == want && guessed;
    EXPECT_TRUE(same) << "lines " << got.lines.size() << " of " << want.lines.size() << ", rest "
                      << got.rest << " of " << want.rest << ", CR " << got.crPending
                      << ", guessing " << guessing << ", pieces " << pieces << " in order "
                      << inOrder << ", all needed fed " << needed << ", guess " << guess.CodePage()
                      << " of " << all.CodePage() << ", from " << fresh
                      << (atEnd ? " at the end" : "") << ": " << Hex(block);
    return same;
}

// The ways a block is met: in the middle of a file, last, after a CR, and with the unfinished
// line of the last block (no line break in it) before the new bytes; after the bytes of a
// character begun in the last block, or none; without a guess.
void ExpectLeadScanAlikeEveryWay(const LeadTier& tier, std::string_view block) {
    const std::size_t rest = std::min(block.find_first_of("\r\n\0"sv), block.size());
    for (const std::string_view before : {""sv, "\x82"sv, "\xE3\x81"sv}) {
        ExpectLeadScanAlike(tier, block, false, false, 0, before);
        ExpectLeadScanAlike(tier, block, true, false, rest / 2, before);
        ExpectLeadScanAlike(tier, block, false, true, 0, before);
        ExpectLeadScanAlike(tier, block, true, false, rest, before);
    }
    ExpectLeadScanAlike(tier, block, false, false, 0, ""sv, false);
    ExpectLeadScanAlike(tier, block, true, false, rest, ""sv, false);
}

TEST(PlatformTiers, ScanLeadLinesHandsOverTheLinesOfTheLeadAndWhatTheGuessNeeds) {
    // Layer lines behind blanks, tabs, control characters and quotation marks; lines that only
    // look like them; every line break; bytes of two-byte and three-byte characters.
    const std::string_view interesting = "\r\n\0 \"\x01lg\x82"sv;
    for (const auto& tier : kLeadLineTiers) {
        if (!Runs(tier)) continue;
        SCOPED_TRACE(tier.name);
        int way = 0;  // each input is met in one of the ways in turn
        ForEachTierInput(
            "lg1 \x82\xA0\r\nly\"2\t\xE3\x81\x82\nl"sv, interesting, [&](std::string_view text) {
                const std::size_t rest = std::min(text.find_first_of("\r\n\0"sv), text.size());
                switch (way++ % 4) {
                    case 0:
                        return ExpectLeadScanAlike(tier, text, false, false, 0, ""sv);
                    case 1:
                        return ExpectLeadScanAlike(tier, text, true, false, rest, "\x82"sv);
                    case 2:
                        return ExpectLeadScanAlike(tier, text, false, true, 0, "\xE3\x81"sv);
                    default:
                        return ExpectLeadScanAlike(tier, text, false, false, rest, ""sv, false);
                }
            });
        // Lines whose first byte begins no layer line, marked nowhere but where a second byte,
        // NUL or a byte from 0x80 on stands: each is found at every place of a vector.
        ForEachTierInput("0 0 1 1\r\nlc2\r\n"sv, "gy\0\x82"sv, [&](std::string_view text) {
            return (way++ % 2 == 0) ? ExpectLeadScanAlike(tier, text, false, false, 0, ""sv)
                                    : ExpectLeadScanAlike(tier, text, true, false, 0, ""sv, false);
        });
        std::mt19937 random(21);
        constexpr std::string_view kPieces[] = {
            "lg",           "ly",   "l",        "g",   "y",           " ",       "\t",
            "\"",           "\x01", "\r",       "\n",  "\r\n",        "0 0 1 1", "\x82\xA0",
            "\xE3\x81\x82", "\x82", "\x81\x40", "lgn", "ch 1 \"x lg", "=",       "a"};
        // Short blocks, and a few that hold several batches of vectors.
        for (int round = 0; round < 300; ++round) {
            std::string block;
            const std::size_t size = round < 2 ? 16384 + random() % 40000 : random() % 400;
            while (block.size() < size) {
                block += random() % 100 == 0 ? "\0"sv : kPieces[random() % std::size(kPieces)];
            }
            ExpectLeadScanAlikeEveryWay(tier, block);
        }
    }
}

// Which encoding a text fits, written from the guess's rules, one character at a time.
bool FitsUtf8(std::string_view text) {
    const auto unit = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = unit(i);
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) more = 1;
        if (b >= 0xE0 && b <= 0xEF) more = 2;
        if (b >= 0xF0 && b <= 0xF4) more = 3;
        if (b >= 0x80 && more == 0) return false;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
        for (int k = 1; k <= more; ++k) {
            if (i + k >= text.size() || unit(i + k) < low || unit(i + k) > high) return false;
            low = 0x80;
            high = 0xBF;
        }
        i += 1 + static_cast<std::size_t>(more);
    }
    return true;
}

bool FitsShiftJis(std::string_view text) {
    const auto unit = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = unit(i);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || ++i == text.size()) return false;
        const unsigned char t = unit(i);
        if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
    }
    return true;
}

int PlainGuess(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; })) return 20127;
    if (FitsUtf8(text)) return 65001;
    return FitsShiftJis(text) ? 932 : 0;
}

// The encoding guess passes over runs of ASCII and whole characters at once, and keeps a
// character cut between two pieces for the next. Texts of characters at the edges of their
// ranges, valid in one encoding or with one odd byte among them, fed whole, in random pieces and
// one byte at a time, get the plain answer.
TEST(PlatformTiers, EncodingGuessFedWholeOrInPiecesGivesThePlainAnswer) {
    constexpr std::string_view kShiftJis[] = {"a",
                                              "0 0 1 1\r\n",
                                              "\x81\x40",
                                              "\x9F\xFC",
                                              "\xE0\x7E",
                                              "\xFC\x80",
                                              "\x88\x9F",
                                              "\xA1",
                                              "\xDF",
                                              "\xB1\xB2",
                                              "\x82\xA0\x82\xA2",
                                              "0123456789abcdef0123456789abcdef0123456789"};
    constexpr std::string_view kUtf8[] = {"a",
                                          "0 0 1 1\r\n",
                                          "\xC2\x80",
                                          "\xDF\xBF",
                                          "\xE0\xA0\x80",
                                          "\xED\x9F\xBF",
                                          "\xEF\xBF\xBD",
                                          "\xF0\x90\x80\x80",
                                          "\xF4\x8F\xBF\xBF",
                                          "0123456789abcdef0123456789abcdef"};
    // Odd bytes, and characters that UTF-8 forbids or cuts short.
    constexpr std::string_view kOdd[] = {"\x80",
                                         "\xA0",
                                         "\xFD",
                                         "\xFF",
                                         "\x81",
                                         "\xE0",
                                         "\xC2",
                                         "\xF4",
                                         "\x3F",
                                         "\x7F",
                                         "\x40",
                                         "\x7E",
                                         "\xFC",
                                         "\xDF",
                                         "\x00"sv,
                                         "\x20",
                                         "\xC1\xBF",
                                         "\xE0\x9F\x80",
                                         "\xED\xA0\x80",
                                         "\xEF\xC0\x80",
                                         "\xE3\x81\xC0",
                                         "\xF0\x8F\xBF\xBF",
                                         "\xF0\x90\x80\xC0",
                                         "\xF4\x90\x80\x80",
                                         "\xF5\x80\x80",
                                         "\xE3\x81"};
    std::mt19937 random(932);
    std::vector<int> answers;
    for (int round = 0; round < 3000; ++round) {
        const bool shiftJis = round % 2 == 0;
        // A character of one encoding that the other has not (C2 80 in UTF-8, 81 40 in Shift-JIS)
        // leaves the guess the one, which it then passes over by whole characters.
        constexpr std::string_view kStarts[] = {"", "\xC2\x80", "\x81\x40", ""};
        std::string text(kStarts[round % 4]);
        for (auto n = random() % 12; n > 0; --n) {
            text += shiftJis ? kShiftJis[random() % std::size(kShiftJis)]
                             : kUtf8[random() % std::size(kUtf8)];
        }
        if (round % 3 != 0)
            text.insert(random() % (text.size() + 1), kOdd[random() % std::size(kOdd)]);
        platform::EncodingGuess byByte, whole, pieces;
        for (const char c : text)
            byByte.Feed({&c, 1});
        whole.Feed(text);
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t size = std::min<std::size_t>(1 + random() % 9, text.size() - from);
            pieces.Feed(std::string_view(text).substr(from, size));
            from += size;
        }
        const int want = PlainGuess(text);
        EXPECT_EQ(whole.CodePage(), want) << Hex(std::string_view(text));
        EXPECT_EQ(pieces.CodePage(), want) << Hex(std::string_view(text));
        EXPECT_EQ(byByte.CodePage(), want) << Hex(std::string_view(text));
        answers.push_back(want);
    }
    // The texts reach every answer.
    for (const int answer : {20127, 65001, 932, 0})
        EXPECT_NE(std::count(answers.begin(), answers.end(), answer), 0) << answer;
}

}  // namespace
