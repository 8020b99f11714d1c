// The replay's report: for each entry it writes, whether the commands carry the record as it
// stands. The tests here are the entity commands' own rules (EntityRules.h), so that the report
// says "left out" exactly where a command draws nothing.
#include "exchange/ReplayReport.h"

#include <bit>
#include <cstddef>
#include <type_traits>

#include "exchange/EntityKinds.h"
#include "exchange/EntityRules.h"

using namespace lumo::detail;

namespace {

using K = EntityKinds;
using R = TReplayReason;
using geometry::Point;

// Each reason is one bit of an unsigned mask, at the position of its enumerator value: a reason
// numbered 3 gives 8. NoteEntry turns the bits back into reason indices with countr_zero.
constexpr unsigned Bit(R reason) {
    return 1u << static_cast<unsigned>(reason);
}

// Turns a failed geometry test into the NothingToDraw bit, and a passed one into no reason at all.
unsigned DrawsNothingIf(bool missing) {
    return missing ? Bit(R::NothingToDraw) : 0u;
}

// What keeps an entity of each kind from being written as its record says, beyond the reasons
// common to all kinds.
unsigned Findings(K::Line, const TEntLine& e, const TJGdata&) {
    return DrawsNothingIf(rules::SegmentMissing({e.x1, e.y1}, {e.x2, e.y2}));
}
unsigned Findings(K::Circle, const TEntCircle& e, const TJGdata&) {
    return DrawsNothingIf(geometry::RadiusMissing(e.cr));
}
unsigned Findings(K::Arc, const TEntArc& e, const TJGdata&) {
    return DrawsNothingIf(geometry::RadiusMissing(e.cr) || geometry::IsZero(e.he));
}
// Depends only on the drawing, not on the entity: each text or dimension is flagged while the
// drawing's current font name is empty.
unsigned TextFont(const TJGdata& d) {
    return d.CurFont.empty() ? Bit(R::FontNotInDrawing) : 0u;
}
unsigned Findings(K::Text, const TEntText& e, const TJGdata& d) {
    // An empty size or a blank string returns NothingToDraw on its own, so a text that is left out
    // is never also counted under the font reason.
    if (rules::TextSizeMissing(e.x2, e.y2) || rules::TextBlank(e.st)) return Bit(R::NothingToDraw);
    return TextFont(d);
}
unsigned Findings(K::Point, const TEntPnt&, const TJGdata&) {
    return 0;
}
unsigned Findings(K::Mark, const TEntMark& e, const TJGdata&) {
    // The record counts as replaced when MarkCode would change its code, or when its scale is
    // zero.
    const bool replaced = rules::MarkCode(e.cod) != e.cod || geometry::IsZero(e.bai);
    return replaced ? Bit(R::MarkReplaced) : 0u;
}
unsigned Findings(K::Dim, const TEntDim& e, const TJGdata& d) {
    const TEntLine& l = e.lin;
    if (rules::SegmentMissing({l.x1, l.y1}, {l.x2, l.y2}) ||
        rules::TextSizeMissing(e.txt.x2, e.txt.y2)) {
        return Bit(R::NothingToDraw);
    }
    // The font and blank-text reasons can both apply to one dimension. Neither is in kLeftOut, so
    // such a dimension is counted as written differently.
    return TextFont(d) | (rules::TextBlank(e.txt.st) ? Bit(R::BlankDimText) : 0u);
}
unsigned Findings(K::Block, const TEntBlk&, const TJGdata&) {
    // Always left out, whatever the record holds.
    return Bit(R::BlockInsert);
}
unsigned Findings(K::Solid2, const TEntSld2& e, const TJGdata&) {
    return DrawsNothingIf(rules::SegmentMissing({e.x1, e.y1}, {e.x2, e.y2}));
}
unsigned Findings(K::Solid3, const TEntSld3& e, const TJGdata&) {
    return DrawsNothingIf(rules::TriangleMissing({e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}));
}
unsigned Findings(K::Solid4, const TEntSld4& e, const TJGdata&) {
    const Point p[4] = {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}};
    const geometry::QuadCorners kept = geometry::ReduceQuad(p);
    // Four kept corners mean the quadrilateral is written as it stands. With fewer, only the
    // triangle of the first three kept corners is tested, and zero kept corners draw nothing.
    if (kept.count == 4) return 0;
    return DrawsNothingIf(
        kept.count == 0 ||
        rules::TriangleMissing(p[kept.index[0]], p[kept.index[1]], p[kept.index[2]]));
}
unsigned Findings(K::SolidC, const TEntSldC& e, const TJGdata&) {
    return DrawsNothingIf(rules::CircularSolidMissing(e.cr, e.he) || !rules::SolidCCodeKnown(e.fl));
}
unsigned Findings(K::SolidE, const TEntSldC& e, const TJGdata&) {
    return DrawsNothingIf(rules::CircularSolidMissing(e.cr, e.he) || !rules::SolidDCodeKnown(e.fl));
}
unsigned Findings(K::SolidO, const TEntSldD& e, const TJGdata&) {
    return DrawsNothingIf(rules::RingSolidMissing(e.cr, e.ri, e.he));
}
unsigned Findings(K::SolidG, const TEntSldD& e, const TJGdata&) {
    return DrawsNothingIf(rules::RingSolidMissing(e.cr, e.ri, e.he));
}

// The reasons that leave an entry out; the others have it written differently.
constexpr unsigned kLeftOut = Bit(R::BlockInsert) | Bit(R::EntryOutOfRange) | Bit(R::NothingToDraw);

// Every reason that applies to the entry.
unsigned EntryFindings(const TJGdata& d, const TEntNo& e, bool splitRuns) {
    // Starts as out of range, so an unknown kind, or an index that Holds rejects, reports that
    // reason alone.
    unsigned found = Bit(R::EntryOutOfRange);
    VisitKind(e.yn, [&](auto kind) {
        using Kind = decltype(kind);
        if (!Holds<Kind>(d, e.no)) return;
        const auto& record = RecordAt<Kind>(d, e.no);
        // Plain assignment, not or: a record that is found replaces the out-of-range bit with the
        // kind's own findings.
        found = Findings(kind, record, d);
        // An entry that is left out gets no further reasons, so dropped index-point references or
        // split runs are never counted for it.
        if ((found & kLeftOut) != 0) return;
        if (record.att.IPNo != 0) found |= Bit(R::IndexPointRef);
        if constexpr (std::is_same_v<Kind, K::Line>) {
            // The replay passes splitRuns when it collects no runs, that is from S_EntAll and
            // S_EntAllIf. Only then is a run line written as a line of its own.
            if (splitRuns && record.CrvNo > 0) found |= Bit(R::PolylineSplit);
        }
    });
    return found;
}

}  // namespace

void lumo::detail::replay::NoteEntry(TReplayReport& report, const TJGdata& d, const TEntNo& e,
                                     bool splitRuns) {
    const unsigned found = EntryFindings(d, e, splitRuns);
    // A kind outside 1 to kKindCount is counted in slot 0.
    const std::size_t kind = e.yn >= 1 && e.yn <= kKindCount ? static_cast<std::size_t>(e.yn) : 0;
    // Left out outranks written differently, which outranks written. Found = IndexPointRef only
    // lands in WrittenDifferently, while any kLeftOut bit sends the entry to NotWritten.
    int* const counts = (found & kLeftOut) != 0 ? report.NotWritten
                        : found != 0            ? report.WrittenDifferently
                                                : report.Written;
    ++counts[kind];
    // Most entries have no reason: the loop goes over the reasons found, not over all of them.
    for (unsigned rest = found; rest != 0; rest &= rest - 1)
        ++report.Reasons[std::countr_zero(rest)];
}

bool TReplayReport::Faithful() const {
    // Looks only at the differently and not-written counts of 16 kind slots. A report that counts
    // only written entries, or none at all, is faithful.
    for (int k = 0; k < 16; ++k) {
        if (WrittenDifferently[k] != 0 || NotWritten[k] != 0) return false;
    }
    return true;
}

const char* ReplayReasonText(TReplayReason reason) {
    switch (reason) {
        case R::BlockInsert:
            return "block insert, not written: no command carries it";
        case R::EntryOutOfRange:
            return "order entry of an unknown kind or outside its array, not written";
        case R::NothingToDraw:
            return "nothing to draw (no length, radius, text or direction), not written";
        case R::IndexPointRef:
            return "index-point reference dropped";
        case R::BlankDimText:
            return "dimension of blank text, written with its length as text";
        case R::PolylineSplit:
            return "line of a polyline run, written as a line of its own";
        case R::MarkReplaced:
            return "marked point's code or scale out of range, replaced";
        case R::FontNotInDrawing:
            return "text written with a font the drawing did not name";
    }
    return "";
}
