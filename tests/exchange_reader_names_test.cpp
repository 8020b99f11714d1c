// The names-only reading (OpenTempFileNames) passes over every line that cannot be a layer line
// and leaves what the full reading leaves of the layer tables, the host's layer group and layer
// and the encoding, and nothing else: on the tricky lines, random lines, the test drawings and
// generated drawings, in every encoding, in blocks of every size, and when reading fails.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/DrawingGenerator.h"
#include "support/PinnedCodePage.h"
#include "support/ReaderInputs.h"
#include "support/ReaderOracle.h"
#include "support/TempDir.h"
#include "support/TestData.h"
#include "support/Utf16Bytes.h"

namespace {

// A file's bytes as the reader meets them: the lines in code page 932, UTF-8 bytes or UTF-16.
struct FileForm {
    const char* name;
    int codePage;  // the ANSI code page pinned while reading
    std::string (*bytes)(const std::u16string& text);
};

std::string Cp932(const std::u16string& text) {
    PinnedCodePage pinned(932);
    return platform::EncodeAnsi(text);
}

constexpr FileForm kForms[] = {
    {"code page 932", 932, Cp932},
    {"UTF-8 with byte-order mark", 932,
     [](const std::u16string& t) { return "\xEF\xBB\xBF" + platform::EncodeUtf8(t); }},
    {"UTF-8 as the ANSI code page", 65001,
     [](const std::u16string& t) { return platform::EncodeUtf8(t); }},
    {"UTF-16 LE", 932, [](const std::u16string& t) { return "\xFF\xFE" + Utf16Bytes(t, false); }},
    {"UTF-16 BE", 932, [](const std::u16string& t) { return "\xFE\xFF" + Utf16Bytes(t, true); }},
};

// Byte inputs as they stand, with the UTF-8 mark before them, and decoded from code page 932 into
// UTF-16 of both byte orders.
struct ByteForm {
    const char* name;
    int codePage;
    std::string (*bytes)(const std::string& lines);
};

std::u16string FromCp932(const std::string& lines) {
    PinnedCodePage pinned(932);
    return platform::DecodeAnsi(lines);
}

constexpr ByteForm kByteForms[] = {
    {"code page 932", 932, [](const std::string& b) { return b; }},
    {"UTF-8 byte-order mark", 932, [](const std::string& b) { return "\xEF\xBB\xBF" + b; }},
    {"UTF-8 as the ANSI code page", 65001, [](const std::string& b) { return b; }},
    {"UTF-16 LE", 932,
     [](const std::string& b) { return "\xFF\xFE" + Utf16Bytes(FromCp932(b), false); }},
    {"UTF-16 BE", 932,
     [](const std::string& b) { return "\xFE\xFF" + Utf16Bytes(FromCp932(b), true); }},
};

class ReaderNamesTest : public ::testing::Test {
  protected:
    ~ReaderNamesTest() override { platform::testing::SetReadBlockBytes(0); }

    // The names-only reading leaves what the full reading leaves of the file, and, in a byte
    // encoding, replaces as many characters as a full reading of the lines it reads.
    void ExpectNamesAlike(std::string_view bytes, int codePage, const std::string& what) {
        SCOPED_TRACE(what);
        PinnedCodePage pinned(codePage);
        const std::u16string file = dir.write("JWC_TEMP.TXT", bytes);
        EXPECT_EQ(reader_oracle::NamesReadDifference(file), "");
        if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return;
        const std::string_view mark = bytes.starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
        TJGdata names, linesAlone;
        names.OpenTempFileNames(file);
        linesAlone.OpenTempFile(
            dir.write("LINES.TXT",
                      std::string(mark) + reader_oracle::LayerLinesOf(bytes.substr(mark.size()))));
        EXPECT_EQ(names.ReplacedChars(), linesAlone.ReplacedChars());
    }

    TempDir dir;
};

TEST_F(ReaderNamesTest, TrickyAndRandomLinesGiveTheFullReadingsNames) {
    std::mt19937 random(5);
    const std::string tricky = reader_inputs::TrickyLines();
    for (const ByteForm& form : kByteForms) {
        for (const std::size_t block : {0u, 1u, 7u, 64u}) {
            platform::testing::SetReadBlockBytes(block);
            ExpectNamesAlike(form.bytes(tricky), form.codePage, form.name);
            ExpectNamesAlike(form.bytes(tricky + "lgn\x82 x"), form.codePage, form.name);
        }
        for (int round = 0; round < 20; ++round) {
            platform::testing::SetReadBlockBytes(1 + random() % 300);
            ExpectNamesAlike(form.bytes(reader_inputs::RandomLines(random, 2000 + random() % 8000)),
                             form.codePage, form.name);
        }
    }
}

// Layer lines and lines that only look like them, behind blanks, tabs, control characters and
// quotation marks, with names of characters whole and cut, ended by every line break, now and
// then a NUL; read in blocks of many sizes, so that blocks end at every place of a line.
TEST_F(ReaderNamesTest, LayerLinesAtEveryPlaceOfABlockGiveTheFullReadingsNames) {
    constexpr std::string_view kBefore[] = {"", "", "", " ", "\t", " \t", "\"", "\x01", " \" "};
    constexpr std::string_view kKeywords[] = {
        "lg",      "ly", "lgn", "lyn", "l\x01g", "l\"y", "lc", "xlg", "ch 0 0 1 0 \"lg",
        "0 0 1 1", "pl"};
    constexpr std::string_view kRests[] = {
        "1", "2 5",  "A", "\x82\xA0\x82\xA2 x", "\xE3\x81\x82 \xE3\x81",
        "",  "\x82", " ", "\xB1 \x81"};
    constexpr std::string_view kBreaks[] = {"\r\n", "\n", "\r", "\r\n", "\n", "\r\r\n"};
    std::mt19937 random(21);
    const auto pick = [&random](const auto& items) { return items[random() % std::size(items)]; };
    for (const ByteForm& form : kByteForms) {
        for (int round = 0; round < 8; ++round) {
            std::string lines;
            while (lines.size() < 4000) {
                lines += pick(kBefore);
                lines += pick(kKeywords);
                lines += pick(kRests);
                lines += pick(kBreaks);
            }
            if (round % 4 == 3) lines.insert(random() % lines.size(), 1, '\0');
            const std::size_t blocks[] = {1 + random() % 200, 64 + random() % 3, 4096};
            for (const std::size_t block : blocks) {
                platform::testing::SetReadBlockBytes(block);
                ExpectNamesAlike(form.bytes(lines), form.codePage, form.name);
            }
        }
    }
}

// "lg" and "ly" alone or with one hexadecimal digit, the lines the names-only reading selects
// from at once, and lines that differ from them in one place, first in a file and after other
// selections, then random short lines of the same characters.
TEST_F(ReaderNamesTest, BareLayerLinesGiveTheFullReadingsNames) {
    constexpr std::string_view kLines[] = {
        "lg",      "ly",   "lg0",   "lg9",   "lgA",   "lgF", "lga", "lgf",   "ly0",
        "lyF",     "lyf",  "lg/",   "lg:",   "lg@",   "lgG", "lg`", "lgg",   "lgn",
        "lyn",     "lg1 ", "lg12",  "lgA5",  "ly1 3", "lz1", "l",   "Lg1",   "lg\x82",
        "lyF\x01", " lg2", "\"ly3", "lg\"4", "l\tg5", "mg1", "ln1", "lyA\t", "lgB\""};
    const auto selecting = [](std::string_view line) {
        std::string lines(line);
        lines += "\r\nlgnG\r\nlynY\r\nlg1 7\r\nly1 7\r\nlg3\r\nly5 2\r\n";
        lines += line;
        lines += "\r\nlynZ\r\nlgnH\r\n";
        return lines;
    };
    for (const ByteForm& form : kByteForms) {
        for (const std::string_view line : kLines)
            ExpectNamesAlike(form.bytes(selecting(line)), form.codePage, std::string(line));
    }
    constexpr std::string_view kPieces[] = {"l", "g", "y", "n", "0",  "9",    "A",  "F", "a",
                                            "f", "G", ":", " ", "\"", "\x82", "lg", "ly"};
    constexpr std::string_view kBreaks[] = {"\r\n", "\n", "\r"};
    std::mt19937 random(3);
    for (const ByteForm& form : kByteForms) {
        for (int round = 0; round < 10; ++round) {
            std::string lines;
            while (lines.size() < 3000) {
                for (auto n = 1 + random() % 4; n > 0; --n)
                    lines += kPieces[random() % std::size(kPieces)];
                lines += random() % 4 == 0 ? "\r\nlgnN\r\nlynM" : "";
                lines += kBreaks[random() % std::size(kBreaks)];
            }
            ExpectNamesAlike(form.bytes(lines), form.codePage, form.name);
        }
    }
}

TEST_F(ReaderNamesTest, DrawingsGiveTheFullReadingsNames) {
    for (const char* file : {"reader_cp932.txt", "reader_utf16be.txt",
                             "roundtrip_drawing_cp932.txt", "roundtrip_drawing_utf8.txt"}) {
        ExpectNamesAlike(ReadTestData(file), 932, file);
    }
    for (const FileForm& form : kForms) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            const std::u16string text =
                drawing_generator::GenerateDrawing({.entities = 3000,
                                                    .seed = seed,
                                                    .textHeavy = seed % 2 == 0,
                                                    .roundTrip = seed > 2});
            ExpectNamesAlike(form.bytes(text), form.codePage, form.name);
        }
    }
}

// The names of a drawing are read however far into it they stand, entities between them.
TEST_F(ReaderNamesTest, NamesAmongEntitiesAreRead) {
    const std::u16string file =
        dir.write("JWC_TEMP.TXT",
                  "\xEF\xBB\xBF"
                  "0 0 1 1\r\nlg2\r\nch 0 0 1 0 \"lg3\r\nly4 7\r\npl\r\n"
                  "lyn\xE5\xA3\x81 \xE4\xB8\x8B\xE5\x9C\xB0\r\nci 0 0 5\r\nlgnA  B\r\n");
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFileNames(file));
    EXPECT_TRUE(d.MojiCode);
    EXPECT_EQ(d.LayName[2 * 16 + 4], u"壁 下地");
    EXPECT_EQ(d.LGrpName[2], u"A B");
    EXPECT_EQ(d.LayStat[2 * 16 + 4], 7);
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_EQ(d.CurLay, 4);
    EXPECT_EQ(d.EntN, 0);
}

// A layer line ends the polyline run a reading before left open, in whichever form it stands: the
// line read next is in no run.
TEST_F(ReaderNamesTest, BareLayerLinesEndAnOpenPolylineRun) {
    const std::u16string run = dir.write("RUN.TXT", "pl\r\n0 0 1 1\r\n1 1 2 0\r\n");
    const std::u16string line = dir.write("LINE.TXT", "0 0 2 2\r\n");
    for (const char* layerLine : {"lg1\r\n", "ly\r\n", "lg1 5\r\n"}) {
        SCOPED_TRACE(layerLine);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(run));
        ASSERT_NE(d.EntLine[d.EntLineN - 1].CrvNo, 0);
        ASSERT_TRUE(d.OpenTempFileNames(dir.write("LAYER.TXT", layerLine)));
        ASSERT_TRUE(d.OpenTempFile(line));
        EXPECT_EQ(d.EntLine[d.EntLineN - 1].CrvNo, 0);
    }
}

TEST_F(ReaderNamesTest, FailingReadsGiveWhatTheFullReadingGives) {
    PinnedCodePage pinned(932);
    std::string lines = "lg1 5\r\nlgnA\r\n";
    for (int k = 0; k < 100; ++k)
        lines += "0 0 1 1\r\n";
    for (const ByteForm& form : kByteForms) {
        SCOPED_TRACE(form.name);
        const std::u16string file = dir.write("JWC_TEMP.TXT", form.bytes(lines));
        platform::testing::SetReadBlockBytes(64);
        platform::testing::FailReadsAfter(500);
        EXPECT_EQ(reader_oracle::NamesReadDifference(file), "");
        platform::testing::FailReadsAfter(-1);
    }
    // A reading that fails after lines were passed over, none of them read, leaves a fresh state
    // too, whatever the object held before.
    std::string entities;
    for (int k = 0; k < 100; ++k)
        entities += "0 0 1 1\r\n";
    const std::u16string named = dir.write("NAMED.TXT", "lgnA\r\n");
    const std::u16string failing = dir.write("JWC_TEMP.TXT", entities);
    for (const bool namesOnly : {false, true}) {
        SCOPED_TRACE(namesOnly ? "names only" : "full");
        TJGdata held;
        ASSERT_TRUE(held.OpenTempFile(named));
        ASSERT_EQ(held.LGrpName[0], u"A");
        platform::testing::SetReadBlockBytes(64);
        platform::testing::FailReadsAfter(500);
        EXPECT_FALSE(namesOnly ? held.OpenTempFileNames(failing) : held.OpenTempFile(failing));
        platform::testing::FailReadsAfter(-1);
        EXPECT_EQ(held.LGrpName[0], u"");
    }
    TJGdata d;
    EXPECT_FALSE(d.OpenTempFileNames(dir.file("missing.txt")));
    EXPECT_FALSE(d.OpenTempFileNames(u""));
}

}  // namespace
