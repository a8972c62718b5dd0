// Find over 1 GiB: the search of the Find command for hexadecimal bytes, with wildcards, for
// text regardless of case and backward, each against a plain memmem for the same bytes over
// the same buffer, with the only match in the last bytes so that every byte is looked at.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "control/byte_search.h"

namespace bench {

namespace {

constexpr std::uint64_t BYTES = 1 * GiB;
// The bytes looked for, as memmem gets them and as the user types them.
constexpr std::uint8_t NEEDLE[] = {'N', 'e', 'e', 'd', 'l', 'e', 0x90, 0x21};

// The patterned buffer with the needle at its start or its end, made for each run of a case
// (outside its timing) so that no gigabyte stays behind for the other benchmarks.
std::unique_ptr<LazyBuffer> Haystack(benchmark::State& state, bool atEnd) {
    if (const std::string why = ShortOfRoom(BYTES, 1.1, 0); !why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    auto buffer = std::make_unique<LazyBuffer>(BYTES);
    FillPattern(buffer->Data(), 0, BYTES);
    std::memcpy(buffer->Data() + (atEnd ? BYTES - sizeof NEEDLE : 0), NEEDLE, sizeof NEEDLE);
    return buffer;
}

void Memmem(benchmark::State& state) {
    const auto haystack = Haystack(state, true);
    if (!haystack) return;
    for (auto _ : state) {
        const void* found = ::memmem(haystack->Data(), BYTES, NEEDLE, sizeof NEEDLE);
        benchmark::DoNotOptimize(found);
        if (found != haystack->Data() + BYTES - sizeof NEEDLE) state.SkipWithError("memmem missed the needle");
    }
}

// Forward the needle is last; backward it is first, so that both read the whole buffer.
void Find(benchmark::State& state, const char* text, bool matchCase, bool forward) {
    std::string why;
    const auto pattern = corvane::CBytePattern::Parse(text, matchCase, why);
    if (!pattern) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto haystack = Haystack(state, forward);
    if (!haystack) return;
    const std::size_t at = forward ? BYTES - sizeof NEEDLE : 0;
    for (auto _ : state) {
        const std::size_t found = forward ? corvane::FindForward(haystack->Data(), BYTES, 0, BYTES, *pattern)
                                          : corvane::FindBackward(haystack->Data(), BYTES, 0, BYTES, *pattern);
        benchmark::DoNotOptimize(found);
        if (found != at) state.SkipWithError("the search missed the needle");
    }
}

}  // namespace

void RegisterSearchBenchmarks() {
    const auto timed = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->MeasureProcessCPUTime();
    };
    timed(benchmark::RegisterBenchmark("memmem/1GiB", Memmem));
    timed(benchmark::RegisterBenchmark("find_hex/1GiB", Find, "4E 65 65 64 6C 65 90 21", true, true));
    timed(benchmark::RegisterBenchmark("find_wildcards/1GiB", Find, "4E ?? 65 64 ?? 65 90 ??", true, true));
    timed(benchmark::RegisterBenchmark("find_text_any_case/1GiB", Find, "\"NEEDLE\" 90 21", false, true));
    timed(benchmark::RegisterBenchmark("find_backward/1GiB", Find, "4E 65 65 64 6C 65 90 21", true, false));
}

}  // namespace bench
