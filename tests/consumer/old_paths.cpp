// A translation unit of a tool written for 1.1: its include paths still compile.
#include "exchange/Exchange.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

int OldPathsCount(const TJGdata& jg) {
    return MyStrToInt(MyIntToStr(jg.EntN));
}
