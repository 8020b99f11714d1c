// The operating-system services the library and the tool stand on: text files and their
// encodings, replacing a file whole, the executable's path and the Escape key. The files of
// platform/ named *_win.cpp and *_posix.cpp implement them per operating system.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// <windows.h> defines DeleteFile as a macro; keep it away from the declarations below.
#pragma push_macro("DeleteFile")
#undef DeleteFile

namespace platform {

// How a text file was encoded, as its byte-order mark tells.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct LoadedText {
    std::u16string text;  // decoded, without the byte-order mark
    TextEncoding encoding = TextEncoding::Ansi;
};

// Reads the whole file (others may read it meanwhile, but not write) and decodes it by its
// byte-order mark: EF BB BF UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE, otherwise the ANSI code page.
// Invalid byte sequences decode to U+FFFD, and so does the last byte of a UTF-16 file of odd
// length. Nothing when the file cannot be opened or read.
std::optional<LoadedText> LoadTextFile(const std::u16string& path);

namespace detail {
// Index of the first CR, LF or NUL at or after from; text.size() when there is none.
std::size_t FindLineBreakOrNul(std::u16string_view text, std::size_t from);
}  // namespace detail

// Calls lineFn(std::u16string_view) for every line of text: lines end at CR LF, CR or LF; a final
// break gives no empty last line; a NUL ends the text. The views point into text. False when a
// NUL ended the text.
template <class LineFn>
bool ForEachLine(std::u16string_view text, LineFn&& lineFn) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = detail::FindLineBreakOrNul(text, start);
        if (end == text.size() || text[end] == u'\0') {
            if (end > start) lineFn(text.substr(start, end - start));
            return end == text.size();
        }
        lineFn(text.substr(start, end - start));
        const bool crLf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
    return true;
}

// Creates or truncates the file and writes bytes. True only when every byte was written and the
// file was closed. A failed write leaves the file as far as it got; the caller removes it.
// When given, opened learns whether the file was created or truncated: a file that could not
// even be opened for writing is still as it was.
bool WriteWholeFile(const std::u16string& path, std::string_view bytes, bool* opened = nullptr);

// Receives the bytes of a file in pieces, in order.
class FileWriter {
  public:
    // False once a write failed; everything handed over afterwards is dropped.
    virtual bool Write(std::string_view bytes) = 0;

  protected:
    ~FileWriter() = default;
};

// Replaces the file at path whole or not at all. fill hands the new content to the writer in
// pieces, which go into a new temporary file beside path (a name of its own that no other entry
// has); when fill answers true and every piece was written, the temporary file is flushed to the
// medium and takes the place of path in one step (a rename over it). In every other case the
// temporary file is removed and path stays as it was: a file, none, or whatever else stands
// there. An entry at path that this program could not open for writing (a folder, a read-only
// file, a file another program holds open) is left alone without fill being called. A process
// killed during the call leaves path as it was, or replaced whole; only the temporary file may
// remain then. An exception thrown by fill counts as a failure. True when path was replaced.
bool ReplaceFileWhole(const std::u16string& path, const std::function<bool(FileWriter&)>& fill);

// Conversions between UTF-16 and byte encodings. Invalid UTF-8 decodes to U+FFFD (one for each
// maximal invalid subsequence); a lone surrogate encodes as U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
std::u16string DecodeUtf8(std::string_view bytes);
// The ANSI code page: the process's active code page on Windows, the character set of the
// environment's locale on POSIX (the "C" and "POSIX" locales are ASCII, code page 20127).
// Invalid byte sequences decode to U+FFFD, one for each byte skipped. Characters the code page
// lacks are replaced as the system's standard conversion does ("?" on POSIX).
std::string EncodeAnsi(std::u16string_view text);
std::u16string DecodeAnsi(std::string_view bytes);
// The number of the ANSI code page (932 for Shift-JIS, 65001 for UTF-8, 1252, 20127 for ASCII).
int AnsiCodePage();

// True when an entry of that name exists and is not a folder; links are followed.
bool FileExists(const std::u16string& path);
// Deletes the file; False when it could not be deleted. Never throws.
bool DeleteFile(const std::u16string& path);
// Full path of the running executable.
std::u16string ExecutablePath();
// The exchange file of a tool run: JWC_TEMP.TXT in the folder of the running executable, where
// the host writes the drawing before it starts the tool and reads the answer after it ended.
std::u16string ExchangeFilePath();

// True while the Escape key is held down (Windows: the asynchronous key state; POSIX: False).
bool EscKeyDown();

}  // namespace platform

#pragma pop_macro("DeleteFile")
