// The control alone: full repaints and Page Down at three data sizes, and the clipboard's
// copy and paste of 64 MiB against the plain loops that bound them.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/control_rig.h"
#include "platform/host/host.h"

namespace bench {

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr std::uint64_t CLIP_BYTES = 64 * MiB;

// The address the view is moved to: the middle of the data, where neither end is in view.
std::uint32_t MiddleOf(std::uint64_t bytes) {
    return static_cast<std::uint32_t>((bytes / 2) & ~std::uint64_t{0xFFF});
}

// `bytes` zero-cost bytes, patterned around the middle.
struct PaintData {
    std::uint64_t bytes;
    LazyBuffer buffer;

    explicit PaintData(std::uint64_t n) : bytes(n), buffer(n) {
        const std::uint32_t mid = MiddleOf(bytes);
        const std::size_t from = mid >= 64 * KiB ? mid - 64 * KiB : 0;
        const std::size_t to = std::min<std::size_t>(bytes, mid + 256 * KiB);
        FillPattern(buffer.Data(), from, to);
    }
};

// The paint scene: `data` bound to the rig's control, with a highlighted section and a
// selection in view, focused and painted. Binding new data starts the control afresh, so a
// rig shown one scene after another shows each as a rig of its own would.
void ShowScene(ControlRig& rig, const PaintData& data) {
    const std::uint32_t mid = MiddleOf(data.bytes);
    rig.Bind(data.buffer.Data(), static_cast<std::uint32_t>(data.bytes));
    CCorvaneBase& c = rig.Control();
    c.HighlightRange(mid + 64, mid + 700, true, false);
    c.SelectRange(mid + 1000, mid + 1500, false, true);
    rig.Focus();
    rig.Repaint();
}

struct PaintScene {
    PaintData data;
    ControlRig rig{WIDTH, HEIGHT};

    explicit PaintScene(std::uint64_t bytes) : data(bytes) { ShowScene(rig, data); }
};

void Paint(benchmark::State& state, std::uint64_t bytes) {
    PaintScene scene(bytes);
    for (auto _ : state) {
        scene.rig.Repaint();
    }
}

// The picture of the rig's window and its surroundings, as last presented.
std::vector<std::uint32_t> PictureOf(const ControlRig& rig) {
    std::vector<std::uint32_t> picture;
    if (const std::optional<host::PixelView> view = win::PixelsOf(::GetParent(rig.Hwnd()))) {
        picture.push_back(static_cast<std::uint32_t>(view->width));
        for (int y = 0; y < view->height; ++y) {
            const std::uint32_t* row = view->pixels + static_cast<std::ptrdiff_t>(y) * view->stride;
            picture.insert(picture.end(), row, row + view->width);
        }
    }
    return picture;
}

double ProcessCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The paint scenes of the three sizes side by side, for their ratios: a repaint is bound by
// memory traffic, and a shared machine's cache and memory bandwidth change from one second
// to the next, so sizes measured seconds apart see different machines. One control shows the
// scenes in turn, 1 KiB, 1 MiB, 1 GiB, 1 KiB, ..., each for a short timed block of repaints
// after its scene is bound and painted untimed (as often as it takes the
// machine's caches to hold its repaint again); each size's figure is the median of its
// blocks' time per repaint, so that a busy moment falls on the sizes alike.
constexpr std::uint64_t PAIRED_SIZES[] = {KiB, MiB, GiB};
constexpr int PAIRED_ROUNDS = 40;
constexpr int PAIRED_BLOCK = 16;
constexpr int PAIRED_SETTLE = 2;

void PaintPaired(benchmark::State& state) {
    std::vector<std::unique_ptr<PaintData>> data;
    std::vector<std::vector<std::uint32_t>> alone;
    for (const std::uint64_t bytes : PAIRED_SIZES) {
        data.push_back(std::make_unique<PaintData>(bytes));
        ControlRig own(WIDTH, HEIGHT);
        ShowScene(own, *data.back());
        alone.push_back(PictureOf(own));
    }
    ControlRig rig(WIDTH, HEIGHT);
    // The shared control must paint each scene as a control of its own does.
    for (std::size_t i = 0; i < data.size(); ++i) {
        ShowScene(rig, *data[i]);
        if (alone[i].empty() || PictureOf(rig) != alone[i]) {
            const char* why = "a scene shown in turn is not the scene shown alone";
            for (const std::uint64_t bytes : PAIRED_SIZES) RecordSkip("paint_paired/" + SizeName(bytes), why);
            state.SkipWithError(why);
            return;
        }
    }
    std::vector<std::vector<double>> wall(data.size());
    std::vector<std::vector<double>> cpu(data.size());
    for (auto _ : state) {
        for (int round = 0; round < PAIRED_ROUNDS; ++round) {
            for (std::size_t i = 0; i < data.size(); ++i) {
                ShowScene(rig, *data[i]);
                // What is on the screen is this scene's now: the repaints below change nothing.
                for (int n = 0; n < PAIRED_SETTLE; ++n) rig.Repaint();
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ProcessCpuSeconds();
                for (int n = 0; n < PAIRED_BLOCK; ++n) rig.Repaint();
                const double cpuEnd = ProcessCpuSeconds();
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                wall[i].push_back(took.count() / PAIRED_BLOCK);
                cpu[i].push_back((cpuEnd - cpuStart) / PAIRED_BLOCK);
            }
        }
    }
    for (std::size_t i = 0; i < data.size(); ++i)
        RecordTime("paint_paired/" + SizeName(PAIRED_SIZES[i]), Median(wall[i]), Median(cpu[i]));
}

void PageDown(benchmark::State& state, std::uint64_t bytes) {
    PaintScene scene(bytes);
    CCorvaneBase& c = scene.rig.Control();
    for (auto _ : state) {
        state.PauseTiming();
        c.SelectRange(CCorvaneBase::NO_ADDRESS, CCorvaneBase::NO_ADDRESS, false, false);
        c.PlaceCaret(0, true);
        c.SetTopRow(0, true);
        scene.rig.Repaint();
        state.ResumeTiming();
        for (int press = 0; press < 1000; ++press) {
            scene.rig.host.PressKey(VK_NEXT, 0, {}, scene.rig.Surface());
            win::PumpPending();
        }
    }
}

// The reference of painting: one plain fill of a 1920 x 1080 picture of 32-bit pixels, one
// store per pixel. The loop is kept from being vectorised, so that the reference does not
// change with the vector width a compiler picks; fill_1080p_vector is the same fill as
// std::fill compiles it, shown beside it.
[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] void FillOnePixelAtATime(std::uint32_t* pixels,
                                                                              std::size_t count,
                                                                              std::uint32_t color) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = color;
}

template <bool VECTOR>
void PlainFill(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(std::size_t{WIDTH} * HEIGHT, 0);
    std::uint32_t color = 0;
    for (auto _ : state) {
        if (VECTOR) {
            std::fill(pixels.begin(), pixels.end(), ++color);
        } else {
            FillOnePixelAtATime(pixels.data(), pixels.size(), ++color);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

std::vector<std::uint8_t> ClipSource() {
    std::vector<std::uint8_t> bytes(CLIP_BYTES);
    FillPattern(bytes.data(), 0, bytes.size());
    return bytes;
}

void Copy(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = ClipSource();
    ControlRig rig(WIDTH, HEIGHT);
    rig.Bind(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    rig.Control().SelectRange(0, static_cast<std::uint32_t>(bytes.size() - 1), false, true);
    win::PumpPending();
    for (auto _ : state) {
        rig.Control().CmdCopy();
    }
    std::size_t offered = 0;
    for (const host::ClipboardItem& item : rig.host.ClipboardItems()) offered += item.Size();
    if (offered < 4 * CLIP_BYTES) state.SkipWithError("the copy did not reach the clipboard");
}

// What a copy has to do at least: one pass formatting three characters per byte, in rows.
void HexDumpLoop(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = ClipSource();
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    constexpr std::size_t ROW = 16;
    for (auto _ : state) {
        std::string text;
        text.reserve(bytes.size() * 3 + bytes.size() / ROW * 2 + 2);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            text.push_back(DIGITS[bytes[i] >> 4]);
            text.push_back(DIGITS[bytes[i] & 0xF]);
            text.push_back((i + 1) % ROW == 0 ? '\n' : ' ');
        }
        benchmark::DoNotOptimize(text.data());
    }
}

void Memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = ClipSource();
    std::vector<std::uint8_t> target(bytes.size(), 1);
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
}

// What keeping the overwritten bytes for undo costs at least: a copy of them into new memory.
void KeepCopy(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ClipSource();
    for (auto _ : state) {
        std::vector<std::uint8_t> kept(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(kept.data());
        benchmark::ClobberMemory();
    }
}

void Paste(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(CLIP_BYTES, 0);
    ControlRig rig(WIDTH, HEIGHT);
    rig.Bind(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::vector<std::uint8_t> block(CLIP_BYTES + 4);
    const auto n = static_cast<std::uint32_t>(CLIP_BYTES);
    block[0] = static_cast<std::uint8_t>(n);
    block[1] = static_cast<std::uint8_t>(n >> 8);
    block[2] = static_cast<std::uint8_t>(n >> 16);
    block[3] = static_cast<std::uint8_t>(n >> 24);
    FillPattern(block.data(), 4, block.size());
    rig.host.SetClipboard({host::ClipboardItem{"BinaryData", block}});
    rig.Focus();
    for (auto _ : state) {
        state.PauseTiming();
        rig.Control().PlaceCaret(0, true);
        state.ResumeTiming();
        rig.Control().CmdPaste();
    }
    if (std::memcmp(bytes.data(), block.data() + 4, bytes.size()) != 0) {
        state.SkipWithError("the paste did not write the clipboard's bytes");
    }
}

}  // namespace

void RegisterControlBenchmarks() {
    using benchmark::kMillisecond;
    for (const std::uint64_t bytes : {KiB, MiB, GiB}) {
        const std::string size = SizeName(bytes);
        benchmark::RegisterBenchmark(("paint/" + size).c_str(), Paint, bytes)
            ->Unit(kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
    }
    // One repetition a run of blocks; its own time is the whole run's, not a figure.
    benchmark::RegisterBenchmark("paint_paired", PaintPaired)->Unit(kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("fill_1080p", PlainFill<false>)->Unit(kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("fill_1080p_vector", PlainFill<true>)->Unit(kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
    // 64 MiB is the smallest size 1,000 pages of this window do not run through. Eight bursts
    // a repetition, so that a busy moment of the machine moves a figure by little.
    for (const std::uint64_t bytes : {KiB, 64 * MiB, GiB}) {
        benchmark::RegisterBenchmark(("pagedown_x1000/" + SizeName(bytes)).c_str(), PageDown, bytes)
            ->Unit(kMillisecond)->Iterations(8)->UseRealTime()->MeasureProcessCPUTime();
    }
    benchmark::RegisterBenchmark("copy_64MiB", Copy)->Unit(kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("hexdump_loop_64MiB", HexDumpLoop)->Unit(kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("memcpy_64MiB", Memcpy)->Unit(kMillisecond)->Iterations(10)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("keep_64MiB", KeepCopy)->Unit(kMillisecond)->Iterations(5)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("paste_64MiB", Paste)->Unit(kMillisecond)->Iterations(5)->UseRealTime()->MeasureProcessCPUTime();
}

}  // namespace bench
