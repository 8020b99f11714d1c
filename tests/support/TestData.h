// The files kept under tests/data, where the bytes matter (code page 932, UTF-16 BE, ...).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The raw bytes of a file of tests/data; empty when it does not exist.
inline std::string ReadTestData(const char* name) {
    std::ifstream in(std::filesystem::path(LUMO_TEST_DATA) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
