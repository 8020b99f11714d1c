// The include path of version 1.1, kept through 1.2 for the tools that still use it. Include
// "lumo/MyFunc.h" instead; this header goes in 1.3.
#pragma once

#include "lumo/MyFunc.h"
