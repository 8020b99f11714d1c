// The fifteen entity kinds of the order list, one row each: the kind code an order entry names,
// the keyword of the entity line that carries the kind (empty where the line has none of its
// own), the array and count that hold its records, and the replay's writer (none for block
// inserts, which the replay does not write). Everything that goes through all kinds (the data
// model's release and reset, the replay, the fuzz checks, the tests) takes them from this table.
// A new kind is one more row here and in EntityKinds::All, and one more row in the replay tests'
// table of kinds (tests/exchange_replay_test.cpp), which a test holds to this one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lumo/Exchange.h"

namespace lumo::detail {

// A keyword as a template argument: two characters or none.
struct KindKeyword {
    char16_t text[3] = {};
    constexpr KindKeyword(const char16_t (&)[1]) {}
    constexpr KindKeyword(const char16_t (&word)[3]) : text{word[0], word[1], 0} {}
    constexpr std::u16string_view view() const { return text; }
};

template <int Code, KindKeyword Keyword, auto Items, auto Count, auto Writer>
struct EntityKind {
    static constexpr int code = Code;
    static constexpr std::u16string_view keyword = Keyword.view();
    static constexpr auto items = Items;    // std::vector<Record> TJGdata::*
    static constexpr auto count = Count;    // int TJGdata::*
    static constexpr auto writer = Writer;  // void (TJGdata::*)(int, const ReplayArgs&), or nullptr
    using Record =
        typename std::remove_reference_t<decltype(std::declval<TJGdata&>().*Items)>::value_type;
};

template <class... Kinds>
struct KindList {
    static constexpr std::size_t size = sizeof...(Kinds);
};

// The table. TJGdata makes it a friend, so that a row can name its private writer.
struct EntityKinds {
    using D = TJGdata;
    // Each row: code, keyword, array, count, writer. Arcs include ellipses; a text's keyword is one
    // of ten by its text kind, "ch" to "c2"; a dimension is a "cs" line in dimension mode.
    // clang-format off
    using Line   = EntityKind<1,  u"",   &D::EntLine, &D::EntLineN, &D::S_EntLine>;
    using Circle = EntityKind<2,  u"ci", &D::EntCirc, &D::EntCircN, &D::S_EntCirc>;
    using Arc    = EntityKind<3,  u"ci", &D::EntArc,  &D::EntArcN,  &D::S_EntArc>;
    using Text   = EntityKind<4,  u"",   &D::EntText, &D::EntTextN, &D::S_EntText>;
    using Point  = EntityKind<5,  u"pt", &D::EntPnt,  &D::EntPntN,  &D::S_EntPnt>;
    using Mark   = EntityKind<6,  u"pt", &D::EntMark, &D::EntMarkN, &D::S_EntMark>;
    using Dim    = EntityKind<7,  u"cs", &D::EntDim,  &D::EntDimN,  &D::S_EntDim>;
    using Block  = EntityKind<8,  u"BL", &D::EntBlk,  &D::EntBlkN,  nullptr>;
    using Solid2 = EntityKind<9,  u"sl", &D::EntSld2, &D::EntSld2N, &D::S_EntSld2>;
    using Solid3 = EntityKind<10, u"sl", &D::EntSld3, &D::EntSld3N, &D::S_EntSld3>;
    using Solid4 = EntityKind<11, u"sl", &D::EntSld4, &D::EntSld4N, &D::S_EntSld4>;
    using SolidC = EntityKind<12, u"sc", &D::EntSldC, &D::EntSldCN, &D::S_EntSldC>;
    using SolidE = EntityKind<13, u"se", &D::EntSldE, &D::EntSldEN, &D::S_EntSldE>;
    using SolidO = EntityKind<14, u"so", &D::EntSldO, &D::EntSldON, &D::S_EntSldO>;
    using SolidG = EntityKind<15, u"sg", &D::EntSldG, &D::EntSldGN, &D::S_EntSldG>;
    // clang-format on
    using All = KindList<Line, Circle, Arc, Text, Point, Mark, Dim, Block, Solid2, Solid3, Solid4,
                         SolidC, SolidE, SolidO, SolidG>;
};

// Calls fn(Kind{}) for every kind, in the order of their codes.
template <class Fn>
void ForEachKind(Fn&& fn) {
    [&]<class... Kinds>(KindList<Kinds...>) { (fn(Kinds{}), ...); }(EntityKinds::All{});
}

// Calls fn(Kind{}) for the kind of the code and answers true; false for a code no kind has.
template <class Fn>
bool VisitKind(int code, Fn&& fn) {
    return [&]<class... Kinds>(KindList<Kinds...>) {
        return ((code == Kinds::code && (fn(Kinds{}), true)) || ...);
    }(EntityKinds::All{});
}

// The codes run from 1 to the number of kinds, in the order of the list.
inline constexpr int kKindCount = static_cast<int>(EntityKinds::All::size);
static_assert([]<class... Kinds>(KindList<Kinds...>) {
    int next = 1;
    return ((Kinds::code == next++) && ...);
}(EntityKinds::All{}));

// The records of a kind in use: the count, within the array's length (counts are public fields a
// caller may have changed).
template <class Kind>
int InUse(const TJGdata& d) {
    return std::clamp(d.*Kind::count, 0, static_cast<int>((d.*Kind::items).size()));
}

// Whether the 0-based index names a record of the kind in use.
template <class Kind>
bool Holds(const TJGdata& d, int index) {
    return index >= 0 && index < InUse<Kind>(d);
}

// The record of the kind at an index that Holds.
template <class Kind>
const typename Kind::Record& RecordAt(const TJGdata& d, int index) {
    return (d.*Kind::items)[static_cast<std::size_t>(index)];
}

}  // namespace lumo::detail
