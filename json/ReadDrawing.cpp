#include "ReadDrawing.h"

#include <array>
#include <string>

#include "DrawingFields.h"
#include "EntityFields.h"
#include "FileEncoding.h"
#include "JsonWriter.h"

namespace lumojson {

namespace {

// Writes every field it visits.
class WriteVisitor {
  public:
    explicit WriteVisitor(JsonWriter& w) : w_(w) {}

    void Int(std::string_view name, int& value) {
        if (name.empty())
            w_.Int(value);
        else
            w_.Field(name, value);
    }
    void Int(std::string_view name, int& value, int, int) { Int(name, value); }
    void Num(std::string_view name, double& value) {
        if (name.empty())
            w_.Num(value);
        else
            w_.Field(name, value);
    }
    void Bool(std::string_view name, bool& value) {
        Key(name);
        w_.Bool(value);
    }
    void Text(std::string_view name, std::u16string& value) {
        Key(name);
        w_.Text(std::u16string_view(value));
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
    JsonWriter& w_;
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

void WriteEntities(WriteVisitor& v, JsonWriter& w, TJGdata& d) {
    // Each kind's member "kind":"name", composed once.
    static const auto kKindMembers = [] {
        std::array<std::string, kKindCount + 1> members;
        for (int code = 1; code <= kKindCount; ++code)
            members[code] = "\"kind\":\"" + std::string(kKindNames[code]) + "\"";
        return members;
    }();
    w.Key("entities");
    w.StartArray();
    for (int i = 0; i < d.EntN; ++i) {
        const TEntNo e = d.EntNo[i];
        if (!d.EntAttr(e)) continue;  // an order entry that names no record
        WithKindArray(d, e.yn, [&](auto& records, int) {
            w.StartObject();
            w.Member(kKindMembers[e.yn]);
            VisitFields(v, records[e.no]);
            w.EndObject();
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
    WriteEntities(v, w, d);
    w.EndObject();
}

}  // namespace lumojson
