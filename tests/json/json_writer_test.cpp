// lumo-json's writer encodes a UTF-16 text into the JSON string itself: it must give what the
// library's UTF-8 encoding, escaped, gives, for every kind of character (escaped ASCII, two-,
// three- and four-byte characters, lone surrogates, at either end of the text), in short texts
// and in long ones that the writer takes in several runs (a pair may straddle two).
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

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

}  // namespace
