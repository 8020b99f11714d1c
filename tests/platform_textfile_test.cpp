#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "lumo/Platform.h"
#include "platform/LineReader.h"
#include "platform/PlatformDetail.h"
#include "platform/Seams.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"
#ifndef _WIN32
#include "platform/CharsetNames_posix.h"
#endif

namespace {

namespace fs = std::filesystem;
using platform::TextEncoding;

// "あレイヤ名ｱ\~" in Shift-JIS (code page 932).
constexpr std::string_view kSjisName = "\x82\xA0\x83\x8C\x83\x43\x83\x84\x96\xBC\xB1\x5C\x7E";
constexpr std::u16string_view kJapaneseName = u"\u3042\u30EC\u30A4\u30E4\u540D\uFF71\\~";

std::string Printable(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c < 0x80 && c >= 0x20 ? "%c" : "<%04X>", c);
        out += hex;
    }
    return out;
}

// Every test leaves the operating system's answers as it found them.
class PlatformTest : public ::testing::Test {
  protected:
    ~PlatformTest() override {
        platform::testing::PinAnsiCodePage(0);
        platform::testing::FailWritesAfter(-1);
    }
    TempDir dir;
};

// The bytes of a literal, NULs included.
template <std::size_t N>
constexpr std::string_view Bytes(const char (&literal)[N]) {
    return {literal, N - 1};
}

struct LoadCase {
    const char* name;
    std::string_view bytes;
    int codePage;  // pinned while loading
    std::u16string_view text;
    TextEncoding encoding;
};

const LoadCase kLoadCases[] = {
    {"utf8 bom", Bytes("\xEF\xBB\xBFlg1\r\n\xE3\x81\x82"), 932, u"lg1\r\n\u3042",
     TextEncoding::Utf8},
    {"utf8 bom only", Bytes("\xEF\xBB\xBF"), 932, u"", TextEncoding::Utf8},
    {"utf16le bom",
     Bytes("\xFF\xFE"
           "a\0\x42\x30\r\0\n\0"),
     932, u"a\u3042\r\n", TextEncoding::Utf16LE},
    {"utf16be bom", Bytes("\xFE\xFF\0a\x30\x42\0\r\0\n"), 932, u"a\u3042\r\n",
     TextEncoding::Utf16BE},
    {"utf16be pair", Bytes("\xFE\xFF\xD8\x3D\xDE\x00"), 932, u"\U0001F600", TextEncoding::Utf16BE},
    {"utf16be lone surrogate kept", Bytes("\xFE\xFF\xDC\x00"), 932, u"\xDC00",
     TextEncoding::Utf16BE},
    {"utf16le odd length",
     Bytes("\xFF\xFE"
           "a\0b"),
     932, u"a\uFFFD", TextEncoding::Utf16LE},
    {"utf16be odd length", Bytes("\xFE\xFF\0a\0"), 932, u"a\uFFFD", TextEncoding::Utf16BE},
    {"cp932 without bom", kSjisName, 932, kJapaneseName, TextEncoding::Ansi},
    {"utf8 code page without bom", Bytes("\xE3\x81\x82"), 65001, u"\u3042", TextEncoding::Ansi},
    {"cp1252 without bom", Bytes("caf\xE9"), 1252, u"caf\u00E9", TextEncoding::Ansi},
    {"bom cut short", Bytes("\xEF\xBB"), 1252, u"\u00EF\u00BB", TextEncoding::Ansi},
    {"utf16 bom cut short", Bytes("\xFF"), 1252, u"\u00FF", TextEncoding::Ansi},
    {"empty file", Bytes(""), 932, u"", TextEncoding::Ansi},
    {"nul kept in the text", Bytes("a\0b"), 932, std::u16string_view(u"a\0b", 3),
     TextEncoding::Ansi},
    // A lead byte with a trail byte out of range, and a lead byte at the end of the file.
    {"invalid shift-jis",
     Bytes("a\x81\x20"
           "b\x82"),
     932, u"a\uFFFD b\uFFFD", TextEncoding::Ansi},
    // A truncated sequence, a lone continuation byte, an overlong form, an encoded surrogate, a
    // value above U+10FFFF and a byte that never occurs: each maximal invalid piece gives U+FFFD.
    {"invalid utf8",
     Bytes("\xEF\xBB\xBF"
           "a\xE3\x81"
           "b\x80"
           "c\xC0\xAF"
           "d\xED\xA0\x80"
           "e\xF4\x90\x80\x80"
           "f\xFF"
           "\xF0\x9F\x98\x80"),
     932,
     u"a\uFFFDb\uFFFDc\uFFFD\uFFFDd\uFFFD\uFFFD\uFFFDe\uFFFD\uFFFD\uFFFD\uFFFDf\uFFFD\U0001F600",
     TextEncoding::Utf8},
    // Three-byte characters at the ends of each lead byte's range, and two cut short.
    {"utf8 three-byte characters",
     Bytes("\xEF\xBB\xBF"
           "\xE0\xA0\x80\xE1\x80\x80\xEC\xBF\xBF\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
           "\xE1\x80"
           "a\xEF\xBF"),
     932, u"\u0800\u1000\uCFFF\uD7FF\uE000\uFFFF\uFFFDa\uFFFD", TextEncoding::Utf8},
};

TEST_F(PlatformTest, LoadTextFileDecodesByByteOrderMark) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        platform::testing::PinAnsiCodePage(c.codePage);
        const auto loaded = platform::LoadTextFile(dir.write("f.txt", c.bytes));
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(Printable(loaded->text), Printable(c.text));
        EXPECT_EQ(loaded->encoding, c.encoding);
    }
}

// Large files are decoded inside the buffer they were read into; the result must equal decoding
// the same bytes from a buffer of their own, for long ASCII runs, multi-byte characters and
// invalid bytes alike.
TEST_F(PlatformTest, LoadTextFileDecodesLargeFilesLikeTheDecoders) {
    platform::testing::PinAnsiCodePage(932);
    std::mt19937 random(7);
    const std::string_view pieces[] = {
        "lg1 ",         "12345678.25 -0.5 ", "\r\n", "\n", "\x82\xA0",
        "\xE3\x81\x82", "\xF0\x9F\x98\x80",  "\xB1"};
    std::string body;
    while (body.size() < 300000) {
        if (random() % 8 == 0) {
            body += static_cast<char>(random());
        } else {
            body += pieces[random() % std::size(pieces)];
        }
    }
    struct Case {
        std::string_view mark;
        std::u16string expected;
    };
    const Case cases[] = {
        {"", platform::DecodeAnsi(body)},
        {"\xEF\xBB\xBF", platform::DecodeUtf8(body)},
        {"\xFF\xFE", platform::detail::DecodeUtf16(body, false)},
        {"\xFE\xFF", platform::detail::DecodeUtf16(body, true)},
    };
    for (const Case& c : cases) {
        const auto loaded =
            platform::LoadTextFile(dir.write("big.txt", std::string(c.mark) + body));
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(loaded->text == c.expected) << Printable(c.mark.empty() ? u"ANSI" : u"BOM");
    }
}

// The lines of a file as ReadLines hands them over (byte lines decoded by their decoder, which
// also records whether they came as bytes), and, as the oracle, as LoadTextFile and ForEachLine
// give them from the whole text.
struct FileLines {
    std::optional<TextEncoding> encoding;
    std::vector<std::u16string> lines;
    bool operator==(const FileLines&) const = default;
};

struct RecordedLines final : platform::LineSink {
    void ByteLine(std::string_view line, const platform::ByteDecoder& decoder) override {
        std::u16string text(line.size(), u'\0');
        text.resize(static_cast<std::size_t>(decoder.DecodeTo(line, text.data()) - text.data()));
        read.lines.push_back(text);
        ++byteLines;
    }
    void TextLine(std::u16string_view line) override { read.lines.emplace_back(line); }
    void Progress(std::uint64_t done, std::uint64_t total) override {
        progress.push_back({done, total, read.lines.size()});
    }

    struct Step {
        std::uint64_t done, total;
        std::size_t lines;  // handed over before
    };
    FileLines read;
    std::size_t byteLines = 0;
    std::vector<Step> progress;
};

RecordedLines LinesReadInBlocks(const std::u16string& path) {
    RecordedLines recorded;
    recorded.read.encoding = platform::ReadLines(path, recorded);
    return recorded;
}

FileLines LinesOfTheWholeText(const std::u16string& path) {
    FileLines read;
    const auto loaded = platform::LoadTextFile(path);
    if (!loaded) return read;
    read.encoding = loaded->encoding;
    platform::ForEachLine(loaded->text,
                          [&](std::u16string_view line) { read.lines.emplace_back(line); });
    return read;
}

// Blocks of a few bytes put a block end at every place of these small files.
TEST_F(PlatformTest, ReadLinesGivesTheLinesOfTheWholeText) {
    for (const std::size_t block : {0u, 1u, 2u, 3u, 5u, 8u}) {
        platform::testing::SetReadBlockBytes(block);
        for (const LoadCase& c : kLoadCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", blocks of " << block);
            platform::testing::PinAnsiCodePage(c.codePage);
            const std::u16string file = dir.write("f.txt", c.bytes);
            const RecordedLines recorded = LinesReadInBlocks(file);
            EXPECT_EQ(recorded.read.encoding, c.encoding);
            EXPECT_TRUE(recorded.read == LinesOfTheWholeText(file));
        }
    }
    platform::testing::SetReadBlockBytes(0);
    EXPECT_TRUE(LinesReadInBlocks(dir.file("missing.txt")).read == FileLines{});
}

// Whether the system decodes GB18030 (code page 54936) with its characters of four bytes; one it
// does not know behaves as ASCII (Wine has none).
bool KnowsGb18030() {
    platform::testing::PinAnsiCodePage(54936);
    return platform::DecodeAnsi("\x81\x30\x81\x30").size() == 1;
}

// UTF-8 and the code pages 932, 65001 and 1252 split before decoding; UTF-16 comes as text in
// blocks, and a code page with characters of four bytes (54936 where the system knows it) is
// decoded whole.
TEST_F(PlatformTest, ReadLinesHandsOverBytesWhereTheEncodingSplitsBeforeDecoding) {
    struct Case {
        const char* name;
        std::string_view bytes;
        int codePage;
        bool asBytes;
    };
    const Case cases[] = {
        {"utf8 bom",
         Bytes("\xEF\xBB\xBF"
               "a"),
         932, true},
        {"cp932", Bytes("a"), 932, true},
        {"utf8 code page", Bytes("a"), 65001, true},
        {"cp1252", Bytes("a"), 1252, true},
        {"gb18030", Bytes("a"), 54936, !KnowsGb18030()},
        {"utf16le",
         Bytes("\xFF\xFE"
               "a\0"),
         932, false},
        {"utf16be", Bytes("\xFE\xFF\0a"), 932, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::PinAnsiCodePage(c.codePage);
        const RecordedLines recorded = LinesReadInBlocks(dir.write("f.txt", c.bytes));
        ASSERT_EQ(recorded.read.lines, std::vector<std::u16string>{u"a"});
        EXPECT_EQ(recorded.byteLines, c.asBytes ? 1u : 0u);
    }
}

// A read that fails midway fails the whole: nothing is answered, whatever lines came before.
TEST_F(PlatformTest, ReadLinesFailsWhenReadingFailsMidway) {
    const std::u16string file = dir.write("f.txt", "lg1\r\nlg2\r\nlg3\r\n");
    platform::testing::SetReadBlockBytes(6);
    platform::testing::FailReadsAfter(10);
    const RecordedLines recorded = LinesReadInBlocks(file);
    EXPECT_FALSE(recorded.read.encoding.has_value());
    EXPECT_EQ(recorded.read.lines, std::vector<std::u16string>{u"lg1"});
    platform::testing::FailReadsAfter(-1);
    platform::testing::SetReadBlockBytes(0);
    EXPECT_TRUE(LinesReadInBlocks(file).read.encoding.has_value());
}

// Files of many blocks in every encoding: every kind of line break, multi-byte characters and
// invalid bytes at arbitrary places, a line longer than a block, a NUL far into the file, and a
// last odd byte in UTF-16. Code page 54936 has four-byte characters and is decoded as a whole
// where the system knows it.
TEST_F(PlatformTest, ReadLinesSplitsLargeFilesIntoBlocksWithoutChangingALine) {
    std::mt19937 random(5);
    const std::string_view pieces[] = {
        "lg1 ", "12345678.25 -0.5 ", "\r\n",         "\n",
        "\r",   "\x82\xA0",          "\xE3\x81\x82", "\xF0\x9F\x98\x80",
        "\xB1", "\x81\x30\x81\x30"};
    std::string body;
    while (body.size() < 400000) {
        if (body.size() > 100000 && body.size() < 101000) body += std::string(150000, 'x');
        if (random() % 8 == 0) {
            body += static_cast<char>(random() % 255 + 1);
        } else {
            body += pieces[random() % std::size(pieces)];
        }
    }
    const std::string withNul = body.substr(0, 300001) + '\0' + body.substr(300001);
    for (const int codePage : {932, 54936}) {
        platform::testing::PinAnsiCodePage(codePage);
        for (const bool nul : {false, true}) {
            const std::string& bytes = nul ? withNul : body;
            const std::u16string units = platform::DecodeAnsi(bytes);
            const std::string files[] = {bytes, "\xEF\xBB\xBF" + bytes,
                                         "\xFF\xFE" + Utf16Bytes(units, false) + "x",
                                         "\xFE\xFF" + Utf16Bytes(units, true)};
            const char* const names[] = {"ANSI", "UTF-8", "UTF-16 LE", "UTF-16 BE"};
            for (std::size_t k = 0; k < std::size(files); ++k) {
                SCOPED_TRACE(testing::Message() << names[k] << ", code page " << codePage
                                                << (nul ? ", with a NUL" : ""));
                const std::u16string file = dir.write("big.txt", files[k]);
                const FileLines read = LinesReadInBlocks(file).read;
                EXPECT_GT(read.lines.size(), 1000u);
                EXPECT_TRUE(read == LinesOfTheWholeText(file));
            }
        }
    }
}

TEST_F(PlatformTest, LoadTextFileFindsNothingToRead) {
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(platform::LoadTextFile(dir.file("missing.txt")).has_value());
    EXPECT_FALSE(platform::LoadTextFile(dir.file("folder")).has_value());
    EXPECT_FALSE(platform::LoadTextFile(u"").has_value());
    EXPECT_FALSE(platform::LoadTextFile(dir.file("f.txt") + std::u16string(1, u'\0')).has_value());
}

TEST_F(PlatformTest, FileNamesWithJapaneseCharactersWork) {
    const std::u16string name =
        (dir.path() / fs::path(std::u16string(kJapaneseName.substr(0, 5)) + u".txt")).u16string();
    if (!std::ofstream(fs::path(name)).is_open()) {
        // Wine maps file names to the character set of its locale; when that locale is not
        // installed on the machine, no program under it can create this file.
        GTEST_SKIP() << "the file system cannot hold Japanese file names here";
    }
    ASSERT_TRUE(platform::WriteWholeFile(name, "\xEF\xBB\xBFok"));
    EXPECT_TRUE(fs::exists(fs::path(name)));
    EXPECT_TRUE(platform::FileExists(name));
    const auto loaded = platform::LoadTextFile(name);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->text, u"ok");
    EXPECT_TRUE(platform::DeleteFile(name));
}

#ifdef _WIN32
// The file is opened so that others may read but not write it: a writer already at work keeps
// the reader out.
TEST_F(PlatformTest, LoadTextFileFailsWhileAnotherProgramWritesTheFile) {
    const std::u16string file = dir.write("f.txt", "lg1");
    std::ofstream writer(fs::path(file), std::ios::app);
    ASSERT_TRUE(writer.is_open());
    EXPECT_FALSE(platform::LoadTextFile(file).has_value());
    writer.close();
    EXPECT_TRUE(platform::LoadTextFile(file).has_value());
}
#endif

struct LinesCase {
    std::u16string_view text;
    std::vector<std::u16string_view> lines;
};

TEST(ForEachLine, SplitsAtEveryKindOfLineBreakAndStopsAtNul) {
    const LinesCase cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\rb\r", {u"a", u"b"}},
        {u"a\nb\n", {u"a", u"b"}},
        {u"a\n\nb", {u"a", u"", u"b"}},
        {u"\n", {u""}},
        {u"\r\n\r\n", {u"", u""}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"a\n\rb", {u"a", u"", u"b"}},
        {u"a\tb \x0B\x0C", {u"a\tb \x0B\x0C"}},
        {std::u16string_view(u"ab\0cd\ne", 7), {u"ab"}},
        {std::u16string_view(u"a\nb\0\nc", 6), {u"a", u"b"}},
        {std::u16string_view(u"a\n\0", 3), {u"a"}},
        {std::u16string_view(u"\0abc", 4), {}},
    };
    for (const LinesCase& c : cases) {
        std::vector<std::u16string_view> lines;
        const bool whole =
            platform::ForEachLine(c.text, [&](std::u16string_view line) { lines.push_back(line); });
        EXPECT_EQ(lines, c.lines) << Printable(c.text);
        // It answers whether it reached the end, that is, whether no NUL ended the text.
        EXPECT_EQ(whole, c.text.find(u'\0') == std::u16string_view::npos) << Printable(c.text);
    }
}

// Long texts take the path that looks at many code units at a time; a plain loop is the oracle.
std::vector<std::u16string_view> LinesOneUnitAtATime(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0, i = 0;
    for (; i < text.size() && text[i] != u'\0'; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (i > start) lines.push_back(text.substr(start, i - start));
    return lines;
}

TEST(ForEachLine, SplitsLongTextsLikeAPlainLoop) {
    std::mt19937 random(13);
    const char16_t pool[] = {u'a',    u' ',      u'\t',     u'\x0B',   u'\x0D',  u'\x0A',
                             u'\x0E', u'\x8D0A', u'\x0A0D', u'\xFF0A', u'\x3042'};
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 200);
        for (int k = 0; k < length; ++k)
            text += random() % 6 == 0 ? pool[random() % std::size(pool)] : u'x';
        if (round % 3 == 0 && !text.empty()) text[random() % text.size()] = u'\0';
        std::vector<std::u16string_view> lines;
        platform::ForEachLine(text, [&](std::u16string_view line) { lines.push_back(line); });
        EXPECT_EQ(lines, LinesOneUnitAtATime(text)) << Printable(text);
    }
}

struct EncodeCase {
    int codePage;
    std::u16string_view text;
    std::string_view bytes;
};

TEST_F(PlatformTest, EncodeAnsiUsesThePinnedCodePageAndReplacesWhatItLacks) {
    const EncodeCase cases[] = {
        {932, kJapaneseName, kSjisName},
        {932, u"a\uAC00b", "a?b"},  // Hangul is not in Shift-JIS
        {65001, u"\u3042", "\xE3\x81\x82"},
        {65001, u"a\xD800", "a\xEF\xBF\xBD"},
        {1252, u"caf\u00E9", "caf\xE9"},
        {1252, u"\u3042", "?"},
        {20127, u"a\u3042", "a?"},
        {12345, u"a\u00E9", "a?"},  // a code page the system does not know acts as ASCII
    };
    for (const EncodeCase& c : cases) {
        platform::testing::PinAnsiCodePage(c.codePage);
        EXPECT_EQ(platform::AnsiCodePage(), c.codePage);
        EXPECT_EQ(platform::EncodeAnsi(c.text), c.bytes) << c.codePage << Printable(c.text);
    }
}

TEST_F(PlatformTest, UnknownCodePageDecodesAsAscii) {
    platform::testing::PinAnsiCodePage(12345);
    EXPECT_EQ(platform::DecodeAnsi("a\xE9"), u"a\uFFFD");
}

// The table-driven decoder must give what the system's own conversion gives for every character
// the code page has: the system encodes all of them, and both decoders read the result.
TEST_F(PlatformTest, Cp932DecodingAgreesWithTheSystemForEveryCharacter) {
    platform::testing::PinAnsiCodePage(932);
    const auto converter = platform::detail::CodePageConverter::Open(932);
    ASSERT_NE(converter, nullptr);
    std::u16string all;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all += static_cast<char16_t>(c);
    }
    const std::string bytes = converter->EncodeAll(all);
    ASSERT_GT(bytes.size(), 10000u);
    std::size_t replaced = 0;
    EXPECT_EQ(platform::DecodeAnsi(bytes), converter->DecodeAll(bytes, replaced));
    EXPECT_EQ(replaced, 0u);
}

#ifndef _WIN32
// iconv, one call over the whole text with the same recovery, is the oracle for the tables on
// arbitrary bytes, valid or not, and for the count of what they replaced.
TEST_F(PlatformTest, Cp932DecodingAgreesWithIconvOnArbitraryBytes) {
    platform::testing::PinAnsiCodePage(932);
    const auto converter = platform::detail::CodePageConverter::Open(932);
    ASSERT_NE(converter, nullptr);
    std::mt19937 random(932);
    // Any bytes; then mostly ASCII, whose runs are copied many at a time.
    for (const unsigned asciiOdds : {0u, 12u}) {
        std::string bytes(200000, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() % (asciiOdds + 1) != 0 ? random() % 0x80 : random());
        std::size_t byTable = 0, byIconv = 0;
        EXPECT_EQ(platform::detail::DecodeCodePage(932, bytes, byTable),
                  converter->DecodeAll(bytes, byIconv))
            << asciiOdds;
        EXPECT_EQ(byTable, byIconv) << asciiOdds;
        EXPECT_GT(byTable, 0u);
    }
}

TEST(CharsetNames, MapLocaleCharsetsToCodePages) {
    const std::pair<std::string_view, int> cases[] = {
        {"UTF-8", 65001},      {"utf8", 65001},
        {"SHIFT_JIS", 932},    {"Shift-JIS", 932},
        {"SJIS", 932},         {"CP932", 932},
        {"EUC-JP", 20932},     {"ANSI_X3.4-1968", 20127},
        {"ISO-8859-1", 28591}, {"ISO-8859-15", 28605},
        {"CP1252", 1252},      {"GB18030", 54936},
        {"nonsense", 20127},
    };
    for (const auto& [charset, codePage] : cases) {
        EXPECT_EQ(platform::detail::CodePageOfCharset(charset), codePage) << charset;
    }
    EXPECT_EQ(platform::detail::IconvNameOfCodePage(932), "CP932");
    EXPECT_EQ(platform::detail::IconvNameOfCodePage(28605), "ISO-8859-15");
    EXPECT_EQ(platform::detail::IconvNameOfCodePage(20127), "ASCII");
}
#else
// The test runner starts Wine with a Japanese locale, whose active code page is 932.
TEST(AnsiCodePage, IsTheActiveCodePageOfTheProcess) {
    EXPECT_EQ(platform::AnsiCodePage(), 932);
}
#endif

TEST_F(PlatformTest, AnsiTextRoundTripsUnderCp932) {
    platform::testing::PinAnsiCodePage(932);
    const std::u16string text = u"lgn \"\u30EC\u30A4\u30E4\uFF71\uFF9F~\\ 1.5\r\n";
    EXPECT_EQ(platform::DecodeAnsi(platform::EncodeAnsi(text)), text);
}

TEST(Utf8, EncodesSurrogatePairsAndReplacesLoneSurrogates) {
    const std::pair<std::u16string_view, std::string_view> cases[] = {
        {u"a", "a"},
        {u"\u00E9\u3042", "\xC3\xA9\xE3\x81\x82"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\xD83D", "\xEF\xBF\xBD"},
        {u"\xDE00x", "\xEF\xBF\xBDx"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {std::u16string_view(u"\0", 1), std::string_view("\0", 1)},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(platform::EncodeUtf8(text), bytes) << Printable(text);
    }
}

TEST(Utf8, RoundTripsRandomTextAcrossTheAsciiFastPath) {
    std::mt19937 random(8);
    const char32_t pool[] = {U'a', U'0', U' ', U'\u00E9', U'\u3042', U'\uFF71', U'\U0001F600'};
    for (int round = 0; round < 200; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 80);
        for (int k = 0; k < length; ++k) {
            // Long ASCII runs, broken now and then at any place within a block of sixteen bytes.
            const char32_t c = random() % 16 == 0 ? pool[random() % 7]
                                                  : static_cast<char32_t>(U'a' + random() % 26);
            if (c >= 0x10000) {
                text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(c);
            }
        }
        EXPECT_EQ(platform::DecodeUtf8(platform::EncodeUtf8(text)), text) << Printable(text);
    }
}

TEST_F(PlatformTest, WriteWholeFileCreatesOrTruncatesAndKeepsBytesAsTheyAre) {
    const std::u16string file = dir.write("f.txt", "a much longer old content");
    const std::string bytes("hq\r\n\0\n", 6);
    EXPECT_TRUE(platform::WriteWholeFile(file, bytes));
    EXPECT_EQ(dir.read("f.txt"), bytes);
    EXPECT_TRUE(platform::WriteWholeFile(dir.file("new.txt"), ""));
    EXPECT_TRUE(fs::exists(dir.path() / "new.txt"));
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("missing/f.txt"), "x"));
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("folder"), "x"));
}

// The caller deletes a file after a failed write only when the write had changed it.
TEST_F(PlatformTest, WriteWholeFileTellsWhetherTheFileWasOpened) {
    bool opened = true;
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("missing/f.txt"), "x", &opened));
    EXPECT_FALSE(opened);
    fs::create_directory(dir.path() / "folder");
    opened = true;
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("folder"), "x", &opened));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(platform::WriteWholeFile(dir.file("f.txt"), "x", &opened));
    EXPECT_TRUE(opened);
    platform::testing::FailWritesAfter(0);
    opened = false;
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("f.txt"), "hq\r\n", &opened));
    EXPECT_TRUE(opened);
    platform::testing::FailWritesAfter(-1);
}

TEST_F(PlatformTest, FailedWriteLeavesTheBytesWrittenSoFar) {
    platform::testing::FailWritesAfter(5);
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("f.txt"), "hello world"));
    EXPECT_EQ(dir.read("f.txt"), "hello");
    EXPECT_TRUE(platform::FileExists(dir.file("f.txt")));
    EXPECT_TRUE(platform::WriteWholeFile(dir.file("g.txt"), "hello"));    // fits the limit
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("g.txt"), "hello!"));  // every write is limited

    platform::testing::FailWritesAfter(0);
    EXPECT_FALSE(platform::WriteWholeFile(dir.file("f.txt"), "hq\r\n"));
    EXPECT_TRUE(fs::exists(dir.path() / "f.txt"));
    EXPECT_EQ(dir.read("f.txt"), "");

    platform::testing::FailWritesAfter(-1);
    EXPECT_TRUE(platform::WriteWholeFile(dir.file("f.txt"), "hello world"));
    EXPECT_EQ(dir.read("f.txt"), "hello world");
}

TEST_F(PlatformTest, FileExistsExcludesFoldersAndMissingEntries) {
    fs::create_directory(dir.path() / "folder");
    EXPECT_TRUE(platform::FileExists(dir.write("f.txt", "")));
    EXPECT_FALSE(platform::FileExists(dir.file("folder")));
    EXPECT_FALSE(platform::FileExists(dir.file("missing.txt")));
    EXPECT_FALSE(platform::FileExists(u""));
}

#ifndef _WIN32
TEST_F(PlatformTest, FileExistsFollowsSymbolicLinks) {
    fs::create_directory(dir.path() / "folder");
    dir.write("f.txt", "x");
    fs::create_symlink(dir.path() / "f.txt", dir.path() / "to-file");
    fs::create_directory_symlink(dir.path() / "folder", dir.path() / "to-folder");
    fs::create_symlink(dir.path() / "gone.txt", dir.path() / "broken");
    EXPECT_TRUE(platform::FileExists(dir.file("to-file")));
    EXPECT_FALSE(platform::FileExists(dir.file("to-folder")));
    EXPECT_FALSE(platform::FileExists(dir.file("broken")));
}
#endif

TEST_F(PlatformTest, DeleteFileAnswersFalseInsteadOfThrowing) {
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(platform::DeleteFile(dir.file("missing.txt")));
    EXPECT_FALSE(platform::DeleteFile(dir.file("folder")));
    EXPECT_FALSE(platform::DeleteFile(u""));
    EXPECT_TRUE(platform::DeleteFile(dir.write("f.txt", "x")));
    EXPECT_FALSE(fs::exists(dir.path() / "f.txt"));
}

TEST(ExecutablePath, NamesTheRunningTestProgram) {
    const std::u16string path = platform::ExecutablePath();
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_NE(fs::path(path).filename().u16string().find(u"util_tests"), std::u16string::npos);
    EXPECT_TRUE(fs::path(path).is_absolute());
}

}  // namespace

// After every block but the last: the bytes the lines so far took (the mark included), of the
// file's size; the unfinished line of a block is not counted before it is finished.
TEST_F(PlatformTest, ReadLinesReportsItsProgressAfterEachBlock) {
    const std::u16string file = dir.write("f.txt", "\xEF\xBB\xBFhk 0\r\nbz\n\nlast");
    platform::testing::SetReadBlockBytes(8);
    const RecordedLines recorded = LinesReadInBlocks(file);
    platform::testing::SetReadBlockBytes(0);
    EXPECT_EQ(recorded.read.lines, (std::vector<std::u16string>{u"hk 0", u"bz", u"", u"last"}));
    ASSERT_EQ(recorded.progress.size(), 2u);
    EXPECT_EQ(recorded.progress[0].done, 9u);  // the mark, "hk 0" and CR LF
    EXPECT_EQ(recorded.progress[0].lines, 1u);
    EXPECT_EQ(recorded.progress[1].done, 13u);  // then "bz", LF, LF
    EXPECT_EQ(recorded.progress[1].lines, 3u);
    for (const RecordedLines::Step& step : recorded.progress)
        EXPECT_EQ(step.total, 17u);
}

// UTF-16 counts its progress in bytes too: the mark and two bytes a unit.
TEST_F(PlatformTest, ReadLinesReportsTheProgressOfUtf16InBytes) {
    const std::u16string file =
        dir.write("f.txt", "\xFE\xFF" + Utf16Bytes(u"hk 0\r\nbz\nlast", true));
    platform::testing::SetReadBlockBytes(12);
    const RecordedLines recorded = LinesReadInBlocks(file);
    platform::testing::SetReadBlockBytes(0);
    EXPECT_EQ(recorded.read.lines, (std::vector<std::u16string>{u"hk 0", u"bz", u"last"}));
    ASSERT_EQ(recorded.progress.size(), 2u);
    EXPECT_EQ(recorded.progress[0].done, 14u);  // the mark, "hk 0" and CR LF
    EXPECT_EQ(recorded.progress[1].done, 20u);  // then "bz", LF
    EXPECT_EQ(recorded.progress[1].total, 28u);
}
