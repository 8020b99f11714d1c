// The drawing's own fields in the JSON document (settings, text styles, current settings, layer
// groups and layers), described once for the visitor of EntityFields.h. Array(name, n, fn) visits
// an array of exactly n elements, calling fn(i) for each; inside it, an empty name is the element.
#pragma once

#include "EntityFields.h"
#include "lumo/Exchange.h"

namespace lumojson {

inline constexpr int kGroups = 16;
inline constexpr int kLayersPerGroup = 16;
inline constexpr int kStyles = 10;
inline constexpr int kColourValues = 356;

template <class V>
void VisitSettings(V& v, TJGdata& d) {
    v.Text("drawingFile", d.ZumenFile);
    v.Num("axisAngle", d.Jikukaku);
    v.Num("paperWidth", d.ZumenXsize);
    v.Num("paperHeight", d.ZumenYsize);
    v.Object("area", [&] {
        v.Num("x1", d.AreaX1);
        v.Num("y1", d.AreaY1);
        v.Num("x2", d.AreaX2);
        v.Num("y2", d.AreaY2);
    });
    v.Bool("bzLine", d.Zusun);
    v.Bool("widthsReported", d.WidF);
    v.Int("indexPointLines", d.IPointN);
    v.Array("colourValues", kColourValues, [&](int i) { v.Int("", d.RGB[i]); });
}

template <class V>
void VisitCurrent(V& v, TJGdata& d) {
    v.Int("layerGroup", d.CurLGrp, 0, 15);
    v.Int("layer", d.CurLay, 0, 15);
    v.Int("colour", d.CurCol);
    v.Int("lineType", d.CurLtp);
    v.Int("width", d.CurWid);
    v.Int("textStyle", d.CurMjs, 0, 10);
    v.Num("charWidth", d.CurMjsW);
    v.Num("charHeight", d.CurMjsH);
    v.Num("charSpacing", d.CurMjsD);
    v.Int("textColour", d.CurMjsC);
    v.Text("font", d.CurFont);
}

template <class V>
void VisitTextStyle(V& v, TMojisyu& s) {
    v.Num("charWidth", s.MjsW);
    v.Num("charHeight", s.MjsH);
    v.Num("charSpacing", s.MjsD);
    v.Int("colour", s.MjsC);
}

template <class V>
void VisitLayerGroup(V& v, TJGdata& d, int g) {
    v.Text("name", d.LGrpName[g]);
    v.Int("state", d.LGrpStat[g]);
    v.Num("scale", d.LGrpScale[g]);
    v.Array("layers", kLayersPerGroup, [&](int l) {
        const int i = g * kLayersPerGroup + l;
        v.Object("", [&] {
            v.Text("name", d.LayName[i]);
            v.Int("state", d.LayStat[i]);
        });
    });
}

// Everything of the drawing but its encoding, index points and entities, in document order.
template <class V>
void VisitDrawing(V& v, TJGdata& d) {
    v.Object("settings", [&] { VisitSettings(v, d); });
    v.Array("textStyles", kStyles,
            [&](int i) { v.Object("", [&] { VisitTextStyle(v, d.Mojisyu[i + 1]); }); });
    v.Object("current", [&] { VisitCurrent(v, d); });
    v.Array("layerGroups", kGroups,
            [&](int g) { v.Object("", [&] { VisitLayerGroup(v, d, g); }); });
}

}  // namespace lumojson
