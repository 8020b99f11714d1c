// The encodings a written text is checked in: UTF-8 with byte-order mark, and the ANSI code page
// pinned to a double-byte, a UTF-8, an ASCII and a single-byte code page.
#pragma once

struct TestEncoding {
    const char* name;
    bool utf8;
    int codePage;
};

inline constexpr TestEncoding kTestEncodings[] = {
    {"UTF-8", true, 932},    {"CP932", false, 932},   {"ANSI UTF-8", false, 65001},
    {"ASCII", false, 20127}, {"CP1252", false, 1252},
};
