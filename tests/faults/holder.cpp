// Holds a file open the way another program would, until told to let go:
//   holder FILE ACCESS SHARE
// ACCESS: read | write; SHARE: none | read | all (read, write and delete). Once the file is open
// the holder creates FILE.held; it closes the file when FILE.release appears (or after a minute).
#include <windows.h>

#include <string>

namespace {

DWORD AccessOf(const std::wstring& name) {
    if (name == L"read") return GENERIC_READ;
    if (name == L"write") return GENERIC_WRITE;
    return 0;
}

DWORD ShareOf(const std::wstring& name) {
    if (name == L"read") return FILE_SHARE_READ;
    if (name == L"all") return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return 0;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Touch(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const std::wstring path = argv[1];
    const DWORD access = AccessOf(argv[2]);
    if (access == 0) return 2;
    HANDLE file = CreateFileW(path.c_str(), access, ShareOf(argv[3]), nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    if (!Touch(path + L".held")) return 1;
    for (int waited = 0; waited < 1200 && !Exists(path + L".release"); ++waited)
        Sleep(50);
    CloseHandle(file);
    return 0;
}
