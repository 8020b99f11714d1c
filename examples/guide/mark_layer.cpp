// A whole tool: puts "* " in front of the name of the host's current layer.
#include "ExchangeFile.h"
#include "lumo/Exchange.h"

int main() {
    const std::u16string file = ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);  // no file, or an unreadable one: every field keeps its start value
    jg.S_Init();            // from here on, the first command of each kind is always written

    jg.S_LGrp(jg.CurLGrp);  // "lg" and "ly" select the layer the name line is for
    jg.S_Lay(jg.CurLay);
    jg.SendMem(u"lyn* " + jg.LayName[jg.CurLGrp * 16 + jg.CurLay]);

    jg.SaveTempFile(file);  // replaces the drawing by the command lines
}
