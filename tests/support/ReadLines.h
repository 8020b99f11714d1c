// Lines handed to a TJGdata as the host hands them over: an exchange file read by OpenTempFile.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "TempDir.h"
#include "Utf16Bytes.h"
#include "lumo/Exchange.h"

// Writes the lines, each ended by CR LF, as UTF-16 LE with byte-order mark (which holds any
// text as it stands) and reads that file into d with OpenTempFile. As with every exchange file,
// the lines act on the state in force and their entities go after those already stored, so a
// test may read in steps. A line must not hold a line break or a NUL, which would end it.
template <class LineRange>
void ReadLines(TJGdata& d, const LineRange& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::u16string_view line : lines) {
        if (line.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos)
            ADD_FAILURE() << "a line of a file cannot hold a break or a NUL";
        bytes += Utf16Bytes(line, false);
        bytes += Utf16Bytes(u"\r\n", false);
    }
    const TempDir dir;
    EXPECT_TRUE(d.OpenTempFile(dir.write("JWC_TEMP.TXT", bytes)));
}

inline void ReadLines(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
    ReadLines<std::initializer_list<std::u16string_view>>(d, lines);
}
