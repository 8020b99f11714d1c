// Moves the texts of layer group 0 to layer group 1, twice as large, and writes the whole drawing
// back. A text in one of the drawing's text styles 1 to 10 has that style's sizes; to grow alone,
// it leaves the style for the free style 0, whose sizes go with the text.
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);

    const int from = 0, to = 1;
    const double factor = 2;
    for (int i = 0; i < jg.EntTextN; ++i) {
        TEntText& t = jg.EntText[i];
        if (t.att.LGrp != from) continue;
        t.att.LGrp = to;
        t.cn = 0;  // the free style: the sizes below, the text colour att.Col kept
        t.mw *= factor;
        t.mh *= factor;
        t.md *= factor;
    }

    jg.S_Init();
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);  // in order, each with its own attributes
    jg.SaveTempFile(file);
}
