// A scratch folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Full path of a file in the folder, in the library's UTF-16 form.
    std::u16string file(std::string_view name) const;
    // Writes raw bytes to a file in the folder and returns its full path.
    std::u16string write(std::string_view name, std::string_view bytes) const;
    // Reads a file of the folder as raw bytes; empty when it does not exist.
    std::string read(std::string_view name) const;

  private:
    std::filesystem::path path_;
};
