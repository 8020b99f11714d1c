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
