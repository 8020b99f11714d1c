#include "exchange/Tokenizer.h"

#include "exchange/TokenScan.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace lumo::detail {

namespace {

template <class Char>
bool IsSeparator(Char c) {
    return c == Char{' '} || c == Char{'\t'};
}

}  // namespace

void TokenTable::Split(std::u16string_view line) {
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    std::size_t slot = 0;
    byteSlots_ = 0;
    texts_[0] = {};
    for (;;) {
        while (p < end && IsSeparator(*p))
            ++p;
        const char16_t* const begin = p;
        p = token::SkipPlain(p, end);
        if (p < end && !IsSeparator(*p)) {
            slot = SplitCarefully(begin, end, slot);
            break;
        }
        texts_[slot] = {begin, static_cast<std::size_t>(p - begin)};
        // A separator after a token moves to the next slot; when the table is full, the rest of
        // the line is ignored.
        if (p == end || slot + 1 == kSlots) break;
        texts_[++slot] = {};
    }
    count_ = static_cast<int>(slot) + 1;
}

// As the text's Split, with the tokens in bytes, found window by window of the line: one look
// at sixteen bytes tells where each token in them starts and ends. From where splitting turns
// careful, the rest of the line is split as text (SplitRest). It starts where a token starts,
// after a separator or at the line's start, so where a character starts. Reading a drawing of
// 200,000 entities in code page 932 with long texts (read_bench --read, callgrind) takes 398
// million instructions with a scan from each token's start, and 393.7 million with the windows.
void TokenTable::Split(std::string_view line, const platform::ByteDecoder& decoder) {
    decoder_ = &decoder;
    line_ = line.data();
    if (decoded_.size() < line.size()) decoded_.resize(line.size());
    decodedUsed_ = 0;
    const char* const end = line.data() + line.size();
    std::size_t slot = 0;
    isDecoded_[0] = false;
    const char* begin = nullptr;  // the current token's start; none between tokens
    for (const char* window = line.data(); window < end; window += 16) {
        const token::ByteWindow bits = token::ByteWindowAt(window, end, line.data());
        const unsigned inLine = end - window >= 16 ? 0xFFFFu : (1u << (end - window)) - 1;
        int from = 0;  // the bits below are done
        for (;;) {
            if (begin == nullptr) {
                const unsigned starts = ~bits.separators & inLine & (~0u << from);
                if (starts == 0) break;
                from = std::countr_zero(starts);
                begin = window + from;
            }
            const unsigned stops = bits.notPlain & (~0u << from);
            if (stops == 0) break;  // the token goes on into the next window
            from = std::countr_zero(stops);
            const char* const p = window + from;
            if (!IsSeparator(*p)) {
                SplitRest(begin, p, end, slot);
                return;
            }
            bytes_[slot] = {begin, static_cast<std::size_t>(p - begin)};
            begin = nullptr;
            // A separator after a token moves to the next slot; when the table is full, the
            // rest of the line is ignored.
            if (slot + 1 == kSlots) {
                byteSlots_ = kSlots;
                count_ = kSlots;
                return;
            }
            isDecoded_[++slot] = false;
        }
    }
    // The last slot reached: the token that goes on to the line's end, or none after a separator.
    bytes_[slot] = begin == nullptr
                       ? std::string_view{}
                       : std::string_view{begin, static_cast<std::size_t>(end - begin)};
    byteSlots_ = slot + 1;
    count_ = static_cast<int>(slot) + 1;
}

// The rest of a line in bytes from a token's start, begin, where p is the first byte that turns
// splitting careful: the token becomes the rest of the line at once when a quotation mark turned
// it (QuotedToken); otherwise the rest is decoded and split as text.
void TokenTable::SplitRest(const char* begin, const char* p, const char* end, std::size_t slot) {
    byteSlots_ = slot;
    if (*p == '"') {
        QuotedToken({begin, static_cast<std::size_t>(p - begin)},
                    {p + 1, static_cast<std::size_t>(end - p - 1)}, slot);
        count_ = static_cast<int>(slot) + 1;
        return;
    }
    const std::string_view rest(begin, static_cast<std::size_t>(end - begin));
    if (rest_.size() < rest.size()) rest_.resize(rest.size());
    const char16_t* const restEnd = decoder_->DecodeTo(rest, rest_.data());
    count_ = static_cast<int>(SplitCarefully(rest_.data(), restEnd, slot)) + 1;
}

// A token of ASCII bytes, as keywords and numbers are, is its bytes widened: its decoder would
// give the same. Any other token goes through the decoder, over what the widening wrote.
std::u16string_view TokenTable::Decoded(std::size_t k) const {
    const std::string_view bytes = bytes_[k];
    char16_t* const out = decoded_.data() + decodedUsed_;
    // Every bit set in some byte of the token: 0x80 among them when a byte is no ASCII.
    unsigned char bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        bits |= byte;
        out[i] = byte;
    }
    std::size_t units = bytes.size();
    if (bits >= 0x80) units = static_cast<std::size_t>(decoder_->DecodeTo(bytes, out) - out);
    texts_[k] = {out, units};
    decodedUsed_ += units;
    isDecoded_[k] = true;
    return texts_[k];
}

// A token of plain bytes that a quotation mark interrupts, as text lines end: splitting ends
// there, so the token is its bytes before the mark and every character after it but control
// characters, the mark dropped, as SplitCarefully would make it. Both parts decode straight into
// the token's buffer, which is then the token: one decoding and no further copy. A text line's
// mark stands at its token's start, so that usually only the part after it is decoded.
void TokenTable::QuotedToken(std::string_view before, std::string_view after, std::size_t slot) {
    if (chars_.size() < before.size() + after.size()) chars_.resize(before.size() + after.size());
    char16_t* const out = chars_.data();
    char16_t* const text = before.empty() ? out : decoder_->DecodeTo(before, out);
    char16_t* const last =
        std::remove_if(text, decoder_->DecodeTo(after, text), [](char16_t c) { return c < 0x20; });
    texts_[slot] = {out, static_cast<std::size_t>(last - out)};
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
                texts_[slot++] = {out + begin, used - begin};
                begin = used;
                continue;
            }
        }
        if (c < 0x20) continue;  // control characters are dropped, also after splitting ended
        out[used++] = c;
    }
    texts_[slot] = {out + begin, used - begin};
    return slot;
}

}  // namespace lumo::detail
