// write's quick way for an entity whose members come in read's order (StoreEntityInOrder)
// against its general way (StoreEntity on the parsed object), on the entities read writes of a
// generated drawing of every kind: each taken as it stands, and changed at random. Blanks
// between its tokens and numbers in any form keep an entity the quick way's, which must then
// store what the general way stores, and give up exactly where the general way finds it wrong.
// Members in another order or missing, other names, other types and escape sequences are left to
// the general way. An entity cut short anywhere is never taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BlockInput.h"
#include "EntityFields.h"
#include "FlatJson.h"
#include "ReadDrawing.h"
#include "StoreEntity.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "support/DrawingGenerator.h"
#include "support/TempDir.h"

namespace {

using namespace lumojson;

// What a way of storing made of one entity: the document read writes of the drawing it stored
// into, with the counts of what it could not store; nothing when it did not take the entity.
struct Stored {
    bool taken = false;
    std::string document;
    int blocks = 0, nothingToDraw = 0;
    bool operator==(const Stored&) const = default;
};

Stored Answer(TJGdata& d, const StoreCounts& counts) {
    std::ostringstream out;
    WriteDocument(d, FileEncoding{}, out);
    return {true, out.str(), counts.blocks, counts.nothingToDraw};
}

// The quick way, with the bytes that BlockInput keeps after the bytes at hand, and the
// attributes remembered from the entities before (none unless given).
Stored Quick(const std::string& entity, RememberedAttributes& remembered) {
    const std::string bytes = entity + std::string(lumojson::kNumberReadRoom, '\0');
    TJGdata d;
    StoreCounts counts;
    const char* end =
        StoreEntityInOrder(bytes.data(), bytes.data() + entity.size(), d, counts, remembered);
    if (!end) {
        EXPECT_EQ(d.EntN, 0) << "given up after storing: " << entity;
        return {};
    }
    EXPECT_EQ(end, bytes.data() + entity.size()) << entity;
    return Answer(d, counts);
}

Stored Quick(const std::string& entity) {
    RememberedAttributes remembered;
    return Quick(entity, remembered);
}

Stored General(const std::string& entity) {
    std::istringstream in("{\"entities\":[" + entity + "]}");
    TJGdata d;
    StoreCounts counts;
    try {
        BlockInput input(in);
        FlatObject top;
        ParseFlat(input, {"entities"}, top,
                  [&](std::string_view, FlatObject& o) { StoreEntity(o, d, counts); }, {});
    } catch (const InputError&) {
        return {};
    }
    return Answer(d, counts);
}

// Adds the entities of a document read wrote: the objects of its array "entities".
void AddEntities(const std::string& document, std::vector<std::string>& entities) {
    int depth = 0;
    bool inString = false;
    std::size_t from = 0;
    for (std::size_t at = document.find("\"entities\":[") + 12; at < document.size(); ++at) {
        const char c = document[at];
        if (inString) {
            if (c == '\\') ++at;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            if (depth++ == 0) from = at;
        } else if (c == '}' && --depth == 0) {
            entities.push_back(document.substr(from, at + 1 - from));
        } else if (c == ']' && depth == 0) {
            return;
        }
    }
}

// The entities of the documents read writes of generated drawings: the benchmarks' mix and the
// round-trip drawings' forms, every kind among them.
std::vector<std::string> MakeEntityTexts() {
    std::vector<std::string> entities;
    for (const bool roundTrip : {false, true}) {
        const std::string text = platform::EncodeUtf8(
            drawing_generator::GenerateDrawing({.entities = 400, .roundTrip = roundTrip}));
        TempDir dir;
        TJGdata d;
        EXPECT_TRUE(d.OpenTempFile(dir.write("drawing.txt", "\xEF\xBB\xBF" + text)));
        std::ostringstream out;
        WriteDocument(d, FileEncoding{}, out);
        AddEntities(out.str(), entities);
    }
    return entities;
}

const std::vector<std::string>& EntityTexts() {
    static const std::vector<std::string> entities = MakeEntityTexts();
    return entities;
}

std::string KindOf(const std::string& entity) {
    const std::size_t at = entity.find("\"kind\":\"") + 8;
    return entity.substr(at, entity.find('"', at) - at);
}

// The tokens of an entity's text: strings, numbers, and the punctuation between them.
struct Token {
    std::size_t at, size;
    char first;  // '"' for a string, a digit or '-' for a number, else the punctuation
};

std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        if (text[i] == '"') {
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            end = std::min(text.find_first_of(",}]", i), text.size());
        }
        tokens.push_back({i, end - i, text[i]});
        i = end;
    }
    return tokens;
}

// A number's text in any of JSON's forms, whole numbers near the range of the integer fields
// among them, and now and then a text that is no JSON number or beyond a double.
std::string RandomNumber(std::mt19937_64& random) {
    static const std::vector<std::string> odd = {
        "01",         "-01",         "1.",          ".5",     "+1", "-",          "1e",
        "1e+",        "0x1",         "1e999",       "-1e400", "00", "2147483647", "-2147483648",
        "2147483648", "-2147483649", "12345678901", "15",     "16", "-0"};
    switch (random() % 4) {
        case 0:
            return odd[random() % odd.size()];
        case 1:
            return std::to_string(static_cast<int>(random() % 41) - 20);
        default:
            break;
    }
    std::string text = random() % 3 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 22);
    text += random() % 4 == 0 ? "0." + std::string(random() % 5, '0') : "";
    text += static_cast<char>('1' + random() % 9);
    for (int k = 1; k < digits; ++k) {
        if (text.find('.') == std::string::npos && random() % 8 == 0) text += '.';
        text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 4 == 0) {
        text += random() % 2 ? "e" : "E";
        text += random() % 3 == 0 ? "-" : random() % 2 ? "+" : "";
        text += std::to_string(random() % 40);
    }
    return text;
}

// One change of an entity's text, and whether it keeps the entity in read's order and form.
struct Change {
    std::string text;
    bool inOrder;
};

std::string Replaced(const std::string& text, const Token& t, const std::string& by) {
    return text.substr(0, t.at) + by + text.substr(t.at + t.size);
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

// Picks a token of text whose first character is one of firsts, and answers its index.
std::size_t Pick(const std::vector<Token>& tokens, std::string_view firsts,
                 std::mt19937_64& random) {
    std::vector<std::size_t> fits;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (firsts.find(tokens[i].first) != std::string_view::npos) fits.push_back(i);
    return fits[random() % fits.size()];
}

// The index of the "," or "}" that ends the member starting at token from (tokens.size() when
// there is none).
std::size_t MemberEnd(const std::vector<Token>& tokens, std::size_t from) {
    int depth = 0;
    for (; from < tokens.size(); ++from) {
        const char c = tokens[from].first;
        if ((c == '}' || c == ',') && depth == 0) break;
        if (c == '{') ++depth;
        if (c == '}') --depth;
    }
    return from;
}

// A change of the kind: 0 to 2 keep read's order and form, 3 to 6 do not.
Change RandomChange(const std::string& text, int kind, std::mt19937_64& random) {
    const std::vector<Token> tokens = Tokens(text);
    const std::string blanks = " \t\r\n";
    switch (kind) {
        case 0: {  // blanks between two tokens, now and then in place of a ","
            if (random() % 8 == 0)
                return {Replaced(text, tokens[Pick(tokens, ",", random)], " "), true};
            const std::size_t at = tokens[1 + random() % (tokens.size() - 1)].at;
            std::string run(1 + random() % 3, ' ');
            for (char& c : run)
                c = blanks[random() % blanks.size()];
            return {text.substr(0, at) + run + text.substr(at), true};
        }
        case 1:
        case 2: {  // a number in another form or of another value
            const Token& t = tokens[Pick(tokens, "-0123456789", random)];
            return {Replaced(text, t, RandomNumber(random)), true};
        }
        case 3: {  // a string with an escape sequence for one of its characters
            const Token& t = tokens[Pick(tokens, "\"", random)];
            if (t.size < 3 || text[t.at + 1] < 0x20 || text[t.at + 1] > 0x7E) return {text, true};
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", text[t.at + 1]);
            return {text.substr(0, t.at + 1) + escape + text.substr(t.at + 2), false};
        }
        case 4: {  // a member name one letter off, longer or shorter
            const std::size_t i = Pick(tokens, "\"", random);
            const Token& t = tokens[i];
            if (i + 1 == tokens.size() || tokens[i + 1].first != ':' || t.size < 3)
                return {text, true};
            std::string name = text.substr(t.at + 1, t.size - 2);
            const std::size_t k = random() % name.size();
            switch (random() % 3) {
                case 0:
                    name[k] = name[k] == 'x' ? 'y' : 'x';
                    break;
                case 1:
                    name = name.substr(0, k) + 'e' + name.substr(k);
                    break;
                default:
                    name.erase(k, 1);
                    break;
            }
            return {Replaced(text, t, Quoted(name)), false};
        }
        case 5: {  // a number as a string
            const Token& t = tokens[Pick(tokens, "-0123456789", random)];
            return {Replaced(text, t, Quoted(text.substr(t.at, t.size))), false};
        }
        default: {  // a member and the next one swapped
            const std::size_t i = Pick(tokens, ",", random);
            const std::size_t j = MemberEnd(tokens, i + 1), k = MemberEnd(tokens, j + 1);
            if (k >= tokens.size() || tokens[j].first != ',') return {text, true};
            const std::size_t a = tokens[i].at + 1, b = tokens[j].at, c = tokens[k].at;
            return {text.substr(0, a) + text.substr(b + 1, c - b - 1) + "," +
                        text.substr(a, b - a) + text.substr(c),
                    false};
        }
    }
}

// The quick way takes what the general way takes, in read's order and form, without escape
// sequences (read writes one for a quotation mark or a backslash in a text).
void ExpectSameWays(const Change& change, RememberedAttributes& remembered) {
    const Stored general = General(change.text);
    const Stored quick = Quick(change.text, remembered);
    const bool escapes = change.text.find('\\') != std::string::npos;
    ASSERT_EQ(quick.taken, general.taken && change.inOrder && !escapes) << change.text;
    if (quick.taken) {
        ASSERT_EQ(quick, general) << change.text;
    }
}

void ExpectSameWays(const Change& change) {
    RememberedAttributes remembered;
    ExpectSameWays(change, remembered);
}

TEST(OrderedFields, TakesEveryKindAsReadWritesIt) {
    std::vector<bool> kinds(kKindCount + 1);
    for (const std::string& e : EntityTexts()) {
        kinds[KindCode(KindOf(e))] = true;
        ExpectSameWays({e, true});
    }
    for (int code = 1; code <= kKindCount; ++code)
        EXPECT_TRUE(kinds[code]) << "no " << kKindNames[code];
}

TEST(OrderedFields, ChangedEntities) {
    const std::string line =
        R"({"kind":"line","attributes":{"indexPoint":0,"layerGroup":8,"layer":10,"colour":4,)"
        R"("lineType":3,"width":3,"marks":0},"polylineRun":0,"x1":26856.2852478364,)"
        R"("y1":-0.5,"x2":1e3,"y2":12})";
    auto with = [&](std::string_view from, std::string_view to) {
        std::string text = line;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<Change> cases = {
        {with(R"(,"x1":)", " ,\n\"x1\"\t:\r "), true},
        {with(R"({"kind")", "{ \"kind\""), true},
        {with(R"("marks":0})", R"("marks":0 })"), true},
        {with("26856.2852478364", "2.68562852478364E4"), true},
        {with("-0.5", "-0"), true},
        {with(R"("layer":10)", R"("layer":-0)"), true},
        {with(R"("colour":4)", R"("colour":-2147483648)"), true},
        {with(R"("layer":10)", R"("layer":16)"), true},
        {with(R"("layer":10)", R"("layer":1.0)"), true},
        {with(R"("layer":10)", R"("layer":1e1)"), true},
        {with(R"("colour":4)", R"("colour":2147483648)"), true},
        {with(R"("colour":4)", R"("colour":04)"), true},
        {with("1e3", "1e999"), true},
        {with("1e3", "1."), true},
        {with(R"(,"x2")", R"( "x2")"), true},
        {with(R"(,"x2")", R"(;"x2")"), true},
        {with(R"("x1")", R"("x12")"), false},
        {with(R"("x1")", R"("x")"), false},
        {with(R"("x1")", R"("X1")"), false},
        {with(R"("x1")", R"("x\u0031")"), false},
        {with(R"("line")", R"("\u006cine")"), false},
        {with(R"("y2":12)", R"("y2":"12")"), false},
        {with(R"(,"y2":12)", ""), false},
        {with(R"(,"y2":12)", R"(,"y2":12,"y3":1)"), false},
        {with(R"("x1":26856.2852478364,"y1":-0.5)", R"("y1":-0.5,"x1":26856.2852478364)"), false},
        {with(R"("kind":"line",)", "").insert(line.size() - 15, R"(,"kind":"line")"), false},
    };
    for (const Change& change : cases)
        ExpectSameWays(change);
}

TEST(OrderedFields, RandomChanges) {
    const std::vector<std::string>& entities = EntityTexts();
    std::mt19937_64 random(22);
    for (int i = 0; i < 5000; ++i) {
        // Changes that keep the order, then perhaps one that does not (which none undoes).
        Change change{entities[random() % entities.size()], true};
        for (int n = 1 + static_cast<int>(random() % 2); n > 0; --n)
            change = RandomChange(change.text, static_cast<int>(random() % 3), random);
        if (random() % 2)
            change = RandomChange(change.text, 3 + static_cast<int>(random() % 4), random);
        ExpectSameWays(change);
    }
}

// The entities in their order, each remembering the attributes of those before: as they come,
// and changed (an attribute's number above all), so that the text remembered is now the same,
// now one byte or blank off.
TEST(OrderedFields, AttributesRememberedFromEntityToEntity) {
    const std::vector<std::string>& entities = EntityTexts();
    std::mt19937_64 random(9);
    RememberedAttributes remembered;
    int same = 0;
    for (std::size_t i = 0; i < 3 * entities.size(); ++i) {
        Change change{entities[i % entities.size()], true};
        const std::string before = remembered.text;
        if (random() % 3 == 0) {
            const std::size_t at = change.text.find("\"attributes\":{") + 14;
            const std::size_t end = change.text.find('}', at);
            const std::vector<Token> tokens = Tokens(change.text.substr(at, end - at));
            const Token& t = tokens[Pick(tokens, "-0123456789", random)];
            change.text.replace(at + t.at, t.size, RandomNumber(random));
        } else if (random() % 3 == 0) {
            change = RandomChange(change.text, static_cast<int>(random() % 3), random);
        }
        same += !before.empty() && change.text.find(before) != std::string::npos;
        ExpectSameWays(change, remembered);
    }
    EXPECT_GT(same, 100);  // entities whose attributes could be taken from those remembered
}

// The first two entities of each kind, cut after each of their bytes, with no attributes
// remembered and with their own.
TEST(OrderedFields, NeverTakesAnEntityCutShort) {
    std::vector<int> seen(kKindCount + 1);
    for (const std::string& e : EntityTexts()) {
        if (seen[KindCode(KindOf(e))]++ >= 2) continue;
        RememberedAttributes own;
        ASSERT_TRUE(Quick(e, own).taken) << e;
        for (std::size_t n = 0; n < e.size(); ++n) {
            ASSERT_FALSE(Quick(e.substr(0, n)).taken) << e.substr(0, n);
            RememberedAttributes remembered = own;
            ASSERT_FALSE(Quick(e.substr(0, n), remembered).taken) << e.substr(0, n);
        }
    }
}

}  // namespace
