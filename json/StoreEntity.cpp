/*
 * Turns one entity object of a write document into a record of the drawing. KindCode maps the
 * "kind" word to a code, and WithKindArray hands over that code's record array, so a local record
 * of the matching type is filled field by field through VisitFields. AddRecord then calls the Add
 * overload for that record type, which passes the geometry to the library's adder; if the adder
 * appended a record, TakeFields overwrites it with every field read. StoreEntityInOrder is a
 * faster path that answers null without adding anything whenever it cannot read the entity, so the
 * caller can fall back to StoreEntity.
 */
#include "StoreEntity.h"

#include <type_traits>

#include "EntityFields.h"
#include "FillVisitor.h"
#include "OrderedFields.h"

namespace lumojson {

namespace {

void Add(TJGdata& d, int, const TEntLine& r) {
    d.A_Line(r.x1, r.y1, r.x2, r.y2);
}
void Add(TJGdata& d, int, const TEntCircle& r) {
    d.A_Circle(r.cx, r.cy, r.cr);
}
void Add(TJGdata& d, int, const TEntArc& r) {
    d.A_Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka);
}
void Add(TJGdata& d, int, const TEntText& r) {
    d.A_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st);
}
void Add(TJGdata& d, int, const TEntPnt& r) {
    d.A_Ten(r.px, r.py);
}
void Add(TJGdata& d, int, const TEntMark& r) {
    d.A_Mark(r.px, r.py, r.bai, r.ang, r.cod);
}
void Add(TJGdata& d, int, const TEntDim& r) {
    const TEntLine& l = r.lin;
    const TEntText& t = r.txt;
    d.A_Dim(l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2, t.st);
}
void Add(TJGdata&, int, const TEntBlk&) {}
void Add(TJGdata& d, int, const TEntSld2& r) {
    d.A_Solid2(r.x1, r.y1, r.x2, r.y2);
}
void Add(TJGdata& d, int, const TEntSld3& r) {
    d.A_Solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3);
}
void Add(TJGdata& d, int, const TEntSld4& r) {
    d.A_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
}
// Two adders share this record type: code 12 goes to A_SolidC, and any other code goes to
// A_SolidD.
void Add(TJGdata& d, int code, const TEntSldC& r) {
    if (code == 12)
        d.A_SolidC(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
    else
        d.A_SolidD(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}
// As above: code 14 goes to A_SolidO, and any other code goes to A_SolidG.
void Add(TJGdata& d, int code, const TEntSldD& r) {
    if (code == 14)
        d.A_SolidO(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
    else
        d.A_SolidG(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

// The record the adder appended takes every field of r. A quadrilateral the adder reduced to a
// triangle keeps the triangle's corners and takes the attributes and colour.
template <class Record>
void TakeFields(TJGdata& d, int code, const Record& r) {
    // The adder just appended at EntN - 1. That slot's EntNo gives the kind code actually stored
    // (yn) and the index into that kind's array (no). When yn differs from code, the only case
    // handled is a TEntSld4 stored as a triangle.
    const TEntNo e = d.EntNo[d.EntN - 1];
    if (e.yn == code) {
        WithKindArray(d, code, [&](auto& records, int) {
            // WithKindArray instantiates the lambda for the array of the code's kind. The if
            // constexpr lets the assignment compile only where that array's element type is
            // Record.
            if constexpr (std::is_same_v<std::decay_t<decltype(records[0])>, Record>)
                records[e.no] = r;
        });
    } else if constexpr (std::is_same_v<Record, TEntSld4>) {
        d.EntSld3[e.no].att = r.att;
        d.EntSld3[e.no].Color = r.Color;
    }
}

// Adds r through the adder of its kind, which then takes every field of r.
template <class Record>
void AddRecord(TJGdata& d, int code, const Record& r, StoreCounts& counts) {
    // Code 8 has an empty Add overload, so it is counted in blocks and never reaches an adder.
    if (code == 8) {
        ++counts.blocks;
        return;
    }
    // The adder tells nothing directly. Comparing EntN before and after shows whether it appended,
    // and a dropped degenerate entity is counted.
    const int before = d.EntN;
    Add(d, code, r);
    if (d.EntN == before)
        ++counts.nothingToDraw;
    else
        TakeFields(d, code, r);
}

}  // namespace

void StoreEntity(FlatObject& entity, TJGdata& d, StoreCounts& counts) {
    FillVisitor v(entity);
    const std::string kind = v.Word("kind");
    const int code = KindCode(kind);
    if (code == 0) throw InputError(v.PointerOf("kind"), "unknown kind \"" + kind + "\"");
    WithKindArray(d, code, [&](auto& records, int) {
        std::decay_t<decltype(records[0])> r;
        VisitFields(v, r);
        // Called after VisitFields so that any member no field consumed throws.
        v.RequireAllUsed();
        AddRecord(d, code, r, counts);
    });
}

const char* StoreEntityInOrder(const char* at, const char* end, TJGdata& d, StoreCounts& counts,
                               RememberedAttributes& remembered) {
    OrderedFields v(at, end, remembered);
    const int code = KindCode(v.Word("kind"));
    // An unknown kind answers null, so StoreEntity reads the object again and throws the error.
    if (code == 0) return nullptr;
    const char* after = nullptr;
    WithKindArray(d, code, [&](auto& records, int) {
        std::decay_t<decltype(records[0])> r;
        VisitFields(v, r);
        // Finish answers null when the members were out of order or not all good, and then
        // AddRecord is skipped.
        after = v.Finish();
        if (after) AddRecord(d, code, r, counts);
    });
    return after;
}

}  // namespace lumojson
