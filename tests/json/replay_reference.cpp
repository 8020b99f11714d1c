// The answer the JSON program must give for a drawing written back unchanged: the drawing read
// and replayed in the polyline form.
//   replay_reference DRAWING ANSWER [CODE_PAGE]
#include <cstdlib>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    TJGdata d;
    if (argc > 3) d.FileCodePage = std::atoi(argv[3]);
    if (!d.OpenTempFile(platform::DecodeUtf8(argv[1]))) return 1;
    d.S_Init();
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    return d.SaveTempFile(platform::DecodeUtf8(argv[2])) ? 0 : 1;
}
