// A tool for drawings from a Japanese host, run on any system: the exchange file has no
// byte-order mark and is in code page 932 (Shift-JIS). Names the host's current layer group
// after its current layer.
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.FileCodePage = 932;  // whatever the system's own code page is
    if (!jg.OpenTempFile(file)) return 0;
    // Bytes that are no Shift-JIS were read as U+FFFD, and saving would write them back as "?":
    // leave the drawing as the host wrote it, as after Cancel.
    if (jg.ReplacedChars() != 0) return 0;

    jg.S_Init();
    jg.S_LGrp(jg.CurLGrp);
    jg.SendMem(u"lgn" + jg.LayName[jg.CurLGrp * 16 + jg.CurLay]);
    jg.SaveTempFile(file);  // in code page 932 again
}
