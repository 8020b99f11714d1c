// Replacing a file whole: the new content goes into a temporary file beside it, which takes the
// file's place in one step once all of it is written and on the medium. Whoever reads the file
// meanwhile, or after the writing process was killed, finds the old file or the whole new one.
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>

#include "lumo/Platform.h"
#include "platform/PlatformDetail.h"

namespace platform {
namespace {

// A name for the temporary file: the file's own name with a random part and ".tmp" after it, so
// that it lies in the same folder (a rename never crosses file systems) and shows whose it is.
std::u16string TemporaryName(const std::u16string& path, std::uint32_t random) {
    char digits[8];
    char* const end = std::to_chars(digits, digits + sizeof digits, random, 16).ptr;
    std::u16string name = path + u".~";
    name.append(static_cast<std::size_t>(digits + sizeof digits - end), u'0');  // eight digits
    name.insert(name.end(), digits, end);
    return name + u".tmp";
}

// A different number at every call, in this process and in others: the clock, a count and where
// this process keeps its stack, mixed (splitmix64). A name taken anyway is only tried again.
std::uint32_t NameSalt() {
    static std::atomic<std::uint64_t> calls{0};
    const int local = 0;
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (calls++ << 48) ^ reinterpret_cast<std::uintptr_t>(&local);
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

// Why this thread's last replacement failed.
thread_local WriteFailure tLastFailure = WriteFailure::None;

bool Fail(WriteFailure why) {
    tLastFailure = why;
    return false;
}

// Creates a temporary file beside path; nothing when none could be created.
std::optional<std::u16string> CreateTemporary(const std::u16string& path,
                                              const detail::ReplaceTarget& target,
                                              detail::NewFile& file) {
    constexpr int kAttempts = 100;  // names already taken, by a leftover or by someone else
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::u16string name = TemporaryName(path, NameSalt());
        switch (file.Create(name, target.permissions)) {
            case detail::NewFile::Created::Yes:
                return name;
            case detail::NewFile::Created::NameTaken:
                continue;
            case detail::NewFile::Created::Failed:
                Fail(detail::SystemWriteFailure(detail::ReplaceStep::CreateTemporary));
                return std::nullopt;
        }
    }
    Fail(WriteFailure::Other);
    return std::nullopt;
}

// The writer that fill writes through: it stops at the first failed write, and the
// write-failure seam of the tests stands in front of the file.
class TemporaryWriter final : public FileWriter {
  public:
    TemporaryWriter(detail::NewFile& file, std::int64_t limit) : file_(file), limit_(limit) {}

    bool Write(std::string_view bytes) override {
        if (!ok_) return false;
        if (limit_ >= 0 && static_cast<std::uint64_t>(written_) + bytes.size() >
                               static_cast<std::uint64_t>(limit_)) {
            file_.Write(bytes.substr(0, static_cast<std::size_t>(limit_ - written_)));
            ok_ = Fail(WriteFailure::MediumFull);
            return false;
        }
        ok_ = file_.Write(bytes) || Fail(detail::SystemWriteFailure(detail::ReplaceStep::Write));
        written_ += static_cast<std::int64_t>(bytes.size());
        return ok_;
    }

    bool ok() const { return ok_; }

  private:
    detail::NewFile& file_;
    std::int64_t limit_;
    std::int64_t written_ = 0;
    bool ok_ = true;
};

// A folder in the file's place is refused as a read-only file is; it is no file, though.
WriteFailure TargetRefused(const std::u16string& path) {
    const WriteFailure why = detail::SystemWriteFailure(detail::ReplaceStep::OpenTarget);
    return why == WriteFailure::NoPermission && !FileExists(path) ? WriteFailure::Other : why;
}

// Flushes and closes the whole temporary file and puts it in path's place.
bool Commit(detail::NewFile& file, const std::u16string& temporary, const std::u16string& path) {
    if (!file.FlushAndClose()) return Fail(detail::SystemWriteFailure(detail::ReplaceStep::Write));
    return detail::MoveReplacing(temporary, path) ||
           Fail(detail::SystemWriteFailure(detail::ReplaceStep::Move));
}

}  // namespace

WriteFailure LastReplaceFailure() {
    return tLastFailure;
}

bool ReplaceFileWhole(const std::u16string& path, const std::function<bool(FileWriter&)>& fill) {
    tLastFailure = WriteFailure::None;
    // The seam stands for a file that another program holds open.
    if (detail::TakeRefusedWrite()) return Fail(WriteFailure::InUse);
    const detail::ReplaceTarget target = detail::InspectReplaceTarget(path);
    if (target.kind == detail::ReplaceTarget::Kind::Refused) return Fail(TargetRefused(path));
    detail::NewFile file;
    const std::optional<std::u16string> temporary = CreateTemporary(path, target, file);
    if (!temporary) return false;
    TemporaryWriter writer(file, detail::WriteLimit());
    bool filled = false;
    try {
        filled = fill(writer) && writer.ok();
    } catch (...) {
        // Memory ran out while the content was made, or fill threw: a failed save like any
        // other, and the temporary file goes as for any failure.
        Fail(WriteFailure::Other);
    }
    if (filled && Commit(file, *temporary, path)) return true;
    file.Close();
    DeleteFile(*temporary);
    return false;
}

}  // namespace platform
