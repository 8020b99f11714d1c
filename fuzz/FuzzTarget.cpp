// One libFuzzer target on the raw bytes of a whole exchange file, in every encoding the
// byte-order mark can choose, with Shift-JIS (code page 932) as the ANSI code page. The build
// names the check in LUMO_FUZZ_CHECK: CheckRead (the reader), CheckNamesRead (the names-only
// reader against the full one) or CheckRoundTrip (read, replay, save, read again). A fault
// prints what went wrong and aborts, so that the fuzzer keeps the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/ExchangeChecks.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"

namespace {

// The target's own scratch folder for the exchange file, removed when the process exits.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folder() = std::filesystem::temp_directory_path() / ("lumo-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder());
    std::atexit(RemoveFolder);
    platform::testing::PinAnsiCodePage(932);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string fault = exchange_checks::LUMO_FUZZ_CHECK(bytes, Folder());
    if (fault.empty()) return 0;
    std::fprintf(stderr, "exchange check failed: %s\n", fault.c_str());
    std::abort();
}
