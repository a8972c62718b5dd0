// The clipboard with another program: 64 MiB copied and read by a plain GTK client (as text
// and as bytes) and pasted from one, on a private X server, against the same client reading
// what a second plain client offers; and the copy's own cost and memory, headless, against a
// memcpy into a new block, and a copy of 1 GiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/control_rig.h"
#include "platform/afx/module.h"
#include "platform/host/host.h"

#if CORVANE_BENCH_GTK
#include <glib-unix.h>
#include <gtk/gtk.h>

#include "platform/host/gtk/gtk_host.h"
#include "platform/win/desktop.h"
#endif

namespace bench {

namespace {

constexpr std::uint64_t CLIP_BYTES = 64 * MiB;
// The dump of CLIP_BYTES: three characters a byte.
constexpr std::uint64_t CLIP_TEXT = 3 * CLIP_BYTES;

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> ClipSource() {
    std::vector<std::uint8_t> bytes(CLIP_BYTES);
    FillPattern(bytes.data(), 0, bytes.size());
    return bytes;
}

// The reference of a copy: its bytes moved into a block made for them, as a program that
// copies nothing else must do at least.
void MemcpyIntoNewBlock(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ClipSource();
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes.size()]);  // NOLINT: uninitialised on purpose
        std::memcpy(block.get(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(block.get());
        benchmark::ClobberMemory();
    }
}

// How much the resident size grows while the whole selection is copied (headless), measured
// in a child process so that memory this process holds on to does not hide it.
void CopyMemory(benchmark::State& state) {
    double extra = -1;
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            double grown = -1;
            {
                std::vector<std::uint8_t> bytes = ClipSource();
                ControlRig rig(800, 600);
                rig.Bind(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                rig.Control().SelectRange(0, static_cast<std::uint32_t>(bytes.size() - 1), false, true);
                win::PumpPending();
                if (ResetPeak()) {
                    const std::uint64_t before = ResidentBytes();
                    rig.Control().CmdCopy();
                    std::size_t offered = 0;
                    for (const host::ClipboardItem& item : rig.host.ClipboardItems()) offered += item.Size();
                    if (offered >= 4 * CLIP_BYTES) {
                        grown = static_cast<double>(PeakResidentBytes()) - static_cast<double>(before);
                    }
                }
            }
            (void)!::write(channel[1], &grown, sizeof grown);
            ::_exit(0);
        }
        ::close(channel[1]);
        if (child < 0 || ::read(channel[0], &extra, sizeof extra) != sizeof extra) extra = -1;
        ::close(channel[0]);
        if (child > 0) ::waitpid(child, nullptr, 0);
        if (extra < 0) {
            state.SkipWithError("the copy was not made in the measuring process");
            return;
        }
    }
    RecordValue("copy_memory/64MiB", extra);
}

// A copy of all of 1 GiB: made, with both formats offered (a copy that cannot be made is
// reported as an error, not timed).
void CopyOneGiB(benchmark::State& state) {
    const std::string shortOf = ShortOfRoom(GiB, 2.5, 0);
    if (!shortOf.empty()) {
        state.SkipWithError(shortOf.c_str());
        return;
    }
    LazyBuffer buffer(GiB);
    FillPattern(buffer.Data(), 0, GiB);
    ControlRig rig(800, 600);
    rig.Bind(buffer.Data(), static_cast<std::uint32_t>(GiB));
    rig.Control().SelectRange(0, static_cast<std::uint32_t>(GiB - 1), false, true);
    win::PumpPending();
    for (auto _ : state) {
        rig.Control().CmdCopy();
    }
    std::uint64_t offered = 0;
    for (const host::ClipboardItem& item : rig.host.ClipboardItems()) offered += item.Size();
    if (offered < 4 * GiB) state.SkipWithError("the copy of 1 GiB was not made");
}

#if CORVANE_BENCH_GTK

// --- The other program ----------------------------------------------------------------------

// A plain GTK client, this program started with --clip-client:
//   read <target>          prints "ready", waits for a line, reads the target, prints the
//                          number of bytes and the seconds the read took
//   offer <target> <size>  offers <size> bytes under the target ("BinaryData": a block with
//                          its count), prints "ready" and serves until its input closes
std::vector<guchar> OfferedBytes(const std::string& target, std::size_t size) {
    std::vector<guchar> bytes(size);
    if (target == "BinaryData") {
        const auto n = static_cast<std::uint32_t>(size - 4);
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<guchar>(n >> (8 * i));
        FillPattern(bytes.data(), 4, size);
    } else {
        static constexpr char TEXT[] = "0123456789ABCDEF \n";
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<guchar>(TEXT[i % (sizeof TEXT - 1)]);
    }
    return bytes;
}

struct ClientOffer {
    std::string target;
    std::vector<guchar> bytes;
};

void ServeOffer(GtkClipboard*, GtkSelectionData* data, guint, gpointer offer) {
    const auto* o = static_cast<const ClientOffer*>(offer);
    gtk_selection_data_set(data, gdk_atom_intern(o->target.c_str(), FALSE), 8, o->bytes.data(),
                           static_cast<gint>(o->bytes.size()));
}

gboolean QuitOnInput(gint, GIOCondition, gpointer loop) {
    char c = 0;
    if (::read(0, &c, 1) > 0) return G_SOURCE_CONTINUE;
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

int ClientMain(int argc, char** argv) {
    if (argc < 2 || !gtk_init_check(nullptr, nullptr)) return 2;
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    const std::string command = argv[0];
    const std::string target = argv[1];
    if (command == "read") {
        std::puts("ready");
        std::fflush(stdout);
        char line[16];
        if (std::fgets(line, sizeof line, stdin) == nullptr) return 2;
        const Clock::time_point start = Clock::now();
        GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(target.c_str(), FALSE));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long long length = data != nullptr ? gtk_selection_data_get_length(data) : -1;
        if (data != nullptr) gtk_selection_data_free(data);
        std::printf("%lld %.9f\n", length, seconds);
        return length >= 0 ? 0 : 2;
    }
    if (command == "offer" && argc >= 3) {
        ClientOffer offer{target, OfferedBytes(target, std::strtoull(argv[2], nullptr, 10))};
        const GtkTargetEntry entry{const_cast<gchar*>(target.c_str()), 0, 0};
        if (!gtk_clipboard_set_with_data(clipboard, &entry, 1, ServeOffer, nullptr, &offer)) return 2;
        std::puts("ready");
        std::fflush(stdout);
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), QuitOnInput, loop);
        g_main_loop_run(loop);
        g_main_loop_unref(loop);
        return 0;
    }
    return 2;
}

// --- This side ------------------------------------------------------------------------------

// The private X server, started at the first case that needs it and stopped at the end.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string fd = std::to_string(fds[1]);
            if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(127);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::unique_ptr<XServer>& Server() {
    static std::unique_ptr<XServer> server;
    return server;
}

// The display the GTK cases use, started once; empty when there is none.
bool DisplayReady() {
    if (!Server()) {
        Server() = std::make_unique<XServer>();
        if (Server()->Display().empty()) return false;
        ::setenv("DISPLAY", Server()->Display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
    }
    return !Server()->Display().empty();
}

// A client process, spoken to a line at a time.
class Client {
public:
    explicit Client(const std::vector<std::string>& args) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<std::string> all{self, "--clip-client"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Client() {
        if (input_ >= 0) ::close(input_);
        if (output_ >= 0) ::close(output_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Say(const char* line) { (void)!::write(input_, line, std::strlen(line)); }
    // The next line it prints, `serve` run while it is awaited (the host's events); nothing
    // after a minute or when it ends.
    std::optional<std::string> Line(const std::function<void()>& serve = {}) {
        const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
        while (Clock::now() < deadline) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, serve ? 0 : 100) > 0) {
                char chunk[256];
                const ssize_t n = ::read(output_, chunk, sizeof chunk);
                if (n <= 0) return std::nullopt;
                buffer_.append(chunk, static_cast<std::size_t>(n));
            } else if (serve) {
                serve();
            }
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffer_;
};

// A reading client's report: the bytes it got and the seconds the read took.
struct Read {
    long long bytes = -1;
    double seconds = 0;
};
std::optional<Read> ReadReport(const std::optional<std::string>& line) {
    Read r;
    if (!line || std::sscanf(line->c_str(), "%lld %lf", &r.bytes, &r.seconds) != 2) return std::nullopt;
    return r;
}

// The program's side: a control on a desktop over the GTK host, bound to 64 MiB.
struct GtkScene {
    std::unique_ptr<host::IHost> host;
    std::unique_ptr<win::Desktop> desktop;
    HWND parent = nullptr;
    std::unique_ptr<CCorvaneBase> control;
    std::vector<std::uint8_t> bytes = ClipSource();

    GtkScene() {
        int argc = 1;
        char name[] = "corvane_bench";
        char* args[] = {name, nullptr};
        char** argv = args;
        host = host::CreateGtkHost(argc, argv);
        if (!host) return;
        desktop = std::make_unique<win::Desktop>(*host);
        parent = ::CreateWindowExA(0, "STATIC", "bench", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        control = std::make_unique<CCorvaneBase>();
        const RECT rect{0, 0, 800, 600};
        if (!control->CreateChildWindow(nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE, rect, CWnd::FromHandle(parent),
                                        256)) {
            control.reset();
            return;
        }
        control->SetDataPointer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true);
        win::PumpPending();
    }
    ~GtkScene() {
        control.reset();
        if (parent != nullptr && ::IsWindow(parent)) ::DestroyWindow(parent);
        AfxDeleteTempMaps();
        desktop.reset();
        host.reset();
    }
    GtkScene(const GtkScene&) = delete;
    GtkScene& operator=(const GtkScene&) = delete;

    bool Ready() const { return control != nullptr; }
    // What the host has to do while another program reads or offers: its events handled.
    void Serve() {
        if (std::optional<host::Event> e = host->WaitEvent(host->NowMs() + 1)) (void)e;
        win::PumpPending();
    }
    void CopyAll() {
        control->SelectRange(0, static_cast<std::uint32_t>(bytes.size() - 1), false, false);
        control->CmdCopy();
    }
};

// Peak memory of a case: how far the resident size rose above where it was at the start.
class PeakWatch {
public:
    PeakWatch() : ok_(ResetPeak()), before_(ResidentBytes()) {}
    double Extra() const { return ok_ ? static_cast<double>(PeakResidentBytes()) - static_cast<double>(before_) : -1; }

private:
    bool ok_;
    std::uint64_t before_;
};

// The reference: one plain client reads what another offers, `size` bytes under `target`.
void BetweenClients(benchmark::State& state, std::string target, std::uint64_t size) {
    if (!DisplayReady()) {
        state.SkipWithError("no X server (Xvfb) to run on");
        return;
    }
    for (auto _ : state) {
        Client owner({"offer", target, std::to_string(size)});
        if (owner.Line() != "ready") {
            state.SkipWithError("the offering client did not start");
            return;
        }
        Client reader({"read", target});
        if (reader.Line() != "ready") {
            state.SkipWithError("the reading client did not start");
            return;
        }
        reader.Say("go\n");
        const std::optional<Read> read = ReadReport(reader.Line());
        if (!read || read->bytes != static_cast<long long>(size)) {
            state.SkipWithError("the reading client did not get the offered bytes");
            return;
        }
        state.SetIterationTime(read->seconds);
    }
}

// Copy all of 64 MiB in the program, then a plain client reads it: the time from the copy to
// the client's last byte, and the program's peak memory over it.
void CopyToOther(benchmark::State& state, std::string target, std::uint64_t size, std::string name) {
    if (!DisplayReady()) {
        state.SkipWithError("no X server (Xvfb) to run on");
        return;
    }
    GtkScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the GTK host did not start");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        Client reader({"read", target});
        if (reader.Line([&scene] { scene.Serve(); }) != "ready") {
            state.SkipWithError("the reading client did not start");
            return;
        }
        const PeakWatch watch;
        const Clock::time_point start = Clock::now();
        scene.CopyAll();
        reader.Say("go\n");
        const std::optional<Read> read = ReadReport(reader.Line([&scene] { scene.Serve(); }));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!read || read->bytes != static_cast<long long>(size)) {
            state.SkipWithError("the reading client did not get the copy");
            return;
        }
        state.SetIterationTime(seconds);
        peak = std::max(peak, watch.Extra());
    }
    RecordValue(name + "_memory", peak);
}

// A plain client offers a 64 MiB block; the program pastes it over its data.
void PasteFromOther(benchmark::State& state) {
    if (!DisplayReady()) {
        state.SkipWithError("no X server (Xvfb) to run on");
        return;
    }
    GtkScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the GTK host did not start");
        return;
    }
    const std::vector<guchar> offered = OfferedBytes("BinaryData", CLIP_BYTES + 4);
    double peak = 0;
    for (auto _ : state) {
        Client owner({"offer", "BinaryData", std::to_string(CLIP_BYTES + 4)});
        if (owner.Line() != "ready") {
            state.SkipWithError("the offering client did not start");
            return;
        }
        std::memset(scene.bytes.data(), 0, scene.bytes.size());
        scene.control->PlaceCaret(0, true);
        const PeakWatch watch;
        const Clock::time_point start = Clock::now();
        scene.control->CmdPaste();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        peak = std::max(peak, watch.Extra());
        if (std::memcmp(scene.bytes.data(), offered.data() + 4, scene.bytes.size()) != 0) {
            state.SkipWithError("the paste did not write the other program's bytes");
            return;
        }
    }
    RecordValue("paste_from_other/64MiB_memory", peak);
}

#endif  // CORVANE_BENCH_GTK

}  // namespace

int RunClipboardClient(int argc, char** argv) {
#if CORVANE_BENCH_GTK
    return ClientMain(argc, argv);
#else
    (void)argc;
    (void)argv;
    return 2;
#endif
}

void StopClipboardBenchmarks() {
#if CORVANE_BENCH_GTK
    Server().reset();
#endif
}

void RegisterClipboardBenchmarks() {
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("memcpy_new_64MiB", MemcpyIntoNewBlock)->Unit(kMillisecond)->Iterations(10)->UseRealTime();
    benchmark::RegisterBenchmark("copy_memory/64MiB", CopyMemory)->Unit(kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("copy_1GiB", CopyOneGiB)->Unit(kMillisecond)->Iterations(1)->UseRealTime();
#if CORVANE_BENCH_GTK
    const std::string bytes = "BinaryData";
    const std::string text = "UTF8_STRING";
    benchmark::RegisterBenchmark("text_to_other/64MiB", CopyToOther, text, CLIP_TEXT, "text_to_other/64MiB")
        ->Unit(kMillisecond)->Iterations(2)->UseManualTime();
    benchmark::RegisterBenchmark("text_between_clients/192MiB", BetweenClients, text, CLIP_TEXT)
        ->Unit(kMillisecond)->Iterations(2)->UseManualTime();
    benchmark::RegisterBenchmark("bytes_to_other/64MiB", CopyToOther, bytes, CLIP_BYTES + 4, "bytes_to_other/64MiB")
        ->Unit(kMillisecond)->Iterations(2)->UseManualTime();
    benchmark::RegisterBenchmark("bytes_between_clients/64MiB", BetweenClients, bytes, CLIP_BYTES + 4)
        ->Unit(kMillisecond)->Iterations(2)->UseManualTime();
    benchmark::RegisterBenchmark("paste_from_other/64MiB", PasteFromOther)->Unit(kMillisecond)->Iterations(2)->UseManualTime();
#endif
}

}  // namespace bench
