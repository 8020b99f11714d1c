// Inputs the fast readers are compared with their references on: tricky lines and random lines,
// as the bytes of a file in code page 932 or UTF-8.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace reader_inputs {

// Lines at the edges of splitting before decoding, in code page 932 and in UTF-8 bytes: lead
// bytes before a blank, a tab, a quotation mark, "=", a control character and the line's end;
// second bytes that are ASCII letters or "\"; half-width katakana; UTF-8 cut short; a NUL. And
// layer lines in disguise, and lines that only look like them: a quotation mark, control
// characters or blanks before or inside the keyword, a second byte "l", "g" or "y"; layer and pen
// lines that are their keyword and value alone, and lines that differ from those by little.
inline constexpr std::string_view kTrickyLines[] = {
    "lg1 5",
    "lyn\x82 a",
    "lgn\x82\ta",
    "BL 1 2 \x82",
    "ch 0 0 1 0 \x82\"x y",
    "ch 0 0 1 0 \"\x82\"x y",
    "\x82\"abc 1 2 3",
    "cn$\x82=x y",
    "cn\"$\x82\x6C\x82 \x82",
    "lgn\xB1\xB2 \xDF",
    "lyn\x83\x5C\x83\x7E",
    "\x81\x40 1 2 3",
    "lgn\x81\x40x",
    "ci 1\x01 2 3",
    "\x82\x01\xA0 1 2 3",
    "lgn\x82\x01\xA0 x",
    "BL 1 2 \xE3\x01\x81\x82",
    "lg\x82",
    "ly\xE3\x81\x82",
    "cc\x82",
    "hp3\x82ln 10 20",
    "hhp7\x82\x6C\x6E",
    "file=\x82\xA0 b\x82",
    "\x82\x4F 1 2 3",
    "1 2 3 \xE3\x81",
    "1 2 3 \xF0\x9F\x98",
    "BL 1 2 \xE3\x81\x82\xE3",
    "ch 0 0 1 0 \"\xE3\x81\x82 \xE3\x81",
    "lyn\xED\xA0\x80 \xC0\xAF",
    "lgn\xF0\x9F\x98\x80\xEF\xBF\xBF",
    "1.5e3 +2 .5 5.",
    "1e400 -0 -1e-400 1e",
    "12345678901234567890 0.1234567890123456789012 1 1",
    "pt 1 2 1 0 \x82\x50",
    "sl 0 0 0 0 5 5 5 5",
    "msg",
    "0 0 10 0",
    "cs 5 1 1 0 \x82\xA0",
    "hrgb 1 2 3 4 5 6 7 8 9",
    "z1",
    "pl",
    "0 0 1 1",
    "#",
    "\"lg2 3",
    " \t\x01lg3 4",
    "l\x01g4",
    "l\"y5 6",
    "\x01\"lyn\x82\xA0 b",
    "lyn\"x  y",
    " \" lg6 7",
    "\"\tly7 8",
    "l g8",
    "l=g9",
    "=lg9",
    "xlgnA",
    "\x82lgnB",
    "\x82\x6Cg1",
    "\x7Flg1",
    "lG1",
    "LY2",
    "lyn",
    "lgn A  B ",
    // Bare layer and pen lines, read without the tokenizer, and lines one step from them.
    "lgF",
    "lyA",
    "lg",
    "ly",
    "lgG",
    "lg12",
    "lyA ",
    "lc7",
    "lc10",
    "lc10 3",
    "lc05",
    "lt15",
    "lw99",
    "lw",
    "lc",
    "lcA",
    "lc123",
    "lc-1",
    "lc+1",
    "lc 5",
    "lt7x",
    "lw2\x01",
    "lc\x82",
};

// Pieces random lines are made of: keywords, numbers, separators, the characters that end the
// splitting, line breaks, characters of both encodings whole and cut, and single bytes.
inline constexpr std::string_view kPieces[] = {
    "lg",       "ly",   "lgn",   "lyn", "lc",    "lt",       "lw",   "cn",
    "cn$",      "cc",   "z1",    "pn",  "pl",    "msg",      "#",    "hp",
    "hhp",      "ci",   "ch",    "cs",  "pt",    "BL",       "sl",   "sc",
    "so",       "hk",   "hs",    "hn",  "file=", "0",        "1",    "-2.5",
    "1e3",      "7",    "12345", " ",   " ",     " ",        "\t",   "\"",
    "=",        "\r\n", "\n",    "\r",  "\x82",  "\x82\xA0", "\xB1", "\xE3\x81\x82",
    "\xE3\x81", "\x01",
};

// About size bytes of random lines.
inline std::string RandomLines(std::mt19937& random, std::size_t size) {
    std::string bytes;
    while (bytes.size() < size) {
        const auto roll = random() % 40;
        if (roll == 0) {
            bytes += static_cast<char>(random() % 256);
        } else if (roll == 1 && random() % 50 == 0) {
            bytes += '\0';
        } else {
            bytes += kPieces[random() % std::size(kPieces)];
        }
    }
    return bytes;
}

// Whether a line of bytes may begin with "lg" or "ly", as the tokenizer splits it: the lines a
// names-only reading reads. Blanks, tabs, other control characters and quotation marks may stand
// before the "l", control characters and quotation marks between it and the "g" or "y".
inline bool HasLayerLead(std::string_view line) {
    const auto unit = [](char c) { return static_cast<unsigned char>(c); };
    std::size_t i = 0;
    while (i < line.size() && (unit(line[i]) <= 0x20 || line[i] == '"'))
        ++i;
    if (i == line.size() || line[i] != 'l') return false;
    ++i;
    while (i < line.size() && (unit(line[i]) < 0x20 || line[i] == '"'))
        ++i;
    return i < line.size() && (line[i] == 'g' || line[i] == 'y');
}

// The tricky lines, each ended by CR LF.
inline std::string TrickyLines() {
    std::string bytes;
    for (const std::string_view line : kTrickyLines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace reader_inputs
