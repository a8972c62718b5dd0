// Every fuzz target of fuzz/ run over its committed corpus (fuzz/corpus/<target>/), which
// also holds the inputs that once broke something: the targets check their own promises
// and abort on a broken one, so a failure here names the target and the input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fuzz/targets.h"

namespace robustness {
namespace {

class FuzzReplayTest : public ::testing::TestWithParam<fuzz::NamedTarget> {};

TEST_P(FuzzReplayTest, EveryCorpusInputKeepsTheTargetsPromises) {
    const std::filesystem::path folder = std::filesystem::path(CORVANE_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no corpus for " << GetParam().name;
    fuzz::ReleaseShared();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(fuzz::TARGETS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness
