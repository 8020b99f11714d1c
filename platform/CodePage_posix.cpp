// The ANSI code page on POSIX: the character set of the environment's locale, converted with
// iconv. A C++ program starts in the "C" locale whatever the environment says, so the locale is
// looked up from LC_ALL, LC_CTYPE and LANG without changing the process's own locale.
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/CharsetNames_posix.h"
#include "platform/PlatformDetail.h"

namespace platform::detail {
namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// The locale name the environment chooses for character classification, as setlocale would.
std::string_view EnvironmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

// The character set of the environment's locale. A locale that the system has not generated
// still names its character set after the "." ("ja_JP.UTF-8"); a name without one is ASCII.
std::string EnvironmentCharset() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale != static_cast<locale_t>(0)) {
        std::string charset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
        return charset;
    }
    std::string_view name = EnvironmentLocaleName();
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return "ANSI_X3.4-1968";
    name = name.substr(dot + 1);
    return std::string(name.substr(0, name.find('@')));
}

// An iconv conversion descriptor that is closed with its owner.
class Iconv {
  public:
    Iconv(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return cd_ != kNoConversion; }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Converts input whole. At an invalid or incomplete sequence it writes replacement, counts it
// in replaced, skips skipLength(rest of input) bytes and goes on in the initial shift state.
template <class SkipFn>
std::string ConvertAll(iconv_t cd, std::string_view input, std::string_view replacement,
                       SkipFn skipLength, std::size_t& replaced) {
    std::string output(input.size() * 2 + 16, '\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    for (bool flushed = false; !flushed;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const bool flushing = inLeft == 0;  // the last call writes the return to the initial state
        const std::size_t result = flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                            : iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        used = output.size() - outLeft;
        if (result != kFailed) {
            flushed = flushing;
            continue;
        }
        if (error == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        if ((error != EILSEQ && error != EINVAL) || inLeft == 0) break;
        if (output.size() - used < replacement.size()) output.resize(output.size() * 2);
        std::memcpy(output.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        ++replaced;
        const std::size_t skip = std::min(skipLength(std::string_view(in, inLeft)), inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(used);
    return output;
}

std::u16string UnitsOfUtf16LE(std::string_view bytes) {
    return DecodeUtf16(bytes, false);
}

std::string Utf16LEOfUnits(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t k = 0; k < text.size(); ++k) {
        bytes[2 * k] = static_cast<char>(text[k] & 0xFF);
        bytes[2 * k + 1] = static_cast<char>(text[k] >> 8);
    }
    return bytes;
}

// The UTF-16LE length of the character at the start of bytes: four for a surrogate pair.
std::size_t Utf16CharLength(std::string_view bytes) {
    const auto unit = [&](std::size_t k) {
        return static_cast<unsigned char>(bytes[k + 1]) << 8 | static_cast<unsigned char>(bytes[k]);
    };
    const bool pair = bytes.size() >= 4 && IsHighSurrogate(static_cast<char16_t>(unit(0))) &&
                      IsLowSurrogate(static_cast<char16_t>(unit(2)));
    return pair ? 4 : 2;
}

class IconvConverter final : public CodePageConverter {
  public:
    explicit IconvConverter(std::string charset)
        : charset_(std::move(charset)), probe_("UTF-16LE", charset_) {}

    bool ok() const { return probe_.ok(); }

    Probe Decode1(std::string_view bytes, std::u16string& units) override {
        units.clear();
        iconv(probe_.get(), nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(probe_.get(), &in, &inLeft, &out, &outLeft) == kFailed) {
            if (errno == EILSEQ) return Probe::Invalid;
            return errno == EINVAL ? Probe::Incomplete : Probe::Unusable;
        }
        // A byte that only changes the shift state makes no character of its own.
        if (iconv(probe_.get(), nullptr, nullptr, &out, &outLeft) == kFailed || out == buffer) {
            return Probe::Unusable;
        }
        units = UnitsOfUtf16LE(std::string_view(buffer, static_cast<std::size_t>(out - buffer)));
        return Probe::Char;
    }

    std::u16string DecodeAll(std::string_view bytes, std::size_t& replaced) override {
        const Iconv cd("UTF-16LE", charset_);
        if (!cd.ok()) return {};
        return UnitsOfUtf16LE(ConvertAll(
            cd.get(), bytes, "\xFD\xFF", [](std::string_view) { return std::size_t{1}; },
            replaced));
    }

    std::string EncodeAll(std::u16string_view text) override {
        const Iconv cd(charset_, "UTF-16LE");
        if (!cd.ok()) return {};
        std::size_t replaced = 0;
        return ConvertAll(cd.get(), Utf16LEOfUnits(text), "?", Utf16CharLength, replaced);
    }

  private:
    std::string charset_;
    Iconv probe_;
};

}  // namespace

int SystemAnsiCodePage() {
    return CodePageOfCharset(EnvironmentCharset());
}

std::unique_ptr<CodePageConverter> CodePageConverter::Open(int codePage) {
    auto converter = std::make_unique<IconvConverter>(IconvNameOfCodePage(codePage));
    if (!converter->ok()) return nullptr;
    return converter;
}

}  // namespace platform::detail
