#include "FlatJson.h"

#include <algorithm>

#include "rapidjson/error/en.h"
#include "rapidjson/reader.h"

namespace lumojson {

int FlatObject::Find(int parent, std::string_view name) {
    for (std::size_t n = 0; n < count_; ++n) {
        const std::size_t i = (cursor_ + n) % count_;
        Value& v = values_[i];
        if (v.parent == parent && v.index < 0 && Span(v.keyAt, v.keyLen) == name) {
            cursor_ = i + 1;
            v.used = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FlatObject::FindElement(int parent, int element) {
    for (std::size_t n = 0; n < count_; ++n) {
        const std::size_t i = (cursor_ + n) % count_;
        Value& v = values_[i];
        if (v.parent == parent && v.index == element) {
            cursor_ = i + 1;
            v.used = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FlatObject::FirstChild(int parent) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (values_[i].parent == parent) return static_cast<int>(i);
    return -1;
}

int FlatObject::FirstUnused() const {
    for (std::size_t i = 0; i < count_; ++i)
        if (!values_[i].used) return static_cast<int>(i);
    return -1;
}

// "/" and the value's segment, "~" and "/" escaped, after its parent's segments.
void FlatObject::AppendSegment(std::string& path, int value) const {
    const Value& v = values_[value];
    if (v.parent < 0) {
        path += pointer_;
        return;
    }
    AppendSegment(path, v.parent);
    path += '/';
    if (v.index >= 0) {
        path += std::to_string(v.index);
        return;
    }
    for (const char c : Span(v.keyAt, v.keyLen)) {
        if (c == '~')
            path += "~0";
        else if (c == '/')
            path += "~1";
        else
            path += c;
    }
}

std::string FlatObject::PointerOf(int value) const {
    std::string path;
    AppendSegment(path, value);
    return path.empty() ? "/" : path;
}

std::string FlatObject::PointerOf(int parent, std::string_view name) const {
    std::string path;
    AppendSegment(path, parent);
    return path + "/" + std::string(name);
}

void FlatObject::Clear(std::string pointer) {
    pointer_ = std::move(pointer);
    count_ = 0;
    cursor_ = 0;
    arena_.clear();
}

std::uint32_t FlatObject::Keep(std::string_view bytes) {
    const auto at = static_cast<std::uint32_t>(arena_.size());
    arena_ += bytes;
    return at;
}

int FlatObject::Add(JsonType type, int parent, int index, std::string_view key,
                    std::string_view text) {
    if (count_ == values_.size()) values_.emplace_back();
    Value& v = values_[count_];
    v.type = type;
    v.parent = parent;
    v.index = index;
    v.keyAt = Keep(key);
    v.keyLen = static_cast<std::uint32_t>(key.size());
    v.textAt = Keep(text);
    v.textLen = static_cast<std::uint32_t>(text.size());
    v.flag = false;
    v.used = parent < 0;  // the object itself is what its reader takes
    return static_cast<int>(count_++);
}

namespace {

// The SAX handler: knows the container of the value at hand and routes each value to the
// document or to the unit being read.
class FlatHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatHandler> {
  public:
    FlatHandler(const std::vector<std::string>& units, FlatObject& top,
                const std::function<void(std::string_view, FlatObject&)>& onUnit)
        : units_(units), top_(top), onUnit_(onUnit) {
        top_.Clear("");
    }

    bool Null() {
        Value(JsonType::Null, {});
        return true;
    }
    bool Bool(bool b) {
        Target().SetFlag(Value(JsonType::Bool, {}), b);
        return true;
    }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        Value(JsonType::Number, {s, n});
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        Value(JsonType::String, {s, n});
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        key_.assign(s, n);
        return true;
    }
    bool StartObject() { return Open(JsonType::Object); }
    bool StartArray() { return Open(JsonType::Array); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

  private:
    struct Frame {
        int container;  // the container's index in its flat object
        bool array;
        int next;       // the next element's index in an array
        bool unitRoot;  // the container is a unit: its end hands the unit over
    };

    FlatObject& Target() { return inUnit_ ? unit_ : top_; }

    int Value(JsonType type, std::string_view text) {
        if (frames_.empty()) return top_.Add(type, -1, -1, {}, text);
        Frame& f = frames_.back();
        const int index = f.array ? f.next++ : -1;
        return Target().Add(type, f.container, index, f.array ? std::string_view() : key_, text);
    }

    // A unit is an object element of a top-level array named as a unit.
    bool StartsUnit(JsonType type) const {
        return !inUnit_ && type == JsonType::Object && frames_.size() == 2 && frames_[1].array &&
               std::find(units_.begin(), units_.end(), unitArray_) != units_.end();
    }

    bool Open(JsonType type) {
        if (frames_.size() == 1 && !frames_[0].array) unitArray_ = key_;
        const bool unit = StartsUnit(type);
        int container = 0;
        if (unit) {
            const int index = frames_.back().next++;
            unit_.Clear("/" + unitArray_ + "/" + std::to_string(index));
            inUnit_ = true;
            container = unit_.Add(type, -1, -1, {}, {});
        } else {
            container = Value(type, {});
        }
        frames_.push_back({container, type == JsonType::Array, 0, unit});
        return true;
    }

    bool Close() {
        const bool unit = frames_.back().unitRoot;
        frames_.pop_back();
        if (unit) {
            inUnit_ = false;
            onUnit_(unitArray_, unit_);
        }
        return true;
    }

    const std::vector<std::string>& units_;
    FlatObject& top_;
    const std::function<void(std::string_view, FlatObject&)>& onUnit_;
    FlatObject unit_;
    bool inUnit_ = false;
    std::string unitArray_;
    std::vector<Frame> frames_;
    std::string key_;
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
