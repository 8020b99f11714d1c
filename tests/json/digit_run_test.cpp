// Every tier of the number reader's digit runs, each on its own, against a plain loop written
// from what a digit is: the run's length among the sixteen bytes read, and its value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "DigitRun.h"
#include "support/TierInputs.h"

namespace {

namespace digitrun = lumojson::digitrun;

using namespace std::string_view_literals;

const Tier<int(const char*)> kTiers[] = {
    {"scalar", digitrun::RunLengthScalar},
#ifdef __SSE2__
    {"sse2", digitrun::RunLengthSse2},
#endif
};

struct DigitsRun {
    int length;
    std::uint64_t value;
};

// The digits at the start of the sixteen bytes from p, one at a time.
DigitsRun PlainRun(const char* p) {
    DigitsRun run{0, 0};
    for (; run.length < digitrun::kRunBytes && p[run.length] >= '0' && p[run.length] <= '9';
         ++run.length)
        run.value = run.value * 10 + static_cast<unsigned>(p[run.length] - '0');
    return run;
}

// Digits, with the bytes around the digits' codes and those that carry when 6 is added to them
// (which, after the first byte that is no digit, must not count) at every place, then the bytes
// that end a number in JSON; each text from every start, the room after it filled with digits
// that a run may take up to its sixteenth byte.
TEST(DigitRunTiers, LengthAndValueOfTheLeadingDigits) {
    const std::string_view interesting = "\0 */:?.eE-\x06\xB0\xB9\xFA\xFF"sv;
    for (const auto& tier : kTiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput("0123456789987"sv, interesting, [&](std::string_view text) {
            const std::string bytes = std::string(text) + std::string(digitrun::kRunBytes, '9');
            for (std::size_t start = 0; start <= text.size(); ++start) {
                const char* p = bytes.data() + start;
                const DigitsRun want = PlainRun(p);
                const int length = tier.run(p);
                EXPECT_EQ(length, want.length) << Hex(text) << " from " << start;
                EXPECT_EQ(digitrun::RunValue(p, want.length), want.value)
                    << Hex(text) << " from " << start;
                if (length != want.length) return false;
            }
            return !::testing::Test::HasFailure();
        });
    }
}

}  // namespace
