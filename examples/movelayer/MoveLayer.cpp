// movelayer.exe, an example tool built on the exchange library: the host starts it beside the
// exchange file; the user chooses a layer group and a layer; OK moves every entity of the
// drawing there. Cancel leaves the exchange file as the host wrote it.
#include <windows.h>

#include <string>

#include "MoveJob.h"
#include "MoveLayerIds.h"
#include "lumo/Platform.h"

namespace {

struct ToolRun {
    TJGdata drawing;
    std::u16string file;
};

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

int Selected(HWND dialog, int list) {
    const LRESULT index = SendDlgItemMessageW(dialog, list, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? 0 : static_cast<int>(index);
}

void Select(HWND dialog, int list, int index) {
    SendDlgItemMessageW(dialog, list, LB_SETCURSEL, index, 0);
}

void Add(HWND dialog, int list, const std::u16string& entry) {
    SendDlgItemMessageW(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry)));
}

// The layers of the selected group, with the same layer number selected as before.
void FillLayers(HWND dialog, const TJGdata& drawing, int layer) {
    const int group = Selected(dialog, IDC_GROUPS);
    SendDlgItemMessageW(dialog, IDC_LAYERS, LB_RESETCONTENT, 0, 0);
    for (int l = 0; l < 16; ++l)
        Add(dialog, IDC_LAYERS, ListEntry(l, drawing.LayName[group * 16 + l]));
    Select(dialog, IDC_LAYERS, layer);
}

// Both lists start at the host's current layer group and layer.
void FillLists(HWND dialog, const TJGdata& drawing) {
    for (int g = 0; g < 16; ++g)
        Add(dialog, IDC_GROUPS, ListEntry(g, drawing.LGrpName[g]));
    Select(dialog, IDC_GROUPS, drawing.CurLGrp);
    FillLayers(dialog, drawing, drawing.CurLay);
}

// The replay runs while the window stays on the screen, so that the Escape key the user holds
// reaches this program. The title says what is going on. Written or aborted, the tool then ends;
// an aborted move has left the exchange file as Cancel does.
void Move(HWND dialog, ToolRun& run) {
    SetWindowTextW(dialog, L"Move to layer - writing (Esc aborts)");
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    MoveAllToLayer(run.drawing, Selected(dialog, IDC_GROUPS), Selected(dialog, IDC_LAYERS),
                   run.file);
    SetCursor(previous);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<ToolRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            FillLists(dialog, reinterpret_cast<ToolRun*>(lParam)->drawing);
            return TRUE;  // the focus goes to the first list
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_GROUPS:
                    if (HIWORD(wParam) == LBN_SELCHANGE) {
                        FillLayers(dialog, run->drawing, Selected(dialog, IDC_LAYERS));
                    }
                    return TRUE;
                case IDOK:
                    Move(dialog, *run);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ToolRun run;
    run.file = ExchangeFileBeside(platform::ExecutablePath());
    run.drawing.OpenTempFile(run.file);
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MOVELAYER), nullptr, DialogProc,
                    reinterpret_cast<LPARAM>(&run));
    return 0;
}
