// The entity kinds of the JSON document: each kind's name, and each record's fields described
// once, for a visitor that either writes them (read) or fills them (write). The visitor offers
//   Int(name, int&), Int(name, int&, min, max), Num(name, double&), Text(name, std::u16string&),
//   Object(name, fn): fn visits the fields of a nested object.
#pragma once

#include <string_view>

#include "lumo/Exchange.h"

namespace lumojson {

// Kind names by kind code (1 to 15); 0 is no kind.
inline constexpr std::string_view kKindNames[] = {
    "",          "line",        "circle", "arc",    "text",   "point",   "markedPoint",
    "dimension", "blockInsert", "solid2", "solid3", "solid4", "solidSC", "solidSE",
    "solidSO",   "solidSG"};
// The highest kind code, and the bound KindCode and WithKindArray keep; kKindNames has one entry
// more because index 0 holds the empty no-kind name.
inline constexpr int kKindCount = 15;

// The kind code of a name, 0 for none.
inline int KindCode(std::string_view name) {
    // The search starts at code 1, so the empty entry at index 0 is never compared and an empty
    // name falls through to 0, like any unknown one.
    for (int code = 1; code <= kKindCount; ++code)
        if (kKindNames[code] == name) return code;
    return 0;
}

// The seven attribute fields of every entity kind; the layer group and layer are held to 0 to 15,
// matching the 16 groups of 16 layers that DrawingFields.h indexes as g * 16 + l.
template <class V>
void VisitFields(V& v, TEntAttr& a) {
    v.Int("indexPoint", a.IPNo);
    v.Int("layerGroup", a.LGrp, 0, 15);
    v.Int("layer", a.Lay, 0, 15);
    v.Int("colour", a.Col);
    v.Int("lineType", a.Ltp);
    v.Int("width", a.Wid);
    v.Int("marks", a.Attr);
}

// A visitor that takes the attributes object as one value offers Attributes(name, a).
template <class V>
void VisitAttributes(V& v, TEntAttr& a) {
    // Chosen at compile time: a visitor without Attributes gets the same "attributes" object field
    // by field, so either way the document has the same shape.
    if constexpr (requires { v.Attributes("attributes", a); })
        v.Attributes("attributes", a);
    else
        v.Object("attributes", [&] { VisitFields(v, a); });
}

template <class V>
void VisitFields(V& v, TEntLine& r) {
    VisitAttributes(v, r.att);
    v.Int("polylineRun", r.CrvNo);
    v.Num("x1", r.x1);
    v.Num("y1", r.y1);
    v.Num("x2", r.x2);
    v.Num("y2", r.y2);
}

// Shared by circle, arc and both round solids, so their centre and radius carry the same names in
// the same order.
template <class V>
void VisitCentre(V& v, double& cx, double& cy, double& cr) {
    v.Num("centreX", cx);
    v.Num("centreY", cy);
    v.Num("radius", cr);
}

template <class V>
void VisitFields(V& v, TEntCircle& r) {
    VisitAttributes(v, r.att);
    VisitCentre(v, r.cx, r.cy, r.cr);
}

template <class V>
void VisitFields(V& v, TEntArc& r) {
    VisitAttributes(v, r.att);
    VisitCentre(v, r.cx, r.cy, r.cr);
    v.Num("startAngle", r.sa);
    v.Num("endAngle", r.ea);
    v.Num("flattening", r.he);
    v.Num("tilt", r.ka);
}

template <class V>
void VisitFields(V& v, TEntText& r) {
    VisitAttributes(v, r.att);
    // The text kind is held to 0 to 9; any other value fails the range check of a filling visitor.
    v.Int("textKind", r.no, 0, 9);
    v.Int("ccValue", r.cc);
    v.Int("style", r.cn);
    v.Num("charWidth", r.mw);
    v.Num("charHeight", r.mh);
    v.Num("charSpacing", r.md);
    v.Num("x", r.x1);
    v.Num("y", r.y1);
    v.Num("directionX", r.x2);
    v.Num("directionY", r.y2);
    v.Text("font", r.fo);
    v.Text("text", r.st);
}

template <class V>
void VisitFields(V& v, TEntPnt& r) {
    VisitAttributes(v, r.att);
    v.Num("x", r.px);
    v.Num("y", r.py);
}

template <class V>
void VisitFields(V& v, TEntMark& r) {
    VisitAttributes(v, r.att);
    v.Num("x", r.px);
    v.Num("y", r.py);
    v.Num("scale", r.bai);
    v.Num("angle", r.ang);
    v.Int("markCode", r.cod);
}

// A dimension holds three attribute objects: its own, plus one each inside the nested "line" and
// "text", which reuse the line and text descriptions whole.
template <class V>
void VisitFields(V& v, TEntDim& r) {
    VisitAttributes(v, r.att);
    v.Object("line", [&] { VisitFields(v, r.lin); });
    v.Object("text", [&] { VisitFields(v, r.txt); });
}

template <class V>
void VisitFields(V& v, TEntBlk& r) {
    VisitAttributes(v, r.att);
    v.Num("x", r.px);
    v.Num("y", r.py);
    v.Text("blockName", r.nam);
}

// The head of every solid kind: its attributes followed by its own solid colour.
template <class V>
void VisitSolidHead(V& v, TEntAttr& att, int& color) {
    VisitAttributes(v, att);
    v.Int("solidColour", color);
}

template <class V>
void VisitFields(V& v, TEntSld2& r) {
    VisitSolidHead(v, r.att, r.Color);
    v.Num("x1", r.x1);
    v.Num("y1", r.y1);
    v.Num("x2", r.x2);
    v.Num("y2", r.y2);
}

template <class V>
void VisitFields(V& v, TEntSld3& r) {
    VisitSolidHead(v, r.att, r.Color);
    v.Num("x1", r.x1);
    v.Num("y1", r.y1);
    v.Num("x2", r.x2);
    v.Num("y2", r.y2);
    v.Num("x3", r.x3);
    v.Num("y3", r.y3);
}

template <class V>
void VisitFields(V& v, TEntSld4& r) {
    VisitSolidHead(v, r.att, r.Color);
    v.Num("x1", r.x1);
    v.Num("y1", r.y1);
    v.Num("x2", r.x2);
    v.Num("y2", r.y2);
    v.Num("x3", r.x3);
    v.Num("y3", r.y3);
    v.Num("x4", r.x4);
    v.Num("y4", r.y4);
}

// The fields common to both round solid records here; each then adds one field of its own,
// formCode or innerRadius.
template <class V>
void VisitRoundSolid(V& v, TEntAttr& att, int& color, double& cx, double& cy, double& cr,
                     double& he, double& ka, double& sa, double& da) {
    VisitSolidHead(v, att, color);
    VisitCentre(v, cx, cy, cr);
    v.Num("flattening", he);
    v.Num("tilt", ka);
    v.Num("angle1", sa);
    v.Num("angle2", da);
}

template <class V>
void VisitFields(V& v, TEntSldC& r) {
    VisitRoundSolid(v, r.att, r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da);
    v.Int("formCode", r.fl);
}

template <class V>
void VisitFields(V& v, TEntSldD& r) {
    VisitRoundSolid(v, r.att, r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da);
    v.Num("innerRadius", r.ri);
}

// Calls f(array, count) with the array and count of the kind code (1 to 15); false for another
// code, without calling f.
template <class F>
bool WithKindArray(TJGdata& d, int code, F&& f) {
    // Each case passes an array of a different record type, so f must be generic (a template
    // lambda), instantiated once per kind. The cases follow kKindNames: code 3, "arc", reaches
    // EntArc with EntArcN.
    switch (code) {
        case 1:
            f(d.EntLine, d.EntLineN);
            return true;
        case 2:
            f(d.EntCirc, d.EntCircN);
            return true;
        case 3:
            f(d.EntArc, d.EntArcN);
            return true;
        case 4:
            f(d.EntText, d.EntTextN);
            return true;
        case 5:
            f(d.EntPnt, d.EntPntN);
            return true;
        case 6:
            f(d.EntMark, d.EntMarkN);
            return true;
        case 7:
            f(d.EntDim, d.EntDimN);
            return true;
        case 8:
            f(d.EntBlk, d.EntBlkN);
            return true;
        case 9:
            f(d.EntSld2, d.EntSld2N);
            return true;
        case 10:
            f(d.EntSld3, d.EntSld3N);
            return true;
        case 11:
            f(d.EntSld4, d.EntSld4N);
            return true;
        case 12:
            f(d.EntSldC, d.EntSldCN);
            return true;
        case 13:
            f(d.EntSldE, d.EntSldEN);
            return true;
        case 14:
            f(d.EntSldO, d.EntSldON);
            return true;
        case 15:
            f(d.EntSldG, d.EntSldGN);
            return true;
        // Covers code 0, which KindCode answers for an unknown name, and any code outside 1 to 15.
        default:
            return false;
    }
}

}  // namespace lumojson
