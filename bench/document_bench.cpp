// The application as a whole: a typed digit on its road through the view and the document,
// opening and saving files through the document against the raw system calls, start-up to
// the first frame, and the peak memory an opened file costs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "bench/app_rig.h"
#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "platform/afx/ids.h"

namespace bench {

namespace {

// Skips the case when the machine lacks the room; true when it may run.
bool RoomFor(benchmark::State& state, std::uint64_t bytes, double memory, double disk) {
    const std::string reason = ShortOfRoom(bytes, memory, disk);
    if (reason.empty()) return true;
    state.SkipWithError(reason.c_str());
    return false;
}

void TypedDigit(benchmark::State& state) {
    const auto file = PatternFile(MiB);
    AppRig rig;
    if (!rig.Start({file.string()})) {
        state.SkipWithError("the program did not start");
        return;
    }
    rig.Maximise();
    ::SetFocus(rig.Control());
    win::PumpPending();
    CCorvaneBase& control = rig.View()->hexControl;
    std::uint32_t address = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Stay well inside the data, so that every digit writes and moves the caret.
        if (++address > 4096) address = 0;
        control.PlaceCaret(address, true);
        win::PumpPending();
        state.ResumeTiming();
        ::SendMessageA(rig.Control(), WM_CHAR, '7', 0);
        win::PumpPending();
    }
    if (!rig.Doc()->IsModified()) state.SkipWithError("the digit did not reach the document");
}

// The reference of the typed digit: the repaint alone, in the same window.
void AppRepaint(benchmark::State& state) {
    const auto file = PatternFile(MiB);
    AppRig rig;
    if (!rig.Start({file.string()})) {
        state.SkipWithError("the program did not start");
        return;
    }
    rig.Maximise();
    ::SetFocus(rig.Control());
    win::PumpPending();
    for (auto _ : state) {
        ::InvalidateRect(rig.Control(), nullptr, FALSE);
        win::PumpPending();
    }
}

void Open(benchmark::State& state, std::uint64_t bytes) {
    if (!RoomFor(state, bytes, 3.0, 1.0)) return;
    const auto file = PatternFile(bytes);
    WarmFile(file);
    AppRig rig;
    if (!rig.Start()) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        rig.Command(ID_FILE_NEW);
        state.ResumeTiming();
        rig.App().OpenDocumentFile(file.c_str());
        win::PumpPending();
    }
    if (rig.Doc()->bufferLength != bytes) state.SkipWithError(("not opened: " + rig.LastMessage()).c_str());
}

// What an open has to do at least: one block of the file's size and one read() into it. The
// block is freed untimed, as the open's previous document is. With `hugePages`, the block is
// advised for transparent huge pages first (where the kernel has them free, the read's page
// faults drop 512-fold; where it must make them, they stall).
void RawRead(benchmark::State& state, std::uint64_t bytes, bool hugePages) {
    if (!RoomFor(state, bytes, 1.5, 1.0)) return;
    const auto file = PatternFile(bytes);
    WarmFile(file);
    for (auto _ : state) {
        void* mapping = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            state.SkipWithError("no memory for the block");
            break;
        }
        if (hugePages) ::madvise(mapping, bytes, MADV_HUGEPAGE);
        auto* block = static_cast<std::uint8_t*>(mapping);
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        std::uint64_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::read(fd, block + done, bytes - done);
            if (n <= 0) break;
            done += static_cast<std::uint64_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(block);
        state.PauseTiming();
        ::munmap(mapping, bytes);
        state.ResumeTiming();
        if (done != bytes) state.SkipWithError("short read");
    }
}

// Saving a document of `bytes` into its own file after one typed digit, as Ctrl+S does. The
// file is a copy of the pattern file, replaced by every save.
void Save(benchmark::State& state, std::uint64_t bytes) {
    if (!RoomFor(state, bytes, 3.0, 3.0)) return;
    const auto target = ScratchDir() / "edited.bin";
    std::error_code ec;
    std::filesystem::copy_file(PatternFile(bytes), target, std::filesystem::copy_options::overwrite_existing, ec);
    // The copy's own write-back must not land in the timed saves.
    if (const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    AppRig rig;
    if (ec || !rig.Start({target.string()}) || rig.Doc()->bufferLength != bytes) {
        state.SkipWithError(("the file did not open: " + rig.LastMessage()).c_str());
        return;
    }
    CCorvaneBase& control = rig.View()->hexControl;
    std::uint32_t address = 0;
    for (auto _ : state) {
        state.PauseTiming();
        address = (address + 4093) % static_cast<std::uint32_t>(bytes);
        control.PlaceCaret(address, true);
        ::SendMessageA(rig.Control(), WM_CHAR, '7', 0);
        win::PumpPending();
        state.ResumeTiming();
        rig.Command(ID_FILE_SAVE);
        if (rig.Doc()->IsModified()) {
            state.SkipWithError(("the save failed: " + rig.LastMessage()).c_str());
            break;
        }
    }
    std::filesystem::remove(target, ec);
}

// What a durable save has to do at least: write() the bytes and fsync() them.
void RawWrite(benchmark::State& state, std::uint64_t bytes) {
    if (!RoomFor(state, bytes, 1.5, 2.0)) return;
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes]);
    FillPattern(block.get(), 0, bytes);
    const auto target = ScratchDir() / "written.bin";
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::uint64_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::write(fd, block.get() + done, bytes - done);
            if (n <= 0) break;
            done += static_cast<std::uint64_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        if (done != bytes) state.SkipWithError("short write");
    }
    std::filesystem::remove(target);
}

void StartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto rig = std::make_unique<AppRig>();
        const bool started = rig->Start();
        state.PauseTiming();
        // The first frame is finished when the main window's picture reached the host.
        const host::HeadlessHost::SurfaceRecord* surface =
            started ? rig->host.Surface(win::SurfaceOf(rig->App().m_pMainWnd->m_hWnd)) : nullptr;
        if (surface == nullptr || surface->presentCount == 0) {
            state.SkipWithError("no frame was presented after start-up");
            break;
        }
        rig.reset();  // torn down untimed
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the program did not start");
            break;
        }
    }
}

// The reference of start-up: a bare top-level window of the frame's default size created,
// painted and presented on a fresh desktop.
void BareWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto host = std::make_unique<host::HeadlessHost>(host::Rect{0, 0, 1920, 1200});
        auto desktop = std::make_unique<win::Desktop>(*host);
        HWND w = ::CreateWindowExA(0, "STATIC", "bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024,
                                   768, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        win::PumpPending();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        desktop.reset();
        host.reset();
        state.ResumeTiming();
    }
}

// The growth of the peak resident size while the file is opened, measured in a child
// process: there large blocks come straight from the system and go back to it when freed,
// so the resident size shows what is in use, and the parent's allocator is left as it was.
// Negative when the measurement failed.
double MeasureOpenPeak(const std::filesystem::path& file, std::uint64_t bytes, std::string& why) {
    int channel[2];
    if (::pipe(channel) != 0) {
        why = "no pipe";
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
        double peak = -1;
        {
            AppRig rig;
            // Free memory the allocator still holds goes back to the system first: a block
            // reusing it would otherwise not show in the resident size.
            if (rig.Start() && malloc_trim(0) >= 0 && ResetPeak()) {
                const std::uint64_t before = ResidentBytes();
                rig.App().OpenDocumentFile(file.c_str());
                win::PumpPending();
                if (rig.Doc()->bufferLength == bytes) {
                    peak = static_cast<double>(PeakResidentBytes()) - static_cast<double>(before);
                }
            }
        }
        (void)!::write(channel[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(channel[1]);
    double peak = -1;
    if (child < 0 || ::read(channel[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    if (peak < 0) why = "the file did not open in the measuring process, or its peak could not be read";
    return peak;
}

void PeakMemory(benchmark::State& state, std::uint64_t bytes) {
    if (!RoomFor(state, bytes, 3.0, 1.0)) return;
    const auto file = PatternFile(bytes);
    WarmFile(file);
    double peak = 0;
    for (auto _ : state) {
        std::string why;
        peak = MeasureOpenPeak(file, bytes, why);
        if (peak < 0) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["peak_bytes"] = peak;
    RecordValue("peak_memory/" + SizeName(bytes), peak);
}

}  // namespace

std::string SizeName(std::uint64_t bytes) {
    if (bytes >= GiB && bytes % GiB == 0) return std::to_string(bytes / GiB) + "GiB";
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + "MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + "KiB";
    return std::to_string(bytes) + "B";
}

void RegisterMemoryBenchmarks() {
    for (const std::uint64_t bytes : {MiB, GiB}) {
        benchmark::RegisterBenchmark(("peak_memory/" + SizeName(bytes)).c_str(), PeakMemory, bytes)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();
    }
}

void RegisterDocumentBenchmarks() {
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("typed_digit", TypedDigit)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("app_repaint", AppRepaint)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("open/1GiB", Open, GiB)->Unit(kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("read/1GiB", RawRead, GiB, false)->Unit(kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("read_huge_pages/1GiB", RawRead, GiB, true)->Unit(kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
    // Saves are the noisiest figures (the disk's write-back): enough of them to judge 1.2.
    benchmark::RegisterBenchmark("save/1GiB", Save, GiB)->Unit(kMillisecond)->Iterations(4)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("write_fsync/1GiB", RawWrite, GiB)->Unit(kMillisecond)->Iterations(4)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("startup", StartUp)->Unit(kMillisecond)->Iterations(20)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("bare_window", BareWindow)->Unit(kMillisecond)->Iterations(20)->UseRealTime()->MeasureProcessCPUTime();
}

}  // namespace bench
