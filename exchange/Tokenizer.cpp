#include "exchange/Tokenizer.h"

namespace {

bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A character that goes into the current token as it stands while splitting is on: every one
// from U+0021 on except the quotation mark and "=", which end the splitting.
bool IsPlain(char16_t c) {
    return c > 0x20 && c != u'"' && c != u'=';
}

}  // namespace

void TokenTable::Split(std::u16string_view line) {
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    std::size_t slot = 0;
    slots_[0] = {};
    for (;;) {
        while (p < end && IsSeparator(*p))
            ++p;
        const char16_t* const begin = p;
        while (p < end && IsPlain(*p))
            ++p;
        if (p < end && !IsSeparator(*p)) {
            slot = SplitCarefully(begin, end, slot);
            break;
        }
        slots_[slot] = {begin, static_cast<std::size_t>(p - begin)};
        // A separator after a token moves to the next slot; when the table is full, the rest of
        // the line is ignored.
        if (p == end || slot + 1 == kSlots) break;
        slots_[++slot] = {};
    }
    count_ = static_cast<int>(slot) + 1;
}

std::size_t TokenTable::SplitCarefully(const char16_t* p, const char16_t* end, std::size_t slot) {
    // No token is longer than the rest of the line, so the buffer never grows inside the loop.
    const auto rest = static_cast<std::size_t>(end - p);
    if (chars_.size() < rest) chars_.resize(rest);
    char16_t* const out = chars_.data();
    std::size_t used = 0;   // characters written to the buffer
    std::size_t begin = 0;  // where the current slot's token starts
    bool splitting = true;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x7F && splitting) {
            if (c == u'"') {
                splitting = false;
                continue;
            }
            if (c == u'=') splitting = false;
            if (IsSeparator(c)) {
                if (used == begin) continue;  // a run of separators makes no empty token
                if (slot + 1 == kSlots) break;
                slots_[slot++] = {out + begin, used - begin};
                begin = used;
                continue;
            }
        }
        if (c < 0x20) continue;  // control characters are dropped, also after splitting ended
        out[used++] = c;
    }
    slots_[slot] = {out + begin, used - begin};
    return slot;
}
