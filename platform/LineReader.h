// Reading a text file line by line in blocks, for the exchange file's reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lumo/Platform.h"

namespace platform {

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

// The lines a sink needs, when it needs only a few: those whose first byte that is no blank, tab,
// other control character or quotation mark is first, followed, after any control characters and
// quotation marks, by one of seconds. So the tokenizer sees a line whose first token may begin
// with first and a second byte.
struct LineLead {
    char first;
    char seconds[2];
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
    // After each block of lines read in blocks: how many of the file's bytes the lines so far
    // took, of how many the file had when it was opened.
    virtual void Progress(std::uint64_t done, std::uint64_t total) = 0;
    // When not null: the lines the sink needs. The lines of a file in a byte encoding that splits
    // before decoding are then handed over only when they have this lead; the others are passed
    // over unseen, and Passed tells that lines ended.
    virtual const LineLead* Lead() const { return nullptr; }
    // For a sink with a lead, after each block in which at least one line ended, whether it was
    // handed over or passed over.
    virtual void Passed() {}
};

// Reads the file (others may read it meanwhile, but not write) and hands its lines, in order, to
// sink (those of its lead only, when it has one): lines end as ForEachLine ends them, and the
// byte-order mark chooses the encoding as in LoadTextFile; a file without one is in codePage (0:
// the ANSI code page). Files in a byte encoding that splits before decoding are read in blocks of
// one reused buffer and handed over undecoded, and UTF-16 files in blocks of code units (whose only
// decoding is the byte order), so that reading takes one block of memory however large the file is;
// files in other code pages are read and decoded whole. Answers the encoding found; nothing when
// the file cannot be opened or read (a failure midway may come after some lines), and, without
// reading a line, for a file without a mark in a code page the system does not know
// (KnowsCodePage). When given, replaced learns how many U+FFFD the decoding wrote in place of
// invalid sequences: in the whole text of a file decoded whole, a last odd byte of UTF-16, in what
// sink's decoders decoded of byte lines. When given, looksLike learns, for a file without a mark
// that was read to its end, which encoding all its bytes fit (EncodingGuess::CodePage); 0 for any
// other file.
std::optional<TextEncoding> ReadLines(const std::u16string& path, LineSink& sink, int codePage = 0,
                                      std::size_t* replaced = nullptr, int* looksLike = nullptr);

}  // namespace platform
