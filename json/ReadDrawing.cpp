#include "ReadDrawing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "DrawingFields.h"
#include "EntityFields.h"
#include "FileEncoding.h"
#include "JsonWriter.h"
#include "NumberText.h"

namespace lumojson {

namespace {

// The room a record's values take at most at a cursor: one that is a whole number or a number,
// and the attributes object.
struct HoleRooms {
    std::size_t value = 0;
    std::size_t attributes = 0;
};

// Writes every field it visits; as a skeleton writer, it leaves a hole in place of each value
// (the attributes object is one value) and counts the room the holes' values take.
class WriteVisitor {
  public:
    explicit WriteVisitor(JsonWriter& w) : w_(w) {}
    WriteVisitor(JsonWriter& w, HoleRooms rooms) : w_(w), skeleton_(true), rooms_(rooms) {}

    // The room of the holes left so far.
    std::size_t HolesRoom() const { return holesRoom_; }

    void Int(std::string_view name, int& value) {
        Key(name);
        Value([&] { w_.Int(value); });
    }
    void Int(std::string_view name, int& value, int, int) { Int(name, value); }
    void Num(std::string_view name, double& value) {
        Key(name);
        Value([&] { w_.Num(value); });
    }
    void Bool(std::string_view name, bool& value) {
        Key(name);
        Value([&] { w_.Bool(value); });
    }
    void Text(std::string_view name, std::u16string& value) {
        Key(name);
        Value([&] { w_.Text(std::u16string_view(value)); });
    }
    // Only records' skeletons hold an attributes object (the drawing's own fields have none),
    // as one hole.
    void Attributes(std::string_view name, TEntAttr&) {
        assert(skeleton_);
        Key(name);
        Hole(rooms_.attributes);
    }
    template <class F>
    void Object(std::string_view name, F&& fields) {
        Key(name);
        w_.StartObject();
        fields();
        w_.EndObject();
    }
    template <class F>
    void Array(std::string_view name, int n, F&& element) {
        Key(name);
        w_.StartArray();
        for (int i = 0; i < n; ++i)
            element(i);
        w_.EndArray();
    }

  private:
    void Key(std::string_view name) {
        if (!name.empty()) w_.Key(name);
    }
    template <class F>
    void Value(F&& write) {
        if (skeleton_)
            Hole(rooms_.value);
        else
            write();
    }
    void Hole(std::size_t room) {
        w_.Hole();
        holesRoom_ += room;
    }
    JsonWriter& w_;
    bool skeleton_ = false;
    HoleRooms rooms_;
    std::size_t holesRoom_ = 0;
};

// The text of every record of one kind, cut at its values: the piece before the first value,
// those between two values, and the piece after the last; and the room a record takes at most
// when its texts are left out.
struct Skeleton {
    std::vector<JsonWriter::Piece> pieces;
    std::size_t room = 0;
};

// The skeleton of what write writes through a skeleton writer, cut at the holes, with the
// room of rooms for each value.
template <class F>
Skeleton SkeletonOf(HoleRooms rooms, F&& write) {
    std::ostringstream text;
    Skeleton s;
    {
        JsonWriter w(text);
        WriteVisitor v(w, rooms);
        write(w, v);
        s.room = v.HolesRoom();
    }
    const std::string json = std::move(text).str();
    for (std::size_t from = 0, hole = 0; hole != std::string::npos; from = hole + 1) {
        hole = json.find('\0', from);
        s.pieces.emplace_back(std::string_view(json).substr(from, hole - from));
        s.room += JsonWriter::RoomOf(s.pieces.back());
    }
    return s;
}

// The texts of recent numbers by their bits, as drawings repeat numbers (the ends of joined
// lines, the coordinates of aligned ones): a number met again is copied, not written again.
// Every entry holds a number from the start (zero), so that a look-up only compares bits.
class RecentNumbers {
  public:
    RecentNumbers() {
        for (Entry& e : entries_)
            e.size = static_cast<std::uint8_t>(JsonWriter::NumberAt(e.text, 0.0) - e.text);
    }

    // Writes the text of value at p (kNumberTextRoom bytes of room) and answers its end.
    char* At(char* p, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        Entry& e = entries_[(bits * 0x9E3779B97F4A7C15) >> 56];
        if (e.bits != bits) {
            e.bits = bits;
            e.size = static_cast<std::uint8_t>(JsonWriter::NumberAt(e.text, value) - e.text);
        }
        std::memcpy(p, e.text, kCopied);
        return p + e.size;
    }

  private:
    // The text of a double takes at most 24 bytes; it is copied in two 16-byte moves.
    static constexpr std::size_t kCopied = 32;
    static_assert(kCopied <= kNumberTextRoom);
    // One cache line each, so that a copy never spans two.
    struct alignas(64) Entry {
        std::uint64_t bits = 0;
        char text[kNumberTextRoom] = {};
        std::uint8_t size = 0;
    };
    std::array<Entry, 256> entries_;
};

// The JSON texts of recent short texts (font and block names, the words a drawing repeats) by
// their units: a text met again is copied, not encoded again. Every entry holds a text from the
// start (the empty one), so that a look-up only compares units.
class RecentTexts {
  public:
    // The most units of a text kept: they fill two 64-bit words.
    static constexpr std::size_t kMostUnits = 8;
    // The room a kept text takes at a cursor: its longest JSON text, in whole 16-byte moves.
    static constexpr std::size_t kRoom = (JsonWriter::TextRoom(kMostUnits) + 15) / 16 * 16;

    RecentTexts() {
        for (Entry& e : entries_)
            e.size = static_cast<std::uint8_t>(JsonWriter::TextAt(e.json, {}) - e.json);
    }

    // Writes text (of at most kMostUnits units) in quotes at p (kRoom bytes of room) and
    // answers its end.
    char* At(char* p, std::u16string_view text) {
        assert(text.size() <= kMostUnits);
        std::array<std::uint64_t, 2> units{};  // the text, zeros after it
        std::memcpy(units.data(), text.data(), text.size() * sizeof(char16_t));
        // Texts that differ only by NUL units after them share an entry: the length tells them.
        const std::uint64_t key = (units[0] * 0x9E3779B97F4A7C15) ^ units[1];
        Entry& e = entries_[(key * 0xC2B2AE3D27D4EB4F) >> 56];
        if (e.units != units || e.length != text.size()) {
            e.units = units;
            e.length = static_cast<std::uint8_t>(text.size());
            e.size = static_cast<std::uint8_t>(JsonWriter::TextAt(e.json, text) - e.json);
        }
        return JsonWriter::CopyAt(p, e.json, e.size);
    }

  private:
    struct Entry {
        std::array<std::uint64_t, 2> units{};
        std::uint8_t length = 0;  // the text's units
        std::uint8_t size = 0;    // its JSON text's bytes
        char json[kRoom] = {};
    };
    std::array<Entry, 256> entries_;
};

// Writes the numbers of a record between the pieces of its skeleton through a cursor, in room
// made beforehand; the texts of its doubles come from numbers.
class PieceWriter {
  public:
    PieceWriter(const Skeleton& skeleton, char* at, RecentNumbers& numbers)
        : next_(skeleton.pieces.data()), at_(at), numbers_(numbers) {}

    // Inline in every record's writer: a call for each value costs more than copying most
    // values' texts.
    [[gnu::always_inline]] void Int(std::string_view, int& value) {
        at_ = JsonWriter::IntAt(Piece(), value);
    }
    void Int(std::string_view name, int& value, int, int) { Int(name, value); }
    [[gnu::always_inline]] void Num(std::string_view, double& value) {
        at_ = numbers_.At(Piece(), value);
    }
    // Writes the piece after the last value; answers the record's end.
    char* Close() { return Piece(); }

  protected:
    // The next piece written at the cursor; answers where its value goes.
    char* Piece() { return JsonWriter::PieceAt(at_, *next_++); }

    const JsonWriter::Piece* next_;
    char* at_;
    RecentNumbers& numbers_;
};

// The attributes object of the entity written last, written again as it stands for the next
// entity with the same attributes, as runs of entities mostly have.
class AttributesText {
  public:
    explicit AttributesText(RecentNumbers& numbers)
        : numbers_(numbers),
          skeleton_(SkeletonOf({.value = JsonWriter::kIntRoom},
                               [](JsonWriter& w, WriteVisitor& v) {
                                   TEntAttr none;
                                   w.StartObject();
                                   VisitFields(v, none);
                                   w.EndObject();
                               })),
          text_(skeleton_.room) {
        Compose();
    }

    // The most the text takes at a cursor (with its whole numbers at their longest).
    std::size_t Room() const { return text_.size(); }
    // Writes the attributes object of a at p and answers its end.
    char* At(char* p, const TEntAttr& a) {
        if (std::memcmp(&a, &last_, sizeof a) != 0) {
            last_ = a;
            Compose();
        }
        return JsonWriter::CopyAt(p, text_.data(), size_);
    }

  private:
    void Compose() {
        PieceWriter w(skeleton_, text_.data(), numbers_);
        VisitFields(w, last_);
        size_ = static_cast<std::size_t>(w.Close() - text_.data());
    }

    RecentNumbers& numbers_;
    Skeleton skeleton_;
    TEntAttr last_;
    std::vector<char> text_;  // the text, with room to be copied in whole 16-byte moves
    std::size_t size_ = 0;
};

// Writes the values of a record between the pieces of its kind's skeleton, through a cursor
// in room made once for the record (and again after each text); a short text met again is
// copied from the recent texts.
class PieceVisitor : public PieceWriter {
  public:
    PieceVisitor(JsonWriter& w, const Skeleton& skeleton, AttributesText& attributes,
                 RecentNumbers& numbers, RecentTexts& texts)
        : PieceWriter(skeleton, w.Room(skeleton.room), numbers),
          w_(w),
          skeleton_(skeleton),
          attributes_(attributes),
          texts_(texts) {}

    void Text(std::string_view, std::u16string& value) {
        w_.WrittenTo(Piece());
        if (value.size() <= RecentTexts::kMostUnits) {
            at_ = texts_.At(w_.Room(RecentTexts::kRoom + skeleton_.room), value);
            return;
        }
        w_.PutText(value);
        at_ = w_.Room(skeleton_.room);
    }
    void Attributes(std::string_view, TEntAttr& value) { at_ = attributes_.At(Piece(), value); }
    template <class F>
    void Object(std::string_view, F&& fields) {
        fields();
    }
    // The piece after the last value.
    void End() { w_.WrittenTo(Close()); }

  private:
    JsonWriter& w_;
    const Skeleton& skeleton_;
    AttributesText& attributes_;
    RecentTexts& texts_;
};

void WriteEncoding(JsonWriter& w, const FileEncoding& e) {
    w.Key("encoding");
    w.StartObject();
    w.Field("name", e.name);
    w.Field("codePage", e.codePage);
    w.EndObject();
}

void WriteIndexPoints(JsonWriter& w, const TJGdata& d) {
    w.Key("indexPoints");
    w.StartArray();
    for (int n = 1; n < static_cast<int>(d.IPoints.size()); ++n) {
        const TIndPoint& p = d.IPoints[n];
        if (!p.flg) continue;
        w.StartObject();
        w.Field("number", n);
        w.Field("x", p.x);
        w.Field("y", p.y);
        w.Field("form", p.sta);
        w.EndObject();
    }
    w.EndArray();
}

void WriteEntities(JsonWriter& w, TJGdata& d) {
    // On the heap: 32 KiB, and aligned there as the entries ask on every target.
    const auto numbers = std::make_unique<RecentNumbers>();
    const auto texts = std::make_unique<RecentTexts>();
    AttributesText attributes(*numbers);
    const HoleRooms rooms{.value = std::max(JsonWriter::kIntRoom, std::size_t{kNumberTextRoom}),
                          .attributes = attributes.Room()};
    std::array<Skeleton, kKindCount + 1> skeletons;
    for (int code = 1; code <= kKindCount; ++code) {
        skeletons[code] = SkeletonOf(rooms, [&](JsonWriter& sw, WriteVisitor& v) {
            WithKindArray(d, code, [&](auto& records, int) {
                std::remove_cvref_t<decltype(records[0])> record{};
                sw.StartObject();
                sw.Key("kind");
                sw.Text(kKindNames[code]);
                VisitFields(v, record);
                sw.EndObject();
            });
        });
    }
    w.Key("entities");
    w.StartArray();
    for (int i = 0; i < d.EntN; ++i) {
        const TEntNo e = d.EntNo[i];
        WithKindArray(d, e.yn, [&](auto& records, int count) {
            // An order entry that names no record of its kind in use is left out.
            if (e.no < 0 || e.no >= std::min(count, static_cast<int>(records.size()))) return;
            w.BeginValue();
            PieceVisitor v(w, skeletons[e.yn], attributes, *numbers, *texts);
            VisitFields(v, records[e.no]);
            v.End();
        });
    }
    w.EndArray();
}

}  // namespace

void WriteDocument(TJGdata& d, const FileEncoding& encoding, std::ostream& out) {
    JsonWriter w(out);
    WriteVisitor v(w);
    w.StartObject();
    w.Field("format", "lumo-drawing");
    w.Field("formatVersion", 1);
    WriteEncoding(w, encoding);
    VisitDrawing(v, d);
    WriteIndexPoints(w, d);
    WriteEntities(w, d);
    w.EndObject();
}

}  // namespace lumojson
