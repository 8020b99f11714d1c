// The clearing job as the host receives it: every layer group and layer selected and named
// empty, then layer group 0, layer 0 selected; 546 lines, each ended by CR LF. The committed file
// tests/data/clearing_job.txt is the one expected answer: the window's tests in C++ and the shell
// tests under Wine all compare with it. Its lines are ASCII, so the answer in the ANSI code page
// is these bytes, and in UTF-8 these bytes after a byte-order mark.
#pragma once

#include <string>

#include "support/TestData.h"

inline const std::string& ClearingJob() {
    static const std::string job = ReadTestData("clearing_job.txt");
    return job;
}
