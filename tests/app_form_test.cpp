// The main window's logic on the in-memory window layer: the lists, the status line and the busy
// state, OK and Cancel, the question after an unwritten answer, the window position file and the
// program body.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/PathNames.h"
#include "app/Program.h"
#include "app/RetryingSave.h"
#include "app/Unit1.h"
#include "gui/memory/MemoryGui.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/CaseName.h"
#include "support/ClearingJob.h"
#include "support/DrawingGenerator.h"
#include "support/PinnedCodePage.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using gui::memory::MemoryApplication;
using gui::memory::MemoryButton;
using gui::memory::MemoryForm;
using gui::memory::MemoryListBox;

constexpr char kBom[] = "\xEF\xBB\xBF";

std::u16string Hex(int value, int digits) {
    std::u16string text;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += u"0123456789ABCDEF"[(value >> shift) & 0xF];
    }
    return text;
}

std::u16string Entry(const std::u16string& number, const std::u16string& name) {
    std::u16string entry(1, u'[');
    entry += number;
    entry += u"] ";
    entry += name;
    return entry;
}

// An exchange file that names every layer group and layer, then holds 40 entities.
std::u16string DrawingText() {
    return drawing_generator::GenerateDrawing({.entities = 40});
}

std::string Utf16LE(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

class FormTest : public ::testing::Test {
  protected:
    ~FormTest() override {
        platform::testing::FailWritesAfter(-1);
        platform::testing::RefuseWrites(0);
        platform::testing::FailReadsAfter(-1);
    }

    // Creates the window and runs its show event, as the application does at start.
    MemoryForm& Show() {
        form_ = std::make_unique<TForm1>(app_, dir_.file("lumo.exe"));
        MemoryForm& window = app_.MainForm();
        window.Show();
        return window;
    }
    MemoryForm& ShowAgain() {
        app_.forms.clear();
        return Show();
    }
    const MemoryListBox& List(int index) {
        return *app_.MainForm().panels.at(0)->listBoxes.at(index);
    }
    const MemoryButton& ButtonOf(gui::ButtonRole role) { return *app_.MainForm().FindButton(role); }
    // The line right of the buttons that says what Lumo is doing.
    const std::u16string& Status() { return app_.MainForm().panels.at(1)->labels.at(0)->text; }

    void WriteDrawing(const std::string& bytes) { dir_.write("JWC_TEMP.TXT", bytes); }
    std::string Exchange() const { return dir_.read("JWC_TEMP.TXT"); }
    bool HasFile(const char* name) const { return std::filesystem::exists(dir_.path() / name); }

    PinnedCodePage codePage_{932};  // the code page of a Japanese system
    TempDir dir_;
    MemoryApplication app_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(FormTest, ListsShowEveryLayerGroupAndLayerNumberedInHexadecimal) {
    WriteDrawing(platform::EncodeAnsi(DrawingText()));
    Show();
    std::vector<std::u16string> groups;
    for (int g = 0; g < 16; ++g)
        groups.push_back(Entry(Hex(g, 1), drawing_generator::GroupName(g)));
    std::vector<std::u16string> layers;
    for (int i = 0; i < 256; ++i)
        layers.push_back(Entry(Hex(i, 2), drawing_generator::LayerName(i / 16, i % 16)));
    EXPECT_EQ(List(0).items, groups);
    EXPECT_EQ(List(1).items, layers);
    EXPECT_EQ(List(0).items.at(3), u"[3] 断面 詳細");
    EXPECT_EQ(List(0).items.at(12), u"[C] ");
    EXPECT_EQ(List(1).items.at(0x70), u"[70] ");
    EXPECT_EQ(List(1).items.back(), u"[FF] F-その他");
}

TEST_F(FormTest, WithoutDrawingListsEmptyNamesAndOkCreatesTheJob) {
    Show();
    ASSERT_EQ(List(0).items.size(), 16u);
    ASSERT_EQ(List(1).items.size(), 256u);
    EXPECT_EQ(List(0).items.front(), u"[0] ");
    EXPECT_EQ(List(0).items.back(), u"[F] ");
    EXPECT_EQ(List(1).items.front(), u"[00] ");
    EXPECT_EQ(List(1).items.back(), u"[FF] ");
    ButtonOf(gui::ButtonRole::Default).Click();
    EXPECT_TRUE(app_.MainForm().closed);
    EXPECT_EQ(std::count(ClearingJob().begin(), ClearingJob().end(), '\n'), 546);
    EXPECT_EQ(Exchange(), ClearingJob());
}

// The drawing is read under the wait cursor; afterwards the status line says when there was
// nothing to read, and the lists show empty names either way.
struct ReadCase {
    const char* name;
    void (*prepare)(TempDir& dir);
    std::u16string status;
};

class ReadTest : public FormTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, StatusLineSaysWhetherTheDrawingWasRead) {
    GetParam().prepare(dir_);
    MemoryForm& window = Show();
    platform::testing::FailReadsAfter(-1);
    EXPECT_EQ(window.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(Status(), GetParam().status);
    EXPECT_EQ(List(1).items.size(), 256u);
    ButtonOf(gui::ButtonRole::Default).Click();
    EXPECT_EQ(Exchange(), ClearingJob());
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, ReadTest,
    ::testing::Values(
        ReadCase{"Read", [](TempDir& d) { d.write("JWC_TEMP.TXT", "lg0\r\nlgn壁\r\n"); }, u""},
        ReadCase{"Missing", [](TempDir&) {}, u"図面ファイルが\nありません"},
        ReadCase{"Unreadable",
                 [](TempDir& d) {
                     d.write("JWC_TEMP.TXT", "lg0\r\nlgn壁\r\n");
                     platform::testing::FailReadsAfter(0);
                 },
                 u"図面ファイルを\n読めません"}),
    CaseName{});

TEST_F(FormTest, ReadsTheDrawingBesideTheExecutableNotInTheCurrentFolder) {
    TempDir elsewhere;
    elsewhere.write("JWC_TEMP.TXT", "lg0\r\nlgnWRONG\r\n");
    WriteDrawing("lg0\r\nlgnRIGHT\r\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    Show();
    std::filesystem::current_path(previous);
    EXPECT_EQ(List(0).items.front(), u"[0] RIGHT");
}

// OK answers in UTF-8 with byte-order mark only when the drawing came so; otherwise in the ANSI
// code page, which for these ASCII lines gives the same bytes without the mark.
struct OkCase {
    const char* name;
    std::string drawing;
    std::string prefix;
};

class OkTest : public FormTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkTest, OkReplacesTheDrawingWithTheClearingJob) {
    WriteDrawing(GetParam().drawing);
    Show();
    ButtonOf(gui::ButtonRole::Default).Click();
    EXPECT_EQ(Exchange(), GetParam().prefix + ClearingJob());
    EXPECT_EQ(dir_.read("lumo.dat"), std::string(kBom) + "50\r\n50\r\n");
}

INSTANTIATE_TEST_SUITE_P(Encodings, OkTest,
                         ::testing::Values(OkCase{"Cp932", platform::EncodeAnsi(DrawingText()), ""},
                                           OkCase{"Utf8WithMark",
                                                  kBom + platform::EncodeUtf8(DrawingText()), kBom},
                                           OkCase{"Utf16LE", Utf16LE(DrawingText()), ""}),
                         CaseName{});

TEST_F(FormTest, EnterPressesOk) {
    MemoryForm& window = Show();
    window.PressEnter();
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(Exchange(), ClearingJob());
}

// Every way of closing other than OK leaves the drawing as the host wrote it, bytes and time
// stamp, and still stores the window position. So does each of them while OK's answer waits for
// a file that another program holds: the waiting ends, and nobody is asked.
struct CancelCase {
    const char* name;
    void (*close)(MemoryForm& window);
};

const CancelCase kCancelWays[] = {
    {"CancelButton", [](MemoryForm& w) { w.FindButton(gui::ButtonRole::Cancel)->Click(); }},
    {"Escape", [](MemoryForm& w) { w.PressEscape(); }},
    {"CloseBox", [](MemoryForm& w) { w.Close(); }},
};

class CancelTest : public FormTest,
                   public ::testing::WithParamInterface<std::tuple<CancelCase, bool>> {};

TEST_P(CancelTest, LeavesTheDrawingUntouched) {
    const auto& [way, whileOkWaits] = GetParam();
    const std::string drawing = platform::EncodeAnsi(DrawingText());
    WriteDrawing(drawing);
    const auto path = dir_.path() / "JWC_TEMP.TXT";
    const auto stamp = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    std::filesystem::last_write_time(path, stamp);
    MemoryForm& window = Show();
    window.SetLeft(70);
    window.SetTop(90);
    if (whileOkWaits) {
        platform::testing::RefuseWrites(1);
        window.PressEnter();
        ASSERT_FALSE(window.closed);
        ASSERT_TRUE(window.waiting);
    }
    way.close(window);
    EXPECT_TRUE(window.closed);
    EXPECT_FALSE(window.busy);
    EXPECT_FALSE(window.RunWaiting());
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(Exchange(), drawing);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
    EXPECT_EQ(dir_.read("lumo.dat"), std::string(kBom) + "70\r\n90\r\n");
}

// The way of closing, and whether OK's answer was waiting.
struct CancelCaseName {
    std::string operator()(const ::testing::TestParamInfo<CancelTest::ParamType>& i) const {
        return std::string(std::get<0>(i.param).name) +
               (std::get<1>(i.param) ? "WhileOkWaits" : "");
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, CancelTest,
                         ::testing::Combine(::testing::ValuesIn(kCancelWays), ::testing::Bool()),
                         CancelCaseName{});

// OK when another program holds the exchange file: the write is tried again every 250 ms, 12
// times, while the window stays open; then the user is asked, and a retry tries at once and
// then 12 times more. The clearing job is built once, however often it is written.
struct HeldCase {
    const char* name;
    int refused;                // writes that fail before the holder lets go
    std::vector<bool> answers;  // the user's answers to the questions, in order: true retries
    int waits;                  // the waits between tries
    bool written;
};

constexpr int kTries = 1 + RetryingSave::kRetries;  // the first write and the tries after it

class HeldTest : public FormTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTest, WritesTheJobOnceReleasedOrLeavesTheDrawingWhenTheUserGivesUp) {
    const HeldCase& c = GetParam();
    const std::string drawing = platform::EncodeAnsi(DrawingText());
    WriteDrawing(drawing);
    MemoryForm& window = Show();
    std::size_t asked = 0;
    const MemoryButton& ok = ButtonOf(gui::ButtonRole::Default);
    window.answerRetry = [&](const gui::RetryQuestion&) {
        EXPECT_FALSE(window.closed);
        EXPECT_FALSE(window.waiting);  // no try while the question is open
        // Lumo waits for the user now, not for the file.
        EXPECT_FALSE(window.busy);
        EXPECT_EQ(Status(), u"");
        return asked < c.answers.size() && c.answers[asked++];
    };
    platform::testing::RefuseWrites(c.refused);
    window.PressEnter();
    int waits = 0;
    for (; !window.closed; ++waits) {
        // While it tries, the window shows it: the wait cursor, OK disabled, the status line.
        EXPECT_TRUE(window.busy);
        EXPECT_FALSE(ok.enabled);
        EXPECT_EQ(Status(), u"書き込んで\nいます…");
        EXPECT_EQ(window.waitingDelay, RetryingSave::kRetryInterval);
        window.PressEnter();  // OK again while waiting changes nothing
        ASSERT_TRUE(window.RunWaiting());
    }
    EXPECT_EQ(waits, c.waits);
    EXPECT_FALSE(window.busy);
    EXPECT_EQ(window.questions.size(), c.answers.size());
    EXPECT_EQ(Exchange(), c.written ? ClearingJob() : drawing);
    EXPECT_EQ(dir_.read("lumo.dat"), std::string(kBom) + "50\r\n50\r\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Holds, HeldTest,
    ::testing::Values(
        HeldCase{"NotHeld",                   0,                {},            0,                   true},
        HeldCase{"ReleasedDuringTheTries",    5,                {},            5,                   true},
        HeldCase{"ReleasedAtTheLastTry",      kTries - 1,       {},            kTries - 1,          true},
        HeldCase{"NeverReleasedUserCancels",  kTries,           {false},       kTries - 1,          false},
        HeldCase{"ReleasedBeforeTheRetry",    kTries,           {true},        kTries - 1,          true},
        HeldCase{"ReleasedAfterTheRetry",     kTries + 4,       {true},        kTries - 1 + 4,      true},
        HeldCase{"StillHeldAfterTheRetry",    2 * kTries,       {true, false}, 2 * (kTries - 1),    false}),
    CaseName{});
// clang-format on

// The question names the file, says why it could not be written and what to do, and offers
// retry and cancel. The seams stand for a file held open and a full medium; the fault tests make
// the other reasons for real.
struct QuestionCase {
    const char* name;
    void (*fault)();
    std::u16string advice;
};

class QuestionTest : public FormTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionTest, NamesTheFileTheReasonAndOffersRetryAndCancel) {
    MemoryForm& window = Show();
    GetParam().fault();
    window.PressEnter();
    while (window.RunWaiting()) {
    }
    ASSERT_EQ(window.questions.size(), 1u);
    const gui::RetryQuestion& question = window.questions[0];
    EXPECT_EQ(question.caption, u"Lumo");
    EXPECT_NE(question.text.find(dir_.file("JWC_TEMP.TXT")), std::u16string::npos);
    EXPECT_NE(question.text.find(GetParam().advice), std::u16string::npos);
    EXPECT_EQ(question.retryText, u"再試行 (&R)");
    EXPECT_EQ(question.cancelText, u"キャンセル (&N)");
    EXPECT_TRUE(window.closed);  // the user gave up
    EXPECT_FALSE(HasFile("JWC_TEMP.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, QuestionTest,
    ::testing::Values(
        QuestionCase{"HeldOpen", [] { platform::testing::RefuseWrites(kTries); },
                     u"ほかのプログラムがこのファイルを使用中です。そのプログラムを終了してから"},
        QuestionCase{"MediumFull", [] { platform::testing::FailWritesAfter(100); },
                     u"ディスクの空き領域が足りません。"}),
    CaseName{});

// The stored window position and where the window stands after reading it.
struct PositionCase {
    const char* name;
    std::optional<std::string> file;
    int left;
    int top;
};

class PositionTest : public FormTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, WindowStandsWhereTheFileSays) {
    if (GetParam().file) dir_.write("lumo.dat", *GetParam().file);
    MemoryForm& window = Show();
    EXPECT_EQ(window.Left(), GetParam().left);
    EXPECT_EQ(window.Top(), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PositionTest,
    ::testing::Values(PositionCase{"Missing", std::nullopt, 50, 50},
                      PositionCase{"PartlyAboveTheScreen",
                                   "\xEF\xBB\xBF"
                                   "120\r\n-8\r\n",
                                   120, -8},
                      PositionCase{"NotANumber",
                                   "\xEF\xBB\xBF"
                                   "abc\r\n70\r\n",
                                   0, 70},
                      PositionCase{"OneLine",
                                   "\xEF\xBB\xBF"
                                   "300\r\n",
                                   300, 50},
                      PositionCase{"Empty", "", 50, 50},
                      PositionCase{"MoreLines", "10\r\n20\r\n30\r\n", 10, 20},
                      PositionCase{"WithoutMarkOrLastBreak", "200\n100", 200, 100},
                      PositionCase{"Utf16", Utf16LE(u"40\r\n60"), 40, 60},
                      // Nothing of the window would show on the screen: the default place.
                      PositionCase{"RightOfTheScreen", "1920\r\n10\r\n", 50, 50},
                      PositionCase{"AboveTheScreen", "10\r\n-268\r\n", 50, 50},
                      PositionCase{"FarAway", "2147483647\r\n-2147483648\r\n", 50, 50},
                      // A corner shows, but not the title bar: moved onto the screen.
                      PositionCase{"CornerOnTheScreen", "1919\r\n-267\r\n", 1587, 0}),
    CaseName{});

TEST_F(FormTest, PositionOnASecondScreenIsKept) {
    app_.screens.push_back({{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}});
    dir_.write("lumo.dat", "2500\r\n900\r\n");
    MemoryForm& window = Show();
    EXPECT_EQ(window.Left(), 2500);
    EXPECT_EQ(window.Top(), 900);
}

// A window that shows on a screen but whose title bar the user could not grip (40 pixels of its
// width and half its height on a work area) is moved the least distance that puts it wholly on
// the nearest work area. The window is 333 x 268 with a title bar 23 pixels high.
struct ReachCase {
    const char* name;
    int left, top;  // as stored
    int expectedLeft, expectedTop;
};

class ReachTest : public FormTest, public ::testing::WithParamInterface<ReachCase> {
  protected:
    // A 1280 x 1024 monitor with a task bar 30 pixels high, and right of it a 1024 x 768
    // monitor standing 300 pixels higher.
    void SetUp() override {
        app_.screens = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}},
                        {{1280, -300, 1024, 768}, {1280, -300, 1024, 768}}};
    }
};

TEST_P(ReachTest, TitleBarStaysWithinReach) {
    dir_.write("lumo.dat",
               std::to_string(GetParam().left) + "\r\n" + std::to_string(GetParam().top) + "\r\n");
    MemoryForm& window = Show();
    EXPECT_EQ(window.Left(), GetParam().expectedLeft);
    EXPECT_EQ(window.Top(), GetParam().expectedTop);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReachTest,
    ::testing::Values(
        // A 5 x 4 corner on the screen, right of which no monitor stands.
        ReachCase{"CornerOfFivePixels", 1275, 1020, 947, 726},
        ReachCase{"TitleBarAboveTheScreen", 300, -250, 300, 0},
        // Half of the title bar is a grip; less than half is not.
        ReachCase{"UpperEdgeAboveTheScreen", 120, -8, 120, -8},
        ReachCase{"HalfTheTitleBarShows", 120, -11, 120, -11},
        ReachCase{"LessThanHalfShows", 120, -12, 120, 0},
        ReachCase{"TitleBarBehindTheTaskBar", 400, 990, 400, 726},
        // 40 pixels of the title bar are a grip; 39 are not.
        ReachCase{"FortyPixelsAtTheLeftEdge", -293, 100, -293, 100},
        ReachCase{"ThirtyNinePixelsAtTheLeftEdge", -294, 100, 0, 100},
        // Title bar on the second monitor, the rest of the window on the first.
        ReachCase{"GripOnTheSecondMonitor", 1000, -180, 1000, -180},
        // Moved onto the second monitor, which is nearer than the first.
        ReachCase{"NearestOfTwoMonitors", 2290, 460, 1971, 200}),
    CaseName{});

TEST_F(FormTest, FolderNamedLikeThePositionFileIsNoPositionFile) {
    std::filesystem::create_directory(dir_.path() / "lumo.dat");
    MemoryForm& window = Show();
    EXPECT_EQ(window.Left(), 50);
    EXPECT_EQ(window.Top(), 50);
    window.Close();
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "lumo.dat"));
}

TEST_F(FormTest, UnreadablePositionFileLeavesTheDefaultPlace) {
    const std::u16string dat = dir_.write("lumo.dat", "120\r\n130\r\n");
#ifdef _WIN32
    // Another process holds the file open and shares it with nobody.
    HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t*>(dat.c_str()), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    MemoryForm& window = Show();
    CloseHandle(lock);
#else
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    chmod((dir_.path() / "lumo.dat").c_str(), 0);
    MemoryForm& window = Show();
#endif
    EXPECT_EQ(window.Left(), 50);
    EXPECT_EQ(window.Top(), 50);
}

TEST_F(FormTest, PositionFileHoldsTwoLinesWhateverItHeldBefore) {
    dir_.write("lumo.dat", "1\r\n2\r\n3\r\nmore text\r\n");
    MemoryForm& window = Show();
    window.SetLeft(-7);
    window.SetTop(1234);
    window.Close();
    EXPECT_EQ(dir_.read("lumo.dat"), std::string(kBom) + "-7\r\n1234\r\n");
}

TEST_F(FormTest, FailedWriteDeletesThePositionFile) {
    dir_.write("lumo.dat", "120\r\n130\r\n");
    MemoryForm& window = Show();
    platform::testing::FailWritesAfter(4);
    window.PressEscape();
    EXPECT_FALSE(HasFile("lumo.dat"));
    platform::testing::FailWritesAfter(-1);
    EXPECT_EQ(ShowAgain().Left(), 50);
}

TEST_F(FormTest, SecondRunOpensWhereTheFirstClosed) {
    MemoryForm& first = Show();
    first.SetLeft(321);
    first.SetTop(-8);
    first.PressEscape();
    MemoryForm& second = ShowAgain();
    EXPECT_EQ(second.Left(), 321);
    EXPECT_EQ(second.Top(), -8);
}

TEST_F(FormTest, WindowFollowsTheLayout) {
    const MemoryForm& window = Show();
    EXPECT_EQ(window.style.caption, u"Lumo - レイヤ名クリア");
    EXPECT_EQ(window.style.clientWidth, 333);
    EXPECT_EQ(window.style.clientHeight, 245);
    EXPECT_EQ(window.style.color, 192 + 220 * 256 + 192 * 65536);
    EXPECT_EQ(window.style.fontName, u"Tahoma");
    EXPECT_EQ(window.style.fontHeight, 13);
    ASSERT_EQ(window.panels.size(), 2u);
    const auto& bar = *window.panels[1];
    ASSERT_EQ(bar.buttons.size(), 2u);
    EXPECT_EQ(bar.buttons[0]->text, u"ＯＫ (&Y)");
    EXPECT_EQ(bar.buttons[0]->role, gui::ButtonRole::Default);
    EXPECT_EQ(bar.buttons[1]->text, u"キャンセル (&N)");
    EXPECT_EQ(bar.buttons[1]->role, gui::ButtonRole::Cancel);
    const auto& lists = *window.panels[0];
    EXPECT_EQ(lists.labels.at(0)->text, u"レイヤグループ");
    EXPECT_EQ(lists.labels.at(1)->text, u"レイヤ");
}

TEST(ProgramTest, RunsTheWindowAndEndsWithExitCodeZero) {
    const PinnedCodePage codePage(932);
    TempDir dir;
    MemoryApplication app;
    app.whileShown = [](MemoryForm& window) { window.PressEnter(); };
    EXPECT_EQ(RunProgram(app, dir.file("lumo.exe")), 0);
    EXPECT_TRUE(app.initialized);
    EXPECT_TRUE(app.mainFormOnTaskBar);
    EXPECT_EQ(app.title, u"Lumo - レイヤ名クリア");
    EXPECT_EQ(dir.read("JWC_TEMP.TXT"), ClearingJob());
}

TEST(PathNamesTest, FolderAndChangedExtension) {
    struct Case {
        std::u16string path, folder, dat;
    };
    const Case cases[] = {
        {u"C:\\Tools\\Lumo\\lumo.exe", u"C:\\Tools\\Lumo\\", u"C:\\Tools\\Lumo\\lumo.dat"},
        {u"/opt/lumo/lumo", u"/opt/lumo/", u"/opt/lumo/lumo.dat"},
        {u"C:\\v1.2\\lumo", u"C:\\v1.2\\", u"C:\\v1.2\\lumo.dat"},
        {u"C:\\a\\lumo.tar.exe", u"C:\\a\\", u"C:\\a\\lumo.tar.dat"},
        {u"lumo.exe", u"", u"lumo.dat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ChangeFileExt(c.path, u".dat"), c.dat);
    }
}

}  // namespace
