// The document read writes of a drawing whose order list holds entries that name no record in
// use: they are left out, and the document is the one of the drawing without them.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "FileEncoding.h"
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

}  // namespace
