/*
 * Parses a typed byte pattern and finds it in a memory buffer, forwards or backwards. Parsing
 * yields mask and value pairs, and the pattern's constructor picks two of them as probes. The
 * scans test both probes over blocks of starting places and compare the whole pattern only where
 * both fit. FindForward and FindBackward limit the range and hand it to the scan chosen for the
 * processor. CSearchRun calls them in bounded steps and goes once round the buffer from a given
 * start; it keeps the caller's pointer, so the buffer must outlive the run.
 */
#include "control/byte_search.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace corvane {

namespace {

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; Parse tests for the
// negative value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Latin-1 letters that have a partner of the other case, 0x20 apart: A-Z and a-z, and the
// accented letters 0xC0-0xDE and 0xE0-0xFE except the signs 0xD7 and 0xF7 between them.
bool HasCasePartner(std::uint8_t c) {
    // Setting bit 0x20 folds each capital onto its small letter, so one range test serves both
    // cases. It also turns 0xD7 into 0xF7, which lets a single comparison exclude both signs, and
    // 0xDF into 0xFF, which falls outside the range.
    const std::uint8_t lower = c | 0x20;
    return (lower >= 'a' && lower <= 'z') || (lower >= 0xE0 && lower <= 0xFE && lower != 0xF7);
}

PatternByte TextByte(std::uint8_t c, bool matchCase) {
    // Mask 0xDF ignores bit 0x20: 'a' (0x61) is stored as 0x41 and fits both 0x41 and 0x61. The
    // value has to be masked here too, because matching masks only the data byte.
    if (!matchCase && HasCasePartner(c)) return {0xDF, static_cast<std::uint8_t>(c & 0xDF)};
    return {0xFF, c};
}

std::string At(std::size_t index) { return " at character " + std::to_string(index + 1); }

// Fill values that large files hold in long runs: probing for them finds candidates everywhere.
bool IsCommonFill(const PatternByte& b) { return b.mask == 0xFF && (b.value == 0x00 || b.value == 0xFF); }

}  // namespace

std::optional<CBytePattern> CBytePattern::Parse(std::string_view text, bool matchCase, std::string& error) {
    std::vector<PatternByte> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == '"') {
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= text.size()) {
                    error = "The text begun with the quote" + At(i) + " has no closing quote.";
                    return std::nullopt;
                }
                if (text[j] == '"') break;
                // A backslash escapes only a quote or another backslash and is otherwise an
                // ordinary character. Stepping over it here keeps an escaped quote from ending the
                // text. A single backslash right before the last quote therefore leaves the text
                // unclosed.
                if (text[j] == '\\' && j + 1 < text.size() && (text[j + 1] == '"' || text[j + 1] == '\\')) ++j;
                bytes.push_back(TextByte(static_cast<std::uint8_t>(text[j]), matchCase));
            }
            i = j + 1;
            continue;
        }
        if (c == '?') {
            if (i + 1 >= text.size() || text[i + 1] != '?') {
                error = "Any byte is written ?? (two question marks); the one" + At(i) + " stands alone.";
                return std::nullopt;
            }
            // With mask 0 every data byte is reduced to 0 and equals the value 0.
            bytes.push_back({0, 0});
            i += 2;
            continue;
        }
        // Tested before the digits are read; otherwise 0x would be reported as half a byte, which
        // hides the real mistake.
        if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            error = "Bytes are written as pairs of hexadecimal digits without 0x (the 0x" + At(i) + ").";
            return std::nullopt;
        }
        const int high = HexValue(c);
        if (high < 0) {
            error = std::string("\"") + c + "\"" + At(i) +
                    " is not a hexadecimal digit; text is written in double quotes.";
            return std::nullopt;
        }
        // The second digit must follow directly: in "4 D" the blank gives -1 and the 4 is
        // reported.
        const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (low < 0) {
            error = std::string("The digit ") + c + At(i) + " is half a byte: a byte takes two hexadecimal digits.";
            return std::nullopt;
        }
        // For 4D this is 4 * 16 + 13 = 77, which is 0x4D.
        bytes.push_back({0xFF, static_cast<std::uint8_t>(high * 16 + low)});
        i += 2;
    }
    // Reached for blank input and also for an empty pair of quotes.
    if (bytes.empty()) {
        error = "Type the bytes to find: hexadecimal pairs such as 4D 5A, or text in double quotes.";
        return std::nullopt;
    }
    // The constructor needs at least one byte with a nonzero mask to choose its probes from.
    if (std::none_of(bytes.begin(), bytes.end(), [](const PatternByte& b) { return b.mask != 0; })) {
        error = "The pattern matches anything: give at least one byte that is not ??.";
        return std::nullopt;
    }
    return CBytePattern(std::move(bytes));
}

// Precondition: at least one byte has a nonzero mask, since front() and back() are taken from the
// list of such bytes. The probes end up with firstProbe <= secondProbe, and they coincide when the
// pattern has a single fixed byte.
CBytePattern::CBytePattern(std::vector<PatternByte> patternBytes) : bytes(std::move(patternBytes)) {
    // The first and the last fixed byte that is not a common fill value; with only one such
    // byte, it and the fixed byte farthest from it; with none, the first and last fixed byte.
    std::vector<std::size_t> fixed;
    std::vector<std::size_t> rare;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i].mask == 0) continue;
        fixed.push_back(i);
        if (!IsCommonFill(bytes[i])) rare.push_back(i);
    }
    if (rare.size() == 1) {
        const std::size_t one = rare.front();
        // With fixed bytes at 0 to 5 and the only rare one at 4, the distances are 4 and 1, so the
        // other probe is 0 and the pair becomes 0 and 4.
        const std::size_t other = one - fixed.front() >= fixed.back() - one ? fixed.front() : fixed.back();
        firstProbe = std::min(one, other);
        secondProbe = std::max(one, other);
        return;
    }
    const std::vector<std::size_t>& from = rare.empty() ? fixed : rare;
    firstProbe = from.front();
    secondProbe = from.back();
}

// Reads as many bytes as the pattern has, starting at `at`; the caller must make sure they exist.
bool CBytePattern::MatchesAt(const std::uint8_t* at) const {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if ((at[i] & bytes[i].mask) != bytes[i].value) return false;
    }
    return true;
}

namespace {

// The two probes of a pattern as the scans use them.
struct Probes {
    // Offsets from a starting place, not positions in the data.
    std::size_t first;
    std::size_t second;
    PatternByte a;
    PatternByte b;
};

Probes ProbesOf(const CBytePattern& p) {
    return {p.FirstProbe(), p.SecondProbe(), p.Bytes()[p.FirstProbe()], p.Bytes()[p.SecondProbe()]};
}

bool ProbesMatch(const std::uint8_t* at, const Probes& pr) {
    return (at[pr.first] & pr.a.mask) == pr.a.value && (at[pr.second] & pr.b.mask) == pr.b.value;
}

// Each scan examines the starting places [from, to), all of which leave room for the whole
// pattern, and returns the first (forward) or last (backward) match, or NO_MATCH. A block of
// starting places is tested at once on both probes; only the places where both probes fit are
// compared in full.
using Scan = std::size_t (*)(const std::uint8_t*, std::size_t, std::size_t, const CBytePattern&);

std::size_t ScalarForward(const std::uint8_t* data, std::size_t from, std::size_t to, const CBytePattern& pattern) {
    const Probes pr = ProbesOf(pattern);
    for (std::size_t p = from; p < to; ++p) {
        if (ProbesMatch(data + p, pr) && pattern.MatchesAt(data + p)) return p;
    }
    return NO_MATCH;
}

std::size_t ScalarBackward(const std::uint8_t* data, std::size_t from, std::size_t to, const CBytePattern& pattern) {
    const Probes pr = ProbesOf(pattern);
    // p stays one above the place being tested, so the unsigned counter can stop at from even when
    // from is 0.
    for (std::size_t p = to; p > from; --p) {
        if (ProbesMatch(data + p - 1, pr) && pattern.MatchesAt(data + p - 1)) return p - 1;
    }
    return NO_MATCH;
}

// The places of a block whose bits are set, in order (forward: lowest first).
template <bool FORWARD, class Bits>
std::size_t FirstFull(const std::uint8_t* data, std::size_t block, Bits bits, const CBytePattern& pattern) {
    while (bits != 0) {
        // Bit i stands for place block + i. For 32-bit bits of binary 10100, forward takes 2
        // first, while backward takes 31 - 27 = 4.
        const int i = FORWARD ? std::countr_zero(bits) : static_cast<int>(sizeof(Bits) * 8 - 1) - std::countl_zero(bits);
        if (pattern.MatchesAt(data + block + static_cast<std::size_t>(i))) return block + static_cast<std::size_t>(i);
        // Clears the place that just failed: bits - 1 removes the lowest set bit, the other form
        // removes bit i, the highest.
        bits &= FORWARD ? bits - 1 : ~(Bits{1} << i);
    }
    return NO_MATCH;
}

#if defined(__x86_64__) || defined(__i386__)

// Sixteen places at once (SSE2, which every x86-64 processor has).
inline std::uint32_t Block16(const std::uint8_t* at, const Probes& pr, __m128i ma, __m128i va, __m128i mb,
                             __m128i vb) {
    // The loads may be unaligned. They stay inside the data because all sixteen places leave room
    // for the whole pattern and both probe offsets lie within it.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + pr.first));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + pr.second));
    const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(x, ma), va), _mm_cmpeq_epi8(_mm_and_si128(y, mb), vb));
    // Bit i is set when both probes fit at place i. The upper 16 bits are zero, as FirstFull needs
    // when it counts from the top.
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
}

// Works through whole blocks of 16 and leaves the fewer than 16 remaining places to the scalar
// scan, which carries on in the same direction, so the match returned is still the first one met.
template <bool FORWARD>
std::size_t Sse2Scan(const std::uint8_t* data, std::size_t from, std::size_t to, const CBytePattern& pattern) {
    const Probes pr = ProbesOf(pattern);
    const __m128i ma = _mm_set1_epi8(static_cast<char>(pr.a.mask));
    const __m128i va = _mm_set1_epi8(static_cast<char>(pr.a.value));
    const __m128i mb = _mm_set1_epi8(static_cast<char>(pr.b.mask));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(pr.b.value));
    constexpr std::size_t W = 16;
    if (FORWARD) {
        std::size_t p = from;
        // p never passes to, so the subtraction cannot wrap, whereas p + W might overflow.
        for (; to - p >= W; p += W) {
            if (const std::uint32_t bits = Block16(data + p, pr, ma, va, mb, vb)) {
                if (const std::size_t m = FirstFull<true>(data, p, bits, pattern); m != NO_MATCH) return m;
            }
        }
        return ScalarForward(data, p, to, pattern);
    }
    // Going backward, p is the exclusive end of the places still to be tested, and each block
    // covers p - 16 to p - 1.
    std::size_t p = to;
    for (; p - from >= W; p -= W) {
        if (const std::uint32_t bits = Block16(data + p - W, pr, ma, va, mb, vb)) {
            if (const std::size_t m = FirstFull<false>(data, p - W, bits, pattern); m != NO_MATCH) return m;
        }
    }
    return ScalarBackward(data, from, p, pattern);
}

// Sixty-four places at once, as two blocks of 32 (AVX2), where the processor has it.
[[gnu::target("avx2")]] inline std::uint32_t Block32(const std::uint8_t* at, const Probes& pr, __m256i ma,
                                                      __m256i va, __m256i mb, __m256i vb) {
    // Same test as Block16 on 32 places. The target attribute allows AVX2 instructions in this
    // function alone, so it may run only after the processor check in ForwardScan or BackwardScan.
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + pr.first));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + pr.second));
    const __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_and_si256(x, ma), va),
                                         _mm256_cmpeq_epi8(_mm256_and_si256(y, mb), vb));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
}

// Places left after the blocks of 64 go to the SSE2 scan and then to the scalar one: of 100
// places, 64 are tested here, 32 in two SSE2 blocks and 4 singly.
template <bool FORWARD>
[[gnu::target("avx2")]] std::size_t Avx2Scan(const std::uint8_t* data, std::size_t from, std::size_t to,
                                              const CBytePattern& pattern) {
    const Probes pr = ProbesOf(pattern);
    const __m256i ma = _mm256_set1_epi8(static_cast<char>(pr.a.mask));
    const __m256i va = _mm256_set1_epi8(static_cast<char>(pr.a.value));
    const __m256i mb = _mm256_set1_epi8(static_cast<char>(pr.b.mask));
    const __m256i vb = _mm256_set1_epi8(static_cast<char>(pr.b.value));
    constexpr std::size_t W = 64;
    if (FORWARD) {
        std::size_t p = from;
        for (; to - p >= W; p += W) {
            // The first block fills bits 0 to 31 and the second bits 32 to 63, so a hit at p + 40
            // is bit 8 of the second block and bit 40 here. The second half is widened before the
            // shift because shifting a 32-bit value by 32 is undefined.
            const std::uint64_t bits = Block32(data + p, pr, ma, va, mb, vb) |
                                       std::uint64_t{Block32(data + p + 32, pr, ma, va, mb, vb)} << 32;
            if (bits != 0) {
                if (const std::size_t m = FirstFull<true>(data, p, bits, pattern); m != NO_MATCH) return m;
            }
        }
        return Sse2Scan<true>(data, p, to, pattern);
    }
    std::size_t p = to;
    for (; p - from >= W; p -= W) {
        // The block ends at p, so its lower half starts at p - 64 and its upper half at p - 32.
        const std::uint64_t bits = Block32(data + p - W, pr, ma, va, mb, vb) |
                                   std::uint64_t{Block32(data + p - 32, pr, ma, va, mb, vb)} << 32;
        if (bits != 0) {
            if (const std::size_t m = FirstFull<false>(data, p - W, bits, pattern); m != NO_MATCH) return m;
        }
    }
    return Sse2Scan<false>(data, from, p, pattern);
}

// The widest scan the processor runs, found once.
Scan ForwardScan() {
    static const Scan scan = __builtin_cpu_supports("avx2") ? Avx2Scan<true> : Sse2Scan<true>;
    return scan;
}
Scan BackwardScan() {
    static const Scan scan = __builtin_cpu_supports("avx2") ? Avx2Scan<false> : Sse2Scan<false>;
    return scan;
}

#else

Scan ForwardScan() { return ScalarForward; }
Scan BackwardScan() { return ScalarBackward; }

#endif

// The starting places of [from, to) that leave room for the pattern in `length` bytes.
bool ClampPlaces(std::size_t length, std::size_t size, std::size_t from, std::size_t& to) {
    // Must come before the subtraction below, which would wrap round for a pattern longer than the
    // data.
    if (size > length) return false;
    // With 10 bytes and a pattern of 4, the last possible place is 6 and to becomes at most 7.
    to = std::min(to, length - size + 1);
    return from < to;
}

}  // namespace

// from and to bound where a match may start, not where it ends, so a match may reach past to.
// Searching adjoining ranges one after the other therefore misses nothing at their border. An
// empty range gives NO_MATCH.
std::size_t FindForward(const std::uint8_t* data, std::size_t length, std::size_t from, std::size_t to,
                        const CBytePattern& pattern) {
    if (data == nullptr || !ClampPlaces(length, pattern.Size(), from, to)) return NO_MATCH;
    return ForwardScan()(data, from, to, pattern);
}

// Takes the same range as FindForward, still with from as the lower bound, but returns the highest
// matching place.
std::size_t FindBackward(const std::uint8_t* data, std::size_t length, std::size_t from, std::size_t to,
                         const CBytePattern& pattern) {
    if (data == nullptr || !ClampPlaces(length, pattern.Size(), from, to)) return NO_MATCH;
    return BackwardScan()(data, from, to, pattern);
}

CSearchRun::CSearchRun(const std::uint8_t* bytes, std::size_t byteCount, CBytePattern searched, Direction way,
                       std::int64_t start)
    : data(bytes), length(byteCount), pattern(std::move(searched)), direction(way) {
    // Every starting place that leaves room for the pattern, split at `start` into the part
    // before the wrap and the part after it.
    const std::size_t places = data != nullptr && pattern.Size() <= length ? length - pattern.Size() + 1 : 0;
    total = places;
    if (direction == Direction::Forward) {
        // The start itself is examined first: with 7 places and start 3 the segments are 3 to 6,
        // then 0 to 2. A start beyond the last place leaves the first segment empty and the second
        // one covering everything.
        const std::size_t s = static_cast<std::size_t>(std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(places)));
        segments[0] = {s, places};
        segments[1] = {0, s};
    } else {
        // The + 1 keeps start inside the first segment: with 7 places and start 3, places 3 down
        // to 0 come first, then 6 down to 4. A start of -1 makes the first segment empty.
        const std::size_t s =
            static_cast<std::size_t>(std::clamp<std::int64_t>(start + 1, 0, static_cast<std::int64_t>(places)));
        segments[0] = {0, s};
        segments[1] = {s, places};
    }
    // Without any place to test, the run is finished before the first Step.
    if (total == 0) state = State::NotFound;
}

// Examines up to `positions` places, crossing from the first segment into the second if need be,
// and returns the state. Call it again while that is Running; once the run has ended, further
// calls change nothing. A request for 0 is raised to 1, so each call on a running search makes
// progress.
CSearchRun::State CSearchRun::Step(std::size_t positions) {
    positions = std::max<std::size_t>(positions, 1);
    while (state == State::Running && positions > 0) {
        Segment& seg = segments[segment];
        // For an empty segment count is 0: the search returns NO_MATCH, no positions are used up
        // and the loop moves on to the next segment.
        const std::size_t count = std::min(positions, seg.to - seg.from);
        std::size_t found = NO_MATCH;
        if (direction == Direction::Forward) {
            found = FindForward(data, length, seg.from, seg.from + count, pattern);
            seg.from += count;
        } else {
            // Backward runs consume the segment from its upper end, so seg.to moves down while
            // seg.from stays.
            found = FindBackward(data, length, seg.to - count, seg.to, pattern);
            seg.to -= count;
        }
        // Counts the whole chunk, even when the match lies early in it.
        examined += count;
        positions -= count;
        // Tested before the end of the segment, so a match in its last chunk still counts.
        if (found != NO_MATCH) {
            match = found;
            wrapped = segment == 1;
            state = State::Found;
        } else if (seg.from == seg.to && ++segment == 2) {
            // segment advances only when the current one is used up, so this is reached once both
            // have been searched without a match.
            state = State::NotFound;
        }
    }
    return state;
}

}  // namespace corvane
