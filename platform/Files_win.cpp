// File reading and writing and file tests on Windows, through the wide-character API.
#include <windows.h>

#include <algorithm>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"

#undef DeleteFile  // <windows.h> maps the name to DeleteFileW

namespace platform {
namespace {

constexpr DWORD kChunk = 1u << 30;  // ReadFile and WriteFile take 32-bit sizes

// The system's form of a name; nothing for a name it cannot take (empty, an embedded NUL).
std::optional<std::wstring> NativeName(const std::u16string& path) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return std::nullopt;
    return std::wstring(path.begin(), path.end());
}

// A file handle that is closed with its owner; Close reports whether closing succeeded.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool Close() {
        const bool closed = ok() && CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

// Reads until size bytes are in or the file ends; the number of bytes read.
std::optional<std::size_t> ReadFully(HANDLE file, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, kChunk));
        DWORD got = 0;
        if (!ReadFile(file, data + done, want, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool WriteFully(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
        DWORD put = 0;
        if (!WriteFile(file, bytes.data(), want, &put, nullptr) || put == 0) return false;
        bytes.remove_prefix(put);
    }
    return true;
}

// The attributes of the entry a link leads to; INVALID_FILE_ATTRIBUTES for a broken link.
DWORD TargetAttributes(const std::wstring& name) {
    // No access rights are asked for, so a file that another process holds open still answers.
    Handle target(CreateFileW(name.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!target.ok() || !GetFileInformationByHandle(target.get(), &info)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return info.dwFileAttributes;
}

}  // namespace

namespace detail {

// Others may go on reading the file, but nobody may change it while it is read.
ReadableFile::ReadableFile(const std::u16string& path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
    const std::optional<std::wstring> name = NativeName(path);
    if (!name) return;
    Handle file(CreateFileW(name->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size;
    if (!file.ok() || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    handle_ = reinterpret_cast<std::intptr_t>(file.Release());
}

ReadableFile::~ReadableFile() {
    Handle closing(reinterpret_cast<HANDLE>(handle_));
}

bool ReadableFile::ok() const {
    return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

std::optional<std::size_t> ReadableFile::Read(char* data, std::size_t size) {
    return ReadFully(reinterpret_cast<HANDLE>(handle_), data, size);
}

bool WriteFileBytes(const std::u16string& path, std::string_view bytes, bool& opened) {
    opened = false;
    const std::optional<std::wstring> name = NativeName(path);
    if (!name) return false;
    Handle file(CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) return false;
    opened = true;
    const bool written = WriteFully(file.get(), bytes);
    return file.Close() && written;
}

ReplaceTarget InspectReplaceTarget(const std::u16string& path) {
    const std::optional<std::wstring> name = NativeName(path);
    if (!name) return {ReplaceTarget::Kind::Refused, std::nullopt};
    // Opened for writing, shared with nobody, without changing it, as the file was written
    // before: a read-only file, a folder, or a file another program holds open stays as it is.
    Handle file(CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.ok()) return {ReplaceTarget::Kind::File, std::nullopt};
    const auto kind = GetLastError() == ERROR_FILE_NOT_FOUND ? ReplaceTarget::Kind::None
                                                             : ReplaceTarget::Kind::Refused;
    return {kind, std::nullopt};
}

NewFile::Created NewFile::Create(const std::u16string& path, std::optional<unsigned>) {
    Close();
    const std::optional<std::wstring> name = NativeName(path);
    if (!name) return Created::Failed;
    const HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Created::NameTaken
                                                                           : Created::Failed;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return Created::Yes;
}

bool NewFile::Write(std::string_view bytes) {
    return handle_ != -1 && WriteFully(reinterpret_cast<HANDLE>(handle_), bytes);
}

bool NewFile::FlushAndClose() {
    const auto file = reinterpret_cast<HANDLE>(handle_);
    const bool flushed = handle_ != -1 && FlushFileBuffers(file);
    const bool closed = handle_ != -1 && CloseHandle(file);
    handle_ = -1;
    return flushed && closed;
}

void NewFile::Close() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

// MoveFileExW renames in one step within the folder, replaces a file as well as it creates one,
// and with MOVEFILE_WRITE_THROUGH returns only once the rename is on the medium. ReplaceFileW
// would keep the old file's attributes and security, but it fails where no file stands and
// works in several steps with failure states of its own between them.
bool MoveReplacing(const std::u16string& from, const std::u16string& to) {
    const std::optional<std::wstring> source = NativeName(from), target = NativeName(to);
    return source && target &&
           MoveFileExW(source->c_str(), target->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

WriteFailure SystemWriteFailure(ReplaceStep step) {
    switch (GetLastError()) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return WriteFailure::MediumFull;
        case ERROR_PATH_NOT_FOUND:
            return WriteFailure::NoFolder;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return WriteFailure::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            switch (step) {
                case ReplaceStep::OpenTarget:
                    return WriteFailure::NoPermission;
                // The file could be opened for writing a moment ago: now someone holds it.
                case ReplaceStep::Move:
                    return WriteFailure::InUse;
                default:
                    return WriteFailure::FolderNotWritable;
            }
        default:
            return WriteFailure::Other;
    }
}

}  // namespace detail

bool FileExists(const std::u16string& path) {
    const std::optional<std::wstring> name = NativeName(path);
    if (!name) return false;
    DWORD attributes = GetFileAttributesW(name->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        attributes = TargetAttributes(*name);
    }
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::u16string& path) {
    const std::optional<std::wstring> name = NativeName(path);
    return name && DeleteFileW(name->c_str());
}

}  // namespace platform
