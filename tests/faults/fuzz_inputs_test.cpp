// Every kept fuzz input, read in full and names only and sent round through the replay with the
// fuzzers' own checks: the seeds (cut byte-order marks, odd-length UTF-16, invalid UTF-8 and
// Shift-JIS, NUL bytes, very long lines, many tokens) and each input a fuzzer found a fault with,
// named after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/ExchangeChecks.h"
#include "support/CaseName.h"
#include "support/PinnedCodePage.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct FuzzInput {
    std::string name;  // folder and file name, as a test name
    fs::path file;
};

void PrintTo(const FuzzInput& input, std::ostream* os) {
    *os << input.file.string();
}

std::string TestName(const fs::path& file) {
    std::string name = file.parent_path().filename().string() + "_" + file.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

std::vector<FuzzInput> KeptInputs() {
    std::vector<FuzzInput> inputs;
    for (const char* folder : {"corpus", "regressions"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(LUMO_FUZZ_INPUTS) / folder, ec)) {
            if (entry.is_regular_file()) inputs.push_back({TestName(entry.path()), entry.path()});
        }
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const FuzzInput& a, const FuzzInput& b) { return a.name < b.name; });
    return inputs;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shift-JIS as the ANSI code page, as the fuzzers run.
class FuzzInputTest : public ::testing::TestWithParam<FuzzInput> {
  protected:
    PinnedCodePage codePage_{932};
    TempDir dir_;
};

TEST_P(FuzzInputTest, ReadsSoundAndGoesRoundThroughTheReplay) {
    const std::string bytes = ReadBytes(GetParam().file);
    EXPECT_EQ(exchange_checks::CheckRead(bytes, dir_.path()), "");
    EXPECT_EQ(exchange_checks::CheckNamesRead(bytes, dir_.path()), "");
    EXPECT_EQ(exchange_checks::CheckRoundTrip(bytes, dir_.path()), "");
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzInputTest, ::testing::ValuesIn(KeptInputs()), CaseName{});

// The inputs above are found by path: a wrong path must not pass as "no inputs".
TEST(FuzzInputs, SeedsAreFound) {
    EXPECT_FALSE(KeptInputs().empty());
}

}  // namespace
