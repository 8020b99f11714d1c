// Entity commands: one or a few command lines per entity, geometry only. Degenerate geometry is
// dropped without a trace.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/CommandText.h"
#include "exchange/EntityRules.h"
#include "lumo/Exchange.h"

using namespace lumo::detail;

using geometry::Point;

namespace {

// keyword + " " + x1 y1 x2 y2 + " " + a double quote: the text follows as the next entry.
command::LineBuilder TextHeader(std::u16string_view keyword, double x1, double y1, double x2,
                                double y2) {
    command::LineBuilder line(keyword);
    // The text keywords such as "ch" and "cs" carry no trailing blank, so Blank separates the
    // keyword from the first coordinate. TextHeaderEnd then closes the header with a blank and a
    // double quote.
    line.Blank().Numbers({x1, y1, x2, y2}).TextHeaderEnd();
    return line;
}

// keyword + x y r h ka sa da + the code in decimal.
command::LineBuilder CodedSolidLine(std::u16string_view keyword, double x, double y, double r,
                                    double h, double ka, double sa, double da, int cod) {
    command::LineBuilder line(keyword);
    // The keywords "sc " and "se " end in a blank themselves. The seven numbers, the blank and the
    // code fit the builder's room, which allows eight numbers plus one integer field.
    line.Numbers({x, y, r, h, ka, sa, da}).IntField(cod);
    return line;
}

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (rules::SegmentMissing({x1, y1}, {x2, y2})) return;
    // A line has no keyword of its own, so its command is the four coordinates alone. A line whose
    // two ends coincide is sent nothing at all.
    SendMem(command::NumberLine(u"", {x1, y1, x2, y2}));
}

void TJGdata::S_PLineStart() {
    // A "pl" line opens a polyline block of segment lines, and the "#" line from S_PLineEnd closes
    // that block.
    SendMem(u"pl");
}

void TJGdata::S_PLineEnd() {
    SendMem(u"#");
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    // The buffer grows by one segment; a count a caller set out of its reach (negative, or past
    // the segments held) continues from the segments held.
    const auto held = static_cast<int>(std::min<std::size_t>(t_PLine.size(), INT_MAX - 1));
    // held is capped one below INT_MAX so that the increment cannot overflow. A count below held
    // is kept, so the resize drops everything after the new segment. For example, with 5 segments
    // held and t_PLineN at 2, the buffer becomes 3 long and the new segment goes to index 2.
    if (t_PLineN < 0 || t_PLineN > held) t_PLineN = held;
    ++t_PLineN;
    t_PLine.resize(static_cast<std::size_t>(t_PLineN));
    t_PLine.back() = {px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
    // The count is taken no higher than the buffer's length, so a count a caller raised cannot
    // read past the stored segments.
    const int count = std::min(t_PLineN, static_cast<int>(t_PLine.size()));
    if (count <= 0) return;
    // A single segment is sent as a plain line, without the "pl" and "#" lines around it.
    if (count == 1) {
        const TPLine& s = t_PLine[0];
        S_Line(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    S_PLineStart();
    for (int i = 0; i < count; ++i) {
        const TPLine& s = t_PLine[static_cast<std::size_t>(i)];
        // A degenerate segment is dropped inside S_Line, so the block keeps only the segments that
        // remain. Even when every segment is dropped, "pl" and "#" are still sent.
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    // clear() keeps the buffer's capacity, so the next polyline can reuse that memory.
    t_PLine.clear();
}

void TJGdata::S_Ten(double x, double y) {
    SendMem(command::NumberLine(u"pt ", {x, y}));
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
    // A mark uses the same "pt " keyword as a point, but carries four numbers and a code. A zero
    // scale becomes 1, and a code outside -7 to 11 becomes -3. The view from Done() stays valid
    // until the end of the statement, which covers the SendMem call.
    SendMem(command::LineBuilder(u"pt ")
                .Numbers({x, y, rules::MarkScale(bai), ang})
                .IntField(rules::MarkCode(cod))
                .Done());
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (geometry::RadiusMissing(r)) return;
    SendMem(command::NumberLine(u"ci ", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    // Unlike the store, which keeps a flat ellipse as a plain arc, the command drops it.
    if (geometry::RadiusMissing(r) || geometry::IsZero(h)) return;
    // An arc sends seven numbers, while a circle sends three, so the count of numbers after "ci "
    // tells the two apart.
    SendMem(command::NumberLine(u"ci ", {x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, const std::u16string& m) {
    // A text kind outside 0 to 9 is written with the "ch" keyword. The header and the text go out
    // as two separate entries.
    if (rules::TextSizeMissing(x2, y2) || rules::TextBlank(m)) return;
    SendMem(TextHeader(rules::TextKeyword(no), x1, y1, x2, y2));
    SendMem(m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    const Point p{lx1, ly1};
    const Point q{lx2, ly2};
    // Unlike S_Text, a dimension whose text is blank is still written. Only coinciding ends of its
    // line or a zero text size drop it.
    if (rules::SegmentMissing(p, q) || rules::TextSizeMissing(tx2, ty2)) return;
    SendMem(u"msg");
    SendMem(command::NumberLine(u"", {lx1, ly1, lx2, ly2}));
    SendMem(TextHeader(u"cs", tx1, ty1, tx2, ty2));
    // A dimension without text of its own shows the length of its line.
    if (rules::TextBlank(m)) {
        SendMem(geometry::DimLengthText(p, q));
    } else {
        SendMem(m);
    }
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (rules::SegmentMissing({x1, y1}, {x2, y2})) return;
    SendMem(command::NumberLine(u"sl ", {x1, y1, x2, y2}));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (rules::TriangleMissing({x1, y1}, {x2, y2}, {x3, y3})) return;
    SendMem(command::NumberLine(u"sl ", {x1, y1, x2, y2, x3, y3}));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    const Point p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    const geometry::QuadCorners kept = geometry::ReduceQuad(p);
    // When count is 0, two opposite corners coincide and nothing is sent. When count is 3, the
    // kept corners go through S_Solid3, which checks the triangle again; for example, P1 on P2
    // keeps corners P1, P3 and P4.
    if (kept.count == 4) {
        SendMem(command::NumberLine(u"sl ", {x1, y1, x2, y2, x3, y3, x4, y4}));
    } else if (kept.count == 3) {
        const Point& a = p[kept.index[0]];
        const Point& b = p[kept.index[1]];
        const Point& c = p[kept.index[2]];
        S_Solid3(a.x, a.y, b.x, b.y, c.x, c.y);
    }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
    // "sc" accepts the codes -1, 0, 5 and 100, and "se" accepts only 0 and 100. A solid with any
    // other code is dropped.
    if (rules::CircularSolidMissing(r, h) || !rules::SolidCCodeKnown(cod)) return;
    SendMem(CodedSolidLine(u"sc ", x, y, r, h, ka, sa, da, cod));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
    if (rules::CircularSolidMissing(r, h) || !rules::SolidDCodeKnown(cod)) return;
    SendMem(CodedSolidLine(u"se ", x, y, r, h, ka, sa, da, cod));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    // The inner radius must be above the tolerance and below r minus the tolerance, so r = 5 with
    // ri = 5 is dropped.
    if (rules::RingSolidMissing(r, ri, h)) return;
    SendMem(command::NumberLine(u"so ", {x, y, r, h, ka, sa, da, ri}));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (rules::RingSolidMissing(r, ri, h)) return;
    // The same ring checks apply here as in S_SolidO; only the keyword differs.
    SendMem(command::NumberLine(u"sg ", {x, y, r, h, ka, sa, da, ri}));
}
