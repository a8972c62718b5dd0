/*
 * Runs programs on a private Xvfb server and times them by the drawing the server reports.
 * Session::Shared starts the server once; Impl holds its process and the one X connection that the
 * measurements use. StartAndWaitForPicture forks a Program, finds its window by process id and
 * waits for a large enough damage report; PageDownBurst then needs that same Program still alive
 * with its window mapped. Waiting goes through Pump, which hands each X event to a callback
 * together with the time it was taken from the queue. Since the event queue is shared, leftovers
 * of one program must be drained before the next is timed.
 */
#include "bench/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "bench/bench_support.h"

namespace bench::x {

namespace {

// CLOCK_MONOTONIC keeps differences and deadlines right when the wall clock is set during a run.
double Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// No drawing for this long after a picture: the picture was the last one. Shorter than any
// caret's blink, longer than any gap between the pictures of a busy program.
constexpr double QUIET_SECONDS = 0.3;
// Pictures smaller than this (a blinking caret) do not count as the window's picture.
constexpr int SMALL_PICTURE_PIXELS = 32 * 32;

// In root window coordinates, like the damage areas it is compared with.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Edges are half-open, so rectangles that merely touch do not overlap: a window at x 0 with width
// 100 and an area starting at x 100 fail on 100 < 100.
bool Overlaps(const WindowRect& w, const XRectangle& r) {
    return r.x < w.x + w.width && w.x < r.x + r.width && r.y < w.y + w.height && w.y < r.y + r.height;
}

}  // namespace

// argv must hold at least the program's name. The pointers in args borrow from argv, which is
// enough because the forked child execs from its own copy of the memory. A failed exec ends the
// child with 127, which the caller notices as a window that never appears.
Program::Program(const std::vector<std::string>& argv, const std::string& display) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A failed fork leaves -1 here, which Running and the destructor both treat as no process.
    pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
}

// Waits up to 200 times 10 ms, about 2 seconds, for a voluntary end before SIGKILL. The waitpid
// calls also reap the child, so no zombie stays behind between runs.
Program::~Program() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// waitpid gives 0 while the child runs. The first call after its end reaps it, and later ones get
// -1, so the answer stays false.
bool Program::Running() { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

double Program::CpuSeconds() const {
    // The first field of each thread's schedstat is its time on a CPU, in nanoseconds.
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    // With an error code, a folder that cannot be opened, as for a process already gone, gives an
    // empty loop and a total of 0 instead of an exception.
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        // A thread that ends between the listing and this read yields no number and adds nothing.
        if (in >> ns) total += static_cast<double>(ns) * 1e-9;
    }
    return total;
}

struct Session::Impl {
    pid_t server = -1;
    std::string display;
    Display* x = nullptr;
    Window root = 0;
    int damageEvent = 0;
    Damage damage = 0;
    Atom pidAtom = 0, nameAtom = 0, utf8Atom = 0;

    // The connection is closed while the server still lives, because Xlib ends the whole process
    // by default when it finds its connection broken. Both checks let this clean up after a Start
    // that failed halfway.
    ~Impl() {
        if (x != nullptr) XCloseDisplay(x);
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    }

    // With -displayfd, Xvfb picks a free display number itself and writes it to the pipe, followed
    // by a newline, once it accepts connections. Reading that number therefore also serves as the
    // wait for readiness.
    bool Start(std::string& why) {
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        server = ::fork();
        if (server == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Waits up to 15 seconds for each byte. The parent has closed its write end, so a server
        // that exits early causes end of file, and the number stays empty. The bytes "99" and a
        // newline give display ":99".
        while (::poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty()) {
            why = "skipped: Xvfb could not be started";
            return false;
        }
        display = ":" + number;
        x = XOpenDisplay(display.c_str());
        int error = 0, major = 0, minor = 0, event = 0;
        if (x == nullptr || !XDamageQueryExtension(x, &damageEvent, &error) ||
            !XTestQueryExtension(x, &event, &error, &major, &minor)) {
            why = "skipped: the X server lacks DAMAGE or XTEST";
            return false;
        }
        root = DefaultRootWindow(x);
        // Makes the server report the mapping of top-level windows, which WaitForWindow depends
        // on.
        XSelectInput(x, root, SubstructureNotifyMask);
        // Damage on the root covers the windows inside it too. Raw rectangles report each drawing
        // operation; the other levels hold back reports for areas already damaged until these are
        // subtracted, which nothing here does.
        damage = XDamageCreate(x, root, XDamageReportRawRectangles);
        pidAtom = XInternAtom(x, "_NET_WM_PID", False);
        nameAtom = XInternAtom(x, "_NET_WM_NAME", False);
        utf8Atom = XInternAtom(x, "UTF8_STRING", False);
        XSync(x, False);
        Drain(0.2);
        return true;
    }

    // Handles X events until `done` says so or `until` passes; false on time-out.
    bool Pump(double until, const std::function<bool(const XEvent&, double)>& done) {
        for (;;) {
            // The queue is emptied before the deadline is checked, so a call whose deadline has
            // already passed still handles the events that are waiting. PageDownBurst relies on
            // this when its interval is 0.
            while (XPending(x) > 0) {
                XEvent e;
                XNextEvent(x, &e);
                if (done(e, Now())) return true;
            }
            const double left = until - Now();
            if (left <= 0) return false;
            // Sleeps 50 ms at most, and 1 ms at least: 0.4 ms left would otherwise round down to 0
            // and make the loop spin.
            pollfd p{ConnectionNumber(x), POLLIN, 0};
            ::poll(&p, 1, std::max(1, static_cast<int>(std::min(left, 0.05) * 1000)));
        }
    }

    void Drain(double seconds) {
        Pump(Now() + seconds, [](const XEvent&, double) { return false; });
    }

    std::optional<unsigned long> PidOf(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> result;
        if (XGetWindowProperty(x, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                Success &&
            data != nullptr && items == 1 && format == 32) {
            // Xlib returns 32-bit items as an array of unsigned long, even where that type has 64
            // bits, so the value must be read through this type.
            result = *reinterpret_cast<unsigned long*>(data);
        }
        if (data != nullptr) XFree(data);
        return result;
    }

    std::string TitleOf(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        // The length counts 32-bit units, so up to 4096 bytes of title are read. A missing title,
        // or one not stored as UTF8_STRING, comes back empty.
        if (XGetWindowProperty(x, w, nameAtom, 0, 1024, False, utf8Atom, &type, &format, &items, &after, &data) ==
                Success &&
            data != nullptr && format == 8) {
            title.assign(reinterpret_cast<char*>(data), items);
        }
        if (data != nullptr) XFree(data);
        return title;
    }

    WindowRect RectOf(Window w) {
        XWindowAttributes a{};
        WindowRect r;
        // The zero rectangle returned on failure overlaps no area on the screen.
        if (XGetWindowAttributes(x, w, &a) == 0) return r;
        Window child = 0;
        // The attributes give a position relative to the parent window; translating the window's
        // origin makes it comparable with damage areas.
        XTranslateCoordinates(x, w, root, 0, 0, &r.x, &r.y, &child);
        r.width = a.width;
        r.height = a.height;
        return r;
    }

    // The mapped top-level window of process `pid`, once it shows.
    std::optional<Window> WaitForWindow(pid_t pid, double until, double& mappedAt) {
        std::optional<Window> found;
        Pump(until, [&](const XEvent& e, double at) {
            // Override-redirect windows, such as menus and tooltips, are passed over. The window
            // must carry _NET_WM_PID equal to the forked process, so a program that hands its
            // window to another process is not found.
            if (e.type != MapNotify || e.xmap.event != root || e.xmap.override_redirect) return false;
            const auto owner = PidOf(e.xmap.window);
            if (!owner || *owner != static_cast<unsigned long>(pid)) return false;
            found = e.xmap.window;
            mappedAt = at;
            return true;
        });
        return found;
    }
};

Session* Session::Shared(std::string& why) {
    static std::unique_ptr<Session> session;
    static std::string failure;
    static bool tried = false;
    // One attempt per process: after a failure every later call returns null at once with the same
    // reason.
    if (!tried) {
        tried = true;
        auto impl = std::make_unique<Impl>();
        if (impl->Start(failure)) session.reset(new Session(std::move(impl)));
    }
    why = failure;
    return session.get();
}

Session::Session(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Session::~Session() = default;

const std::string& Session::DisplayName() const { return impl->display; }

std::optional<Timing> Session::StartAndWaitForPicture(const std::vector<std::string>& argv,
                                                      std::unique_ptr<Program>& program, const std::string& title,
                                                      double limitSeconds, std::string& why) {
    Impl& s = *impl;
    // Discards reports still arriving from the previous program, which could pass for the new
    // one's picture.
    s.Drain(0.05);
    const double start = Now();
    // One limit covers both the wait for the window and the wait for its picture.
    const double until = start + limitSeconds;
    program = std::make_unique<Program>(argv, s.display);
    double mappedAt = 0;
    const std::optional<Window> window = s.WaitForWindow(program->Pid(), until, mappedAt);
    if (!window) {
        why = "no window of " + argv[0] + " appeared";
        return std::nullopt;
    }
    // Events are selected before the title is first read. In the reverse order, a title set
    // between the two steps would be missed and the wait would run to its limit.
    XSelectInput(s.x, *window, StructureNotifyMask | PropertyChangeMask);
    XSync(s.x, False);
    WindowRect rect = s.RectOf(*window);
    bool titled = title.empty() || s.TitleOf(*window) == title;
    std::optional<double> shown;
    s.Pump(until, [&](const XEvent& e, double at) {
        if (e.type == ConfigureNotify && e.xconfigure.window == *window) {
            rect = s.RectOf(*window);
        } else if (e.type == PropertyNotify && e.xproperty.window == *window && e.xproperty.atom == s.nameAtom) {
            // Once matched, the title stays accepted even if the program changes it again. Drawing
            // before the match is ignored.
            titled = titled || s.TitleOf(*window) == title;
        } else if (e.type == s.damageEvent + XDamageNotify && titled) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            // An area of 32 by 32 pixels counts, one of 20 by 40 (800 pixels) does not.
            if (Overlaps(rect, d.area) && d.area.width * d.area.height >= SMALL_PICTURE_PIXELS) {
                shown = at;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        why = title.empty() ? "the window showed no picture" : "the window did not show \"" + title + "\"";
        return std::nullopt;
    }
    return Timing{*shown - start, program->CpuSeconds()};
}

std::optional<Timing> Session::PageDownBurst(Program& program, int width, int height, int count,
                                             double intervalSeconds, std::string& why) {
    Impl& s = *impl;
    // The program's window, found among the top-level windows by its owner.
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    std::optional<Window> window;
    XQueryTree(s.x, s.root, &rootReturn, &parent, &children, &n);
    for (unsigned int i = 0; i < n && !window; ++i) {
        XWindowAttributes a{};
        const auto owner = s.PidOf(children[i]);
        if (owner && *owner == static_cast<unsigned long>(program.Pid()) && XGetWindowAttributes(s.x, children[i], &a) &&
            a.map_state == IsViewable && !a.override_redirect)
            window = children[i];
    }
    if (children != nullptr) XFree(children);
    if (!window) {
        why = "the program has no window shown";
        return std::nullopt;
    }
    // The session starts no window manager, so the position, size and focus are set directly.
    // Focus decides where the XTEST keys go, and setting it requires the viewable window selected
    // above.
    XMoveResizeWindow(s.x, *window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XWarpPointer(s.x, None, s.root, 0, 0, 0, 0, width / 2, height / 2);
    XSetInputFocus(s.x, *window, RevertToParent, CurrentTime);
    XSync(s.x, False);
    const WindowRect rect{0, 0, width, height};
    // Settled: the window drew its new size and then nothing for a while.
    double lastPicture = Now();
    const double settleLimit = Now() + 10;
    bool settled = false;
    while (!settled && Now() < settleLimit) {
        // A picture ends Pump with true and pushes the deadline back; a time-out means quiet.
        // Pictures at 0.10 and 0.25 s settle the window at about 0.55 s.
        settled = !s.Pump(std::min(lastPicture + QUIET_SECONDS, settleLimit), [&](const XEvent& e, double at) {
            if (e.type == s.damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
                if (Overlaps(rect, d.area) && d.area.width * d.area.height >= SMALL_PICTURE_PIXELS) {
                    lastPicture = at;
                    return true;
                }
            }
            return false;
        });
    }
    if (!settled) {
        why = "the window kept drawing";
        return std::nullopt;
    }
    const KeyCode key = XKeysymToKeycode(s.x, XK_Next);
    // Read after settling, so the CPU spent on the resize is not charged to the burst.
    const double cpuBefore = program.CpuSeconds();
    const double start = Now();
    lastPicture = start;
    int pictures = 0;
    // Returning false keeps Pump running to its deadline while the reports are counted.
    auto watch = [&](const XEvent& e, double at) {
        if (e.type == s.damageEvent + XDamageNotify) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (Overlaps(rect, d.area) && d.area.width * d.area.height >= SMALL_PICTURE_PIXELS) {
                lastPicture = at;
                ++pictures;
            }
        }
        return false;
    };
    for (int i = 0; i < count; ++i) {
        XTestFakeKeyEvent(s.x, key, True, CurrentTime);
        XTestFakeKeyEvent(s.x, key, False, CurrentTime);
        XFlush(s.x);
        // Deadlines count from the start, not from the previous press, so delays do not add up: at
        // 0.01 s the fifth press is followed by a wait until 0.05 s. An interval of 0 only empties
        // the queue between presses.
        s.Pump(start + (i + 1) * intervalSeconds, watch);
    }
    // The last picture is the one followed by a quiet moment.
    for (double seen = -1; seen != lastPicture;) {
        seen = lastPicture;
        // Repeats until a whole wait brings no newer picture. With the last one at 2.00 s it waits
        // until 2.30; a picture at 2.10 extends that to 2.40, and the burst then counts as 2.10 s.
        s.Pump(std::max(Now(), lastPicture + QUIET_SECONDS), watch);
    }
    // Without this check, a window that ignored the keys would report a time of 0.
    if (pictures == 0) {
        why = "the window drew nothing for the keys";
        return std::nullopt;
    }
    // The wall time stops at the last picture, while the CPU figure also includes what the program
    // used during the quiet wait.
    return Timing{lastPicture - start, program.CpuSeconds() - cpuBefore, pictures};
}

}  // namespace bench::x
