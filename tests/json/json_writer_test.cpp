// lumo-json's writer encodes a UTF-16 text into the JSON string itself: it must give what the
// library's UTF-8 encoding, escaped, gives, for every kind of character (escaped ASCII, two-,
// three- and four-byte characters, lone surrogates, at either end of the text), in short texts
// and in long ones that the writer takes in several runs (a pair may straddle two). A document
// of many blocks reaches the stream whole, in writes of whole blocks but the last, whatever
// straddles a block's end (long texts, escaped or not, and room asked for beyond a block).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "JsonWriter.h"
#include "lumo/Platform.h"

namespace {

template <class Text>
std::string Written(const Text& text) {
    std::ostringstream out;
    {
        lumojson::JsonWriter w(out);
        w.Text(text);
    }
    return out.str();
}

TEST(JsonWriter, Utf16TextAsItsUtf8) {
    constexpr char16_t kUnits[] = {u'a',   u'"',   u'\\',  u'\t',  u'\0',  0x1F,   0x7F,
                                   0x80,   0xE9,   0x7FF,  0x800,  0x3042, 0xD7FF, 0xE000,
                                   0xFFFD, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, u' '};
    std::mt19937 random(16);
    for (int i = 0; i < 100000; ++i) {
        std::u16string text;
        const bool longText = i % 500 == 0;
        for (int n = static_cast<int>(longText ? 1100 + random() % 3000 : random() % 6); n > 0; --n)
            text += kUnits[random() % std::size(kUnits)];
        if (longText) text.replace(1023, 2, u"\xD83D\xDE00");  // a pair across the first runs
        ASSERT_EQ(Written(std::u16string_view(text)),
                  Written(std::string_view(platform::EncodeUtf8(text))))
            << "for a text of " << text.size() << " units, the " << i << "th";
    }
}

// A stream buffer that keeps what it receives and the length of each write.
class WriteLog : public std::streambuf {
  public:
    std::string bytes;
    std::vector<std::size_t> writes;

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        bytes.append(s, static_cast<std::size_t>(n));
        writes.push_back(static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        bytes += traits_type::to_char_type(c);
        writes.push_back(1);
        return c;
    }
};

// The JSON string of an ASCII text: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\u00";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

TEST(JsonWriter, BlocksReachTheStreamWhole) {
    WriteLog log;
    std::ostream out(&log);
    std::string want = "[";
    std::mt19937 random(22);
    {
        lumojson::JsonWriter w(out);
        w.StartArray();
        for (int i = 0; i < 3000; ++i) {
            if (i > 0) want += ',';
            if (i % 1000 == 500) {
                // Room beyond a whole block, through the cursor.
                const std::size_t n = 3 * lumojson::JsonWriter::kBlock + 5;
                w.BeginValue();
                char* p = w.Room(n);
                std::memset(p, '7', n);
                w.WrittenTo(p + n);
                want += std::string(n, '7');
                continue;
            }
            const std::size_t size = i % 50 == 0 ? 20000 + random() % 60000 : random() % 300;
            std::string text(size, 'a');
            for (char& c : text)
                c = "ab\"\\\t xyz"[random() % 9];
            if (i % 3 == 0) {
                w.Int(i);
                want += std::to_string(i);
            } else if (i % 3 == 1) {
                w.Text(std::string_view(text));
                want += Quoted(text);
            } else {
                const std::u16string utf16(text.begin(), text.end());
                w.Text(std::u16string_view(utf16));
                want += Quoted(text);
            }
        }
        w.EndArray();
    }
    want += ']';
    ASSERT_EQ(log.bytes, want);
    ASSERT_GT(log.writes.size(), 2u);
    for (std::size_t k = 0; k + 1 < log.writes.size(); ++k)
        EXPECT_EQ(log.writes[k] % lumojson::JsonWriter::kBlock, 0u) << "write " << k;
}

}  // namespace
