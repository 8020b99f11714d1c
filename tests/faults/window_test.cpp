// The tool under failing file operations, from the window's show event to its close: an exchange
// file that cannot be read or written, a folder in its place, a full medium, a missing or
// read-only folder. Whatever fails, the window shows its lists; when OK cannot be carried out it
// says so, and closes once the user gives up; the host's file is left untouched, replaced whole
// by the clearing job, or absent; never partial, and no temporary file beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "gui/memory/MemoryGui.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/CaseName.h"
#include "support/ClearingJob.h"
#include "support/PinnedCodePage.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;
using gui::memory::MemoryApplication;
using gui::memory::MemoryForm;

constexpr char kBom[] = "\xEF\xBB\xBF";
// The host's drawing names layer group 1; the lists show whether it was read.
constexpr char16_t kDrawing[] = u"lg1\r\nlgn壁 下地\r\nly2\r\nlyn柱\r\n0 0 100 100\r\n";
constexpr char kPosition[] = "120\r\n130\r\n";

// What a run leaves in place of the host's exchange file.
enum class Exchange {
    Untouched,    // byte for byte the host's drawing
    ClearingJob,  // the 546 lines of the clearing job, whole
    Absent,       // no file: none was ever there
    Folder,       // the folder named like the file, still there
};
// What a run leaves of the window position file, which held kPosition before.
enum class Position { Whole, Untouched, Absent };

class FaultRun;

// Where the window runs.
enum class Process {
    Same,          // in the test's own process
    Unprivileged,  // as an ordinary user, whose permissions count (the superuser bypasses them)
    SmallFiles,    // where the system refuses to let a file grow beyond 1000 bytes
};

struct FaultCase {
    const char* name;
    // Makes the fault; false when it cannot be made on this platform.
    bool (*prepare)(FaultRun&);
    Process process;
    bool namesRead;
    bool pressOk;
    // The clearing job could not be written and the user was asked about it, with this advice;
    // nullptr when nobody was asked.
    const char16_t* asked;
    Exchange exchange;
    Position position;
};

// Test names and failure messages show the case by its name.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The tool's folder with the host's drawing and a position file, and the window on the
// in-memory window layer.
class FaultRun : public ::testing::TestWithParam<FaultCase> {
  public:
    fs::path Folder() const { return dir_.path() / "tool"; }
    fs::path ExchangeFile() const { return Folder() / "JWC_TEMP.TXT"; }
    fs::path PositionFile() const { return Folder() / "lumo.dat"; }
    // Runs when the window has closed, before the files are checked (releases a held file).
    void AtClose(std::function<void()> release) { releases_.push_back(std::move(release)); }

  protected:
    ~FaultRun() override { platform::testing::FailWritesAfter(-1); }
    void SetUp() override {
        fs::create_directory(Folder());
        dir_.write("tool/JWC_TEMP.TXT", drawing_);
        dir_.write("tool/lumo.dat", kPosition);
    }

    // Shows the window, checks its lists, and closes it with OK or Cancel. When the clearing job
    // cannot be written, the window tries again for a while and then asks; the user gives up.
    void RunWindow(const FaultCase& c) {
        MemoryApplication app;
        TForm1 form(app, (Folder() / "lumo.exe").u16string());
        MemoryForm& window = app.MainForm();
        window.Show();
        const auto& groups = window.panels.at(0)->listBoxes.at(0)->items;
        const auto& layers = window.panels.at(0)->listBoxes.at(1)->items;
        ASSERT_EQ(groups.size(), 16u);
        ASSERT_EQ(layers.size(), 256u);
        EXPECT_EQ(groups[1], c.namesRead ? u"[1] 壁 下地" : u"[1] ");
        EXPECT_EQ(layers[0x12], c.namesRead ? u"[12] 柱" : u"[12] ");
        if (c.pressOk) {
            window.PressEnter();
        } else {
            window.PressEscape();
        }
        while (window.RunWaiting()) {
        }
        ASSERT_EQ(window.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(window.questions[0].text.find(c.asked), std::u16string::npos)
                << "the advice for this fault is missing";
        }
        EXPECT_TRUE(window.closed);
        EXPECT_FALSE(form.JG);  // the drawing was freed
    }

    void CheckExchange(Exchange expected) const {
        const bool exists = fs::exists(fs::symlink_status(ExchangeFile()));
        switch (expected) {
            case Exchange::Untouched:
                EXPECT_EQ(dir_.read("tool/JWC_TEMP.TXT"), drawing_);
                break;
            case Exchange::ClearingJob:
                EXPECT_EQ(dir_.read("tool/JWC_TEMP.TXT"), ClearingJob());
                break;
            case Exchange::Absent:
                EXPECT_FALSE(exists);
                break;
            case Exchange::Folder:
                EXPECT_TRUE(fs::is_directory(ExchangeFile()));
                EXPECT_TRUE(fs::is_empty(ExchangeFile()));
                break;
        }
    }

    // Nothing but the two files stays in the tool's folder: no temporary file of a save.
    void CheckNoOtherFile() const {
        if (!fs::is_directory(Folder())) return;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const fs::path name = entry.path().filename();
            EXPECT_TRUE(name == "JWC_TEMP.TXT" || name == "lumo.dat") << name;
        }
    }

    void CheckPosition(Position expected) const {
        switch (expected) {
            case Position::Whole:
                EXPECT_EQ(dir_.read("tool/lumo.dat"), kBom + std::string(kPosition));
                break;
            case Position::Untouched:
                EXPECT_EQ(dir_.read("tool/lumo.dat"), kPosition);
                break;
            case Position::Absent:
                EXPECT_FALSE(fs::exists(fs::symlink_status(PositionFile())));
                break;
        }
    }

    // The run where the case says. The superuser reads and writes every file whatever its
    // permissions, so as root an unprivileged run goes to a child process under the "nobody"
    // account; a limit on the size of files goes to a child process as well.
    void Run(const FaultCase& c) {
#ifdef _WIN32
        RunWindow(c);
#else
        if (c.process == Process::Same || (c.process == Process::Unprivileged && geteuid() != 0)) {
            RunWindow(c);
            return;
        }
        EXPECT_EXIT(
            {
                if (!EnterChild(c.process)) std::_Exit(3);
                RunWindow(c);
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
#endif
    }

#ifndef _WIN32
    static bool EnterChild(Process process) {
        if (process == Process::Unprivileged) return setgid(65534) == 0 && setuid(65534) == 0;
        // A write beyond the limit fails with EFBIG instead of ending the process by SIGXFSZ.
        const rlimit small{1000, 1000};
        return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
#endif

    PinnedCodePage codePage_{932};  // the ANSI code page of a Japanese system
    const std::string drawing_ = platform::EncodeAnsi(kDrawing);
    TempDir dir_;
    std::vector<std::function<void()>> releases_;
};

// ---- Faults -------------------------------------------------------------------------------

bool NoFault(FaultRun&) {
    return true;
}

bool FolderInPlaceOfTheExchangeFile(FaultRun& run) {
    fs::remove(run.ExchangeFile());
    return fs::create_directory(run.ExchangeFile());
}

bool MissingFolder(FaultRun& run) {
    return fs::remove_all(run.Folder()) > 0;
}

bool FullMediumForTheExchangeFile(FaultRun&) {
    // The clearing job is about 3.5 kB, the position file 13 bytes.
    platform::testing::FailWritesAfter(100);
    return true;
}

bool FullMediumForBothFiles(FaultRun&) {
    platform::testing::FailWritesAfter(4);
    return true;
}

#ifdef _WIN32

// Another process holds the file open with that access and sharing until the window closes.
bool HeldOpen(FaultRun& run, DWORD access, DWORD share) {
    HANDLE file = CreateFileW(run.ExchangeFile().c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    run.AtClose([file] { CloseHandle(file); });
    return true;
}

bool UnreadableExchangeFile(FaultRun& run) {
    return HeldOpen(run, GENERIC_READ, 0);
}

bool HeldByAWriterSharingReading(FaultRun& run) {
    return HeldOpen(run, GENERIC_WRITE, FILE_SHARE_READ);
}

bool HeldByAWriterSharingEverything(FaultRun& run) {
    return HeldOpen(run, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

// Wine run by the superuser marks a file read-only but still lets it be written: no fault then.
bool ReadOnlyExchangeFile(FaultRun& run) {
    const fs::path file = run.ExchangeFile();
    if (!SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY)) return false;
    run.AtClose([file] { SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL); });
    HANDLE writer = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer == INVALID_HANDLE_VALUE) return true;
    CloseHandle(writer);
    return false;
}

// Windows lets every user create files in a folder marked read-only; POSIX has no mandatory
// locks and no full device to link to.
bool ReadOnlyFolder(FaultRun&) {
    return false;
}
bool WritableFileInReadOnlyFolder(FaultRun&) {
    return false;
}
bool ExchangeFileLinkedToAFullDevice(FaultRun&) {
    return false;
}
bool PositionFileOnAFullDevice(FaultRun&) {
    return false;
}
bool FileSizeLimit(FaultRun&) {
    return false;
}

#else

bool SetMode(const fs::path& path, mode_t mode) {
    return chmod(path.c_str(), mode) == 0;
}

// The file cannot be read or written; its folder can be written.
bool UnreadableExchangeFile(FaultRun& run) {
    return SetMode(run.ExchangeFile(), 0) && SetMode(run.Folder(), 0777) &&
           SetMode(run.PositionFile(), 0666);
}

bool HeldByAWriterSharingReading(FaultRun&) {
    return false;
}
bool HeldByAWriterSharingEverything(FaultRun&) {
    return false;
}

// The file can be read, not written; neither can its folder. The position file can be written.
bool ReadOnlyExchangeFile(FaultRun& run) {
    return SetMode(run.ExchangeFile(), 0444) && SetMode(run.Folder(), 0555) &&
           SetMode(run.PositionFile(), 0666);
}

// Nothing in the folder can be written: the drawing nor the position file.
bool ReadOnlyFolder(FaultRun& run) {
    return SetMode(run.Folder(), 0555) && SetMode(run.ExchangeFile(), 0444) &&
           SetMode(run.PositionFile(), 0444);
}

// The files can be written, but nothing can be created beside them.
bool WritableFileInReadOnlyFolder(FaultRun& run) {
    return SetMode(run.Folder(), 0555) && SetMode(run.ExchangeFile(), 0666) &&
           SetMode(run.PositionFile(), 0666);
}

// /dev/full answers every write with "no space left on device", as a full medium does.
bool LinkToFullDevice(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::create_symlink("/dev/full", file, ec);
    return !ec && fs::exists("/dev/full");
}
bool ExchangeFileLinkedToAFullDevice(FaultRun& run) {
    return LinkToFullDevice(run.ExchangeFile());
}
bool PositionFileOnAFullDevice(FaultRun& run) {
    return LinkToFullDevice(run.PositionFile());
}

// The clearing job (about 3.5 kB) cannot be written whole, the position file (16 bytes) can.
bool FileSizeLimit(FaultRun&) {
    return true;
}

#endif

// What the question advises, by the reason the system gave.
constexpr char16_t kInUse[] = u"ほかのプログラムがこのファイルを使用中です。";
constexpr char16_t kNoPermission[] = u"読み取り専用か、書き込みのアクセス許可がありません";
constexpr char16_t kNoFolder[] = u"このファイルのフォルダーが見つかりません";
constexpr char16_t kFolderNotWritable[] = u"このフォルダーには書き込みのアクセス許可がありません";
constexpr char16_t kMediumFull[] = u"ディスクの空き領域が足りません";
constexpr char16_t kOtherReason[] = u"使用中か、このファイルに書き込みできない状態です";
constexpr const char16_t* kNotAsked = nullptr;
#ifdef _WIN32
// Another program holds it open and shares it with nobody.
constexpr const char16_t* kUnreadable = kInUse;
#else
// Nobody may read or write it.
constexpr const char16_t* kUnreadable = kNoPermission;
#endif

// A file that cannot even be opened for writing was never changed: it stays the host's own.
constexpr Exchange kUnwritableFileInWritableFolder = Exchange::Untouched;
// A save that fails midway removes its temporary file: the host's drawing was never touched.
constexpr Exchange kSaveFailedMidway = Exchange::Untouched;

constexpr Process kSame = Process::Same;
constexpr Process kNobody = Process::Unprivileged;
constexpr Process kSmall = Process::SmallFiles;

// clang-format off
const FaultCase kFaultCases[] = {
    // name, prepare, process, names read, OK pressed, advice asked with, exchange file, position file
    {"Undisturbed",                         NoFault,                          kSame,    true,   true,   kNotAsked,           Exchange::ClearingJob,            Position::Whole},
    {"FolderNamedJwcTempTxt",               FolderInPlaceOfTheExchangeFile,   kSame,    false,  true,   kOtherReason,        Exchange::Folder,                 Position::Whole},
    {"UnreadableExchangeFile",              UnreadableExchangeFile,           kNobody,  false,  true,   kUnreadable,         kUnwritableFileInWritableFolder,  Position::Whole},
    {"UnreadableExchangeFileCancelled",     UnreadableExchangeFile,           kNobody,  false,  false,  kNotAsked,           Exchange::Untouched,              Position::Whole},
    {"HeldByAWriterSharingReading",         HeldByAWriterSharingReading,      kSame,    false,  true,   kInUse,              Exchange::Untouched,              Position::Whole},
    {"HeldByAWriterSharingEverything",      HeldByAWriterSharingEverything,   kSame,    false,  true,   kInUse,              Exchange::Untouched,              Position::Whole},
    {"ReadOnlyExchangeFileOnOk",            ReadOnlyExchangeFile,             kNobody,  true,   true,   kNoPermission,       Exchange::Untouched,              Position::Whole},
    {"FullMediumForTheExchangeFile",        FullMediumForTheExchangeFile,     kSame,    true,   true,   kMediumFull,         kSaveFailedMidway,                Position::Whole},
    {"FullMediumForBothFiles",              FullMediumForBothFiles,           kSame,    true,   true,   kMediumFull,         kSaveFailedMidway,                Position::Absent},
    {"FullMediumOnCancelLeavesTheDrawing",  FullMediumForBothFiles,           kSame,    true,   false,  kNotAsked,           Exchange::Untouched,              Position::Absent},
    {"FileSizeLimit",                       FileSizeLimit,                    kSmall,   true,   true,   kMediumFull,         kSaveFailedMidway,                Position::Whole},
    // The answer replaces the link itself; nothing is written to the device.
    {"ExchangeFileLinkedToAFullDevice",     ExchangeFileLinkedToAFullDevice,  kSame,    false,  true,   kNotAsked,           Exchange::ClearingJob,            Position::Whole},
    {"PositionFileOnAFullDevice",           PositionFileOnAFullDevice,        kSame,    true,   true,   kNotAsked,           Exchange::ClearingJob,            Position::Absent},
    {"MissingFolder",                       MissingFolder,                    kSame,    false,  true,   kNoFolder,           Exchange::Absent,                 Position::Absent},
    {"ReadOnlyFolder",                      ReadOnlyFolder,                   kNobody,  true,   true,   kNoPermission,       Exchange::Untouched,              Position::Untouched},
    // No temporary file can be made beside the drawing, so it stays; the position file is
    // written in place.
    {"WritableFileInReadOnlyFolder",        WritableFileInReadOnlyFolder,     kNobody,  true,   true,   kFolderNotWritable,  Exchange::Untouched,              Position::Whole},
};
// clang-format on

TEST_P(FaultRun, WindowClosesAndTheFilesAreWholeOrAbsent) {
    const FaultCase& c = GetParam();
    if (!c.prepare(*this)) GTEST_SKIP() << "this fault cannot be made on this platform";
    Run(c);
    for (const auto& release : releases_)
        release();
    CheckExchange(c.exchange);
    CheckPosition(c.position);
    CheckNoOtherFile();
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultRun, ::testing::ValuesIn(kFaultCases), CaseName{});

}  // namespace
