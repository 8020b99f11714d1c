// Puts "A-" in front of the name of every named layer. S_LayName selects the layer and names it
// in one call, so that a name ending in a quote, as the host's own files can give, names its
// layer alone and reaches the host as it is.
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    if (!jg.OpenTempFile(file)) return 0;
    jg.S_Init();
    for (int k = 0; k < 256; ++k) {
        if (!jg.LayName[k].empty()) jg.S_LayName(k / 16, k % 16, u"A-" + jg.LayName[k]);
    }
    jg.S_LGrp(jg.CurLGrp);  // the host's current layer group and layer again
    jg.S_Lay(jg.CurLay);
    jg.SaveTempFile(file);
}
