// The command buffer's array of lines, held to an array of strings doing the same operations:
// every operation a tool may use, lines that refer to other lines or to themselves, lines longer
// than a block of text, and copies that must not share text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lumo/CommandLines.h"
#include "lumo/Exchange.h"
#include "support/BufferLines.h"

namespace {

using Lines = std::vector<std::u16string>;

Lines Copy(const TCommandLines& lines) {
    return {lines.begin(), lines.end()};
}

// A text of length up to 40, now and then one longer than the first block of text (4096).
std::u16string RandomText(std::mt19937& rng) {
    const std::size_t length = rng() % 50 == 0 ? 5000 + rng() % 5000 : rng() % 41;
    std::u16string text(length, u'a');
    for (char16_t& c : text)
        c = static_cast<char16_t>(u'a' + rng() % 26);
    return text;
}

TEST(CommandLines, BehavesAsAnArrayOfStrings) {
    std::mt19937 rng(2024);
    TCommandLines lines;
    Lines expected;
    for (int step = 0; step < 5000; ++step) {
        const std::size_t n = expected.size();
        const std::size_t i = n > 0 ? rng() % n : 0;
        const std::size_t j = n > 0 ? rng() % n : 0;
        const std::u16string text = RandomText(rng);
        switch (n == 0 ? 0 : rng() % 10) {
            case 0:
            case 1:
                lines.push_back(text);
                expected.push_back(text);
                break;
            case 2:
                lines[i] = text;
                expected[i] = text;
                break;
            case 3:  // another line, or the line itself
                lines[i] = lines[j];
                expected[i] = std::u16string(expected[j]);
                break;
            case 4:  // a part of the line itself
                lines[i] = lines[i].view().substr(expected[i].size() / 3);
                expected[i] = expected[i].substr(expected[i].size() / 3);
                break;
            case 5:
                lines[i] += text;
                expected[i] += text;
                break;
            case 6:  // another line, or the line itself
                lines[i] += lines[j];
                expected[i] += std::u16string(expected[j]);
                break;
            case 7: {
                const std::size_t count = n + rng() % 3 - 1;
                lines.resize(count);
                expected.resize(count);
                break;
            }
            case 8:
                lines[i] = u"";
                expected[i].clear();
                break;
            default: {
                if (rng() % 20 == 0) {  // a few copies of one of the lines, in place of all
                    const std::size_t count = rng() % 5;
                    const std::u16string line = expected[j];
                    lines.assign(count, lines[j]);
                    expected.assign(count, line);
                    break;
                }
                TCommandLines copy(lines);
                lines[i] += u"changed";  // the copy keeps its own text
                ASSERT_EQ(Copy(copy), expected) << "step " << step;
                lines = std::move(copy);
            }
        }
        ASSERT_EQ(Copy(lines), expected) << "step " << step;
    }
}

// A line's place holds lengths up to 2^24 - 2 code units; a longer line keeps its length before
// its text. Lines at and around that length: stored, grown into it, shortened, copied.
TEST(CommandLines, KeepsLinesLongerThanAPlaceHolds) {
    constexpr std::size_t kLong = (std::size_t{1} << 24) - 1;
    const std::u16string text(kLong + 1, u'x');
    const std::u16string_view x(text);
    TCommandLines lines;
    lines.push_back(u"first");
    lines.push_back(x.substr(0, kLong - 1));
    lines.push_back(x.substr(0, kLong + 1));
    lines.push_back(u"grows");
    lines[3] += x.substr(0, kLong - 5);  // exactly the length that no longer fits a place
    auto expectLines = [&lines, x](const std::vector<std::size_t>& xs) {
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].view(), u"first");
        EXPECT_EQ(lines[1].view(), x.substr(0, xs[0]));
        EXPECT_EQ(lines[2].view(), x.substr(0, xs[1]));
        EXPECT_EQ(lines[3].view().substr(0, 5), u"grows");
        EXPECT_EQ(lines[3].view().substr(5), x.substr(0, xs[2]));
    };
    expectLines({kLong - 1, kLong + 1, kLong - 5});
    EXPECT_EQ(lines[3].size(), kLong);
    lines[2] = x.substr(0, kLong);  // shorter, still long, in its own place
    lines[1] += u"x";               // grows into a long line
    expectLines({kLong, kLong, kLong - 5});
    lines[1] = x.substr(0, 3);  // a long line becomes a short one in its place
    expectLines({3, kLong, kLong - 5});
    TCommandLines copy(lines);
    lines.clear();
    lines = std::move(copy);
    expectLines({3, kLong, kLong - 5});
}

TEST(CommandLines, ReadsAndWritesAsTheGuideShows) {
    TJGdata d;
    d.SendMem(u"lg0");
    d.SendMem(u"ly1");
    d.t_Mem[1] = u"ly2";
    d.t_Mem[0] += u"0";  // "lg00"
    const std::u16string first = d.t_Mem[0];
    EXPECT_EQ(first, u"lg00");
    EXPECT_TRUE(d.t_Mem[1] == std::u16string(u"ly2"));
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    EXPECT_EQ(d.t_Mem[2].size(), 0u);  // spare
    EXPECT_EQ(BufferLines(d), (Lines{u"lg00", u"ly2"}));
}

}  // namespace
