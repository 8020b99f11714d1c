#include "app/Unit1.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

#include "app/PathNames.h"
#include "app/Unit1Layout.h"
#include "app/UnwrittenAnswer.h"
#include "app/WindowReach.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"

namespace {

constexpr char16_t kExchangeFile[] = u"JWC_TEMP.TXT";
constexpr int kDefaultEdge = 50;
constexpr int kLayerGroups = 16;
constexpr int kLayersPerGroup = 16;

// value in upper-case hexadecimal with exactly digits digits.
std::u16string Hex(int value, int digits) {
    char text[8];
    const char* const end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    std::u16string hex(static_cast<std::size_t>(std::max<std::ptrdiff_t>(digits - (end - text), 0)),
                       u'0');
    for (const char* p = text; p != end; ++p)
        hex += static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p);
    return hex;
}

// "[" + number in hexadecimal + "] " + name.
std::u16string ListEntry(int number, int digits, const std::u16string& name) {
    std::u16string entry(1, u'[');
    entry += Hex(number, digits);
    entry += u"] ";
    entry += name;
    return entry;
}

}  // namespace

TForm1::TForm1(gui::Application& application, std::u16string exePath)
    : Form(application.CreateForm(layout::kForm)),
      Panel1(Form.AddPanel(layout::kPanel1)),
      Label1(Panel1.AddLabel(layout::kLabel1, layout::kLabel1Text)),
      Label2(Panel1.AddLabel(layout::kLabel2, layout::kLabel2Text)),
      ListBox1(Panel1.AddListBox(layout::kListBox1)),
      ListBox2(Panel1.AddListBox(layout::kListBox2)),
      Panel2(Form.AddPanel(layout::kPanel2)),
      Button1(Panel2.AddButton(layout::kButton1, layout::kButton1Text, gui::ButtonRole::Default)),
      Button2(Panel2.AddButton(layout::kButton2, layout::kButton2Text, gui::ButtonRole::Cancel)),
      Label3(Panel2.AddLabel(layout::kLabel3, u"")),
      exePath_(std::move(exePath)),
      answer_(
          Form, [this] { return JG->SaveTempFile(ExchangeFile()); },
          [this](bool written) { AnswerDone(written); },
          [this](bool trying) { ShowTrying(trying); }) {
    Form.OnShow = [this] { FormShow(); };
    Form.OnShown = [this] { FormShown(); };
    Form.OnCloseQuery = [this] { return FormCloseQuery(); };
    Form.OnClose = [this] { FormClose(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
}

void TForm1::FormShow() {
    AppPath = ExtractFilePath(exePath_);
    DatFile = ChangeFileExt(exePath_, u".dat");
    OpenDatFile();
    OKflag = false;
    JG = std::make_unique<TJGdata>();
}

// The drawing is read while the window shows the wait cursor and says so: a large drawing takes
// a moment.
void TForm1::FormShown() {
    Form.SetBusy(true);
    Label3.SetText(layout::kReadingText);
    // Always the executable's folder, never the current directory: the host puts the file there.
    // The window shows names and answers in the file's encoding; the entities are passed over.
    const bool read = JG->OpenTempFileNames(ExchangeFile());
    std::vector<std::u16string> groups;
    for (int i = 0; i < kLayerGroups; ++i)
        groups.push_back(ListEntry(i, 1, JG->LGrpName[i]));
    ListBox1.SetItems(groups);
    std::vector<std::u16string> layers;
    for (int i = 0; i < kLayerGroups * kLayersPerGroup; ++i)
        layers.push_back(ListEntry(i, 2, JG->LayName[i]));
    ListBox2.SetItems(layers);
    // Reading changed the send state; after the reset the first selections are always written.
    JG->S_Init();
    note_ = DrawingNote(read);
    Label3.SetText(note_);
    Form.SetBusy(false);
}

// Without a drawing the lists show only empty names, as if the drawing had none: the status line
// tells the two apart. OK still answers with the clearing job.
std::u16string TForm1::DrawingNote(bool read) const {
    if (read) return {};
    return MyFileExists(ExchangeFile()) ? layout::kUnreadableText : layout::kNoDrawingText;
}

// While the answer waits for its file, the window shows that Lumo is at work; Cancel still ends
// the waiting.
void TForm1::ShowTrying(bool trying) {
    Form.SetBusy(trying);
    Button1.SetEnabled(!trying);
    Label3.SetText(trying ? layout::kWritingText : note_);
}

void TForm1::Button1Click() {
    // OK once more while the answer waits for its file changes nothing.
    if (answer_.Running()) return;
    OKflag = true;
    Form.Close();
}

void TForm1::Button2Click() {
    OKflag = false;
    Form.Close();
}

// After OK the clearing job is built once and written; the window closes only when it is
// written. While it waits for its file, any way of closing but OK cancels.
bool TForm1::FormCloseQuery() {
    if (answer_.Running()) {
        answer_.Stop();
        OKflag = false;
    }
    if (!OKflag || !JG || written_) return true;
    ClearLayerNames();
    written_ = answer_.Start(
        [this] { return UnwrittenAnswerQuestion(ExchangeFile(), platform::LastReplaceFailure()); });
    return written_;
}

// The answer is written: the window closes as after OK. Or the user gave up: it closes as after
// Cancel, and the host's file stays as it was.
void TForm1::AnswerDone(bool written) {
    written_ = written;
    OKflag = written;
    Form.Close();
}

void TForm1::FormClose() {
    JG.reset();
    SaveDatFile();
}

std::u16string TForm1::ExchangeFile() const {
    return AppPath + kExchangeFile;
}

// Selects every layer group and every layer in turn and gives each an empty name, then leaves
// layer group 0, layer 0 selected in the host.
void TForm1::ClearLayerNames() {
    for (int group = 0; group < kLayerGroups; ++group) {
        JG->S_LGrp(group);
        JG->SendMem(u"lgn");
        for (int layer = 0; layer < kLayersPerGroup; ++layer) {
            JG->S_Lay(layer);
            JG->SendMem(u"lyn");
        }
    }
    JG->S_LGrp(0);
    JG->S_Lay(0);
}

void TForm1::OpenDatFile() {
    Form.SetLeft(kDefaultEdge);
    Form.SetTop(kDefaultEdge);
    if (!MyFileExists(DatFile)) return;
    const auto loaded = platform::LoadTextFile(DatFile);
    if (!loaded) return;
    std::vector<std::u16string> lines;
    platform::ForEachLine(loaded->text, [&lines](std::u16string_view line) {
        if (lines.size() < 2) lines.emplace_back(line);
    });
    const int left = lines.size() > 0 ? MyStrToInt(lines[0]) : kDefaultEdge;
    const int top = lines.size() > 1 ? MyStrToInt(lines[1]) : kDefaultEdge;
    // A position where nothing of the window would show (a screen since removed, a damaged
    // file) gives the default place; one whose title bar the user could not grip is moved
    // onto the nearest screen.
    const auto place = PlaceWithinReach({left, top, Form.Width(), Form.Height()},
                                        Form.TitleBarHeight(), Form.Screens());
    if (!place) return;
    Form.SetLeft(place->left);
    Form.SetTop(place->top);
}

void TForm1::SaveDatFile() {
    const std::u16string text =
        MyIntToStr(Form.Left()) + u"\r\n" + MyIntToStr(Form.Top()) + u"\r\n";
    if (platform::WriteWholeFile(DatFile, "\xEF\xBB\xBF" + platform::EncodeUtf8(text))) return;
    // No half-written position: the next run then stands at the default place.
    if (MyFileExists(DatFile)) MyDeleteFile(DatFile);
}
