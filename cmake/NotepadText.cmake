# Writes a text file the way Windows Notepad of every version shows it: each line ended by CR LF,
# and (with BOM=ON) the UTF-8 byte-order mark first, so that Japanese text is not read in the
# ANSI code page.
#   cmake -DIN=source -DOUT=target [-DBOM=ON] -P NotepadText.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 mark)
  string(PREPEND text "${mark}")
endif()
file(WRITE "${OUT}" "${text}")
