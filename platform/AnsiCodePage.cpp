// The ANSI code page: which one is in effect, and fast conversions for it. Code pages of one- and
// two-byte characters (Shift-JIS among them) decode through lookup tables that are built once by
// asking the system about every byte and every lead/trail pair, so that a large file costs one
// table lookup per character instead of one system call. UTF-8 uses the library's own codec;
// an ANSI code page the system does not know behaves as ASCII. Other code pages, which a caller
// names, are converted the same way.
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "lumo/Platform.h"
#include "platform/LineReader.h"
#include "platform/PlatformDetail.h"
#include "platform/TextEncoder.h"
#include "platform/TextScan.h"

namespace platform {
namespace {

using detail::kReplacement;

using ProbeFn = std::function<detail::Probe(std::string_view, std::u16string&)>;

detail::Probe ProbeAscii(std::string_view bytes, std::u16string& units) {
    units.clear();
    if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) >= 0x80) {
        return detail::Probe::Invalid;
    }
    units += static_cast<char16_t>(bytes[0]);
    return detail::Probe::Char;
}

// A byte the exchange file's lines split at, or its tokens: CR, LF, NUL, the blank and the other
// control characters, the quotation mark and "=".
bool IsSplitByte(unsigned char b) {
    return b <= 0x20 || b == '"' || b == '=';
}

// Decodes with one entry per byte and, for lead bytes, one row of 256 entries per lead byte.
class ByteTable final : public detail::SplitDecoder {
  public:
    // Nothing when the code page has characters that the tables cannot hold.
    static std::unique_ptr<ByteTable> Build(const ProbeFn& probe) {
        auto table = std::make_unique<ByteTable>();
        std::u16string units;
        for (int b = 0; b < 256; ++b) {
            const char lead = static_cast<char>(b);
            switch (probe(std::string_view(&lead, 1), units)) {
                case detail::Probe::Char:
                    if (units.size() != 1) return nullptr;
                    table->single_[b] = units[0];
                    break;
                case detail::Probe::Invalid:
                    table->single_[b] = kInvalidByte;
                    break;
                case detail::Probe::Incomplete:
                    if (!table->AddLeadRow(lead, probe)) return nullptr;
                    break;
                case detail::Probe::Unusable:
                    return nullptr;
            }
        }
        table->asciiAsIs_ = table->MapsAsciiAsIs();
        table->splitsBeforeDecoding_ = table->asciiAsIs_ && table->KeepsAsciiApart();
        return table;
    }

    // Whether the code page's lines split before they are decoded (see ByteDecoder).
    bool splitsBeforeDecoding() const { return splitsBeforeDecoding_; }

    // Every character, and every invalid byte, gives one code unit. A lead byte at the end of
    // the bytes, or before a byte that does not complete it, gives U+FFFD, so pieces that end
    // before a split byte decode as within the whole text.
    char16_t* DecodeTo(std::string_view bytes, char16_t* out,
                       std::size_t& replaced) const override {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = in + bytes.size();
        while (in < end) {
            if (asciiAsIs_ && *in < 0x80) {
                const std::size_t ascii =
                    detail::CopyAscii(in, static_cast<std::size_t>(end - in), out);
                in += ascii;
                out += ascii;
                continue;
            }
            const std::uint32_t entry = single_[*in];
            if (entry < kLeadFlag) {
                *out++ = static_cast<char16_t>(entry);
                ++in;
                continue;
            }
            const char16_t pair = entry != kInvalidByte && in + 1 < end
                                      ? pairs_[(entry - kLeadFlag) * 256 + in[1]]
                                      : kInvalidPair;
            if (pair != kInvalidPair) {
                *out++ = pair;
                in += 2;
                continue;
            }
            *out++ = kReplacement;
            ++replaced;
            ++in;
        }
        return out;
    }

  private:
    static constexpr std::uint32_t kLeadFlag = 0x10000;     // added to the row number of a lead
    static constexpr std::uint32_t kInvalidByte = 0x20000;  // no character, no lead: U+FFFD
    static constexpr char16_t kInvalidPair = 0;             // no two-byte character decodes to NUL

    bool MapsAsciiAsIs() const {
        for (std::uint32_t b = 0; b < 0x80; ++b) {
            if (single_[b] != b) return false;
        }
        return true;
    }

    // Every character of a byte from 0x80 on is no ASCII character, and no split byte completes
    // a lead byte.
    bool KeepsAsciiApart() const {
        for (std::size_t b = 0x80; b < single_.size(); ++b) {
            if (single_[b] < 0x80) return false;  // an invalid byte or a lead is no ASCII
        }
        for (std::size_t k = 0; k < pairs_.size(); ++k) {
            const char16_t unit = pairs_[k];
            if (unit == kInvalidPair) continue;
            if (unit < 0x80 || IsSplitByte(static_cast<unsigned char>(k % 256))) return false;
        }
        return true;
    }

    bool AddLeadRow(char lead, const ProbeFn& probe) {
        const std::size_t row = pairs_.size() / 256;
        single_[static_cast<unsigned char>(lead)] = kLeadFlag + static_cast<std::uint32_t>(row);
        pairs_.resize(pairs_.size() + 256, kInvalidPair);
        std::u16string units;
        for (int t = 0; t < 256; ++t) {
            const char pair[2] = {lead, static_cast<char>(t)};
            const detail::Probe result = probe(std::string_view(pair, 2), units);
            if (result == detail::Probe::Invalid) continue;
            if (result != detail::Probe::Char || units.size() != 1 || units[0] == kInvalidPair) {
                return false;
            }
            pairs_[row * 256 + static_cast<std::size_t>(t)] = units[0];
        }
        return true;
    }

    std::array<std::uint32_t, 256> single_{};
    std::vector<char16_t> pairs_;
    bool asciiAsIs_ = false;  // bytes below 0x80 are ASCII, so runs of them are copied in blocks
    bool splitsBeforeDecoding_ = false;
};

// Everything needed to convert one code page; built once per code page and kept.
struct AnsiCodec {
    std::unique_ptr<detail::CodePageConverter> converter;  // nothing: ASCII
    std::unique_ptr<ByteTable> table;                      // nothing: the converter decodes

    explicit AnsiCodec(int codePage) : converter(detail::CodePageConverter::Open(codePage)) {
        if (converter) {
            table = ByteTable::Build([this](std::string_view bytes, std::u16string& units) {
                return converter->Decode1(bytes, units);
            });
        } else {
            table = ByteTable::Build(ProbeAscii);
        }
    }

    std::string Encode(std::u16string_view text) const {
        return converter ? converter->EncodeAll(text) : EncodeAscii(text);
    }

    static std::string EncodeAscii(std::u16string_view text) {
        std::string bytes;
        bytes.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            bytes += c < 0x80 ? static_cast<char>(c) : '?';
            // A surrogate pair is one character and gets one replacement.
            if (detail::IsHighSurrogate(c) && i + 1 < text.size() &&
                detail::IsLowSurrogate(text[i + 1])) {
                ++i;
            }
        }
        return bytes;
    }
};

const AnsiCodec& CodecFor(int codePage) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<AnsiCodec>> codecs;
    const std::lock_guard lock(mutex);
    std::unique_ptr<AnsiCodec>& codec = codecs[codePage];
    if (!codec) codec = std::make_unique<AnsiCodec>(codePage);
    return *codec;
}

// The code page a caller names; 0 names the ANSI code page.
int CodePageOrAnsi(int codePage) {
    return codePage != 0 ? codePage : AnsiCodePage();
}

}  // namespace

int AnsiCodePage() {
    const int pinned = detail::PinnedAnsiCodePage();
    if (pinned != 0) return pinned;
    static const int system = detail::SystemAnsiCodePage();
    return system;
}

std::u16string DecodeAnsi(std::string_view bytes) {
    std::size_t replaced = 0;
    return detail::DecodeCodePage(0, bytes, replaced);
}

std::string EncodeAnsi(std::u16string_view text) {
    return detail::EncodeCodePage(0, text);
}

bool KnowsCodePage(int codePage) {
    return codePage == 0 || codePage == kUtf8CodePage || CodecFor(codePage).converter != nullptr;
}

namespace detail {

std::string EncodeCodePage(int codePage, std::u16string_view text) {
    codePage = CodePageOrAnsi(codePage);
    if (codePage == kUtf8CodePage) return EncodeUtf8(text);
    return CodecFor(codePage).Encode(text);
}

std::u16string DecodeCodePage(int codePage, std::string_view bytes, std::size_t& replaced) {
    std::u16string text(bytes.size(), u'\0');
    if (const std::optional<char16_t*> end =
            DecodeCodePageTo(codePage, bytes, text.data(), replaced)) {
        text.resize(static_cast<std::size_t>(*end - text.data()));
        return text;
    }
    return CodecFor(CodePageOrAnsi(codePage)).converter->DecodeAll(bytes, replaced);
}

const SplitDecoder* CodePageDecoder(int codePage) {
    codePage = CodePageOrAnsi(codePage);
    if (codePage == kUtf8CodePage) return &Utf8Decoder();
    const ByteTable* table = CodecFor(codePage).table.get();
    return table && table->splitsBeforeDecoding() ? table : nullptr;
}

std::optional<char16_t*> DecodeCodePageTo(int codePage, std::string_view bytes, char16_t* out,
                                          std::size_t& replaced) {
    codePage = CodePageOrAnsi(codePage);
    if (codePage == kUtf8CodePage) return DecodeUtf8To(bytes, out, replaced);
    const AnsiCodec& codec = CodecFor(codePage);
    if (!codec.table) return std::nullopt;
    return codec.table->DecodeTo(bytes, out, replaced);
}

}  // namespace detail
}  // namespace platform
