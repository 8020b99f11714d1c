/*
 * Derives the executable's folder and a sibling file name by string work on the path alone,
 * without touching the file system.
 */
#include "app/PathNames.h"

namespace {

// Index just after the last folder separator; 0 when there is none.
std::size_t NameStart(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? 0 : separator + 1;
}

}  // namespace

std::u16string ExtractFilePath(const std::u16string& path) {
    return path.substr(0, NameStart(path));
}

std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& ext) {
    const std::size_t dot = path.find_last_of(u'.');
    // A dot left of the name start lies in a folder: "C:\v1.2\lumo" with ".dat" gives
    // "C:\v1.2\lumo.dat", not "C:\v1.dat".
    const bool hasExtension = dot != std::u16string::npos && dot >= NameStart(path);
    return (hasExtension ? path.substr(0, dot) : path) + ext;
}
