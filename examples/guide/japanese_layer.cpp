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
    // Bytes that are no Shift-JIS were read as U+FFFD, and saving would write them back as "?";
    // bytes that fit another encoding better (UTF-8) were read as garbled names. Either way:
    // leave the drawing as the host wrote it, as after Cancel.
    const int looksLike = jg.FileBytesLookLike();  // 0 after a file with a byte-order mark
    if (jg.ReplacedChars() != 0 || looksLike == 65001) return 0;

    jg.S_Init();
    jg.S_LGrpName(jg.CurLGrp, jg.LayName[jg.CurLGrp * 16 + jg.CurLay]);
    // Nothing the answer holds may be lost to code page 932 ("?" in its place): ask first.
    if (jg.UnwritableChars().Chars != 0) return 0;
    jg.SaveTempFile(file);  // in code page 932 again
}
