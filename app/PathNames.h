// The parts of a file path the tool needs: its folder and a changed extension. Both "\" and "/"
// separate folders.
#pragma once

#include <string>

// The folder part of path, ending with its separator; empty when path names no folder.
std::u16string ExtractFilePath(const std::u16string& path);
// path with the extension of its file name replaced by ext (".dat"); a name without extension
// gets ext appended.
std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& ext);
