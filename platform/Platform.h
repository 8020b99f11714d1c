// The operating-system services the library and the tool stand on. Portable code includes only
// this header; TextFile_win.cpp / TextFile_posix.cpp and friends implement it per platform.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a text file was encoded, as its byte-order mark tells.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct LoadedText {
    std::u16string text;  // decoded, without the byte-order mark
    TextEncoding encoding = TextEncoding::Ansi;
};

// Reads the whole file (others may read it meanwhile, but not write) and decodes it by its
// byte-order mark: EF BB BF UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE, otherwise the ANSI code page.
// Invalid byte sequences decode to U+FFFD. Nothing when the file cannot be opened or read.
std::optional<LoadedText> LoadTextFile(const std::u16string& path);

// Calls lineFn for every line of text: lines end at CR LF, CR or LF; a final break gives no empty
// last line; a NUL ends the text. The views point into text.
void ForEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& lineFn);

// Creates or truncates the file and writes bytes. True only when every byte was written and the
// file was closed.
bool WriteWholeFile(const std::u16string& path, std::string_view bytes);

// Conversions between UTF-16 and byte encodings.
std::string EncodeUtf8(std::u16string_view text);
std::u16string DecodeUtf8(std::string_view bytes);
// The ANSI code page: the process's active code page on Windows, the locale's character set on
// POSIX. Characters the code page lacks are replaced as the system's standard conversion does.
std::string EncodeAnsi(std::u16string_view text);
std::u16string DecodeAnsi(std::string_view bytes);
// The number of the ANSI code page (932 for Shift-JIS, 65001 for UTF-8, 1252, ...).
int AnsiCodePage();

bool FileExists(const std::u16string& path);
bool DeleteFile(const std::u16string& path);
// Full path of the running executable.
std::u16string ExecutablePath();

// True while the Escape key is held down (Windows: the asynchronous key state; POSIX: False).
bool EscKeyDown();

// Seams for tests: they replace an operating-system answer until reset.
namespace testing {
// Pins the ANSI code page (932, 65001, 1252, ...); 0 returns to the system's.
void PinAnsiCodePage(int codePage);
// Replaces the Escape-key query; an empty function returns to the system's.
void SetEscKeyQuery(std::function<bool()> query);
// Makes WriteWholeFile fail after writing this many bytes of the next writes; -1 turns it off.
void FailWritesAfter(std::int64_t bytes);
}  // namespace testing

}  // namespace platform
