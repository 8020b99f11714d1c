// Adds a small circle at the start of every line of the drawing, then writes the whole drawing
// back on layer group 3, layer 4, lines and circles in pen colour 5.
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);

    jg.A_Col(6, 0);  // the attribute state the circles take (the replay below overrides it)
    const int lines = jg.EntLineN;
    for (int i = 0; i < lines; ++i)
        jg.A_Circle(jg.EntLine[i].x1, jg.EntLine[i].y1, 1);

    jg.S_Init();
    const int group = 3, layer = 4, colour = 5, keep = -1;
    // Line type, width, text colour, "cc" value and solid colour stay each entity's own.
    jg.S_EntAllp(group, layer, colour, keep, keep, keep, keep, keep);
    jg.SaveTempFile(file);
}
