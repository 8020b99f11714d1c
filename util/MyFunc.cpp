#include "util/MyFunc.h"
