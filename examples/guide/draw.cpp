// Draws on layer group 1, layer 0: three lines, a polyline, a circle and a text.
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main() {
    const std::u16string file = platform::ExchangeFilePath();
    TJGdata jg;
    jg.OpenTempFile(file);
    jg.S_Init();

    jg.S_LGrp(1);
    jg.S_Lay(0);
    for (int i = 0; i < 3; ++i) {
        jg.S_Col(2, 0);  // written once: the later calls repeat the colour in effect
        jg.S_Ltp(1, 0);
        jg.S_Line(i * 10.0, 0, i * 10.0, 20);
    }

    jg.S_PLineReset();
    jg.S_PLineSet(0, 30, 20, 30);
    jg.S_PLineSet(20, 30, 20, 40);
    jg.S_PLine();  // "pl", the two segments, "#"

    jg.S_Circle(10, 10, 0);  // radius 0: dropped, no line
    jg.S_Circle(10, 10, 5);

    jg.S_Mjs(3, 0, 0, 0, 0, 0);  // text style 3 of the drawing
    jg.S_Text(0, 0, 50, 1, 0, u"Plan A");

    jg.SaveTempFile(file);
}
