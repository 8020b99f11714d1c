# Turns the Markdown of the users' guide into plain text, as a Japanese manual in Notepad reads:
# the title underlined with "=", each section heading in 【 】 on a line of its own, list items
# marked with 「・」, no marks of code or emphasis. Line ends and encoding stay as they are
# (NotepadText.cmake makes them what Notepad needs).
#   cmake -DIN=guide.md -DOUT=guide.txt -P GuideText.cmake
file(READ "${IN}" text)
# Every line starts after a line feed, the first one too.
string(PREPEND text "\n")

# The title (one "# " line), underlined as wide as Notepad shows it: a character of two or more
# bytes in UTF-8 is a Japanese one and takes two columns; the guide has nothing beyond three bytes.
string(REGEX MATCH "\n# ([^\n]*)" title_line "${text}")
set(title "${CMAKE_MATCH_1}")
string(LENGTH "${title}" bytes)
string(REGEX REPLACE "[^ -~]" "" ascii "${title}")
string(LENGTH "${ascii}" ascii_bytes)
math(EXPR columns "${ascii_bytes} + (${bytes} - ${ascii_bytes}) * 2 / 3")
string(REPEAT "=" ${columns} underline)
string(REPLACE "${title_line}" "\n${title}\n${underline}" text "${text}")

string(REGEX REPLACE "\n## ([^\n]*)" "\n【\\1】" text "${text}")
string(REGEX REPLACE "\n( *)- " "\n\\1・" text "${text}")
string(REPLACE "`" "" text "${text}")
string(REPLACE "**" "" text "${text}")

string(SUBSTRING "${text}" 1 -1 text)
file(WRITE "${OUT}" "${text}")
