#include "FlatJson.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// RapidJSON skips blanks and passes plain runs of strings a vector at a time where the compiler
// targets SSE2 (always on x86-64).
#ifdef __SSE2__
#define RAPIDJSON_SSE2
#endif
#include "rapidjson/error/en.h"
#include "rapidjson/reader.h"

namespace lumojson {

namespace {

// Whether two names are the same, without a call for the short ones the document has: two
// overlapping 8-byte or 4-byte comparisons, else byte by byte; longer ones with memcmp.
bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto same = [&](std::size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, a.data() + at, sizeof x);
        std::memcpy(&y, b.data() + at, sizeof y);
        return x == y;
    };
    if (n >= 8 && n <= 16) return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
    if (n >= 4 && n < 8) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    return std::memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace

// Values in order from the cursor round to it again: the next one asked for is mostly the next
// one there.
template <class Match>
int FlatObject::FindFromCursor(Match&& match) {
    std::size_t i = cursor_ < count_ ? cursor_ : 0;
    for (std::size_t n = 0; n < count_; ++n) {
        Value& v = values_[i];
        if (match(v)) {
            cursor_ = i + 1;
            v.used = true;
            return static_cast<int>(i);
        }
        if (++i == count_) i = 0;
    }
    return -1;
}

int FlatObject::Find(int parent, std::string_view name) {
    return FindFromCursor(
        [&](const Value& v) { return v.parent == parent && v.index < 0 && SameName(v.key, name); });
}

int FlatObject::FindElement(int parent, int element) {
    return FindFromCursor([&](const Value& v) { return v.parent == parent && v.index == element; });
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
        if (element_ >= 0) path += "/" + array_ + "/" + std::to_string(element_);
        return;
    }
    AppendSegment(path, v.parent);
    path += '/';
    if (v.index >= 0) {
        path += std::to_string(v.index);
        return;
    }
    for (const char c : v.key) {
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

void FlatObject::Clear(std::string_view array, int element) {
    array_ = array;
    element_ = element;
    count_ = 0;
    cursor_ = 0;
    kept_.clear();
}

std::string_view FlatObject::Keep(std::string_view bytes) {
    return bytes.empty() ? bytes : kept_.emplace_back(bytes);
}

int FlatObject::Add(JsonType type, int parent, int index, std::string_view key,
                    std::string_view text, bool copy) {
    if (count_ == values_.size()) values_.emplace_back();
    Value& v = values_[count_];
    v.type = type;
    v.parent = parent;
    v.index = index;
    v.key = copy ? Keep(key) : key;
    v.text = copy ? Keep(text) : text;
    v.flag = false;
    v.used = parent < 0;  // the object itself is what its reader takes
    return static_cast<int>(count_++);
}

FlatObject FlatObject::OwnedCopy() const {
    FlatObject o;
    o.Clear(array_, element_);
    for (std::size_t i = 0; i < count_; ++i) {
        const Value& v = values_[i];
        o.SetFlag(o.Add(v.type, v.parent, v.index, v.key, v.text, true), v.flag);
        o.values_[i].used = v.used;
    }
    return o;
}

namespace {

// The SAX handler: knows the container of the value at hand and routes each value to the
// document or to the unit being read.
class FlatHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatHandler> {
  public:
    // copy: the parser hands over keys and texts that do not last (it does not parse in place).
    FlatHandler(bool copy, const std::vector<std::string>& units, FlatObject& top,
                const std::function<void(std::string_view, FlatObject&)>& onUnit)
        : copy_(copy), units_(units), top_(top), onUnit_(onUnit) {
        top_.Clear();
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
        if (!copy_) {
            key_ = std::string_view(s, n);
            return true;
        }
        keyCopy_.assign(s, n);
        key_ = keyCopy_;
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
        if (frames_.empty()) return top_.Add(type, -1, -1, {}, text, copy_);
        Frame& f = frames_.back();
        const int index = f.array ? f.next++ : -1;
        return Target().Add(type, f.container, index, f.array ? std::string_view() : key_, text,
                            copy_);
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
            unit_.Clear(unitArray_, index);
            inUnit_ = true;
            container = unit_.Add(type, -1, -1, {}, {}, copy_);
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

    const bool copy_;
    const std::vector<std::string>& units_;
    FlatObject& top_;
    const std::function<void(std::string_view, FlatObject&)>& onUnit_;
    FlatObject unit_;
    bool inUnit_ = false;
    std::string unitArray_;
    std::vector<Frame> frames_;
    std::string_view key_;
    std::string keyCopy_;  // the key when the parser's does not last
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

// The length of the sequence a UTF-8 lead byte starts and the range its second byte must be in
// (no overlong forms, surrogates or characters beyond U+10FFFF); 0 for no lead byte.
struct Lead {
    int length;
    unsigned char low, high;
};
Lead LeadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// The offset of the first byte that is no part of UTF-8 text, or a NUL (JSON text has no place
// for one, and the parser takes it for the end); the size when there is none. Runs of ASCII
// are passed eight bytes at a time.
std::size_t FirstInvalidByte(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            // No byte with its high bit set, and none zero.
            if (((word | ((word - kOnes) & ~word)) & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return i;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = LeadOf(c);
        if (lead.length == 0 || i + static_cast<std::size_t>(lead.length) > text.size()) return i;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < lead.low || second > lead.high) return i;
        for (int k = 2; k < lead.length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return i;
        i += static_cast<std::size_t>(lead.length);
    }
    return text.size();
}

// Parsing in place decodes a string where it stands and puts a NUL over its closing quote: from
// its first escape sequence on, the bytes shift. These stretches of the text (an escape to the
// end of its string) are kept as they were, so that an error's line and column are counted on
// the text as it came.
class EscapedStretches {
  public:
    explicit EscapedStretches(const std::string& json) {
        for (std::size_t at = json.find('\\'); at != std::string::npos;) {
            std::size_t end = at;
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, json.size());
            bytes_ += end - at;
            stretches_.push_back({at, json.substr(at, end - at)});
            at = json.find('\\', end);
        }
    }
    // The bytes kept.
    std::size_t Bytes() const { return bytes_; }
    void PutBack(std::string& json) const {
        for (const Stretch& s : stretches_)
            json.replace(s.at, s.bytes.size(), s.bytes);
    }

  private:
    struct Stretch {
        std::size_t at;
        std::string bytes;
    };
    std::vector<Stretch> stretches_;
    std::size_t bytes_ = 0;
};

}  // namespace

void ParseFlat(std::string& json, const std::vector<std::string>& units, FlatObject& top,
               const std::function<void(std::string_view, FlatObject&)>& onUnit) {
    if (const std::size_t bad = FirstInvalidByte(json); bad < json.size())
        throw InputError(LineAndColumn(json, bad),
                         json[bad] == 0 ? "a NUL byte" : "a byte that is no part of UTF-8 text");
    // In place, keys and texts need no copies; a document made mostly of escape sequences is
    // parsed from a copy instead, rather than keeping as much again.
    json.reserve(json.size() + kParseRoom);
    const EscapedStretches escaped(json);
    const bool inPlace = escaped.Bytes() <= json.size() / 16;
    FlatHandler handler(!inPlace, units, top, onUnit);
    rapidjson::Reader reader;
    rapidjson::ParseResult r;
    if (inPlace) {
        rapidjson::InsituStringStream bytes(json.data());
        r = reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag>(
            bytes, handler);
        if (r.IsError()) escaped.PutBack(json);
    } else {
        rapidjson::StringStream bytes(json.c_str());
        r = reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(bytes, handler);
    }
    if (r.IsError())
        throw InputError(LineAndColumn(json, r.Offset()), rapidjson::GetParseError_En(r.Code()));
}

}  // namespace lumojson
