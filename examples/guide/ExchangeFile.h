// The exchange file of a tool run: JWC_TEMP.TXT in the folder of the tool's executable.
#pragma once

#include <string>

#include "lumo/Platform.h"

inline std::u16string ExchangeFilePath() {
    const std::u16string exe = platform::ExecutablePath();
    return exe.substr(0, exe.find_last_of(u"\\/") + 1) + u"JWC_TEMP.TXT";
}
