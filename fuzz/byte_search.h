// Fuzz target: the Find pattern on any text, and its search over any bytes. A pattern that
// parses fixes at least one byte; every match the scans report is a true match, and none lies
// between the starting place and the one reported (both directions), as a byte-by-byte
// comparison finds; a whole search run in small steps ends where one large step ends.
#pragma once

#include <algorithm>

#include "control/byte_search.h"
#include "fuzz/fuzz_input.h"

namespace fuzz {

namespace detail {

inline bool MatchesAt(const std::vector<std::uint8_t>& data, std::size_t at, const corvane::CBytePattern& p) {
    if (at + p.Size() > data.size()) return false;
    for (std::size_t k = 0; k < p.Size(); ++k) {
        if ((data[at + k] & p.Bytes()[k].mask) != p.Bytes()[k].value) return false;
    }
    return true;
}

}  // namespace detail

inline int ByteSearch(const std::uint8_t* bytes, std::size_t size) {
    Input in(bytes, size);
    const bool matchCase = in.Bit();
    const std::size_t patternLength = in.Below(24);
    const std::vector<std::uint8_t> text = in.Bytes(patternLength);
    std::string error;
    const auto pattern = corvane::CBytePattern::Parse(std::string(text.begin(), text.end()), matchCase, error);
    if (!pattern) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(std::any_of(pattern->Bytes().begin(), pattern->Bytes().end(),
                           [](const corvane::PatternByte& b) { return b.mask != 0; }));
    const std::size_t from = in.Below(300);
    const std::size_t to = in.Below(400);
    // The data exactly as long as what is left, so that a read past it is caught.
    const std::vector<std::uint8_t> data = in.Bytes(4096);
    const std::size_t forward = corvane::FindForward(data.data(), data.size(), from, to, *pattern);
    const std::size_t backward = corvane::FindBackward(data.data(), data.size(), from, to, *pattern);
    std::size_t first = corvane::NO_MATCH;
    std::size_t last = corvane::NO_MATCH;
    for (std::size_t p = from; p < std::min(to, data.size()); ++p) {
        if (detail::MatchesAt(data, p, *pattern)) {
            if (first == corvane::NO_MATCH) first = p;
            last = p;
        }
    }
    FUZZ_CHECK(forward == first);
    FUZZ_CHECK(backward == last);

    const auto direction = matchCase ? corvane::CSearchRun::Direction::Forward : corvane::CSearchRun::Direction::Backward;
    corvane::CSearchRun small(data.data(), data.size(), *pattern, direction, static_cast<std::int64_t>(from) - 1);
    corvane::CSearchRun large(data.data(), data.size(), *pattern, direction, static_cast<std::int64_t>(from) - 1);
    while (small.Step(1 + to % 7) == corvane::CSearchRun::State::Running) {
    }
    large.Step(static_cast<std::size_t>(-1));
    FUZZ_CHECK(small.GetState() == large.GetState());
    if (small.GetState() == corvane::CSearchRun::State::Found) {
        FUZZ_CHECK(small.MatchPosition() == large.MatchPosition());
        FUZZ_CHECK(small.Wrapped() == large.Wrapped());
        FUZZ_CHECK(detail::MatchesAt(data, small.MatchPosition(), *pattern));
    }
    return 0;
}

}  // namespace fuzz
