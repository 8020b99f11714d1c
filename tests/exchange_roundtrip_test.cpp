// Round trip through the host's format: a drawing read from an exchange file, replayed with
// S_EntAllp, saved, and read again gives the same entities, as far as command lines carry them.
//
// What command lines cannot carry, and is therefore left out of the comparison:
// - header values (paper, scales, text styles, colour values, area, file name), index points,
//   layer names and status values: no command writes them. The receiving drawing is given the
//   sender's text styles, as the host keeps its own, so texts of a predefined style compare whole;
// - the index point an entity refers to ("hhp"), and block inserts: not written;
// - entities whose command drops them as degenerate (a circle of radius 0, for one);
// - attributes a kind's writer does not send: the line type of points, texts and solids, the
//   width of texts and of all solids but "sl" with two points and "se", and the RGB value of a
//   solid whose colour is not 10; the receiving drawing fills them from whatever is in effect;
// - marks "z4" and "z5" together: the reader adds both bits, the writer sends "z5" alone;
// - a dimension's marks: the replay writes them before "msg", and the reader gives them to the
//   dimension line, not to the dimension; the dimension's pen comes from its line part;
// - polyline run numbers: runs come back numbered in the order they are written, after all other
//   entities; and a run whose lines differ in layer or pen comes back split, because the reader
//   ends a run at the attribute line inside it (see RunWithPenChangeComesBackSplit).
// Everything else is compared: kinds, order of the entities outside runs, the runs and their
// lines in order, attributes sent, geometry, texts with blanks and Japanese characters, fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "support/DrawingGenerator.h"
#include "support/PinnedCodePage.h"
#include "support/TempDir.h"
#include "support/TestData.h"

namespace {

void Add(std::string& s, std::initializer_list<double> values) {
    char buf[32];
    for (const double v : values) {
        std::snprintf(buf, sizeof buf, " %.17g", v);
        s += buf;
    }
}

void Add(std::string& s, const char* name, int value) {
    s += ' ';
    s += name;
    s += std::to_string(value);
}

void Add(std::string& s, const std::u16string& text) {
    s += " [" + platform::EncodeUtf8(text) + "]";
}

// Marks as the lines "z1" to "z5" can say them: "z5" excludes "z4".
void AddMarks(std::string& s, const char* name, int attr) {
    Add(s, name, (attr & 16) != 0 ? attr & ~8 : attr);
}

// Layer, colour and marks always; line type and width where the kind's writer sends them.
void AddAttr(std::string& s, const TEntAttr& att, bool ltp, bool wid) {
    Add(s, "lg", att.LGrp);
    Add(s, "ly", att.Lay);
    Add(s, "col", att.Col);
    if (ltp) Add(s, "ltp", att.Ltp);
    if (wid) Add(s, "wid", att.Wid);
    AddMarks(s, "z", att.Attr);
}

void AddText(std::string& s, const TEntText& t) {
    Add(s, "lg", t.att.LGrp);
    Add(s, "ly", t.att.Lay);
    Add(s, "col", t.att.Col);
    Add(s, "no", t.no);
    Add(s, "cc", t.cc);
    Add(s, "cn", t.cn);
    Add(s, {t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2});
    Add(s, t.fo);
    Add(s, t.st);
}

template <class Solid>
void AddSolidColour(std::string& s, const Solid& e, bool wid) {
    AddAttr(s, e.att, false, wid);
    if (e.att.Col == 10) Add(s, "rgb", e.Color);
}

// A dimension as the command lines carry it: layer from the dimension, pen from its line part,
// text settings from its text part. Marks sent are the dimension's; marks received are those of
// the dimension line, and the dimension's own must then be none.
void AddDim(std::string& s, const TEntDim& e, bool received) {
    Add(s, "lg", e.att.LGrp);
    Add(s, "ly", e.att.Lay);
    Add(s, "col", e.lin.att.Col);
    Add(s, "ltp", e.lin.att.Ltp);
    Add(s, "wid", e.lin.att.Wid);
    AddMarks(s, "z", received ? e.lin.att.Attr : e.att.Attr);
    Add(s, "dimz", received ? e.att.Attr : 0);
    Add(s, {e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2});
    AddText(s, e.txt);
}

std::string Describe(const TJGdata& d, const TEntNo& e, bool received) {
    std::string s = std::to_string(e.yn) + ":";
    switch (e.yn) {
        case 1: {
            const TEntLine& l = d.EntLine[e.no];
            AddAttr(s, l.att, true, true);
            Add(s, {l.x1, l.y1, l.x2, l.y2});
            break;
        }
        case 2: {
            const TEntCircle& c = d.EntCirc[e.no];
            AddAttr(s, c.att, true, true);
            Add(s, {c.cx, c.cy, c.cr});
            break;
        }
        case 3: {
            const TEntArc& a = d.EntArc[e.no];
            AddAttr(s, a.att, true, true);
            Add(s, {a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka});
            break;
        }
        case 4:
            AddText(s, d.EntText[e.no]);
            break;
        case 5: {
            const TEntPnt& p = d.EntPnt[e.no];
            AddAttr(s, p.att, false, true);
            Add(s, {p.px, p.py});
            break;
        }
        case 6: {
            const TEntMark& m = d.EntMark[e.no];
            AddAttr(s, m.att, false, true);
            Add(s, {m.px, m.py, m.bai, m.ang});
            Add(s, "cod", m.cod);
            break;
        }
        case 7:
            AddDim(s, d.EntDim[e.no], received);
            break;
        case 9: {
            const TEntSld2& o = d.EntSld2[e.no];
            AddSolidColour(s, o, true);
            Add(s, {o.x1, o.y1, o.x2, o.y2});
            break;
        }
        case 10: {
            const TEntSld3& o = d.EntSld3[e.no];
            AddSolidColour(s, o, false);
            Add(s, {o.x1, o.y1, o.x2, o.y2, o.x3, o.y3});
            break;
        }
        case 11: {
            const TEntSld4& o = d.EntSld4[e.no];
            AddSolidColour(s, o, false);
            Add(s, {o.x1, o.y1, o.x2, o.y2, o.x3, o.y3, o.x4, o.y4});
            break;
        }
        case 12:
        case 13: {
            const TEntSldC& o = e.yn == 12 ? d.EntSldC[e.no] : d.EntSldE[e.no];
            AddSolidColour(s, o, e.yn == 13);
            Add(s, {o.cx, o.cy, o.cr, o.he, o.ka, o.sa, o.da});
            Add(s, "fl", o.fl);
            break;
        }
        case 14:
        case 15: {
            const TEntSldD& o = e.yn == 14 ? d.EntSldO[e.no] : d.EntSldG[e.no];
            AddSolidColour(s, o, false);
            Add(s, {o.cx, o.cy, o.cr, o.he, o.ka, o.sa, o.da, o.ri});
            break;
        }
        default:
            s += " unexpected";
            break;
    }
    return s;
}

// The drawing as command lines carry it: the entities outside polyline runs in order, then each
// run with its lines in order, runs by ascending number. Block inserts and the order positions
// listed in dropped are left out.
std::vector<std::string> Carried(const TJGdata& d, bool received,
                                 const std::set<int>& dropped = {}) {
    std::vector<std::string> out;
    std::map<int, std::vector<std::string>> runs;
    for (int i = 0; i < d.EntN; ++i) {
        const TEntNo& e = d.EntNo[i];
        if (e.yn == 8 || dropped.count(i) != 0) continue;
        const int run = e.yn == 1 ? d.EntLine[e.no].CrvNo : 0;
        (run > 0 ? runs[run] : out).push_back(Describe(d, e, received));
    }
    for (const auto& [number, lines] : runs) {
        out.push_back("run of " + std::to_string(lines.size()));
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

// Compares the two descriptions entity by entity, so that a failure names the first difference.
::testing::AssertionResult SameCarried(const std::vector<std::string>& received,
                                       const std::vector<std::string>& sent) {
    const std::size_t n = std::min(received.size(), sent.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (received[i] != sent[i]) {
            return ::testing::AssertionFailure()
                   << "entry " << i << "\n  received " << received[i] << "\n  sent     " << sent[i];
        }
    }
    if (received.size() != sent.size()) {
        return ::testing::AssertionFailure()
               << received.size() << " entries received, " << sent.size() << " sent";
    }
    return ::testing::AssertionSuccess();
}

// Reads the file into sent, replays it after S_Init, saves the commands, and reads them into
// received, which has the sender's text styles. Returns the bytes written.
std::string RoundTrip(const TempDir& dir, const std::u16string& file, TJGdata& sent,
                      TJGdata& received) {
    sent.OpenTempFile(file);
    sent.S_Init();
    sent.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    const std::u16string out = dir.file("JWC_OUT.TXT");
    EXPECT_TRUE(sent.SaveTempFile(out));
    std::copy(std::begin(sent.Mojisyu), std::end(sent.Mojisyu), std::begin(received.Mojisyu));
    received.OpenTempFile(out);
    return dir.read("JWC_OUT.TXT");
}

}  // namespace

TEST(RoundTrip, EveryKindInBothEncodings) {
    struct Case {
        const char* fixture;
        bool utf8;
    };
    const Case cases[] = {{"roundtrip_drawing_cp932.txt", false},
                          {"roundtrip_drawing_utf8.txt", true}};
    // Block inserts are left out anyway; order position 17 is a circle of radius 0, which the
    // circle command drops.
    const std::set<int> dropped = {17};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const PinnedCodePage cp932(932);
        TempDir dir;
        TJGdata sent;
        TJGdata received;
        const std::string bytes =
            RoundTrip(dir, dir.write("JWC_TEMP.TXT", ReadTestData(c.fixture)), sent, received);
        ASSERT_EQ(sent.EntN, 26);
        EXPECT_EQ(sent.MojiCode, c.utf8);
        EXPECT_EQ(received.MojiCode, c.utf8);
        // CP932 out as in: 壁 is 95 C7 there; UTF-8 with its byte-order mark otherwise.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8);
        EXPECT_EQ(bytes.find("\x95\xC7") != std::string::npos, !c.utf8);
        EXPECT_TRUE(SameCarried(Carried(received, true), Carried(sent, false, dropped)));
        EXPECT_TRUE(received.Zusun);
        // What stays behind: block inserts, index points, header values.
        EXPECT_EQ(received.EntBlkN, 0);
        EXPECT_EQ(received.IPointN, 0);
        EXPECT_EQ(received.EntN, 24);
        EXPECT_EQ(received.ZumenXsize, 1189.0);
        // The texts themselves, spot-checked beside the whole comparison above.
        ASSERT_EQ(received.EntTextN, 5);
        EXPECT_EQ(received.EntText[0].st, u"壁の 名前 A");
        EXPECT_EQ(received.EntText[1].st, u"  A  B  ");
        EXPECT_EQ(received.EntText[3].st, u"テキスト \"引用\" 付き");
        EXPECT_EQ(received.EntText[0].fo, u"ＭＳ 明朝");
        EXPECT_EQ(received.EntDim[0].txt.st, u"50 ｍｍ");
        EXPECT_EQ(received.EntDim[0].lin.att.Attr, 4);
    }
}

// A run whose lines differ in pen: the pen line written inside the polyline ends the run for the
// reader, so the lines after it come back as lines on their own.
TEST(RoundTrip, RunWithPenChangeComesBackSplit) {
    TempDir dir;
    TJGdata sent;
    sent.A_Col(5, 0);
    sent.A_Line(0, 0, 1, 0);
    sent.A_Line(1, 0, 1, 1);
    sent.A_Col(6, 0);
    sent.A_Line(1, 1, 0, 0);
    for (int i = 0; i < 3; ++i)
        sent.EntLine[i].CrvNo = 1;
    sent.S_Init();
    sent.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    const std::u16string out = dir.file("JWC_OUT.TXT");
    ASSERT_TRUE(sent.SaveTempFile(out));
    TJGdata received;
    received.OpenTempFile(out);
    ASSERT_EQ(received.EntLineN, 3);
    EXPECT_EQ(received.EntLine[0].CrvNo, 1);
    EXPECT_EQ(received.EntLine[1].CrvNo, 1);
    EXPECT_EQ(received.EntLine[2].CrvNo, 0);
    EXPECT_EQ(received.EntLine[2].att.Col, 6);
}

// Many generated drawings of up to 60 entities, half of them in UTF-8 with its byte-order mark
// and half in CP932.
TEST(RoundTrip, RandomDrawings) {
    const PinnedCodePage cp932(932);
    std::mt19937 rng(7);
    TempDir dir;
    for (std::uint32_t round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::u16string text = drawing_generator::GenerateDrawing(
            {.entities = std::uniform_int_distribution<int>(0, 60)(rng),
             .seed = round,
             .roundTrip = true});
        const bool utf8 = round % 2 == 0;
        const std::string bytes =
            utf8 ? "\xEF\xBB\xBF" + platform::EncodeUtf8(text) : platform::EncodeAnsi(text);
        if (!utf8) {
            ASSERT_EQ(platform::DecodeAnsi(bytes), text);  // every character is in CP932
        }
        TJGdata sent;
        TJGdata received;
        RoundTrip(dir, dir.write("JWC_TEMP.TXT", bytes), sent, received);
        ASSERT_TRUE(SameCarried(Carried(received, true), Carried(sent, false)))
            << platform::EncodeUtf8(text);
        EXPECT_EQ(received.Zusun, sent.Zusun);
        EXPECT_EQ(received.MojiCode, utf8);
    }
}
