// Whole processes as the user waits for them, on a private X server (bench/x_session.h): the
// real program on its GTK host against a bare GTK window (bench/bare_gtk_window.cpp), from exec
// to the first picture, to the picture of a loaded 1 GiB file, and to the last picture of a
// burst of 1,000 Page Down presses. Each figure's CPU is the program's, all its threads.
// CORVANE_BENCH_PEER="program [args]" adds the same open and burst for another program, given
// the file as its last argument (a comparison made by hand; nothing here depends on it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/x_session.h"

namespace bench {

namespace {

constexpr double START_LIMIT_SECONDS = 60;
constexpr int BURST_PRESSES = 1000;
constexpr double BURST_INTERVAL_SECONDS = 0.0;
constexpr int BURST_WIDTH = 1280;
constexpr int BURST_HEIGHT = 1000;

enum class Until { Shown, Loaded, Burst };

struct Case {
    std::vector<std::string> argv;
    bool withFile = false;    // the 1 GiB file is the last argument
    std::string titleSuffix;  // after the file's name, the title of the window that loaded it
};

x::Session* SessionFor(benchmark::State& state) {
    std::string why;
    x::Session* session = x::Session::Shared(why);
    if (session == nullptr) state.SkipWithError(why.c_str());
    return session;
}

std::vector<std::string> PeerCommand() {
    const char* peer = std::getenv("CORVANE_BENCH_PEER");
    std::vector<std::string> words;
    if (peer == nullptr) return words;
    std::istringstream in(peer);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The command line and the title to wait for of a case; empty when the case must be skipped
// (the reason set on `state`).
struct Launch {
    std::vector<std::string> argv;
    std::string title;
};

std::optional<Launch> Prepare(benchmark::State& state, const Case& c, Until until) {
    if (c.withFile && !ShortOfRoom(GiB, 2.5, 1.0).empty()) {
        state.SkipWithError(ShortOfRoom(GiB, 2.5, 1.0).c_str());
        return std::nullopt;
    }
    Launch launch{c.argv, {}};
    if (c.withFile) {
        const auto file = PatternFile(GiB);
        WarmFile(file);
        launch.argv.push_back(file.string());
        if (until != Until::Shown && !c.titleSuffix.empty()) launch.title = file.filename().string() + c.titleSuffix;
    }
    return launch;
}

// One run of a case, from exec to the picture it waits for.
std::optional<x::Timing> RunOnce(x::Session& session, const Launch& launch, Until until, std::string& why) {
    std::unique_ptr<x::Program> program;
    std::optional<x::Timing> t = session.StartAndWaitForPicture(launch.argv, program, launch.title, START_LIMIT_SECONDS, why);
    if (t && until == Until::Burst) {
        t = session.PageDownBurst(*program, BURST_WIDTH, BURST_HEIGHT, BURST_PRESSES, BURST_INTERVAL_SECONDS, why);
    }
    return t;
}

void Measure(benchmark::State& state, const Case& c, Until until) {
    const std::optional<Launch> launch = Prepare(state, c, until);
    x::Session* session = launch ? SessionFor(state) : nullptr;
    if (session == nullptr) return;
    double cpu = 0;
    for (auto _ : state) {
        std::string why;
        const std::optional<x::Timing> t = RunOnce(*session, *launch, until, why);
        if (!t) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(t->seconds);
        cpu += t->cpuSeconds;
        if (until == Until::Burst) state.counters["pictures"] = t->pictures;
    }
    state.counters["process_cpu"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// A figure and its reference run one after the other, PAIRED_ROUNDS times a repetition (the
// order swapped every round), each recorded as the median of its runs: a whole process that
// reads 1 GiB swings by a fifth from one second to the next on a shared machine, with the
// kernel's supply of fresh and huge pages, so the two are taken from the same moments.
constexpr int PAIRED_ROUNDS = 4;

struct Pair {
    std::string name;
    Case c;
};

void MeasurePaired(benchmark::State& state, const Pair& figure, const Pair& reference, Until until) {
    const Pair* pair[] = {&figure, &reference};
    std::optional<Launch> launch[2];
    for (int i = 0; i < 2; ++i) launch[i] = Prepare(state, pair[i]->c, until);
    x::Session* session = launch[0] && launch[1] ? SessionFor(state) : nullptr;
    if (session == nullptr) {
        for (const Pair* p : pair) RecordSkip(p->name, "not run (the separate row says why)");
        return;
    }
    std::vector<double> wall[2];
    std::vector<double> cpu[2];
    for (auto _ : state) {
        double took = 0;
        for (int round = 0; round < PAIRED_ROUNDS; ++round) {
            for (int k = 0; k < 2; ++k) {
                const int i = (round + k) % 2;
                std::string why;
                const std::optional<x::Timing> t = RunOnce(*session, *launch[i], until, why);
                if (!t) {
                    for (const Pair* p : pair) RecordSkip(p->name, why);
                    state.SkipWithError(why.c_str());
                    return;
                }
                wall[i].push_back(t->seconds);
                cpu[i].push_back(t->cpuSeconds);
                took += t->seconds;
            }
        }
        state.SetIterationTime(took);
    }
    for (int i = 0; i < 2; ++i) RecordTime(pair[i]->name, Median(wall[i]), Median(cpu[i]));
}

void Register(const std::string& name, Case c, Until until) {
    benchmark::RegisterBenchmark(name.c_str(), [c, until](benchmark::State& state) { Measure(state, c, until); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
}

void RegisterPaired(const std::string& name, Pair figure, Pair reference, Until until) {
    benchmark::RegisterBenchmark(name.c_str(), [figure, reference, until](benchmark::State& state) {
        MeasurePaired(state, figure, reference, until);
    })->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}

}  // namespace

void RegisterProcessBenchmarks() {
    // The programs' settings and caches go to the scratch folder, not the user's.
    ::setenv("XDG_CONFIG_HOME", (ScratchDir() / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (ScratchDir() / "cache").c_str(), 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    const std::string program = CORVANE_PROGRAM;
    const std::string bare = CORVANE_BARE_WINDOW;
    Register("startup_process", {{program}}, Until::Shown);
    Register("bare_gtk_window_process", {{bare}}, Until::Shown);
    Register("open_shown_process/1GiB", {{program}, true}, Until::Shown);
    Register("open_loaded_process/1GiB", {{program}, true, " - CorvaneCtrl"}, Until::Loaded);
    Register("bare_gtk_window_read_process/1GiB", {{bare}, true, " - bare"}, Until::Loaded);
    Register("pagedown_burst_gtk/1GiB", {{program}, true, " - CorvaneCtrl"}, Until::Burst);
    Register("pagedown_burst_bare_gtk", {{bare}}, Until::Burst);
    RegisterPaired("open_shown_paired", {"open_shown_paired/1GiB", {{program}, true}},
                   {"bare_gtk_window_paired", {{bare}}}, Until::Shown);
    RegisterPaired("open_loaded_paired",
                   {"open_loaded_paired/1GiB", {{program}, true, " - CorvaneCtrl"}},
                   {"bare_gtk_window_read_paired/1GiB", {{bare}, true, " - bare"}}, Until::Loaded);
    if (const std::vector<std::string> peer = PeerCommand(); !peer.empty()) {
        Register("open_shown_peer/1GiB", {peer, true}, Until::Shown);
        Register("pagedown_burst_peer/1GiB", {peer, true}, Until::Burst);
    }
}

}  // namespace bench
