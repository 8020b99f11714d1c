// File reading and writing and file tests on POSIX. File names are UTF-8 byte strings.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {
namespace {

// The file-system form of a name; nothing for a name the system cannot take (an embedded NUL).
std::optional<std::string> NativeName(const std::u16string& path) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return std::nullopt;
    return EncodeUtf8(path);
}

// Reads until size bytes are in or the file ends; the number of bytes read, or -1.
ssize_t ReadFully(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

namespace detail {

ReadableFile::ReadableFile(const std::u16string& path) : handle_(-1) {
    const std::optional<std::string> name = NativeName(path);
    if (!name) return;
    const int fd = open(name->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return;
    }
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
}

ReadableFile::~ReadableFile() {
    if (ok()) close(static_cast<int>(handle_));
}

bool ReadableFile::ok() const {
    return handle_ >= 0;
}

std::optional<std::size_t> ReadableFile::Read(char* data, std::size_t size) {
    const ssize_t n = ReadFully(static_cast<int>(handle_), data, size);
    if (n < 0) return std::nullopt;
    return static_cast<std::size_t>(n);
}

bool WriteFileBytes(const std::u16string& path, std::string_view bytes, bool& opened) {
    opened = false;
    const std::optional<std::string> name = NativeName(path);
    if (!name) return false;
    const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    opened = true;
    const bool written = WriteFully(fd, bytes);
    const bool closed = close(fd) == 0;
    return written && closed;
}

ReplaceTarget InspectReplaceTarget(const std::u16string& path) {
    const std::optional<std::string> name = NativeName(path);
    if (!name) return {ReplaceTarget::Kind::Refused, std::nullopt};
    // Opened for writing without changing it: what cannot be opened so stays the owner's. A FIFO
    // without a reader must not block.
    const int fd = open(name->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const auto kind =
            errno == ENOENT ? ReplaceTarget::Kind::None : ReplaceTarget::Kind::Refused;
        return {kind, std::nullopt};
    }
    struct stat info;
    ReplaceTarget target{ReplaceTarget::Kind::File, std::nullopt};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) target.permissions = info.st_mode & 07777;
    close(fd);
    return target;
}

NewFile::Created NewFile::Create(const std::u16string& path, std::optional<unsigned> permissions) {
    Close();
    const std::optional<std::string> name = NativeName(path);
    if (!name) return Created::Failed;
    const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? Created::NameTaken : Created::Failed;
    handle_ = fd;
    // The replacement keeps the permissions of the file it replaces, whatever the umask says.
    if (permissions && fchmod(fd, static_cast<mode_t>(*permissions)) != 0) return Created::Failed;
    return Created::Yes;
}

// The bytes written are handed to the medium in steps of whole pages while the rest is still
// being made, so that the flush at the end waits only for the last of them: saving the answer to a
// drawing of 1,000,000 entities (49 MB) waited 98 to 110 ms in fsync, 71 to 81 ms so (medians of 8
// or 9 runs in each of four rounds). Each step is handed on once, when the bytes written pass its
// end. The flush still decides: a step that the system does not take changes nothing but the time.
bool NewFile::Write(std::string_view bytes) {
    if (handle_ < 0 || !WriteFully(static_cast<int>(handle_), bytes)) return false;
#ifdef SYNC_FILE_RANGE_WRITE
    constexpr std::uint64_t kStep = std::uint64_t{4} << 20;  // a whole number of pages
    const std::uint64_t handedOn = written_ / kStep * kStep;
    written_ += bytes.size();
    const std::uint64_t whole = written_ / kStep * kStep;
    if (whole > handedOn) {
        sync_file_range(static_cast<int>(handle_), static_cast<off_t>(handedOn),
                        static_cast<off_t>(whole - handedOn), SYNC_FILE_RANGE_WRITE);
    }
#endif
    return true;
}

bool NewFile::FlushAndClose() {
    const bool flushed = handle_ >= 0 && fsync(static_cast<int>(handle_)) == 0;
    const bool closed = handle_ >= 0 && close(static_cast<int>(handle_)) == 0;
    handle_ = -1;
    return flushed && closed;
}

void NewFile::Close() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
    written_ = 0;
}

bool MoveReplacing(const std::u16string& from, const std::u16string& to) {
    const std::optional<std::string> source = NativeName(from), target = NativeName(to);
    return source && target && rename(source->c_str(), target->c_str()) == 0;
}

WriteFailure SystemWriteFailure(ReplaceStep step) {
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) return WriteFailure::MediumFull;
    if (error == ENOENT || error == ENOTDIR) return WriteFailure::NoFolder;
    if (error == EBUSY || error == ETXTBSY) return WriteFailure::InUse;
    if (error == EACCES || error == EPERM || error == EROFS) {
        // Refused on the file itself, or on the folder where the new file is made and renamed.
        return step == ReplaceStep::OpenTarget ? WriteFailure::NoPermission
                                               : WriteFailure::FolderNotWritable;
    }
    return WriteFailure::Other;
}

}  // namespace detail

bool FileExists(const std::u16string& path) {
    const std::optional<std::string> name = NativeName(path);
    struct stat info;
    return name && stat(name->c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DeleteFile(const std::u16string& path) {
    const std::optional<std::string> name = NativeName(path);
    return name && unlink(name->c_str()) == 0;
}

}  // namespace platform
