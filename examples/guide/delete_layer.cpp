// Deletes every entity on layer 1 of layer group 0 by writing the drawing back without them, for a
// host that replaces the entities it handed over by those of the answer. When the user aborted the
// replay with Escape, the tool saves nothing: the host finds its file as after Cancel.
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
    jg.SaveTempFile(file);
}
