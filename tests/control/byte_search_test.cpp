// Finding bytes: the pattern a user types, the block scans forward and backward against a
// plain reference on random data, and a whole search that goes round the end of the buffer.
#include "control/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A refused pattern is reported with its message and comes back as an empty list, so the caller's
// comparison runs on without touching a missing result.
std::vector<PatternByte> Parsed(std::string_view text, bool matchCase = true) {
    std::string error;
    const auto pattern = CBytePattern::Parse(text, matchCase, error);
    EXPECT_TRUE(pattern) << text << ": " << error;
    return pattern ? pattern->Bytes() : std::vector<PatternByte>{};
}

// Hands back the message so that callers can look for a part of it, which leaves the rest of the
// wording free to change.
std::string Refused(std::string_view text) {
    std::string error;
    EXPECT_FALSE(CBytePattern::Parse(text, true, error)) << text;
    return error;
}

// A pattern byte is a mask followed by a value, and data fits when (data & mask) == value. The
// full mask compares all eight bits.
constexpr PatternByte Exact(std::uint8_t v) { return {0xFF, v}; }
// With a zero mask the comparison is 0 == 0, whatever the data holds.
constexpr PatternByte Any() { return {0, 0}; }
// 0xDF clears bit 0x20, which separates the two cases: 'g' is 0x67, and 0x67 & 0xDF = 0x47, 'G'.
// The value has to be the capital, since a value with that bit set could not equal a masked byte.
constexpr PatternByte Letter(std::uint8_t capital) { return {0xDF, capital}; }

// The rows without case guard the limits of the 0xDF mask. 0xD7 and 0xF7 differ only in bit 0x20
// but are signs, and 0xDF and 0xFF are letters that are not each other's case, so masking them
// would bring false matches. An empty quoted text adds no bytes and is accepted as long as
// something else does.
TEST(BytePatternTest, HexPairsWildcardsAndQuotedTextMakeOnePattern) {
    const struct {
        const char* text;
        bool matchCase;
        std::vector<PatternByte> bytes;
    } cases[] = {
        {"4D 5A", true, {Exact(0x4D), Exact(0x5A)}},
        {"4d5a", true, {Exact(0x4D), Exact(0x5A)}},
        {"  ff\t00  ", true, {Exact(0xFF), Exact(0x00)}},
        {"4D ?? 5A", true, {Exact(0x4D), Any(), Exact(0x5A)}},
        {"??4D", true, {Any(), Exact(0x4D)}},
        {"\"PNG\"", true, {Exact('P'), Exact('N'), Exact('G')}},
        {"\"Png\"", false, {Letter('P'), Letter('N'), Letter('G')}},
        {"89\"PNG\"0D 0A", true, {Exact(0x89), Exact('P'), Exact('N'), Exact('G'), Exact(0x0D), Exact(0x0A)}},
        {"\"a b\"", true, {Exact('a'), Exact(' '), Exact('b')}},
        {"\"say \\\"hi\\\" \\\\\"", true,
         {Exact('s'), Exact('a'), Exact('y'), Exact(' '), Exact('"'), Exact('h'), Exact('i'), Exact('"'),
          Exact(' '), Exact('\\')}},
        {"\"\\n\"", true, {Exact('\\'), Exact('n')}},  // only \" and \\ are escapes
        // Without case: digits, signs and letters without a partner stay exact; accented
        // Latin-1 letters match their other case.
        {"\"1@[\"", false, {Exact('1'), Exact('@'), Exact('[')}},
        {"\"\xE9\xC9\xD7\xF7\xDF\xFF\"", false,
         {Letter(0xC9), Letter(0xC9), Exact(0xD7), Exact(0xF7), Exact(0xDF), Exact(0xFF)}},
        {"\"\" 41", true, {Exact(0x41)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parsed(c.text, c.matchCase), c.bytes) << c.text;
    }
}

// Places are counted from 1 and include blanks, so in "4D 5" the lone digit is character 4.
TEST(BytePatternTest, MistakesAreRefusedWithTheirPlace) {
    EXPECT_NE(Refused("").find("Type the bytes"), std::string::npos);
    EXPECT_NE(Refused("   ").find("Type the bytes"), std::string::npos);
    EXPECT_NE(Refused("4D 5").find("character 4 is half a byte"), std::string::npos);
    // A blank ends a pair, so the two digits are not joined into 4D.
    EXPECT_NE(Refused("4 D").find("character 1 is half a byte"), std::string::npos);
    EXPECT_NE(Refused("4G").find("digit 4 at character 1 is half a byte"), std::string::npos);
    EXPECT_NE(Refused("GG").find("\"G\" at character 1 is not a hexadecimal digit"), std::string::npos);
    EXPECT_NE(Refused("0x41").find("without 0x"), std::string::npos);
    EXPECT_NE(Refused("41 ? 42").find("character 4 stands alone"), std::string::npos);
    EXPECT_NE(Refused("41 \"abc").find("quote at character 4 has no closing quote"), std::string::npos);
    // The last quote is escaped and belongs to the text, which leaves the opening one without a
    // partner.
    EXPECT_NE(Refused("\"abc\\\"").find("no closing quote"), std::string::npos);
    EXPECT_NE(Refused("?? ??").find("matches anything"), std::string::npos);
    EXPECT_NE(Refused("\"\"").find("Type the bytes"), std::string::npos);
}

// The probes are two offsets in the pattern, lower one first. Wildcards are not chosen, and 00 and
// FF only when there is too little else. In "00 00 41 00" the 41 at offset 2 is one probe; offset
// 0 lies two away and offset 3 only one, so the result is (0, 2). A single fixed byte serves as
// both.
TEST(BytePatternTest, ProbesAvoidFillBytesAndLieFarApart) {
    using Probes = std::pair<std::size_t, std::size_t>;
    const auto probes = [](std::string_view text) {
        std::string error;
        const auto p = CBytePattern::Parse(text, true, error);
        // 99 is an offset no case expects, so a refused pattern fails the comparison.
        return p ? Probes{p->FirstProbe(), p->SecondProbe()} : Probes{99, 99};
    };
    EXPECT_EQ(probes("41 42 43 44"), Probes(0, 3));
    EXPECT_EQ(probes("00 41 ?? 42 00"), Probes(1, 3));
    EXPECT_EQ(probes("00 00 41 00"), Probes(0, 2));
    EXPECT_EQ(probes("00 41 00 00 00"), Probes(1, 4));
    EXPECT_EQ(probes("?? 00 ?? FF ??"), Probes(1, 3));
    EXPECT_EQ(probes("?? 41 ??"), Probes(1, 1));
}

// Every match position by a byte-by-byte comparison.
std::size_t ReferenceFind(const Bytes& data, std::size_t from, std::size_t to, const CBytePattern& p,
                          bool forward) {
    std::size_t found = NO_MATCH;
    // The range limits where a match starts, not where it ends: it may run past `to` but not past
    // the data. Adding the pattern's size, rather than subtracting it from the data's, avoids
    // unsigned wraparound when the pattern is the longer one.
    for (std::size_t i = from; i < to && i + p.Size() <= data.size(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < p.Size() && all; ++k) {
            all = (data[i + k] & p.Bytes()[k].mask) == p.Bytes()[k].value;
        }
        if (all) {
            found = i;
            // Going on without the break leaves the last match in `found`, which is what a
            // backward scan must return.
            if (forward) break;
        }
    }
    return found;
}

TEST(ByteSearchTest, BlockScansAgreeWithAPlainComparisonOnRandomData) {
    // A fixed seed repeats the same cases in each run, so a reported round can be reproduced.
    std::mt19937 random(23);
    const char* patterns[] = {"41",          "41 42",   "41 ?? 43",      "\"ab\"", "00 00 01",
                              "?? 41 ?? ??", "FF 41 FF", "42 ?? ?? ?? 41"};
    int matches = 0;
    // 400 rounds over 8 patterns use each pattern 50 times.
    for (int round = 0; round < 400; ++round) {
        // Lengths around the block sizes; the buffer is allocated to exactly its length, so a
        // read past the end is caught by the sanitizer build.
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 300)(random);
        Bytes data(length);
        // A small alphabet, so that probes fit often and partial matches are common.
        for (auto& b : data) b = "AaBbC\0\1\xFF"[random() % 8];
        std::string error;
        const bool matchCase = random() % 2 == 0;
        const auto pattern = CBytePattern::Parse(patterns[round % std::size(patterns)], matchCase, error);
        ASSERT_TRUE(pattern) << error;
        // Both limits may lie beyond the data, `from` by up to 2 and `to` by up to 70, so the
        // scans have to stop at the buffer's end by themselves.
        const std::size_t from = std::uniform_int_distribution<std::size_t>(0, length + 2)(random);
        const std::size_t to = std::uniform_int_distribution<std::size_t>(from, length + 70)(random);
        const std::size_t forward = FindForward(data.data(), data.size(), from, to, *pattern);
        const std::size_t backward = FindBackward(data.data(), data.size(), from, to, *pattern);
        ASSERT_EQ(forward, ReferenceFind(data, from, to, *pattern, true)) << "round " << round;
        ASSERT_EQ(backward, ReferenceFind(data, from, to, *pattern, false)) << "round " << round;
        matches += forward != NO_MATCH ? 1 : 0;
    }
    // Without this the test would also pass if both sides only ever answered NO_MATCH.
    EXPECT_GT(matches, 100);  // the cases do find things
}

TEST(ByteSearchTest, MatchesAtTheVeryEndsOfALargeBufferAreFound) {
    Bytes data(1 << 20, 0x00);
    std::string error;
    const auto pattern = CBytePattern::Parse("00 12 34", true, error);
    ASSERT_TRUE(pattern);
    // Each byte fits the pattern's first one, yet nothing may be reported before the 12 34 is
    // written.
    EXPECT_EQ(FindForward(data.data(), data.size(), 0, data.size(), *pattern), NO_MATCH);
    data[data.size() - 2] = 0x12;
    data[data.size() - 1] = 0x34;
    data[1] = 0x12;
    data[2] = 0x34;
    EXPECT_EQ(FindForward(data.data(), data.size(), 0, data.size(), *pattern), 0u);
    EXPECT_EQ(FindForward(data.data(), data.size(), 1, data.size(), *pattern), data.size() - 3);
    EXPECT_EQ(FindBackward(data.data(), data.size(), 0, data.size(), *pattern), data.size() - 3);
    // `to` is exclusive: the match starting at size - 3 is just outside, which leaves the one at
    // 0.
    EXPECT_EQ(FindBackward(data.data(), data.size(), 0, data.size() - 3, *pattern), 0u);
    EXPECT_EQ(FindForward(nullptr, 0, 0, 10, *pattern), NO_MATCH);
}

TEST(ByteSearchTest, TextWithoutCaseFindsEitherCase) {
    const std::string text = "xx pNg \xC9t\xE9 PNG";
    const Bytes data(text.begin(), text.end());
    std::string error;
    const auto png = CBytePattern::Parse("\"png\"", false, error);
    const auto exact = CBytePattern::Parse("\"png\"", true, error);
    const auto accented = CBytePattern::Parse("\"\xE9T\xC9\"", false, error);
    ASSERT_TRUE(png && exact && accented);
    // "pNg" starts at 3, the accented word at 7 and "PNG" at 11; none is all lower case, so the
    // exact pattern finds nothing.
    EXPECT_EQ(FindForward(data.data(), data.size(), 0, data.size(), *png), 3u);
    EXPECT_EQ(FindBackward(data.data(), data.size(), 0, data.size(), *png), 11u);
    EXPECT_EQ(FindForward(data.data(), data.size(), 0, data.size(), *exact), NO_MATCH);
    EXPECT_EQ(FindForward(data.data(), data.size(), 0, data.size(), *accented), 7u);
}

// `start` is signed because a backward search may begin at -1, before the first byte. `match` and
// `wrapped` are compared only when `state` is Found.
struct RunCase {
    const char* name;
    CSearchRun::Direction direction;
    std::int64_t start;
    CSearchRun::State state;
    std::size_t match;
    bool wrapped;
};

class SearchRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SearchRunTest, FindsTheNextMatchInItsDirectionGoingRoundOnce) {
    // "AB" at 10, 50 and 90 of 100 bytes.
    Bytes data(100, 0);
    for (std::size_t at : {10u, 50u, 90u}) data[at] = 'A', data[at + 1] = 'B';
    const RunCase& c = GetParam();
    std::string error;
    // The outcome must not depend on how the work is cut up: one place a step, a few, or more than
    // the buffer holds. Each size gets a run of its own, since a run keeps its position.
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
        CSearchRun run(data.data(), data.size(), *CBytePattern::Parse("\"AB\"", true, error), c.direction, c.start);
        int steps = 0;
        while (run.Step(step) == CSearchRun::State::Running) ++steps;
        EXPECT_EQ(run.GetState(), c.state) << "step " << step;
        if (c.state == CSearchRun::State::Found) {
            EXPECT_EQ(run.MatchPosition(), c.match) << "step " << step;
            EXPECT_EQ(run.Wrapped(), c.wrapped) << "step " << step;
        }
        EXPECT_LE(run.Examined(), run.Total());
        if (step == 1) {
            // One starting place a step: it really went in steps of the size asked for.
            EXPECT_EQ(run.Examined(), static_cast<std::size_t>(steps) + 1);
        }
    }
}

using D = CSearchRun::Direction;
using S = CSearchRun::State;
// A match at the start itself counts in both directions, so a caller wanting the next one has to
// begin one further on, as 51 does to reach 90. Backward from 99 no two-byte match fits there, but
// 90 is reached without wrapping. GoogleTest needs the names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchRunTest,
    ::testing::Values(RunCase{"ForwardFromStart", D::Forward, 0, S::Found, 10, false},
                      RunCase{"ForwardAtAMatch", D::Forward, 50, S::Found, 50, false},
                      RunCase{"ForwardPastAMatch", D::Forward, 51, S::Found, 90, false},
                      RunCase{"ForwardWraps", D::Forward, 91, S::Found, 10, true},
                      RunCase{"ForwardFromTheEnd", D::Forward, 100, S::Found, 10, true},
                      RunCase{"BackwardAtAMatch", D::Backward, 50, S::Found, 50, false},
                      RunCase{"BackwardBeforeAMatch", D::Backward, 49, S::Found, 10, false},
                      RunCase{"BackwardWraps", D::Backward, 9, S::Found, 90, true},
                      RunCase{"BackwardFromBeforeTheStart", D::Backward, -1, S::Found, 90, true},
                      RunCase{"BackwardFromTheEnd", D::Backward, 99, S::Found, 90, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting at 21, the run goes through 21 to 39 and then from 0 up to 20, the last place left. One
// large step may cross the end of the buffer.
TEST(SearchRunTest, ASingleMatchIsFoundAgainAfterGoingRound) {
    Bytes data(40, 0);
    data[20] = 0x7F;
    std::string error;
    CSearchRun forward(data.data(), data.size(), *CBytePattern::Parse("7F", true, error), D::Forward, 21);
    EXPECT_EQ(forward.Step(1000), S::Found);
    EXPECT_EQ(forward.MatchPosition(), 20u);
    EXPECT_TRUE(forward.Wrapped());
    CSearchRun none(data.data(), data.size(), *CBytePattern::Parse("7E", true, error), D::Backward, 10);
    EXPECT_EQ(none.Step(1000), S::NotFound);
    // A failed search has looked at each of the 40 places once, with none repeated after going
    // round.
    EXPECT_EQ(none.Examined(), 40u);
}

TEST(SearchRunTest, APatternLongerThanTheDataIsNotFoundAtOnce) {
    const Bytes data = {0x41, 0x42};
    std::string error;
    CSearchRun run(data.data(), data.size(), *CBytePattern::Parse("41 42 43", true, error), D::Forward, 0);
    // Three bytes have no starting place in two, so the run is finished when constructed, before a
    // Step.
    EXPECT_EQ(run.GetState(), S::NotFound);
    EXPECT_EQ(run.Total(), 0u);
    CSearchRun empty(nullptr, 0, *CBytePattern::Parse("41", true, error), D::Backward, 0);
    // Stepping a run over no data is allowed and answers NotFound, even with a null pointer.
    EXPECT_EQ(empty.Step(10), S::NotFound);
}

}  // namespace
}  // namespace corvane
