// The work of the example tool "movelayer": list entries and the move to one layer.
#include "MoveJob.h"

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
    if (drawing.LastReplayAborted()) return MoveResult::Aborted;
    drawing.SaveTempFile(file);
    return MoveResult::Written;
}
