// Finding bytes: the pattern a user types (hexadecimal pairs, ?? for any byte, text in double
// quotes matched with or without regard to case) and a scan for it at memory speed, forward
// or backward, over part of a buffer. Plain functions and classes on bytes, so that the
// program's Find command, benchmarks and tests share one search and need no window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One position of a pattern: a byte b matches when (b & mask) == value. Any byte: mask 0;
// an exact byte: mask 0xFF; a Latin-1 letter of either case: mask 0xDF and the capital.
struct PatternByte {
    std::uint8_t mask = 0;
    std::uint8_t value = 0;
    friend bool operator==(const PatternByte&, const PatternByte&) = default;
};

class CBytePattern {
public:
    // The pattern of `text`: byte pairs of hexadecimal digits (blanks between pairs are
    // optional), ?? for any byte, and Latin-1 text between double quotes (\" and \\ inside
    // stand for a quote and a backslash), which matches regardless of case unless
    // `matchCase`. Nothing, and a message naming the place, when the text is not a pattern
    // or fixes no byte at all.
    static std::optional<CBytePattern> Parse(std::string_view text, bool matchCase, std::string& error);

    std::size_t Size() const { return bytes.size(); }
    const std::vector<PatternByte>& Bytes() const { return bytes; }
    bool MatchesAt(const std::uint8_t* at) const;

    // The two positions a scan compares before the whole pattern (the same one twice for a
    // pattern that fixes one byte): fixed bytes, as far apart as possible, rather ones that are
    // not the common fill values 00 and FF.
    std::size_t FirstProbe() const { return firstProbe; }
    std::size_t SecondProbe() const { return secondProbe; }

private:
    explicit CBytePattern(std::vector<PatternByte> bytes);

    std::vector<PatternByte> bytes;
    std::size_t firstProbe = 0;
    std::size_t secondProbe = 0;
};

inline constexpr std::size_t NO_MATCH = static_cast<std::size_t>(-1);

// The first position p in [from, to) at which the pattern matches data[p] .. data[p + size - 1],
// all of them below `length`; NO_MATCH when there is none.
std::size_t FindForward(const std::uint8_t* data, std::size_t length, std::size_t from, std::size_t to,
                        const CBytePattern& pattern);
// The last such position in [from, to).
std::size_t FindBackward(const std::uint8_t* data, std::size_t length, std::size_t from, std::size_t to,
                         const CBytePattern& pattern);

// One search over a whole buffer from a starting place to the first match in its direction,
// going round the end of the buffer once, done in steps of bounded size so that its caller
// can stay responsive and show progress in between.
class CSearchRun {
public:
    enum class Direction { Forward, Backward };
    enum class State { Running, Found, NotFound };

    // Forward: matches that start at `start` or later, then from the start of the buffer.
    // Backward: matches that start at `start` or before (none when start is negative), then
    // from the end of the buffer. The buffer must stay in place while the run goes on.
    CSearchRun(const std::uint8_t* data, std::size_t length, CBytePattern pattern, Direction direction,
               std::int64_t start);

    // Examines at most `positions` more starting places; the state after it.
    State Step(std::size_t positions);
    State GetState() const { return state; }
    // Valid once Found.
    std::size_t MatchPosition() const { return match; }
    // Found after passing the end (forward) or the start (backward) of the buffer.
    bool Wrapped() const { return wrapped; }
    // Starting places examined so far, of `Total`.
    std::size_t Examined() const { return examined; }
    std::size_t Total() const { return total; }
    const CBytePattern& Pattern() const { return pattern; }
    Direction GetDirection() const { return direction; }
    // The buffer searched.
    const std::uint8_t* Data() const { return data; }
    std::size_t Length() const { return length; }

private:
    struct Segment {
        std::size_t from = 0;
        std::size_t to = 0;  // examined upward or downward, by the direction
    };

    const std::uint8_t* data;
    std::size_t length;
    CBytePattern pattern;
    Direction direction;
    Segment segments[2];
    int segment = 0;
    State state = State::Running;
    std::size_t match = NO_MATCH;
    bool wrapped = false;
    std::size_t examined = 0;
    std::size_t total = 0;
};

}  // namespace corvane
