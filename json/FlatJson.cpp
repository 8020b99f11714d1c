#include "FlatJson.h"

#include <algorithm>

#include "rapidjson/error/en.h"
#include "rapidjson/reader.h"

namespace lumojson {

const FlatValue* FlatObject::Find(std::string_view key) {
    return Find(key, {});
}

const FlatValue* FlatObject::Find(std::string_view prefix, std::string_view name) {
    const std::size_t size = prefix.size() + name.size();
    for (std::size_t n = 0; n < count_; ++n) {
        const std::size_t i = (cursor_ + n) % count_;
        const std::string_view key = values_[i].key;
        if (key.size() == size && key.starts_with(prefix) && key.ends_with(name)) {
            cursor_ = i + 1;
            values_[i].used = true;
            return &values_[i];
        }
    }
    return nullptr;
}

const FlatValue* FlatObject::FirstUnused() const {
    for (std::size_t i = 0; i < count_; ++i)
        if (!values_[i].used) return &values_[i];
    return nullptr;
}

std::string FlatObject::PointerOf(std::string_view key) const {
    std::string p = pointer;
    if (!key.empty()) (p += '/') += key;
    return p.empty() ? "/" : p;
}

void FlatObject::Clear(std::string newPointer) {
    pointer = std::move(newPointer);
    count_ = 0;
    cursor_ = 0;
}

FlatValue& FlatObject::Add(FlatValue::Type type, std::string_view key) {
    if (count_ == values_.size()) values_.emplace_back();
    FlatValue& v = values_[count_++];
    v.type = type;
    v.key.assign(key);
    v.text.clear();
    v.flag = false;
    v.used = false;
    return v;
}

namespace {

// A pointer segment: "~" and "/" escaped.
void AppendSegment(std::string& path, std::string_view name) {
    if (name.find_first_of("~/") == std::string_view::npos) {
        path += name;
        return;
    }
    for (const char c : name) {
        if (c == '~')
            path += "~0";
        else if (c == '/')
            path += "~1";
        else
            path += c;
    }
}

// The SAX handler: keeps the path of the value at hand and routes each value to the document
// or to the unit being read.
class FlatHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatHandler> {
  public:
    FlatHandler(const std::vector<std::string>& units, FlatObject& top,
                const std::function<void(std::string_view, FlatObject&)>& onUnit)
        : units_(units), top_(top), onUnit_(onUnit) {
        top_.Clear("");
    }

    bool Null() {
        Value(FlatValue::Type::Null);
        return true;
    }
    bool Bool(bool b) {
        Value(FlatValue::Type::Bool).flag = b;
        return true;
    }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        Value(FlatValue::Type::Number).text.assign(s, n);
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        Value(FlatValue::Type::String).text.assign(s, n);
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        key_.assign(s, n);
        return true;
    }
    bool StartObject() { return Open(FlatValue::Type::Object); }
    bool StartArray() { return Open(FlatValue::Type::Array); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

  private:
    struct Frame {
        bool array;
        int next;                // the next element's index in an array
        std::size_t pathLength;  // the path's length before this container's own segment
        bool unitRoot;           // the container is a unit: its end hands the unit over
    };

    FlatObject& Target() { return inUnit_ ? unit_ : top_; }

    // The segment of the value that starts now.
    std::string_view Segment() {
        if (frames_.empty()) return {};
        Frame& f = frames_.back();
        if (f.array) {
            segment_ = std::to_string(f.next++);
        } else {
            segment_.clear();
            AppendSegment(segment_, key_);
        }
        return segment_;
    }

    // The path of the value that starts now, appended to path_; answers the old length.
    std::size_t Enter() {
        const std::size_t before = path_.size();
        if (frames_.empty()) return before;  // the document itself
        const std::string_view s = Segment();
        if (!path_.empty()) path_ += '/';
        path_ += s;
        return before;
    }

    FlatValue& Value(FlatValue::Type type) {
        const std::size_t before = Enter();
        FlatValue& v = Target().Add(type, path_);
        path_.resize(before);
        return v;
    }

    // A unit starts at an object in a top-level array named as a unit.
    bool StartsUnit(FlatValue::Type type) const {
        if (inUnit_ || type != FlatValue::Type::Object || frames_.size() != 2) return false;
        return frames_[1].array &&
               std::find(units_.begin(), units_.end(), unitArray_) != units_.end();
    }

    bool Open(FlatValue::Type type) {
        if (frames_.size() == 1 && !frames_[0].array) unitArray_ = key_;
        const std::size_t before = Enter();
        const bool unit = StartsUnit(type);
        if (unit) {
            unit_.Clear("/" + path_);
            inUnit_ = true;
            path_.clear();
        } else {
            Target().Add(type, path_);
        }
        frames_.push_back({type == FlatValue::Type::Array, 0, before, unit});
        return true;
    }

    bool Close() {
        const Frame f = frames_.back();
        frames_.pop_back();
        if (f.unitRoot) {
            inUnit_ = false;
            onUnit_(unitArray_, unit_);
            path_.assign(unit_.pointer, 1);
        }
        path_.resize(f.pathLength);
        return true;
    }

    const std::vector<std::string>& units_;
    FlatObject& top_;
    const std::function<void(std::string_view, FlatObject&)>& onUnit_;
    FlatObject unit_;
    bool inUnit_ = false;
    std::string unitArray_;
    std::vector<Frame> frames_;
    std::string path_;
    std::string key_;
    std::string segment_;
};

// Line and column (from 1) of a byte offset, counting characters, not bytes.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

void ParseFlat(std::string_view json, const std::vector<std::string>& units, FlatObject& top,
               const std::function<void(std::string_view, FlatObject&)>& onUnit) {
    FlatHandler handler(units, top, onUnit);
    rapidjson::Reader reader;
    rapidjson::MemoryStream bytes(json.data(), json.size());
    constexpr unsigned flags =
        rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    const rapidjson::ParseResult r = reader.Parse<flags>(bytes, handler);
    if (r.IsError())
        throw InputError(LineAndColumn(json, r.Offset()), rapidjson::GetParseError_En(r.Code()));
}

}  // namespace lumojson
