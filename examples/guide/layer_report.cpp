// Reports how many entities each layer holds, as comment lines for the host: the layer group and
// the layer in hexadecimal, as the host numbers them, their names and the count. Layers without
// entities are left out. The answer holds the report only.
#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);

    int count[256] = {};  // by group * 16 + layer, as LayName (the reader's are 0 to 15)
    for (int i = 0; i < jg.EntN; ++i) {
        const TEntAttr* att = jg.EntAttr(jg.EntNo[i]);  // block inserts count too
        if (att != nullptr) ++count[(att->LGrp & 15) * 16 + (att->Lay & 15)];
    }

    jg.S_Init();
    const std::u16string hex = u"0123456789ABCDEF";
    for (int k = 0; k < 256; ++k) {
        if (count[k] == 0) continue;
        const int group = k / 16, layer = k % 16;
        jg.S_Comment(hex.substr(group, 1) + u"-" + hex.substr(layer, 1) + u" " +
                     jg.LGrpName[group] + u"/" + jg.LayName[k] + u": " + MyIntToStr(count[k]));
    }
    jg.SaveTempFile(file);
}
