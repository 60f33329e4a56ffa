// The inputs kept from fuzzing, and the ones that broke the readers before (a number past a double,
// ten thousand nested children, a pool key past an int), each run through its fuzzer's function: a
// fault comes back as a crash or an abort of this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

namespace fs = std::filesystem;

struct FuzzTarget {
    const char* name;  // folder of its kept inputs
    int (*run)(const uint8_t*, size_t);
};

const FuzzTarget kTargets[] = {
    {"template", fuzz::TemplateText},
    {"country", fuzz::CountryList},
    {"prefs", fuzz::PreferenceFile},
};

class FuzzRegression : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegression, EveryKeptInputIsReadWithoutAFault) {
    fs::path folder = fs::path(SCRAMBLE_FUZZ_REGRESSIONS) / GetParam().name;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty()) << "no kept inputs under " << folder;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, FuzzRegression, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble
