// Every tier of the block input's scan for plain bytes, each on its own, against a plain loop
// written from what a plain byte is.
#include <gtest/gtest.h>

#include <string_view>

#include "PlainBytes.h"
#include "support/TierInputs.h"

namespace {

namespace plain = lumojson::plain;

using namespace std::string_view_literals;

const Tier<const char*(const char*, const char*)> kTiers[] = {
    {"scalar", plain::SkipPlainScalar},
#ifdef __SSE2__
    {"sse2", plain::SkipPlainSse2},
#endif
};

TEST(PlainBytesTiers, SkipPlainStopsAtTheFirstControlCharacterOrByteBeyondAscii) {
    // The control characters and every byte from 0x80 on stop the scan; the blank, "~" and DEL,
    // at either end of the plain bytes, do not.
    const std::string_view interesting = "\0\x01\t\n\r\x1F \x7E\x7F\x80\xBF\xC3\xE3\xFF"sv;
    ExpectScanTiersMatch(kTiers, "{\"x1\":-0.5}"sv, interesting, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u > 0x7F;
    });
}

}  // namespace
