/*
 * Runs helper programs, reads pixels back from the display and gives the tests a GTK host to work
 * with. Programs that need nothing from the host go through a blocking spawn, while a Child is
 * read in small steps with WaitEvent between them, so that the host can answer a program that is
 * waiting for it. The waits take a deadline from the host's clock and keep its event loop turning
 * until then. Events that the fixture's own waits receive are collected in `seen`; those received
 * by Child and WindowManager are dropped.
 */
#include "tests/gui/gui_support.h"

#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/gtk/gtk_host.h"

namespace gui {

namespace {

// Blocks until the program ends and does not run the host meanwhile, so a program that needs an
// answer from the host must be started as a Child instead. `args` is a copy because argv points
// into its strings, and GLib wants writable pointers.
bool Run(std::vector<std::string> args, std::string* output) {
    std::vector<gchar*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    gint status = -1;
    gchar* out = nullptr;
    // GLib refuses a call that both discards standard output and asks for it, so the flag is set
    // only when there is no `output`.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL |
                                                (output == nullptr ? G_SPAWN_STDOUT_TO_DEV_NULL : 0));
    const gboolean ran = g_spawn_sync(nullptr, argv.data(), nullptr, flags, nullptr, nullptr,
                                      output != nullptr ? &out : nullptr, nullptr, &status, nullptr);
    // GLib allocated the text. It is copied before the exit status is looked at, so `output` may
    // be filled even when the result is false.
    if (out != nullptr) {
        *output = out;
        g_free(out);
    }
    // `status` means something only if the spawn worked, hence the order; an exit code other than
    // 0 or death by a signal gives false.
    return ran && g_spawn_check_wait_status(status, nullptr);
}

}  // namespace

bool RunProgram(std::vector<std::string> args) { return Run(std::move(args), nullptr); }

// A program that succeeds without printing gives an empty string, not nullopt.
std::optional<std::string> ProgramOutput(std::vector<std::string> args) {
    std::string output;
    if (!Run(std::move(args), &output)) {
        return std::nullopt;
    }
    return output;
}

// main looks for the flag in argv[1] and hands over what follows, so the flag must come directly
// after the program.
std::vector<std::string> Client(const std::vector<std::string>& args) {
    std::vector<std::string> argv{SelfPath(), "--client"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

bool XdoTool(const std::vector<std::string>& args) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all);
}

// With several windows of the same title the last one in GTK's list wins. Only the list is freed:
// the window still belongs to GTK, and the caller must not release it.
GtkWindow* FindWindow(const std::string& title) {
    GtkWindow* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l != nullptr; l = l->next) {
        if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(l->data)), title.c_str()) == 0) {
            found = GTK_WINDOW(l->data);
        }
    }
    g_list_free(toplevels);
    return found;
}

std::vector<std::uint32_t> ScreenPixels(int x, int y, int width, int height) {
    // Waits until the X server has handled the requests sent so far, so that drawing already asked
    // for is in the picture.
    gdk_display_sync(gdk_display_get_default());
    std::vector<std::uint32_t> out;
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
    if (pixbuf == nullptr) {
        return out;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
    for (int row = 0; row < gdk_pixbuf_get_height(pixbuf); ++row) {
        for (int col = 0; col < gdk_pixbuf_get_width(pixbuf); ++col) {
            // Rows may be padded, so they are stepped by stride and not by width * channels. Red
            // 0x12, green 0x34 and blue 0x56 become 0x123456; an alpha channel is passed over.
            const guchar* p = data + row * stride + col * channels;
            out.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
        }
    }
    g_object_unref(pixbuf);
    return out;
}

Child::Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argStrings = args;
    std::vector<gchar*> argv;
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    gchar** envp = g_get_environ();
    for (const std::string& assignment : env) {
        // Splits at the first '=', so "A=b=c" sets A to "b=c".
        const auto eq = assignment.find('=');
        envp = g_environ_setenv(envp, assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), TRUE);
    }
    GPid pid = 0;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would collect the exit status itself, and the waitpid
    // calls below would have no child to wait for. If the spawn fails, pid_ stays -1 and Started()
    // is false.
    if (g_spawn_async_with_pipes(nullptr, argv.data(), envp,
                                 static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr,
                                 nullptr, &pid, &in_,
                                 &out_, nullptr, nullptr)) {
        pid_ = pid;
    }
    g_strfreev(envp);
}

Child::~Child() {
    CloseInput();
    if (out_ >= 0) {
        close(out_);
    }
    if (pid_ > 0) {
        int status = 0;
        // 0 means the child is still running and has to be told to stop; otherwise this call has
        // already collected it. After Finish pid_ is -1 and the whole step is skipped.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, &status, 0);
        }
    }
}

void Child::CloseInput() {
    if (in_ >= 0) {
        close(in_);
        // Finish and the destructor both come here; the reset keeps the second call from closing a
        // descriptor number that may be in use again.
        in_ = -1;
    }
}

// One step of reading. True means only that more may come, not that bytes arrived; false means the
// output is over.
bool Child::ReadSome(host::IHost& host, int waitMs) {
    if (eof_ || out_ < 0) {
        return false;
    }
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        char buffer[65536];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n == 0 || errno != EINTR) {
            eof_ = true;
            return false;
        }
    }
    // Nothing yet: let the host serve the display (a clipboard request may be waiting).
    host.WaitEvent(host.NowMs() + static_cast<std::uint64_t>(waitMs));
    return true;
}

// Searches all output so far, so a line that arrived before the call counts too.
bool Child::WaitForLine(host::IHost& host, const std::string& line, int limitMs) {
    const std::uint64_t end = host.NowMs() + static_cast<std::uint64_t>(limitMs);
    while (output_.find(line + "\n") == std::string::npos) {
        if (host.NowMs() > end || !ReadSome(host, 5)) {
            return false;
        }
    }
    return true;
}

// Closing the input lets a child that reads to the end of its input finish. The output is drained
// before waiting, since a child blocked on a full pipe could not exit. Both phases share one
// deadline; -1 stands for not started, stopped at the deadline or ended by a signal.
int Child::Finish(host::IHost& host, int limitMs) {
    CloseInput();
    const std::uint64_t end = host.NowMs() + static_cast<std::uint64_t>(limitMs);
    while (!eof_ && host.NowMs() <= end) {
        ReadSome(host, 5);
    }
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (host.NowMs() > end) {
            kill(pid_, SIGTERM);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        host.WaitEvent(host.NowMs() + 5);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

WindowManager::WindowManager(host::IHost& host) : process_({"openbox", "--sm-disable"}) {
    const std::uint64_t end = host.NowMs() + 20000;
    while (!WindowManagerRunning() && host.NowMs() < end) {
        host.WaitEvent(host.NowMs() + 20);
    }
    // The manager announces itself before it has finished starting, and a window mapped
    // meanwhile is taken over as an old one, without the focus: it is ready once it gives a
    // new window the focus.
    host::SurfaceParams probe;
    probe.title = "window manager probe";
    probe.screenRect = host::Rect{0, 0, 40, 40};
    const host::SurfaceId surface = host.CreateSurface(probe);
    host.Show(surface, true);
    // Shares the 20 second deadline with the loop above. Only a FocusIn for the probe sets
    // running_; 50 ms without an event leads to another request for the focus.
    while (!running_ && host.NowMs() < end) {
        const auto e = host.WaitEvent(host.NowMs() + 50);
        running_ = e && e->surface == surface && e->type == host::Event::Type::FocusIn;
        if (!running_ && !e) {
            host.Activate(surface);  // asked again, in case the first request came too early
        }
    }
    host.DestroySurface(surface);
}

// A skip or failed assertion here keeps the test body from running, but TearDown still follows,
// possibly with a null host.
void GuiTest::SetUp() {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << "Xvfb is not available";
    }
    int argc = 1;
    char name[] = "test_gui";
    char* args[] = {name, nullptr};
    char** argv = args;
    host = host::CreateGtkHost(argc, argv);
    ASSERT_NE(host, nullptr) << "the GTK host could not open the private display";
}

void GuiTest::TearDown() {
    host.reset();
    // Let the X server forget the destroyed windows before the next test looks at pixels.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

host::SurfaceId GuiTest::MakeSurface(host::SurfaceKind kind, const host::Rect& rect, const std::string& title,
                                     host::SurfaceId owner) {
    host::SurfaceParams params;
    params.kind = kind;
    params.owner = owner;
    params.title = title;
    params.screenRect = rect;
    return host->CreateSurface(params);
}

void GuiTest::PresentFill(host::SurfaceId surface, int width, int height, std::uint32_t colour) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, colour);
    host->Present(surface, host::PixelView{pixels.data(), width, height, width}, host::Rect{0, 0, width, height});
}

// The deadline covers the whole wait, not each event. Events already in `seen` from earlier waits
// are not matched again.
std::optional<host::Event> GuiTest::WaitFor(const std::function<bool(const host::Event&)>& match, int limitMs) {
    const std::uint64_t end = host->NowMs() + static_cast<std::uint64_t>(limitMs);
    while (auto e = host->WaitEvent(end)) {
        seen.push_back(*e);
        if (match(*e)) {
            return e;
        }
    }
    return std::nullopt;
}

std::optional<host::Event> GuiTest::WaitForType(host::Event::Type type, host::SurfaceId surface, int limitMs) {
    return WaitFor([&](const host::Event& e) { return e.type == type && e.surface == surface; }, limitMs);
}

// Takes at least one picture, even with a limit of 0. Pending events are handled first so that the
// host can redraw before the pixels are read.
std::vector<std::uint32_t> GuiTest::WaitForScreen(int x, int y, int width, int height,
                                                  const std::vector<std::uint32_t>& expected, int limitMs) {
    const std::uint64_t end = host->NowMs() + static_cast<std::uint64_t>(limitMs);
    std::vector<std::uint32_t> shown;
    for (;;) {
        while (auto e = host->PollEvent()) {
            seen.push_back(*e);
        }
        shown = ScreenPixels(x, y, width, height);
        if (shown == expected || host->NowMs() > end) {
            return shown;
        }
        if (auto e = host->WaitEvent(host->NowMs() + 20)) {
            seen.push_back(*e);
        }
    }
}

void GuiTest::ShowFocused(host::SurfaceId surface) {
    host->Show(surface, true);
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(WaitForType(host::Event::Type::FocusIn, surface)) << "the shown window did not get the focus";
}

}  // namespace gui
