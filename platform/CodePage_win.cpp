// The ANSI code page on Windows: the process's active code page, converted by the system.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/PlatformDetail.h"

namespace platform::detail {
namespace {

const wchar_t* Wide(std::u16string_view text) {
    return reinterpret_cast<const wchar_t*>(text.data());
}

// The system's conversion functions take int sizes; larger texts are cut at INT_MAX.
int SizeArg(std::size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

class WindowsConverter final : public CodePageConverter {
  public:
    WindowsConverter(UINT codePage, UINT maxCharSize)
        : codePage_(codePage), maxCharSize_(maxCharSize) {}

    // A byte that is no lead byte is whatever the system makes of it (every such byte of a
    // Windows code page maps to some character); a lead byte with its trail byte must form a
    // character of the code page.
    Probe Decode1(std::string_view bytes, std::u16string& units) override {
        units.clear();
        if (maxCharSize_ > 2) return Probe::Unusable;
        const bool single = bytes.size() == 1;
        if (single && IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[0]))) {
            return Probe::Incomplete;
        }
        wchar_t buffer[4];
        const int n = MultiByteToWideChar(codePage_, single ? 0 : MB_ERR_INVALID_CHARS,
                                          bytes.data(), SizeArg(bytes.size()), buffer, 4);
        if (n > 0) {
            units.assign(buffer, buffer + n);
            return Probe::Char;
        }
        return GetLastError() == ERROR_NO_UNICODE_TRANSLATION ? Probe::Invalid : Probe::Unusable;
    }

    // The system tells only whether a text has invalid sequences, not how many: where it has,
    // each U+FFFD of the decoded text counts (the system's replacement of them).
    std::u16string DecodeAll(std::string_view bytes, std::size_t& replaced) override {
        const int size = SizeArg(bytes.size());
        // Some code pages take no flags at all (ERROR_INVALID_FLAGS): they count nothing.
        const bool invalid = size > 0 &&
                             MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(),
                                                 size, nullptr, 0) == 0 &&
                             GetLastError() == ERROR_NO_UNICODE_TRANSLATION;
        const int n = MultiByteToWideChar(codePage_, 0, bytes.data(), size, nullptr, 0);
        std::u16string text(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
        if (n > 0) {
            MultiByteToWideChar(codePage_, 0, bytes.data(), size,
                                reinterpret_cast<wchar_t*>(text.data()), n);
        }
        if (invalid)
            replaced += static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\xFFFD'));
        return text;
    }

    // Characters the code page lacks become the code page's default character ("?" mostly);
    // a close relative is taken where the system knows one ("best fit"), as every program's
    // standard conversion does.
    std::string EncodeAll(std::u16string_view text) override {
        const int size = SizeArg(text.size());
        const int n =
            WideCharToMultiByte(codePage_, 0, Wide(text), size, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
        if (n > 0) {
            WideCharToMultiByte(codePage_, 0, Wide(text), size, bytes.data(), n, nullptr, nullptr);
        }
        return bytes;
    }

  private:
    UINT codePage_;
    UINT maxCharSize_;
};

}  // namespace

int SystemAnsiCodePage() {
    return static_cast<int>(GetACP());
}

std::unique_ptr<CodePageConverter> CodePageConverter::Open(int codePage) {
    CPINFO info;
    if (codePage <= 0 || !GetCPInfo(static_cast<UINT>(codePage), &info)) return nullptr;
    return std::make_unique<WindowsConverter>(static_cast<UINT>(codePage), info.MaxCharSize);
}

}  // namespace platform::detail
