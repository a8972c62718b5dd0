// corvane_bench: runs every benchmark, then prints each figure beside the reference measured
// in the same run, their ratio, and the ratio the program is meant to stay within.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"

namespace bench {

namespace {

// Google Benchmark's console output, plus a record of every run's time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            Figure& f = Figures()[run.run_name.function_name];
            if (run.error_occurred) {
                f.skipped = run.error_message;
                continue;
            }
            f.seconds.push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
            // A whole process measured from outside reports its own CPU; the rest is this one's.
            const auto processCpu = run.counters.find("process_cpu");
            f.cpuSeconds.push_back(processCpu != run.counters.end()
                                       ? processCpu->second.value
                                       : run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }
};

constexpr double FRAME_60HZ = 1.0 / 60.0;
constexpr int REPETITIONS = 5;

struct Row {
    std::string figure;     // benchmark name, or a label for a value
    std::string reference;  // benchmark name, or "" for a constant reference
    double constant = 0;    // the constant reference, in seconds or bytes
    std::string referenceLabel;
    double limit = 0;       // the ratio figure / reference must stay at or below it (0: none)
    bool bytes = false;     // a memory figure (reference N, limit on the excess)
    double times = 1;       // the reference counts this many times (a figure of 1,000 frames)
};

std::string Format(double v, bool bytes) {
    char text[64];
    if (bytes) {
        std::snprintf(text, sizeof text, "%.1f MiB", v / MiB);
    } else if (v >= 1.0) {
        std::snprintf(text, sizeof text, "%.3f s", v);
    } else if (v >= 1e-3) {
        std::snprintf(text, sizeof text, "%.3f ms", v * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f us", v * 1e6);
    }
    return text;
}

// A figure's value (median seconds, or bytes) and the CPU of all its threads (negative when
// there is none: a memory figure or a constant).
bool Lookup(const std::string& name, bool bytes, double& value, double& cpu, std::string& why) {
    const auto it = Figures().find(name);
    if (it == Figures().end()) {
        why = "not run";
        return false;
    }
    if (!it->second.skipped.empty()) {
        why = it->second.skipped;
        return false;
    }
    if (bytes ? !it->second.hasValue : it->second.seconds.empty()) {
        why = "not run";
        return false;
    }
    value = bytes ? it->second.value : it->second.Seconds();
    cpu = bytes || it->second.cpuSeconds.empty() ? -1 : it->second.CpuSeconds();
    return true;
}

std::string FormatCpu(double cpu) { return cpu < 0 ? "-" : Format(cpu, false); }

int PrintSummary(const std::vector<Row>& rows) {
    int missed = 0;
    std::printf("\n%-28s %-13s %-11s %-28s %-13s %-11s %-9s %-9s %s\n", "figure", "time/value", "cpu", "reference",
                "time/value", "cpu", "ratio", "target", "");
    std::printf("%s\n", std::string(136, '-').c_str());
    for (const Row& row : rows) {
        double figure = 0;
        double figureCpu = -1;
        double reference = row.constant;
        double referenceCpu = -1;
        std::string why;
        if (!Lookup(row.figure, row.bytes, figure, figureCpu, why) ||
            (!row.reference.empty() && !Lookup(row.reference, row.bytes, reference, referenceCpu, why))) {
            std::printf("%-28s %s\n", row.figure.c_str(), why.c_str());
            continue;
        }
        reference *= row.times;
        if (referenceCpu >= 0) referenceCpu *= row.times;
        std::string refName = row.reference.empty() ? row.referenceLabel : row.reference;
        if (row.times != 1) refName = std::to_string(static_cast<long long>(row.times)) + " x " + refName;
        const double ratio = reference > 0 ? figure / reference : 0;
        std::string target = "-";
        std::string verdict;
        if (row.limit > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "<= %.2f", row.limit);
            target = text;
            const bool met = ratio <= row.limit;
            verdict = met ? "met" : "MISSED";
            if (!met) ++missed;
        }
        std::printf("%-28s %-13s %-11s %-28s %-13s %-11s %-9.3f %-9s %s\n", row.figure.c_str(),
                    Format(figure, row.bytes).c_str(), FormatCpu(figureCpu).c_str(), refName.c_str(),
                    Format(reference, row.bytes).c_str(), FormatCpu(referenceCpu).c_str(), ratio, target.c_str(),
                    verdict.c_str());
    }
    return missed;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    if (argc >= 2 && std::string(argv[1]) == "--clip-client") return RunClipboardClient(argc - 2, argv + 2);
    // Every case runs REPETITIONS times, the repetitions of all cases shuffled together, so
    // that a figure and its reference share the machine's quiet and busy moments; the summary
    // takes each one's median. Flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(REPETITIONS);
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleaving.data()});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    std::printf("Large files go to %s (%.1f GiB free there, %.1f GiB of memory available).\n",
                ScratchDir().c_str(), static_cast<double>(AvailableDisk()) / GiB,
                static_cast<double>(AvailableMemory()) / GiB);
    RegisterMemoryBenchmarks();
    RegisterControlBenchmarks();
    RegisterDocumentBenchmarks();
    RegisterSearchBenchmarks();
    RegisterClipboardBenchmarks();
#ifdef CORVANE_BENCH_PROCESSES
    RegisterProcessBenchmarks();
#endif
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    StopClipboardBenchmarks();
    RemoveScratchDir();

    const double memoryLimit1M = (1.0 * MiB + 64.0 * MiB) / MiB;
    const double memoryLimit1G = (1.0 * GiB + 64.0 * MiB) / GiB;
    const int missed = PrintSummary({
        {"paint/1KiB", "", FRAME_60HZ, "60 Hz frame", 0.25},
        {"paint/1MiB", "", FRAME_60HZ, "60 Hz frame", 0.25},
        {"paint/1GiB", "", FRAME_60HZ, "60 Hz frame", 0.25},
        // The sizes' ratios from the paired blocks (see paint_paired); the separate cases'
        // ratios, measured seconds apart, are shown beside them. A 1 KiB file fills 18 of the
        // window's 67 rows with text and leaves the rest blank, which costs less to repaint:
        // shown, but the like picture to hold 1 GiB's to is 1 MiB's, which fills every row.
        {"paint_paired/1GiB", "paint_paired/1KiB", 0, "", 0},
        {"paint_paired/1GiB", "paint_paired/1MiB", 0, "", 1.1},
        {"paint/1GiB", "paint/1KiB", 0, "", 0},
        {"paint/1GiB", "paint/1MiB", 0, "", 0},
        {"paint/1GiB", "fill_1080p", 0, "", 1.5},
        {"paint/1GiB", "fill_1080p_vector", 0, "", 0},
        {"typed_digit", "app_repaint", 0, "", 0},
        {"typed_digit", "", FRAME_60HZ, "60 Hz frame", 0.25},
        {"typed_digit", "fill_1080p", 0, "", 1.5},
        // A 1 KiB file's presses change nothing on the screen (the view cannot move), so
        // they present nothing: shown, but the like work to hold a 1 GiB press to is 64 MiB's,
        // whose presses scroll a whole picture each.
        {"pagedown_x1000/1GiB", "pagedown_x1000/1KiB", 0, "", 0},
        {"pagedown_x1000/1GiB", "pagedown_x1000/64MiB", 0, "", 1.1},
        {"pagedown_x1000/1GiB", "fill_1080p", 0, "", 1.5, false, 1000},
        {"open/1GiB", "read/1GiB", 0, "", 1.2},
        {"read_huge_pages/1GiB", "read/1GiB", 0, "", 0},
        {"copy_64MiB", "hexdump_loop_64MiB", 0, "", 2.0},
        {"copy_64MiB", "memcpy_64MiB", 0, "", 0},
        {"copy_64MiB", "memcpy_new_64MiB", 0, "", 1.5},
        {"copy_memory/64MiB", "", 64.0 * MiB, "N = 64 MiB", 1.1, true},
        {"copy_1GiB", "memcpy_new_64MiB", 0, "", 0, false, 16},
        {"text_to_other/64MiB", "text_between_clients/192MiB", 0, "", 1.5},
        {"text_to_other/64MiB_memory", "", 64.0 * MiB, "N = 64 MiB", 0, true},
        {"bytes_to_other/64MiB", "bytes_between_clients/64MiB", 0, "", 1.2},
        {"bytes_to_other/64MiB_memory", "", 64.0 * MiB, "N = 64 MiB", 0, true},
        {"paste_from_other/64MiB", "bytes_between_clients/64MiB", 0, "", 1.2},
        {"paste_from_other/64MiB", "keep_64MiB", 0, "", 0},
        {"paste_from_other/64MiB_memory", "", 64.0 * MiB, "N = 64 MiB", 0, true},
        {"paste_64MiB", "keep_64MiB", 0, "", 1.5},
        {"paste_64MiB", "memcpy_64MiB", 0, "", 0},
        {"save/1GiB", "write_fsync/1GiB", 0, "", 1.2},
        {"startup", "bare_window", 0, "", 0},
        {"startup_process", "bare_gtk_window_process", 0, "", 0},
        // The targets on the whole-process opens are taken from the paired runs (see
        // open_loaded_paired); the separate cases' ratios are shown beside them.
        {"open_shown_paired/1GiB", "bare_gtk_window_paired", 0, "", 1.3},
        {"open_loaded_paired/1GiB", "bare_gtk_window_read_paired/1GiB", 0, "", 1.05},
        {"open_shown_process/1GiB", "bare_gtk_window_process", 0, "", 0},
        {"open_loaded_process/1GiB", "bare_gtk_window_read_process/1GiB", 0, "", 0},
        {"pagedown_burst_gtk/1GiB", "pagedown_burst_bare_gtk", 0, "", 0},
        {"open_shown_peer/1GiB", "open_shown_process/1GiB", 0, "", 0},
        {"pagedown_burst_peer/1GiB", "pagedown_burst_gtk/1GiB", 0, "", 0},
        {"startup", "", FRAME_60HZ, "60 Hz frame", 0},
        {"find_hex/1GiB", "memmem/1GiB", 0, "", 1.0},
        {"find_wildcards/1GiB", "memmem/1GiB", 0, "", 1.0},
        {"find_text_any_case/1GiB", "memmem/1GiB", 0, "", 1.0},
        {"find_backward/1GiB", "memmem/1GiB", 0, "", 1.0},
        {"peak_memory/1MiB", "", 1.0 * MiB, "N = 1 MiB", memoryLimit1M, true},
        {"peak_memory/1GiB", "", 1.0 * GiB, "N = 1 GiB", memoryLimit1G, true},
    });
    std::printf("\nRatios are figure / reference (times, or bytes for memory). Times are the median of each case's\n"
                "repetitions (the largest value for memory), run interleaved with the others. The copy's target\n"
                "(at least half the speed of the plain dump loop) is a time ratio of at most 2; peak memory may\n"
                "exceed N by 64 MiB. paint_paired/* are one control showing the three paint scenes in turn,\n"
                "a short block of repaints each, many times over; each is the median of its blocks' time per\n"
                "repaint, so that the sizes' ratios are taken from neighbouring moments of the machine.\n"
                "The *_paired process rows run the program and the bare window one after the other, four\n"
                "times a repetition in alternating order, each the median of its runs.\n"
                "%d target(s) missed.\n", missed);
    return 0;
}
