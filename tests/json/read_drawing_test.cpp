// The document read writes of a drawing whose order list holds entries that name no record in
// use: they are left out, and the document is the one of the drawing without them. Numbers and
// short texts met again, whose JSON texts are copied from the ones written before, against
// std::to_chars and the writer's own text.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileEncoding.h"
#include "JsonWriter.h"
#include "ReadDrawing.h"
#include "lumo/Exchange.h"

namespace {

using namespace lumojson;

std::string Document(TJGdata& d) {
    std::ostringstream out;
    WriteDocument(d, FileEncoding{}, out);
    return out.str();
}

void AddEntry(TJGdata& d, TEntNo e) {
    if (d.EntNo.size() <= static_cast<std::size_t>(d.EntN)) d.EntNo.resize(d.EntN + 1);
    d.EntNo[d.EntN++] = e;
}

TEST(ReadDrawing, OrderEntriesThatNameNoRecordAreLeftOut) {
    struct Case {
        const char* what;
        TEntNo entry;
    };
    const Case cases[] = {
        {"an index beyond the lines in use", {.yn = 1, .no = 2}},
        {"a negative index", {.yn = 1, .no = -1}},
        {"a kind with no record", {.yn = 2, .no = 0}},
    };
    for (const Case& c : cases) {
        TJGdata d;
        d.A_Line(0, 0, 10, 10);
        d.A_Line(10, 10, 20, 0);
        ASSERT_EQ(d.EntN, 2);
        const std::string expected = Document(d);
        ASSERT_NE(expected.find("\"x2\":20"), std::string::npos) << expected;
        AddEntry(d, c.entry);
        EXPECT_EQ(Document(d), expected) << c.what;
    }
}

// The text of a number as the document holds it: std::to_chars' shortest, null for a number
// that has none.
std::string Expected(double value) {
    if (!std::isfinite(value)) return "null";
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The text after each "name": in the document, in order, up to the comma or brace after it.
std::vector<std::string> ValuesOf(const std::string& json, const std::string& name) {
    std::vector<std::string> values;
    const std::string key = '"' + name + "\":";
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
        at += key.size();
        values.push_back(json.substr(at, json.find_first_of(",}", at) - at));
    }
    return values;
}

// A few hundred numbers drawn again and again, so that numbers come back both while their text
// is kept and after another took its place; zero first, then its negative, and numbers that
// have no text.
TEST(ReadDrawing, NumbersMetAgainKeepTheirTexts) {
    std::mt19937_64 random(7);
    std::vector<double> pool = {0.0,
                                -0.0,
                                0.5,
                                45301.0441685784,
                                0.1 + 0.2,
                                1e300,
                                5e-324,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    while (pool.size() < 600) {
        const std::uint64_t bits = random();
        const double any = std::bit_cast<double>(bits);
        const double drawn = static_cast<double>(random() % 10000000) / 1000;  // as drawings hold
        pool.push_back(pool.size() % 2 == 0 && std::isfinite(any) ? any : drawn);
    }
    TJGdata d;
    std::vector<double> written;
    for (int i = 0; i < 3000; ++i) {
        d.A_Line(0, 0, 10, 10);
        TEntLine& line = d.EntLine[d.EntLineN - 1];
        double* coordinates[] = {&line.x1, &line.y1, &line.x2, &line.y2};
        for (double* c : coordinates) {
            *c = i == 0 && c == &line.x1 ? 0.0 : pool[random() % pool.size()];
            written.push_back(*c);
        }
    }
    const std::string document = Document(d);
    const std::string json = document.substr(document.find("\"entities\""));
    const std::vector<std::string> names = {"x1", "y1", "x2", "y2"};
    std::vector<std::vector<std::string>> values;
    for (const std::string& name : names)
        values.push_back(ValuesOf(json, name));
    for (std::size_t k = 0; k < names.size(); ++k)
        ASSERT_EQ(values[k].size(), written.size() / names.size()) << names[k];
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::size_t k = i % names.size();
        ASSERT_EQ(values[k][i / names.size()], Expected(written[i]))
            << "line " << i / names.size() << ", " << names[k];
    }
}

// A text as the writer writes it on its own.
std::string PlainText(const std::u16string& text) {
    std::ostringstream out;
    {
        JsonWriter w(out);
        w.Text(std::u16string_view(text));
    }
    return out.str();
}

// Texts drawn again and again from a pool: short and long ones, ones that share their length
// and first and last units, ones that differ from another only by NUL units after it, escapes,
// a pair and lone surrogates, the longest JSON texts of the units kept; the empty text first.
TEST(ReadDrawing, TextsMetAgainKeepTheirTexts) {
    std::vector<std::u16string> pool = {u"",
                                        u"a",
                                        std::u16string(u"a\0", 2),
                                        std::u16string(1, u'\0'),
                                        u"\u30c6\u30fc\u30d6\u30eb",
                                        u"\u30c6\u30fc\u30eb",
                                        u"\u30c6\u30d6\u30eb",
                                        u"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af",
                                        u"12345678",
                                        u"123456789",
                                        u"a\"b\\c\n\u0001",
                                        u"\U0001F600x",
                                        u"\xD800",
                                        u"x\xDC00y",
                                        std::u16string(8, u'\x01'),
                                        u"\"\x01\\\U0001F600\xD800\x1F\n"};
    std::mt19937 random(11);
    while (pool.size() < 400) {
        std::u16string text(random() % 12, u'a');
        for (char16_t& c : text)
            c = static_cast<char16_t>(random() % 4 == 0 ? 0x3040 + random() % 96
                                                        : 'a' + random() % 3);
        pool.push_back(text);
    }
    TJGdata d;
    std::vector<std::u16string> written;
    for (int i = 0; i < 2000; ++i) {
        d.A_Text(0, 0, 0, 1, 0, u"t");
        TEntText& t = d.EntText[d.EntTextN - 1];
        t.fo = pool[i == 0 ? 0 : random() % pool.size()];
        t.st = pool[random() % pool.size()];
        written.push_back(t.fo);
        written.push_back(t.st);
    }
    const std::string document = Document(d);
    std::size_t at = document.find("\"entities\"");
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string key = i % 2 == 0 ? "\"font\":" : "\"text\":";
        at = document.find(key, at);
        ASSERT_NE(at, std::string::npos) << "text " << i;
        at += key.size();
        const std::string expected = PlainText(written[i]);
        ASSERT_EQ(document.substr(at, expected.size()), expected) << "text " << i;
        ASSERT_EQ(document[at + expected.size()], i % 2 == 0 ? ',' : '}') << "text " << i;
    }
}

}  // namespace
