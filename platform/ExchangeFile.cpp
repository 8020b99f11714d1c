// Where the host and a tool meet: the exchange file beside the tool's executable.
#include <string>

#include "lumo/Platform.h"

std::u16string platform::ExchangeFilePath() {
    const std::u16string exe = ExecutablePath();
    return exe.substr(0, exe.find_last_of(u"\\/") + 1) + u"JWC_TEMP.TXT";
}
