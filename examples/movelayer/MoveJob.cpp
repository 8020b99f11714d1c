// The work of the example tool "movelayer": list entries and the move to one layer.
#include "MoveJob.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int kBlockInsert = 8;  // the replay does not write block inserts

// The replay has something to write: an entity of a kind other than block inserts.
bool HasWritableEntity(const TJGdata& d) {
    const int count = std::clamp(d.EntN, 0, static_cast<int>(d.EntNo.size()));
    return std::any_of(d.EntNo.begin(), d.EntNo.begin() + count,
                       [](const TEntNo& e) { return e.yn != kBlockInsert; });
}

bool IsSelection(std::u16string_view line) {
    return line.starts_with(u"lg") || line.starts_with(u"ly");
}

// Right after S_Init every force flag is raised, so the replay writes at least one attribute line
// before the first entity it writes. An aborted replay empties the buffer and then appends no
// more than the final layer-group and layer selection.
bool ReplayWasAborted(const TJGdata& d) {
    const int count = std::clamp(d.t_MemN, 0, static_cast<int>(d.t_Mem.size()));
    return HasWritableEntity(d) &&
           std::all_of(d.t_Mem.begin(), d.t_Mem.begin() + count, IsSelection);
}

}  // namespace

std::u16string ExchangeFileBeside(const std::u16string& executablePath) {
    return executablePath.substr(0, executablePath.find_last_of(u"\\/") + 1) + u"JWC_TEMP.TXT";
}

std::u16string ListEntry(int number, const std::u16string& name) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string entry = u"[0] ";
    entry[1] = kDigits[number & 15];
    return entry += name;
}

MoveResult MoveAllToLayer(TJGdata& drawing, int group, int layer, const std::u16string& file) {
    drawing.S_Init();
    // Layer group and layer replaced; colour, line type, width, text colour, "cc" value and solid
    // colour stay each entity's own.
    drawing.S_EntAllp(group, layer, -1, -1, -1, -1, -1, -1);
    if (ReplayWasAborted(drawing)) return MoveResult::Aborted;
    drawing.SaveTempFile(file);
    return MoveResult::Written;
}
