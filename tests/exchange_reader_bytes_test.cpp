// Lines in UTF-8 and in code page 932 are split into tokens before they are decoded, and only the
// tokens kept as text are decoded; UTF-16 is read in blocks. The reference decodes the whole file
// first and splits the text; both must leave the same drawing, field by field, for every input:
// tricky lines, invalid byte sequences and random lines, in blocks of every size.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/PinnedCodePage.h"
#include "support/RandomText.h"
#include "support/ReaderInputs.h"
#include "support/ReaderOracle.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

namespace {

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
    const std::string lines = reader_inputs::TrickyLines();
    for (const Encoding& e : kEncodings) {
        PinnedCodePage pinned(e.codePage);
        for (const std::size_t block : {0u, 1u, 7u, 64u}) {
            platform::testing::SetReadBlockBytes(block);
            ExpectReadAlike(std::string(e.mark) + lines, e.name);
            ExpectReadAlike(std::string(e.mark) + lines + "ci 0 0 \x82", e.name);  // no last break
        }
    }
}

// Each tricky line alone after a polyline's start, with the state in force after it captured by a
// coordinate line and a text line: a line whose effect a later line of the whole set overwrites
// is still compared.
TEST_F(ReaderBytesTest, EachTrickyLineReadsAsTheReferenceReadsIt) {
    for (const Encoding& e : kEncodings) {
        PinnedCodePage pinned(e.codePage);
        for (const std::string_view line : reader_inputs::kTrickyLines) {
            SCOPED_TRACE(testing::PrintToString(std::string(line)));
            ExpectReadAlike(std::string(e.mark).append("pl\r\n").append(line).append(
                                "\r\n0 0 1 1\r\nch 0 0 1 0 a"),
                            e.name);
        }
    }
}

TEST_F(ReaderBytesTest, RandomLinesReadAsTheReferenceReadsThem) {
    std::mt19937 random(3);
    for (int round = 0; round < 30; ++round) {
        const std::string lines = reader_inputs::RandomLines(random, 2000 + random() % 20000);
        for (const Encoding& e : kEncodings) {
            PinnedCodePage pinned(e.codePage);
            platform::testing::SetReadBlockBytes(1 + random() % 300);
            ExpectReadAlike(std::string(e.mark) + lines, e.name);
        }
    }
}

// UTF-16 is read in blocks of code units, not decoded whole first: the tricky lines and random
// lines (as code page 932 decodes them) and random texts with lone surrogates, in both byte
// orders, with and without a last odd byte.
TEST_F(ReaderBytesTest, Utf16LinesReadAsTheReferenceReadsThem) {
    PinnedCodePage pinned(932);
    std::mt19937 random(7);
    std::vector<std::u16string> texts = {platform::DecodeAnsi(reader_inputs::TrickyLines())};
    for (int round = 0; round < 10; ++round) {
        texts.push_back(platform::DecodeAnsi(reader_inputs::RandomLines(random, 20000)));
        texts.push_back(RandomText(random, 20000));
    }
    for (const std::u16string& text : texts) {
        for (const bool bigEndian : {false, true}) {
            const std::string mark = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            const std::string odd = random() % 2 == 0 ? "" : "x";
            platform::testing::SetReadBlockBytes(random() % 4 == 0 ? 0 : 1 + random() % 300);
            ExpectReadAlike(mark + Utf16Bytes(text, bigEndian) + odd,
                            bigEndian ? "UTF-16 BE" : "UTF-16 LE");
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
