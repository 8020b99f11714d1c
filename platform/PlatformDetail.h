// Internal to the platform layer: the pieces each operating system supplies to the portable code,
// and the state of the test seams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lumo/Platform.h"
#include "platform/LineReader.h"

namespace platform::detail {

// Test seams (Seams.cpp).
int PinnedAnsiCodePage();              // 0 when not pinned
std::int64_t WriteLimit();             // -1 when writes are not limited
bool TakeRefusedWrite();               // true (and one fewer to refuse) while writes are refused
std::int64_t ReadLimit();              // -1 when reads are not limited
std::size_t ReadBlockBytes();          // the block size ReadLines reads in
std::optional<bool> EscKeyFromSeam();  // nothing when the system is asked

// A file opened for reading from its start (Files_*.cpp): others may read it meanwhile, but not
// write it. Never an exception.
class ReadableFile {
  public:
    // Opens the file; ok() tells whether that worked (a folder does not open).
    explicit ReadableFile(const std::u16string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool ok() const;
    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads until size bytes are in or the file ends: the number read (fewer only at the end),
    // nothing when reading failed.
    std::optional<std::size_t> Read(char* data, std::size_t size);

  private:
    std::intptr_t handle_;  // the descriptor or handle; -1 when not open
    std::uint64_t size_ = 0;
};

// Whole-file writing (Files_*.cpp). False on any failure, never an exception.
// opened learns whether the file was created or truncated, that is whether it was changed.
bool WriteFileBytes(const std::u16string& path, std::string_view bytes, bool& opened);

// Replacing a file whole (Files_*.cpp, FileReplace.cpp).
// What stands at a path that is about to be replaced.
struct ReplaceTarget {
    enum class Kind {
        None,     // no entry: the new file is simply put there
        File,     // an entry this program may open for writing: it is replaced
        Refused,  // a folder, or an entry this program cannot open for writing: left alone
    };
    Kind kind = Kind::None;
    // POSIX: the permission bits of the file replaced, which the new file takes; nothing for a
    // new file, which gets the usual ones. Windows: always nothing.
    std::optional<unsigned> permissions;
};
ReplaceTarget InspectReplaceTarget(const std::u16string& path);

// A file created new, for writing. The destructor closes it but does not remove it.
class NewFile {
  public:
    enum class Created { Yes, NameTaken, Failed };
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { Close(); }

    // Creates path, only where no entry of that name exists.
    Created Create(const std::u16string& path, std::optional<unsigned> permissions);
    bool Write(std::string_view bytes);
    // Flushes the file's bytes to the medium and closes it; true when both succeeded.
    bool FlushAndClose();
    void Close();

  private:
    std::intptr_t handle_ = -1;  // the file descriptor, or the HANDLE; -1 when closed
    // Bytes written, handed to the medium in steps ahead of the flush (POSIX).
    std::uint64_t written_ = 0;
};

// Puts the file at from in the place of to in one step, replacing what stands there.
bool MoveReplacing(const std::u16string& from, const std::u16string& to);

// The steps of replacing a file, each of which the system may refuse for its own reasons.
enum class ReplaceStep { OpenTarget, CreateTemporary, Write, Move };
// What the system's last error (errno, GetLastError) means at that step (Files_*.cpp). Read it
// right after the call that failed.
WriteFailure SystemWriteFailure(ReplaceStep step);

// U+FFFD, which stands for what cannot be decoded or encoded, and the surrogate code units: a
// high one followed by a low one is one character from U+10000 on.
constexpr char16_t kReplacement = 0xFFFD;
constexpr bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
// The character of a high and a low surrogate, and the two halves of a character from U+10000 on.
constexpr char32_t CharOfPair(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}
constexpr char16_t HighSurrogateOf(char32_t c) {
    return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
}
constexpr char16_t LowSurrogateOf(char32_t c) {
    return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// Decoders that write code units from out on and answer the end of what they wrote (Unicode.cpp,
// AnsiCodePage.cpp). Every byte gives at most one code unit. out may share memory with the
// input as long as the input starts at least bytes.size() bytes after out: the units written then
// never reach bytes not yet read, so a file can be decoded inside the buffer it was read into.
// Each adds to replaced one for every U+FFFD it writes in place of an invalid sequence.
// The ASCII runs among the bytes are copied by CopyAscii (TextScan.h).
char16_t* DecodeUtf8To(std::string_view bytes, char16_t* out, std::size_t& replaced);
// A last odd byte gives U+FFFD.
char16_t* DecodeUtf16To(std::string_view bytes, bool bigEndian, char16_t* out,
                        std::size_t& replaced);
// In the code page (0: the ANSI code page). Nothing when the code page cannot be decoded this
// way; DecodeCodePage then does it.
std::optional<char16_t*> DecodeCodePageTo(int codePage, std::string_view bytes, char16_t* out,
                                          std::size_t& replaced);
std::u16string DecodeCodePage(int codePage, std::string_view bytes, std::size_t& replaced);
// Encodes in the code page (0: the ANSI code page) as EncodeAnsi does in the ANSI code page.
std::string EncodeCodePage(int codePage, std::u16string_view text);

// Decodes the lines of an encoding that split before they are decoded, as a ByteDecoder does,
// adding to replaced one for every U+FFFD written in place of an invalid sequence.
class SplitDecoder {
  public:
    virtual char16_t* DecodeTo(std::string_view bytes, char16_t* out,
                               std::size_t& replaced) const = 0;

  protected:
    ~SplitDecoder() = default;
};

// The decoders of the encodings whose lines split before they are decoded (see ByteDecoder):
// UTF-8, and the code page (0: the ANSI code page) where it is such an encoding (nothing where it
// is not).
const SplitDecoder& Utf8Decoder();
const SplitDecoder* CodePageDecoder(int codePage);

// UTF-16 from bytes in either byte order; a last odd byte gives U+FFFD.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian);

// The ANSI code page of the process (Windows) or of the environment's locale (POSIX).
int SystemAnsiCodePage();

// What one short byte sequence is in a code page.
enum class Probe {
    Char,        // exactly one character; its code units were stored
    Incomplete,  // the start of a longer character
    Invalid,     // no character of the code page
    Unusable,    // the code page cannot be decoded one sequence at a time (stateful, ...)
};

// The operating system's conversions for one byte-oriented code page (CodePage_*.cpp).
class CodePageConverter {
  public:
    // Nothing when the system does not know the code page.
    static std::unique_ptr<CodePageConverter> Open(int codePage);
    virtual ~CodePageConverter() = default;
    // Decodes bytes as one whole character into units (cleared first).
    virtual Probe Decode1(std::string_view bytes, std::u16string& units) = 0;
    // Decodes a whole text; used where Decode1 is Unusable. Adds to replaced the number of
    // invalid sequences it replaced.
    virtual std::u16string DecodeAll(std::string_view bytes, std::size_t& replaced) = 0;
    // Encodes a whole text; characters the code page lacks get the system's replacement.
    virtual std::string EncodeAll(std::u16string_view text) = 0;
};

}  // namespace platform::detail
