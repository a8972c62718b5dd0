// Every fuzz target of fuzz/ run over its committed corpus (fuzz/corpus/<target>/), which
// also holds the inputs that once broke something: the targets check their own promises
// and abort on a broken one, so a failure here names the target and the input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "fuzz/targets.h"

namespace robustness {
namespace {

std::filesystem::path CorpusFolder(const char* target) {
    return std::filesystem::path(CORVANE_SOURCE_DIR) / "fuzz" / "corpus" / target;
}

struct CorpusInput {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

// The inputs of a target's corpus, each with the file it came from.
std::vector<CorpusInput> CorpusOf(const char* target) {
    std::vector<CorpusInput> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder(target))) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.push_back({entry.path(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return inputs;
}

class FuzzReplayTest : public ::testing::TestWithParam<fuzz::NamedTarget> {};

TEST_P(FuzzReplayTest, EveryCorpusInputKeepsTheTargetsPromises) {
    ASSERT_TRUE(std::filesystem::is_directory(CorpusFolder(GetParam().name))) << CorpusFolder(GetParam().name);
    int inputs = 0;
    for (const CorpusInput& input : CorpusOf(GetParam().name)) {
        SCOPED_TRACE(input.path.string());
        EXPECT_EQ(GetParam().run(input.bytes.data(), input.bytes.size()), 0);
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no corpus for " << GetParam().name;
    fuzz::ReleaseShared();
}

std::string Describe(const fuzz::ScriptWindowState& s) {
    std::ostringstream out;
    out << "text \"" << s.text << "\" selection " << s.selectionStart << "-" << s.selectionEnd << " window "
        << s.window.left << "," << s.window.top << "," << s.window.right << "," << s.window.bottom << " client "
        << s.client.right << "x" << s.client.bottom << " style " << std::hex << s.style << " " << s.exStyle << std::dec
        << " visible " << s.visible << " iconic " << s.iconic << " zoomed " << s.zoomed << " focused " << s.focused
        << " active " << s.active << " host active " << s.hostActive << " surface " << s.surfaceRect.left << ","
        << s.surfaceRect.top << "," << s.surfaceRect.right << "," << s.surfaceRect.bottom << " picture "
        << s.picture.size() << " pixels";
    return out.str();
}

// The script target keeps its window from one input to the next: each input must start and
// end as it does alone, whichever inputs ran before it, or a crash found would not replay.
TEST(FuzzReplayTest, ScriptInputsPlayAsAloneWhateverRanBefore) {
    const std::vector<CorpusInput> corpus = CorpusOf("script_parser");
    ASSERT_GT(corpus.size(), 2u);
    struct Played {
        fuzz::ScriptWindowState before, after;
    };
    std::vector<Played> alone(corpus.size());
    int windowsKept = 0;
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        fuzz::ReleaseShared();
        fuzz::PlayScript(corpus[i].bytes.data(), corpus[i].bytes.size(), &alone[i].before, &alone[i].after);
    }
    fuzz::ReleaseShared();
    for (const bool reversed : {false, true}) {
        for (std::size_t n = 0; n < corpus.size(); ++n) {
            const std::size_t i = reversed ? corpus.size() - 1 - n : n;
            const HWND kept = fuzz::KeptWindowSlot();
            Played now;
            fuzz::PlayScript(corpus[i].bytes.data(), corpus[i].bytes.size(), &now.before, &now.after);
            if (kept != nullptr && fuzz::KeptWindowSlot() == kept) ++windowsKept;
            SCOPED_TRACE("input " + std::to_string(i) + (reversed ? " (reversed order)" : ""));
            EXPECT_EQ(Describe(now.before), Describe(alone[i].before));
            EXPECT_TRUE(now.before.picture == alone[i].before.picture) << "the first picture differs";
            EXPECT_EQ(Describe(now.after), Describe(alone[i].after));
            EXPECT_TRUE(now.after.picture == alone[i].after.picture) << "the last picture differs";
        }
    }
    fuzz::ReleaseShared();
    // Most corpus scripts leave the window alive; the window must then have been reused.
    EXPECT_GT(windowsKept, static_cast<int>(corpus.size()));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(fuzz::TARGETS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness
