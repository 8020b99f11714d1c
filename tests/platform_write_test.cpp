// The way out of the platform layer: encoders that take text in pieces, and replacing a file
// whole through a temporary file beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "platform/TextEncoder.h"
#include "support/PinnedCodePage.h"
#include "support/RandomText.h"
#include "support/TempDir.h"
#include "support/TestEncodings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// text cut at random places, never between the halves of a surrogate pair.
std::vector<std::u16string_view> RandomPieces(std::u16string_view text, std::mt19937& rng) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (rng() % 4 != 0 || (IsHigh(text[i - 1]) && IsLow(text[i]))) continue;
        pieces.push_back(text.substr(start, i - start));
        start = i;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

TEST(TextEncoderTest, PiecesEncodeAsTheWholeText) {
    std::mt19937 rng(5);
    for (const TestEncoding& e : kTestEncodings) {
        SCOPED_TRACE(e.name);
        const PinnedCodePage pinned(e.codePage);
        platform::TextEncoder encoder(e.utf8);
        for (int round = 0; round < 300; ++round) {
            const std::u16string text = RandomText(rng, 200);
            std::string bytes;
            for (const std::u16string_view piece : RandomPieces(text, rng))
                encoder.Append(piece, bytes);
            EXPECT_EQ(bytes, e.utf8 ? platform::EncodeUtf8(text) : platform::EncodeAnsi(text));
        }
    }
}

// Runs of characters outside ASCII longer than the encoder gathers at once, with a character code
// page 932 lacks, a lone surrogate or a surrogate pair at every place of the run, so at every end
// of its gathering in either encoding: the bytes of the whole text, and the characters replaced
// counted one by one (in UTF-8, the lone surrogates).
TEST(TextEncoderTest, LongRunsEncodeAsTheWholeTextAndCountWhatIsReplaced) {
    const PinnedCodePage pinned(932);
    const std::u16string kana(200, u'\u30A2');
    const auto with = [&](std::size_t at, std::u16string_view piece) {
        std::u16string text = kana.substr(0, at);
        text += piece;
        text += std::u16string_view(kana).substr(at + piece.size());
        return text;
    };
    const char16_t lone[] = {0xD800};
    std::vector<std::u16string> texts = {
        kana,
        u"ab" + with(127, u"\u0E01") + u"cd" + kana,
        std::u16string(300, u'\u0E01'),
    };
    for (const std::u16string_view piece :
         {std::u16string_view(u"\u0E01"), std::u16string_view(lone, 1), std::u16string_view(u"😀")})
        for (std::size_t at = 0; at + piece.size() <= kana.size(); ++at)
            texts.push_back(with(at, piece));
    for (const bool utf8 : {false, true}) {
        for (const std::u16string& text : texts) {
            SCOPED_TRACE(::testing::Message() << "UTF-8 " << utf8 << ", " << text.size());
            platform::TextEncoder encoder(utf8);
            std::string bytes;
            encoder.Append(text, bytes);
            EXPECT_EQ(bytes, utf8 ? platform::EncodeUtf8(text) : platform::EncodeAnsi(text));
            std::size_t replaced = 0;
            for (std::size_t k = 0; k < text.size(); ++k) {
                const bool pair = k + 1 < text.size() && IsHigh(text[k]) && IsLow(text[k + 1]);
                const std::u16string_view one(text.data() + k, pair ? 2 : 1);
                k += pair ? 1 : 0;
                const bool lost = utf8 ? one.size() == 1 && (IsHigh(one[0]) || IsLow(one[0]))
                                       : platform::DecodeAnsi(platform::EncodeAnsi(one)) != one;
                if (lost) ++replaced;
            }
            EXPECT_EQ(encoder.Replaced(), replaced);
        }
    }
}

// ---- Replacing a file whole -----------------------------------------------------------------

// What fill does with the writer.
enum class Fill {
    Whole,        // writes the new content in pieces and answers true
    GivesUp,      // writes a part, then answers false
    Throws,       // writes a part, then runs out of memory
    ThrowsOther,  // writes a part, then throws what is no std::exception
    WriteFails,   // the medium takes only a part (the write-failure seam)
};

class ReplaceTest : public ::testing::Test {
  protected:
    ~ReplaceTest() override { platform::testing::FailWritesAfter(-1); }

    bool Replace(const std::u16string& path, Fill how) {
        filled_ = false;
        if (how == Fill::WriteFails) platform::testing::FailWritesAfter(5);
        const bool replaced = platform::ReplaceFileWhole(path, [&](platform::FileWriter& out) {
            filled_ = true;
            const bool first = out.Write("new ");
            if (how == Fill::GivesUp) return false;
            if (how == Fill::Throws) throw std::bad_alloc();
            if (how == Fill::ThrowsOther) throw 42;
            return first && out.Write("content");
        });
        platform::testing::FailWritesAfter(-1);
        return replaced;
    }

    // The names in the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    bool filled_ = false;
};

// Why a replacement failed, by how the content was filled: a fill that gives up is no failure
// of the system's, a write beyond the limit stands for a full medium.
platform::WriteFailure ExpectedFailure(Fill how) {
    switch (how) {
        case Fill::Throws:
        case Fill::ThrowsOther:
            return platform::WriteFailure::Other;
        case Fill::WriteFails:
            return platform::WriteFailure::MediumFull;
        default:
            return platform::WriteFailure::None;
    }
}

TEST_F(ReplaceTest, ReplacedWholeOrLeftAsItWas) {
    for (const bool existed : {false, true}) {
        for (const Fill how :
             {Fill::Whole, Fill::GivesUp, Fill::Throws, Fill::ThrowsOther, Fill::WriteFails}) {
            SCOPED_TRACE(::testing::Message()
                         << "existed " << existed << ", fill " << static_cast<int>(how));
            fs::remove(dir.path() / "f.txt");
            if (existed) dir.write("f.txt", "old");
            const bool replaced = Replace(dir.file("f.txt"), how);
            EXPECT_EQ(replaced, how == Fill::Whole);
            EXPECT_EQ(platform::LastReplaceFailure(), ExpectedFailure(how));
            EXPECT_TRUE(filled_);
            if (replaced) {
                EXPECT_EQ(dir.read("f.txt"), "new content");
            } else {
                EXPECT_EQ(fs::exists(dir.path() / "f.txt"), existed);
                EXPECT_EQ(dir.read("f.txt"), existed ? "old" : "");
            }
            EXPECT_EQ(Entries(), (replaced || existed ? std::vector<std::string>{"f.txt"}
                                                      : std::vector<std::string>{}));
        }
    }
}

TEST_F(ReplaceTest, FolderOfThatNameIsLeftAlone) {
    fs::create_directory(dir.path() / "f.txt");
    EXPECT_FALSE(Replace(dir.file("f.txt"), Fill::Whole));
    EXPECT_EQ(platform::LastReplaceFailure(), platform::WriteFailure::Other);
    EXPECT_FALSE(filled_);
    EXPECT_TRUE(fs::is_empty(dir.path() / "f.txt"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"f.txt"});
}

TEST_F(ReplaceTest, MissingFolderCreatesNothing) {
    EXPECT_FALSE(Replace(dir.file("missing/f.txt"), Fill::Whole));
    EXPECT_EQ(platform::LastReplaceFailure(), platform::WriteFailure::NoFolder);
    EXPECT_TRUE(Entries().empty());
}

// A killed save leaves its temporary file behind; the next save takes a name of its own and
// leaves the leftover as it is (another process might still be writing it).
TEST_F(ReplaceTest, LeftoverTemporaryFilesDoNotDisturbTheNextSave) {
    dir.write("f.txt", "old");
    const std::vector<std::string> leftovers = {"f.txt.~00000000.tmp", "f.txt.~ffffffff.tmp"};
    for (const std::string& name : leftovers)
        dir.write(name, "part of a killed save");
    EXPECT_TRUE(Replace(dir.file("f.txt"), Fill::Whole));
    EXPECT_EQ(dir.read("f.txt"), "new content");
    for (const std::string& name : leftovers)
        EXPECT_EQ(dir.read(name), "part of a killed save");
    EXPECT_EQ(Entries().size(), 3u);
}

// A content of many megabytes, written in pieces of uneven sizes that end anywhere within a
// page, replaces a longer file and reads back whole; a medium that fills up after several
// megabytes leaves the old file as it was.
TEST_F(ReplaceTest, ContentOfManyMegabytesReplacesWholeOrNothing) {
    std::mt19937 rng(21);
    std::string content(13u << 20, '\0');
    for (char& c : content)
        c = static_cast<char>(rng());
    const std::string old(15u << 20, 'o');
    auto fill = [&](platform::FileWriter& out) {
        std::size_t at = 0;
        while (at < content.size()) {
            const std::size_t piece =
                std::min<std::size_t>(1 + rng() % (1u << 20), content.size() - at);
            if (!out.Write(std::string_view(content).substr(at, piece))) return false;
            at += piece;
        }
        return true;
    };
    for (const bool mediumFull : {false, true}) {
        SCOPED_TRACE(mediumFull);
        const std::u16string path = dir.write("f.txt", old);
        if (mediumFull) platform::testing::FailWritesAfter(9 << 20);
        EXPECT_EQ(platform::ReplaceFileWhole(path, fill), !mediumFull);
        platform::testing::FailWritesAfter(-1);
        EXPECT_TRUE(dir.read("f.txt") == (mediumFull ? old : content));
        EXPECT_EQ(Entries(), std::vector<std::string>{"f.txt"});
    }
}

#ifdef _WIN32

TEST_F(ReplaceTest, ReadOnlyFileIsLeftAlone) {
    const std::u16string path = dir.write("f.txt", "old");
    const std::wstring name(path.begin(), path.end());
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine run by the superuser marks a file read-only but still lets it be written.
    const HANDLE writer = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer != INVALID_HANDLE_VALUE) {
        CloseHandle(writer);
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "a read-only file can be written here";
    }
    EXPECT_FALSE(Replace(path, Fill::Whole));
    EXPECT_EQ(platform::LastReplaceFailure(), platform::WriteFailure::NoPermission);
    EXPECT_FALSE(filled_);
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(dir.read("f.txt"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"f.txt"});
}

#else

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The new file takes the permissions of the one it replaces, whatever the umask lets through.
TEST_F(ReplaceTest, ReplacementKeepsThePermissions) {
    for (const mode_t mode : {0600, 0640, 0664, 0444}) {
        SCOPED_TRACE(mode);
        fs::remove(dir.path() / "f.txt");
        dir.write("f.txt", "old");
        ASSERT_EQ(chmod((dir.path() / "f.txt").c_str(), mode), 0);
        // The superuser may write a read-only file; others leave it alone.
        if ((mode & 0200) == 0 && geteuid() != 0) continue;
        EXPECT_TRUE(Replace(dir.file("f.txt"), Fill::Whole));
        EXPECT_EQ(ModeOf(dir.path() / "f.txt"), mode);
    }
}

#endif

}  // namespace
