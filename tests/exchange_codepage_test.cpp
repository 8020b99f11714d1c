// The code page of exchange files without a byte-order mark (FileCodePage), and the count of
// characters that reading or saving replaced (ReplacedChars).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/PinnedCodePage.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A layer-group name in a code page: the name, and its bytes there.
struct NameInCodePage {
    int codePage;
    std::u16string_view name;
    std::string_view bytes;
};

constexpr NameInCodePage kNames[] = {
    {932, u"\u3042\u30EC\u30A4\u30E4\u540D\uFF71", "\x82\xA0\x83\x8C\x83\x43\x83\x84\x96\xBC\xB1"},
    {65001, u"\u3042\u20AC", "\xE3\x81\x82\xE2\x82\xAC"},
    {1252, u"caf\u00E9\u00F1\u20AC", "caf\xE9\xF1\x80"},
    {20127, u"plain", "plain"},
};

// How the test file is marked.
enum class Mark { None, Utf8, Utf16LE, Utf16BE };

// The file holding the line "lgn" + name in an encoding.
std::string FileOf(const NameInCodePage& n, Mark mark) {
    const std::u16string line = u"lgn" + std::u16string(n.name) + u"\r\n";
    switch (mark) {
        case Mark::None:
            return "lgn" + std::string(n.bytes) + "\r\n";
        case Mark::Utf8:
            return std::string(kUtf8Mark) + platform::EncodeUtf8(line);
        case Mark::Utf16LE:
            return "\xFF\xFE" + Utf16Bytes(line, false);
        case Mark::Utf16BE:
            return "\xFE\xFF" + Utf16Bytes(line, true);
    }
    return {};
}

class CodePageTest : public ::testing::Test {
  protected:
    ~CodePageTest() override { platform::testing::RefuseWrites(0); }

    // Reads bytes as the exchange file with the setting given.
    bool Read(std::string_view bytes, int codePage) {
        jg.FileCodePage = codePage;
        return jg.OpenTempFile(dir.write("JWC_TEMP.TXT", bytes));
    }

    // Saves the buffer and answers the file's bytes.
    std::string Saved() {
        EXPECT_TRUE(jg.SaveTempFile(dir.file("JWC_TEMP.TXT")));
        return dir.read("JWC_TEMP.TXT");
    }

    TempDir dir;
    TJGdata jg;
};

// Every setting with every kind of file: a file without a mark is read in the setting's code
// page, a marked one by its mark whatever the setting says. The name read, sent back, is written
// in the encoding the drawing came in: UTF-8 with mark after UTF-8 with mark, otherwise the
// setting's code page, so that a file without a mark comes back byte for byte (with the mark
// that UTF-8 always gets when it is the code page). The system's code page is pinned to one
// that reads every name but the ASCII one otherwise; clean text replaces nothing.
TEST_F(CodePageTest, SettingChoosesTheCodePageOfFilesWithoutAMark) {
    const PinnedCodePage system(1250);
    for (const NameInCodePage& n : kNames) {
        for (const Mark mark : {Mark::None, Mark::Utf8, Mark::Utf16LE, Mark::Utf16BE}) {
            SCOPED_TRACE(testing::Message() << n.codePage << ", mark " << static_cast<int>(mark));
            jg.DataInit();
            const std::string file = FileOf(n, mark);
            ASSERT_TRUE(Read(file, n.codePage));
            EXPECT_TRUE(jg.LGrpName[0] == n.name);
            EXPECT_EQ(jg.MojiCode, mark == Mark::Utf8);
            EXPECT_EQ(jg.ReplacedChars(), 0);

            jg.SendMem(u"lgn" + jg.LGrpName[0]);
            std::string expected = mark == Mark::Utf8 ? file : FileOf(n, Mark::None);
            if (n.codePage == 65001 && mark != Mark::Utf8) {
                expected = std::string(kUtf8Mark) + expected;
            }
            EXPECT_EQ(Saved(), expected);
            EXPECT_EQ(jg.ReplacedChars(), 0);
        }
    }
}

// The default, 0, is the system's code page, and a setting overrides it: the Shift-JIS drawing
// read under a UTF-8 system.
TEST_F(CodePageTest, DefaultIsTheSystemsCodePage) {
    const std::string sjis = FileOf(kNames[0], Mark::None);
    struct Case {
        int system, setting;
        std::u16string_view name;
        int replaced;
    };
    const Case cases[] = {
        {932, 0, kNames[0].name, 0},
        {65001, 932, kNames[0].name, 0},
        // Every byte of the name but "C" is a UTF-8 continuation byte, alone: ten U+FFFD.
        {65001, 0, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDC\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << ", setting " << c.setting);
        const PinnedCodePage system(c.system);
        ASSERT_TRUE(Read(sjis, c.setting));
        EXPECT_TRUE(jg.LGrpName[0] == c.name);
        EXPECT_EQ(jg.ReplacedChars(), c.replaced);
    }
}

// Each invalid sequence read counts once, whichever decoder reads it; a U+FFFD the file itself
// holds is no replacement, and a number is read from its bytes without decoding them.
TEST_F(CodePageTest, ReadingCountsInvalidSequences) {
    struct Case {
        const char* name;
        std::string_view bytes;
        int setting;
        std::u16string_view name0;  // LGrpName[0]
        int replaced;
    };
    const Case cases[] = {
        {"cp932 lead byte at the end", "lgnA\x82\xA0\x82\r\n", 932, u"A\u3042\uFFFD", 1},
        {"cp932 lead byte before a blank", "lgn\x82 \x82\r\n", 932, u"\uFFFD \uFFFD", 2},
        {"utf-8 cut short", "lgn\xE3\x81 \xC3\r\n", 65001, u"\uFFFD \uFFFD", 2},
        {"utf-8 overlong", "lgn\xC0\xAF\r\n", 65001, u"\uFFFD\uFFFD", 2},
        {"utf-8 holding U+FFFD", "lgn\xEF\xBF\xBD\r\n", 65001, u"\uFFFD", 0},
        {"utf-8 mark", "\xEF\xBB\xBFlgn\xFF\r\n", 932, u"\uFFFD", 1},
        {"number", "hk \x82\x82\r\nlgnA\r\n", 932, u"A", 0},
        {"odd utf-16", std::string_view("\xFF\xFEl\0g\0n\0A\0B", 11), 932, u"A\uFFFD", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jg.DataInit();
        ASSERT_TRUE(Read(c.bytes, c.setting));
        EXPECT_TRUE(jg.LGrpName[0] == c.name0);
        EXPECT_EQ(jg.ReplacedChars(), c.replaced);
    }
}

// Each character the file's encoding cannot hold counts once, a surrogate pair as one; what is
// written is what the encoding's conversion makes of it, count or no count.
TEST_F(CodePageTest, SavingCountsWhatTheEncodingCannotHold) {
    struct Case {
        const char* name;
        bool utf8;  // MojiCode: the drawing came as UTF-8 with mark
        int setting;
        std::u16string_view text;
        std::string_view bytes;  // the file written; empty: as the system converts
        int replaced;
    };
    const Case cases[] = {
        {"cp932 clean", false, 932, u"\u3042a",
         "\x82\xA0"
         "a\r\n",
         0},
        {"cp932 hangul", false, 932, u"a\uAC00b", "a?b\r\n", 1},
        {"cp932 accent", false, 932, u"\u00E9\u00E8", "", 2},
        {"cp932 pair and lone", false, 932, u"\U0001F600\xD800", "", 2},
        {"cp1252 clean", false, 1252, u"caf\u00E9", "caf\xE9\r\n", 0},
        {"cp1252 japanese", false, 1252, u"\u3042\u3044", "??\r\n", 2},
        {"ascii", false, 20127, u"\u00E9", "", 1},
        {"utf-8 code page", false, 65001, u"\U0001F600\xDC00",
         "\xEF\xBB\xBF\xF0\x9F\x98\x80\xEF\xBF\xBD\r\n", 1},
        {"utf-8 mark", true, 932, u"\xD800x\U0001F600",
         "\xEF\xBB\xBF\xEF\xBF\xBDx\xF0\x9F\x98\x80\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jg.MojiCode = c.utf8;
        jg.FileCodePage = c.setting;
        jg.StopExchange();
        jg.SendMem(std::u16string(c.text));
        const std::string saved = Saved();
        if (!c.bytes.empty()) {
            EXPECT_EQ(saved, c.bytes);
        }
        EXPECT_EQ(jg.ReplacedChars(), c.replaced);
    }
}

// A code page the system does not know reads no file without a mark and writes no answer in
// it: the drawing keeps its start values, the host's file stays as it was. Marked files do not
// need it. A failed call replaces nothing.
TEST_F(CodePageTest, UnknownCodePageNeitherReadsNorWritesWithoutAMark) {
    for (const int unknown : {12345, -1}) {
        SCOPED_TRACE(unknown);
        const std::string plain = "lgnA\r\n";
        EXPECT_FALSE(Read(plain, unknown));
        EXPECT_TRUE(jg.LGrpName[0].empty());
        EXPECT_EQ(jg.ReplacedChars(), 0);
        jg.SendMem(u"lgn\u00E9");
        EXPECT_FALSE(jg.SaveTempFile(dir.file("JWC_TEMP.TXT")));
        EXPECT_EQ(dir.read("JWC_TEMP.TXT"), plain);

        ASSERT_TRUE(Read(std::string(kUtf8Mark) + plain, unknown));
        EXPECT_TRUE(jg.LGrpName[0] == u"A");
        EXPECT_EQ(Saved(), std::string(kUtf8Mark) + "lgn\xC3\xA9\r\n");
        jg.DataInit();
    }
}

TEST_F(CodePageTest, FailedCallsReplaceNothing) {
    ASSERT_TRUE(Read("lgn\x82\r\n", 932));
    ASSERT_EQ(jg.ReplacedChars(), 1);
    EXPECT_FALSE(jg.OpenTempFile(dir.file("missing.txt")));
    EXPECT_EQ(jg.ReplacedChars(), 0);

    jg.FileCodePage = 1252;
    jg.SendMem(u"\u3042");
    EXPECT_EQ(Saved().size(), 3u);
    ASSERT_EQ(jg.ReplacedChars(), 1);
    platform::testing::RefuseWrites(1);
    EXPECT_FALSE(jg.SaveTempFile(dir.file("JWC_TEMP.TXT")));
    EXPECT_EQ(jg.ReplacedChars(), 0);
}

}  // namespace

// After reading a file without a mark: which encoding its bytes fit, whatever code page read it
// (a single-byte code page reads Shift-JIS without one replaced character, as garbled names). The
// block path (932, 65001 split before decoding) and the whole-file path (1252) answer alike.
TEST_F(CodePageTest, FileBytesLookLike) {
    struct Case {
        const char* name;
        std::string bytes;
        int looksLike;
    };
    const Case cases[] = {
        {"Ascii", "lg0\r\nlgnBase\r\n", 20127},
        {"ShiftJis", "lynBase / \x95\xC7 \x8A\x4F\x95\x94\r\n", 932},
        {"HalfWidthKatakana", "lyn\xB1\xB2\r\n", 932},
        {"Utf8", "lyn\xE5\xA3\x81\r\n", 65001},
        {"Utf8FourBytes", "lyn\xF0\x9F\x98\x80\r\n", 65001},
        {"Latin1", "lyncaf\xE9 \xF1\r\n", 0},
        {"StrayByteAmidLongAscii",
         "lyn" + std::string(25, 'a') + "\xA0" + std::string(10, 'b') + "\r\n", 0},
        {"CutShiftJisCharacter", "lyn\x95", 0},
        {"CutUtf8Character", "lyn\xE5\xA3", 932},
        {"Utf8Surrogate", "lyn\xED\xA0\x80\r\n", 0},
        {"OverlongUtf8", "lyn\xC0\x80\r\n", 0},
        {"LongShiftJisLine", "lyn" + std::string(20, 'a') + std::string(40, '\x82') + "\r\n", 932},
        {"Empty", "", 20127},
    };
    // Blocks of 5 bytes end inside characters.
    for (const std::size_t block : {std::size_t{0}, std::size_t{5}}) {
        platform::testing::SetReadBlockBytes(block);
        for (const int codePage : {932, 65001, 1252}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(codePage) + " block " +
                             std::to_string(block));
                ASSERT_TRUE(Read(c.bytes, codePage));
                EXPECT_EQ(jg.FileBytesLookLike(), c.looksLike);
            }
        }
    }
    platform::testing::SetReadBlockBytes(0);
    // A file with a mark, and none read: 0.
    ASSERT_TRUE(Read("\xEF\xBB\xBFlgn\xE5\xA3\x81\r\n", 932));
    EXPECT_EQ(jg.FileBytesLookLike(), 0);
    ASSERT_TRUE(Read("lg0\r\n", 932));
    EXPECT_FALSE(jg.OpenTempFile(dir.file("missing.txt")));
    EXPECT_EQ(jg.FileBytesLookLike(), 0);
}
