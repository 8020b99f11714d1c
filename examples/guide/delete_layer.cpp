// Deletes every entity on layer 1 of layer group 0 by writing the drawing back without them, for a
// host that replaces the entities it handed over by those of the answer. When the user aborted the
// replay with Escape, the tool saves nothing: the host finds its file as after Cancel. Nor does it
// save when the answer would lose or change more than the deleted entities (block inserts,
// index-point references, ...): it names what, and a tool with a window would ask its user.
#include <cstdio>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);

    const int group = 0, layer = 1;
    jg.S_Init();
    jg.S_EntAllIf(
        [&](const TEntNo& e) {
            const TEntAttr* att = jg.EntAttr(e);
            return att != nullptr && !(att->LGrp == group && att->Lay == layer);
        },
        -1, -1, -1, -1, -1, -1, -1, -1);
    if (jg.LastReplayAborted()) return 0;  // Escape: leave the exchange file alone
    const TReplayReport& report = jg.LastReplayReport();
    if (!report.Faithful()) {
        for (int r = 0; r < kReplayReasonCount; ++r) {
            const int count = report.Reasons[r];
            if (count != 0) std::printf("%d %s\n", count, ReplayReasonText(TReplayReason(r)));
        }
        return 0;  // the drawing stays as the host wrote it
    }
    jg.SaveTempFile(file);
}
