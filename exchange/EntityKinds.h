// The kind codes of the order list: which array an entry's index points into.
#pragma once

namespace kind {

inline constexpr int kLine = 1;
inline constexpr int kCircle = 2;
inline constexpr int kArc = 3;  // arcs and ellipses
inline constexpr int kText = 4;
inline constexpr int kPoint = 5;
inline constexpr int kMark = 6;
inline constexpr int kDim = 7;
inline constexpr int kBlock = 8;
inline constexpr int kSolid2 = 9;  // "sl" with two points
inline constexpr int kSolid3 = 10;
inline constexpr int kSolid4 = 11;
inline constexpr int kSolidC = 12;  // "sc"
inline constexpr int kSolidE = 13;  // "se"
inline constexpr int kSolidO = 14;  // "so"
inline constexpr int kSolidG = 15;  // "sg"

}  // namespace kind
