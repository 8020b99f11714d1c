// consumer DRAWING ANSWER: reads the drawing, then writes a comment with the number of its
// entities and every entity moved to layer group 4, layer 5. Uses the three public headers, and
// the include paths of 1.1 through old_paths.cpp.
#include <cstdio>

#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"
#include "lumo/Platform.h"

int OldPathsCount(const TJGdata& jg);

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: consumer DRAWING ANSWER\n", stderr);
        return 2;
    }
    TJGdata jg;
    jg.OpenTempFile(platform::DecodeUtf8(argv[1]));
    jg.S_Init();
    jg.S_Comment(u"entities " + MyIntToStr(OldPathsCount(jg)));
    jg.S_EntAllp(4, 5, -1, -1, -1, -1, -1, -1);
    return jg.SaveTempFile(platform::DecodeUtf8(argv[2])) ? 0 : 1;
}
