// Pins the ANSI code page for the life of the object (a test, or a fixture as a member), and
// returns to the system's when it ends.
#pragma once

#include "lumo/Platform.h"
#include "platform/Seams.h"

class PinnedCodePage {
  public:
    explicit PinnedCodePage(int codePage) { platform::testing::PinAnsiCodePage(codePage); }
    ~PinnedCodePage() { platform::testing::PinAnsiCodePage(0); }
    PinnedCodePage(const PinnedCodePage&) = delete;
    PinnedCodePage& operator=(const PinnedCodePage&) = delete;
};
