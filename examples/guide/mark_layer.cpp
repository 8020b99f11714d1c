// A whole tool: puts "* " in front of the name of the host's current layer.
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);  // no file, or an unreadable one: every field keeps its start value
    jg.S_Init();            // from here on, the first command of each kind is always written

    // "lg" and "ly" select the layer, "lyn" names it: a name that ends in a quote, as the host's
    // own files can give, still names this layer alone and reaches the host as it is.
    const int group = jg.CurLGrp, layer = jg.CurLay;
    jg.S_LayName(group, layer, u"* " + jg.LayName[group * 16 + layer]);

    jg.SaveTempFile(file);  // replaces the drawing by the command lines
}
