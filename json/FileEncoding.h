// The encoding an exchange file came in, as the document names it: "UTF-8", "UTF-16LE" or
// "UTF-16BE" by the file's byte-order mark, else "codePage" with the code page's number.
#pragma once

#include <string>

#include "lumo/Exchange.h"

namespace lumojson {

struct FileEncoding {
    std::string name = "codePage";
    int codePage = 0;  // the code page of files without a byte-order mark (0: the system's)
};

// The encoding of the file d has read from path, by its first bytes; the code page is d's
// FileCodePage, or the system's number for it when that is 0.
FileEncoding EncodingOf(const std::u16string& path, const TJGdata& d);

// Makes d answer in the encoding: UTF-8 for "UTF-8", the code page otherwise (the host reads
// answers to UTF-16 drawings in its code page). False for a name that is none of the four.
bool AnswerIn(const FileEncoding& encoding, TJGdata& d);

}  // namespace lumojson
