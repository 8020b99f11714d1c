/*
 * Reads an object's members in the fixed order the header gives, one cursor moving through the
 * text; once a mismatch clears ok_, every later call does nothing and Finish answers null.
 * Attributes reuses the remembered values when the same bytes come again; otherwise it reads them
 * and remembers text and values.
 */
#include "OrderedFields.h"

#include <cstring>

#include "lumo/Platform.h"

namespace lumojson {

OrderedFields::OrderedFields(const char* at, const char* end, RememberedAttributes& remembered)
    : at_(at), end_(end), remembered_(remembered) {
    // Taken here, so the first member needs no comma.
    Take('{');
}

void OrderedFields::Attributes(std::string_view name, TEntAttr& a) {
    if (!Member(name)) return;
    const std::string& text = remembered_.text;
    if (!text.empty() && static_cast<std::size_t>(end_ - at_) >= text.size() &&
        std::memcmp(at_, text.data(), text.size()) == 0) {
        a = remembered_.values;
        at_ += text.size();
        return;
    }
    const char* start = at_;
    Body([&] { VisitFields(*this, a); });
    // Nothing is remembered from a read that gave up, so the earlier pair stays.
    if (!ok_) return;
    remembered_.text.assign(start, at_);
    remembered_.values = a;
}

void OrderedFields::SkipBlanks() {
    while (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')
        ++at_;
}

void OrderedFields::Close() {
    if (!ok_) return;
    Take('}');
    // An empty nested object leaves first_ true; the enclosing object's next member still needs
    // its comma.
    first_ = false;
}

std::string_view OrderedFields::Word(std::string_view name) {
    if (!Member(name) || !Take('"')) return {};
    // A local cursor: at_ itself, which the bytes read might alias, would be stored each step.
    const char* start = at_;
    const char* p = start;
    while (static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\')
        ++p;
    // Stopped by an escape, a control byte or the NUL at end_.
    if (*p != '"') {
        GiveUp();
        return {};
    }
    at_ = p + 1;
    return {start, static_cast<std::size_t>(p - start)};
}

void OrderedFields::Text(std::string_view name, std::u16string& value) {
    const std::string_view text = Word(name);
    if (ok_) value = platform::DecodeUtf8(text);
}

}  // namespace lumojson
