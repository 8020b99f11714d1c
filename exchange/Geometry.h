// The geometric tests of the entity commands and the entity store, which share one tolerance.
#pragma once

#include <cmath>
#include <string>

#include "lumo/MyFunc.h"

namespace lumo::detail::geometry {

inline constexpr double kTolerance = 1e-10;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Two points coincide when both coordinates differ by strictly less than the tolerance.
inline bool Coincide(Point p, Point q) {
    return std::fabs(p.x - q.x) < kTolerance && std::fabs(p.y - q.y) < kTolerance;
}

// A scale, a flatness or a vector component counts as zero at or below the tolerance.
inline bool IsZero(double v) {
    return std::fabs(v) <= kTolerance;
}

// A radius must exceed the tolerance; a negative radius is missing as well.
inline bool RadiusMissing(double r) {
    return r <= kTolerance;
}

// An inner radius must exceed the tolerance and stay below the outer radius by more than it.
inline bool InnerRadiusMissing(double r, double ri) {
    return RadiusMissing(ri) || ri >= r - kTolerance;
}

// What is left of a quadrilateral P1 P2 P3 P4 when corners coincide: all four corners, the three
// corners of a triangle, or nothing (count 0) when two opposite corners coincide. Two adjacent
// corners that coincide leave the triangle of the other three; the tests run in a fixed order
// and the first that holds decides.
struct QuadCorners {
    int count = 4;
    int index[4] = {0, 1, 2, 3};  // 0-based corners kept, in order
};

inline QuadCorners ReduceQuad(const Point (&p)[4]) {
    if (Coincide(p[0], p[1])) return {3, {0, 2, 3}};
    if (Coincide(p[0], p[2])) return {0, {}};
    if (Coincide(p[0], p[3])) return {3, {0, 1, 2}};
    if (Coincide(p[1], p[2])) return {3, {0, 1, 3}};
    if (Coincide(p[1], p[3])) return {0, {}};
    if (Coincide(p[2], p[3])) return {3, {0, 1, 2}};
    return {};
}

// The text of a dimension without text of its own: the length of its line brought to the nearest
// multiple of the tolerance, a half going up. The rounding stays in floating point so that a long
// line cannot overflow an integer; a length too large to scale is already that coarse and is
// written as measured.
inline std::u16string DimLengthText(Point p, Point q) {
    const double d = MyDistance(p.x, p.y, q.x, q.y);
    const double scaled = d / kTolerance + 0.5;
    const double length = std::isfinite(scaled) ? std::trunc(scaled) * kTolerance : d;
    return MyFloatToStr(length);
}

}  // namespace lumo::detail::geometry
