// Lines in UTF-8 and in code page 932 are split into tokens before they are decoded, and only the
// tokens kept as text are decoded. The reference decodes the whole file first and splits the
// text; both must leave the same drawing, field by field, for every input: tricky lines, invalid
// byte sequences and random lines, in blocks of every size.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/PinnedCodePage.h"
#include "support/ReaderOracle.h"
#include "support/TempDir.h"

namespace {

// The bytes of a literal, NULs included.
template <std::size_t N>
constexpr std::string_view Bytes(const char (&literal)[N]) {
    return {literal, N - 1};
}

// Lines at the edges of splitting before decoding, in code page 932 and in UTF-8 bytes: lead
// bytes before a blank, a tab, a quotation mark, "=", a control character and the line's end;
// second bytes that are ASCII letters or "\"; half-width katakana; UTF-8 cut short; a NUL.
constexpr std::string_view kTrickyLines[] = {
    "lg1 5",
    "lyn\x82 a",
    "lgn\x82\ta",
    "BL 1 2 \x82",
    "ch 0 0 1 0 \x82\"x y",
    "ch 0 0 1 0 \"\x82\"x y",
    "\x82\"abc 1 2 3",
    "cn$\x82=x y",
    "cn\"$\x82\x6C\x82 \x82",
    "lgn\xB1\xB2 \xDF",
    "lyn\x83\x5C\x83\x7E",
    "\x81\x40 1 2 3",
    "lgn\x81\x40x",
    "ci 1\x01 2 3",
    "\x82\x01\xA0 1 2 3",
    "lgn\x82\x01\xA0 x",
    "BL 1 2 \xE3\x01\x81\x82",
    "lg\x82",
    "ly\xE3\x81\x82",
    "cc\x82",
    "hp3\x82ln 10 20",
    "hhp7\x82\x6C\x6E",
    "file=\x82\xA0 b\x82",
    "\x82\x4F 1 2 3",
    "1 2 3 \xE3\x81",
    "1 2 3 \xF0\x9F\x98",
    "BL 1 2 \xE3\x81\x82\xE3",
    "ch 0 0 1 0 \"\xE3\x81\x82 \xE3\x81",
    "lyn\xED\xA0\x80 \xC0\xAF",
    "lgn\xF0\x9F\x98\x80\xEF\xBF\xBF",
    "1.5e3 +2 .5 5.",
    "1e400 -0 -1e-400 1e",
    "12345678901234567890 0.1234567890123456789012 1 1",
    "pt 1 2 1 0 \x82\x50",
    "sl 0 0 0 0 5 5 5 5",
    "msg",
    "0 0 10 0",
    "cs 5 1 1 0 \x82\xA0",
    "hrgb 1 2 3 4 5 6 7 8 9",
    "z1",
    "pl",
    "0 0 1 1",
    "#",
};

// Pieces random lines are made of: keywords, numbers, separators, the characters that end the
// splitting, line breaks, characters of both encodings whole and cut, and single bytes.
constexpr std::string_view kPieces[] = {
    "lg",       "ly",   "lgn",   "lyn", "lc",    "lt",       "lw",   "cn",
    "cn$",      "cc",   "z1",    "pn",  "pl",    "msg",      "#",    "hp",
    "hhp",      "ci",   "ch",    "cs",  "pt",    "BL",       "sl",   "sc",
    "so",       "hk",   "hs",    "hn",  "file=", "0",        "1",    "-2.5",
    "1e3",      "7",    "12345", " ",   " ",     " ",        "\t",   "\"",
    "=",        "\r\n", "\n",    "\r",  "\x82",  "\x82\xA0", "\xB1", "\xE3\x81\x82",
    "\xE3\x81", "\x01",
};

std::string RandomLines(std::mt19937& random, std::size_t size) {
    std::string bytes;
    while (bytes.size() < size) {
        const auto roll = random() % 40;
        if (roll == 0) {
            bytes += static_cast<char>(random() % 256);
        } else if (roll == 1 && random() % 50 == 0) {
            bytes += '\0';
        } else {
            bytes += kPieces[random() % std::size(kPieces)];
        }
    }
    return bytes;
}

std::string Joined(const std::string_view (&lines)[std::size(kTrickyLines)]) {
    std::string bytes;
    for (const std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

class ReaderBytesTest : public ::testing::Test {
  protected:
    ~ReaderBytesTest() override { platform::testing::SetReadBlockBytes(0); }

    // Reads the file both ways and compares the drawings.
    void ExpectReadAlike(std::string_view bytes, const char* what) {
        SCOPED_TRACE(what);
        const std::u16string file = dir.write("JWC_TEMP.TXT", bytes);
        TJGdata read, reference;
        const bool opened = read.OpenTempFile(file);
        EXPECT_EQ(opened, reader_oracle::OpenTempFileByText(reference, file));
        EXPECT_EQ(reader_oracle::FirstDifference(reader_oracle::DrawingState(read),
                                                 reader_oracle::DrawingState(reference)),
                  "");
    }

    TempDir dir;
};

struct Encoding {
    const char* name;
    std::string_view mark;
    int codePage;
};

constexpr Encoding kEncodings[] = {
    {"code page 932", "", 932},
    {"UTF-8 with byte-order mark", "\xEF\xBB\xBF", 932},
    {"UTF-8 as the ANSI code page", "", 65001},
};

TEST_F(ReaderBytesTest, TrickyLinesReadAsTheReferenceReadsThem) {
    const std::string lines = Joined(kTrickyLines);
    for (const Encoding& e : kEncodings) {
        PinnedCodePage pinned(e.codePage);
        for (const std::size_t block : {0u, 1u, 7u, 64u}) {
            platform::testing::SetReadBlockBytes(block);
            ExpectReadAlike(std::string(e.mark) + lines, e.name);
            ExpectReadAlike(std::string(e.mark) + lines + "ci 0 0 \x82", e.name);  // no last break
        }
    }
}

TEST_F(ReaderBytesTest, RandomLinesReadAsTheReferenceReadsThem) {
    std::mt19937 random(3);
    for (int round = 0; round < 30; ++round) {
        const std::string lines = RandomLines(random, 2000 + random() % 20000);
        for (const Encoding& e : kEncodings) {
            PinnedCodePage pinned(e.codePage);
            platform::testing::SetReadBlockBytes(1 + random() % 300);
            ExpectReadAlike(std::string(e.mark) + lines, e.name);
        }
    }
}

// A file that fails to read midway leaves what a file that cannot be read leaves: a fresh
// drawing, MojiCode False.
TEST_F(ReaderBytesTest, ReadingThatFailsMidwayLeavesAFreshDrawing) {
    PinnedCodePage pinned(932);
    std::string lines = "\xEF\xBB\xBFlg1 5\r\nlgnA\r\n";
    for (int k = 0; k < 100; ++k)
        lines += "0 0 1 1\r\n";
    const std::u16string file = dir.write("JWC_TEMP.TXT", lines);
    platform::testing::SetReadBlockBytes(64);
    platform::testing::FailReadsAfter(500);
    TJGdata d, fresh;
    EXPECT_FALSE(d.OpenTempFile(file));
    platform::testing::FailReadsAfter(-1);
    EXPECT_EQ(reader_oracle::FirstDifference(reader_oracle::DrawingState(d),
                                             reader_oracle::DrawingState(fresh)),
              "");
    EXPECT_TRUE(d.OpenTempFile(file));
    EXPECT_EQ(d.EntLineN, 100);
}

}  // namespace
