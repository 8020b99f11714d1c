#include "FlatJson.h"

#include <algorithm>

#include "BlockInput.h"
#include "NumberText.h"
#include "SameBytes.h"

// RapidJSON skips blanks and passes plain runs of strings a vector at a time where the compiler
// targets SSE2 (always on x86-64).
#ifdef __SSE2__
#define RAPIDJSON_SSE2
#endif
#include "rapidjson/error/en.h"
#include "rapidjson/reader.h"

namespace lumojson {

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
    return FindFromCursor([&](const Value& v) {
        return v.parent == parent && v.index < 0 && v.key.size == name.size() &&
               SameBytes(bytes_.data() + v.key.at, name);
    });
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
    for (const char c : View(v.key)) {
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
    bytes_.clear();
}

FlatObject::Span FlatObject::Keep(std::string_view bytes) {
    const Span span{bytes_.size(), bytes.size()};
    bytes_ += bytes;
    return span;
}

int FlatObject::Add(JsonType type, int parent, int index, std::string_view key,
                    std::string_view text) {
    if (count_ == values_.size()) values_.emplace_back();
    Value& v = values_[count_];
    v.type = type;
    v.parent = parent;
    v.index = index;
    v.key = Keep(key);
    v.text = Keep(text);
    // NULs after a number's text: where ReadNumber stops, and the bytes it may read from there on.
    if (type == JsonType::Number) bytes_.append(kNumberReadRoom, '\0');
    v.flag = false;
    v.used = parent < 0;  // the object itself is what its reader takes
    return static_cast<int>(count_++);
}

namespace {

// The SAX handler of one value: adds it, and what it holds, to a flat object under a parent.
// The parser hands over keys and texts that do not last: the object keeps copies.
class ValueHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueHandler> {
  public:
    // The next value is parent's member key, or its element index (key unused). The handler
    // is reused from value to value, as is the parser: neither allocates once warm.
    void Start(FlatObject& to, int parent, int index, std::string_view key) {
        to_ = &to;
        parent_ = parent;
        index_ = index;
        key_ = key;
        frames_.clear();
    }

    bool Null() {
        Value(JsonType::Null, {});
        return true;
    }
    bool Bool(bool b) {
        to_->SetFlag(Value(JsonType::Bool, {}), b);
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
        int container;  // the container's index in the flat object
        bool array;
        int next;  // the next element's index in an array
    };

    int Value(JsonType type, std::string_view text) {
        if (frames_.empty()) return to_->Add(type, parent_, index_, key_, text);
        Frame& f = frames_.back();
        const int index = f.array ? f.next++ : -1;
        return to_->Add(type, f.container, index, f.array ? std::string_view() : key_, text);
    }
    bool Open(JsonType type) {
        frames_.push_back({Value(type, {}), type == JsonType::Array, 0});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    FlatObject* to_ = nullptr;
    int parent_ = -1, index_ = -1;
    std::string key_;
    std::vector<Frame> frames_;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Walks the document's top-level object itself and hands its values to RapidJSON one by one,
// each read whole into the buffer first, the elements of the unit arrays one at a time: so the
// buffer holds one value at a time, not the document.
class DocumentReader {
  public:
    DocumentReader(
        BlockInput& input, const std::vector<std::string>& units, FlatObject& top,
        const std::function<void(std::string_view, FlatObject&)>& onUnit,
        const std::function<const char*(std::string_view, const char*, const char*)>& tryUnit)
        : in_(input), units_(units), top_(top), onUnit_(onUnit), tryUnit_(tryUnit) {}

    void Read() {
        top_.Clear();
        if (Peek() != '{') {
            ReadValue(top_, -1, -1, {});
            RequireEnd();
            return;
        }
        top_.Add(JsonType::Object, -1, -1, {}, {});
        ++pos_;
        if (Peek() == '}') {
            ++pos_;
            RequireEnd();
            return;
        }
        do {
            const std::string key = ReadKey();
            if (Peek() != ':') Fail("Missing a colon after a name of object member.");
            ++pos_;
            if (Peek() == '[' && std::find(units_.begin(), units_.end(), key) != units_.end())
                ReadUnits(key);
            else
                ReadValue(top_, 0, -1, key);
        } while (Separator('}', "Missing a comma or '}' after an object member."));
        RequireEnd();
    }

  private:
    // The next byte that is no blank, reading on as needed; NUL at the end of the input.
    char Peek() {
        for (;;) {
            const char* b = in_.Begin();
            while (pos_ < in_.Size() && IsBlank(b[pos_]))
                ++pos_;
            if (pos_ < in_.Size()) return b[pos_];
            const bool more = in_.More(pos_);
            pos_ = 0;
            if (!more) return '\0';
        }
    }

    // After a member or element: true for ",", false for close (both taken).
    bool Separator(char close, const char* what) {
        const char c = Peek();
        if (c != ',' && c != close) Fail(what);
        ++pos_;
        return c == ',';
    }

    [[noreturn]] void Fail(const char* what) { throw InputError(in_.Place(pos_), what); }

    void RequireEnd() {
        if (Peek() != '\0') Fail("The document root must not be followed by other values.");
    }

    std::string ReadKey() {
        if (Peek() != '"') Fail("Missing a name for object member.");
        FlatObject key;
        key.Clear();
        ReadValue(key, -1, -1, {});
        return std::string(key.Text(0));
    }

    // The elements of the array at hand: objects as units, anything else as values of top.
    void ReadUnits(const std::string& name) {
        const int array = top_.Add(JsonType::Array, 0, -1, name, {});
        ++pos_;
        if (Peek() == ']') {
            ++pos_;
            return;
        }
        int i = 0;
        do {
            if (Peek() == '{')
                ReadUnit(name, i);
            else
                ReadValue(top_, array, i, {});
            ++i;
        } while (Separator(']', "Missing a comma or ']' after an array element."));
    }

    // Units are small: with this much at hand, nearly every one is whole in the buffer for the
    // quick try.
    static constexpr std::size_t kUnitRoom = 64 * 1024;

    void ReadUnit(const std::string& name, int element) {
        if (in_.Size() - pos_ < kUnitRoom && !in_.AtEnd()) {
            in_.More(pos_);
            pos_ = 0;
        }
        if (tryUnit_) {
            if (const char* end = tryUnit_(name, in_.Begin() + pos_, in_.End())) {
                pos_ = static_cast<std::size_t>(end - in_.Begin());
                return;
            }
        }
        // Parsed from the bytes at hand: a unit cut by their end fails, and is parsed again once
        // it stands whole.
        unit_.Clear(name, element);
        rapidjson::ParseResult r = Parse(unit_, -1, -1, {});
        if (r.IsError() && !in_.AtEnd()) {
            unit_.Clear(name, element);
            HoldValue();
            r = Parse(unit_, -1, -1, {});
        }
        Require(r);
        onUnit_(name, unit_);
    }

    // Parses the value at hand, once it stands whole, into to.
    void ReadValue(FlatObject& to, int parent, int index, std::string_view key) {
        Peek();
        HoldValue();
        Require(Parse(to, parent, index, key));
    }

    // Parses the value at hand from the bytes at hand into to, under parent as its member key or
    // element index; on success the reading position moves past it.
    rapidjson::ParseResult Parse(FlatObject& to, int parent, int index, std::string_view key) {
        handler_.Start(to, parent, index, key);
        rapidjson::StringStream bytes(in_.Begin() + pos_);
        const rapidjson::ParseResult r =
            reader_
                .Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag>(
                    bytes, handler_);
        if (!r.IsError()) pos_ += bytes.Tell();
        return r;
    }

    void Require(const rapidjson::ParseResult& r) const {
        if (r.IsError())
            throw InputError(in_.Place(pos_ + r.Offset()), rapidjson::GetParseError_En(r.Code()));
    }

    // Reads on until the value at hand stands whole in the buffer (or the input ends): to its
    // closing bracket, its closing quote, or past a number or literal.
    void HoldValue() {
        std::size_t i = pos_;
        int depth = 0;
        bool inString = false;
        for (;;) {
            const char* b = in_.Begin();
            const std::size_t n = in_.Size();
            for (; i < n; ++i) {
                const char c = b[i];
                if (inString) {
                    if (c == '\\') {
                        if (i + 1 == n) break;  // the escaped byte comes with the next block
                        ++i;
                    } else if (c == '"') {
                        inString = false;
                        if (depth == 0) return;
                    }
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']' || (depth == 0 && (c == ',' || IsBlank(c)))) {
                    if (--depth <= 0) return;
                }
            }
            const std::size_t shift = pos_;
            const bool more = in_.More(pos_);
            pos_ = 0;
            i -= shift;
            if (!more) return;
        }
    }

    BlockInput& in_;
    const std::vector<std::string>& units_;
    FlatObject& top_;
    const std::function<void(std::string_view, FlatObject&)>& onUnit_;
    const std::function<const char*(std::string_view, const char*, const char*)>& tryUnit_;
    FlatObject unit_;
    ValueHandler handler_;
    rapidjson::Reader reader_;
    std::size_t pos_ = 0;  // the reading position in the input's buffer
};

}  // namespace

void ParseFlat(
    BlockInput& input, const std::vector<std::string>& units, FlatObject& top,
    const std::function<void(std::string_view, FlatObject&)>& onUnit,
    const std::function<const char*(std::string_view, const char*, const char*)>& tryUnit) {
    DocumentReader(input, units, top, onUnit, tryUnit).Read();
}

}  // namespace lumojson
