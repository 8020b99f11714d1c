// The operating-system services the library and the tool stand on. Portable code includes only
// this header; the files named *_win.cpp and *_posix.cpp implement it per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// Decodes pieces of a text in a byte encoding that can be split before it is decoded: every byte
// below 0x80 that begins a character is that ASCII character, no blank, tab, quotation mark, "=",
// CR, LF or NUL is ever part of a longer character, and every other character decodes to code
// units from U+0080 on. UTF-8 is such an encoding, and so is code page 932 (Shift-JIS).
class ByteDecoder {
  public:
    virtual ~ByteDecoder() = default;
    // Decodes bytes that begin where a character begins and end before one of the bytes named
    // above or at the end of a line, giving the code units they give within the whole text
    // (invalid sequences included). Writes at most bytes.size() units from out on and answers
    // the end of what it wrote.
    virtual char16_t* DecodeTo(std::string_view bytes, char16_t* out) const = 0;
};

// What ReadLines hands a file's lines to.
class LineSink {
  public:
    virtual ~LineSink() = default;
    // One line in the file's own bytes, without its line break, for a file in a byte encoding
    // that decoder decodes piecewise (UTF-8, and the ANSI code page where it is such an encoding).
    virtual void ByteLine(std::string_view line, const ByteDecoder& decoder) = 0;
    // One line decoded, for a file in any other encoding (UTF-16, other ANSI code pages).
    virtual void TextLine(std::u16string_view line) = 0;
    // After each block of byte lines: how many of the file's bytes the lines so far took, of how
    // many the file had when it was opened.
    virtual void Progress(std::uint64_t done, std::uint64_t total) = 0;
};

// Reads the file (others may read it meanwhile, but not write) and hands each of its lines, in
// order, to sink: lines end as ForEachLine ends them, and the byte-order mark chooses the
// encoding as in LoadTextFile. Files in a byte encoding that splits before decoding are read in
// blocks of one reused buffer and handed over undecoded, so that reading takes one block of
// memory however large the file is; other files are read and decoded whole. Answers the encoding
// found; nothing when the file cannot be opened or read (a failure midway may come after some
// lines).
std::optional<TextEncoding> ReadLines(const std::u16string& path, LineSink& sink);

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

// Encodes text as UTF-8, or in the ANSI code page as EncodeAnsi does, appending to a buffer.
// Encoding a text in pieces gives the bytes of encoding it whole, as long as no piece ends
// between the two halves of a surrogate pair. Not safe to share between threads.
class TextEncoder {
  public:
    explicit TextEncoder(bool utf8);
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;
    ~TextEncoder();

    void Append(std::u16string_view text, std::string& out);

  private:
    class AnsiCache;
    std::unique_ptr<AnsiCache> ansi_;  // nothing: UTF-8
};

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

// Prepares memory that is about to be filled for the first time: of the reserved bytes from data
// on, the first expected ones will be written soon. Where the system can, the reserved memory is
// backed by large pages (Linux: transparent huge pages for its 2 MiB-aligned part) and the
// expected part is faulted in at once, which costs a fraction of touching it page by page
// (Windows: by locking and unlocking it, as far as the process may lock memory).
void PrepareFreshMemory(void* data, std::size_t reserved, std::size_t expected);

// True while the Escape key is held down (Windows: the asynchronous key state; POSIX: False).
bool EscKeyDown();

// Seams for tests: they replace an operating-system answer until reset.
namespace testing {
// Pins the ANSI code page (932, 65001, 1252, ...); 0 returns to the system's. A code page the
// system does not know behaves as ASCII.
void PinAnsiCodePage(int codePage);
// Replaces the Escape-key query; an empty function returns to the system's.
void SetEscKeyQuery(std::function<bool()> query);
// Makes every following WriteWholeFile or ReplaceFileWhole that has more than this many bytes to
// write fail after writing this many (as on a full medium): the file written keeps them and the
// call answers False. -1 turns it off.
void FailWritesAfter(std::int64_t bytes);
// Makes the next count calls of WriteWholeFile or ReplaceFileWhole fail without opening the file,
// as when another process holds it open; 0 turns it off.
void RefuseWrites(int count);
// Makes every following read from a file fail that would reach past this many of its bytes (as
// on a failing medium); -1 turns it off.
void FailReadsAfter(std::int64_t bytes);
// Sets the block size ReadLines reads in (to put block ends where a test wants them); 0 returns
// to the usual size.
void SetReadBlockBytes(std::size_t bytes);
}  // namespace testing

}  // namespace platform

#pragma pop_macro("DeleteFile")
