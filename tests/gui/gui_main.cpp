// The GUI tests' own entry point. Run plainly, it starts a private X server (Xvfb picks a
// free display and reports it through -displayfd), points HOME and the XDG folders at a
// scratch folder so no user settings leak in, runs the tests and stops the server. Run with
// --client, it is the second program of the clipboard and scale tests (gui_client.cpp).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/gui/gui_support.h"

namespace gui {

int RunClient(int argc, char** argv);  // gui_client.cpp

namespace {

bool g_display = false;
std::string g_scratch;
std::string g_self;

// The private X server, stopped when the tests end.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server outlives a test run that was killed
            const std::string fd = std::to_string(fds[1]);
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return;
        }
        display_ = ":" + number;
    }
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }

private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    std::string display_;
};

std::string MakeScratch() {
    char pattern[] = "/tmp/corvane-gui-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) {
        return {};
    }
    const std::string root = dir;
    for (const char* sub : {"config", "data", "cache", "runtime"}) {
        std::filesystem::create_directories(root + "/" + sub);
    }
    chmod((root + "/runtime").c_str(), 0700);
    return root;
}

}  // namespace

bool DisplayAvailable() { return g_display; }
const std::string& ScratchDir() { return g_scratch; }
const std::string& SelfPath() { return g_self; }

}  // namespace gui

int main(int argc, char** argv) {
    gui::g_self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (argc >= 2 && std::strcmp(argv[1], "--client") == 0) {
        return gui::RunClient(argc - 2, argv + 2);
    }
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();  // listing needs no display
    }

    gui::g_scratch = gui::MakeScratch();
    setenv("HOME", gui::g_scratch.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gui::g_scratch + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (gui::g_scratch + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (gui::g_scratch + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (gui::g_scratch + "/runtime").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("GDK_SCALE");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    int result = 0;
    {
        gui::XServer server;
        if (!server.Display().empty()) {
            setenv("DISPLAY", server.Display().c_str(), 1);
            gui::g_display = true;
        }
        result = RUN_ALL_TESTS();
    }
    if (!gui::g_scratch.empty()) {
        std::error_code error;
        std::filesystem::remove_all(gui::g_scratch, error);
    }
    return result;
}
