// What the GUI tests share: the private X server they run on, the GTK host on it, real input
// through xdotool, pixels read back from the display, and a second program (this test binary
// started again in a client mode) to exchange the clipboard with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"

typedef struct _GtkWindow GtkWindow;

namespace gui {

// The GTK window of ours with this title, or null.
GtkWindow* FindWindow(const std::string& title);

// Asks the window with this title to close, as a window manager's close button does (the
// WM_DELETE_WINDOW message of the X protocol). False when there is no such window.
bool RequestClose(const std::string& title);

// What the window manager is told about a window, and what it says back (gui_x11.cpp).
// Windows are X window ids, as xdotool prints them.
struct SizeHints {
    std::optional<std::pair<int, int>> minimum;  // WM_NORMAL_HINTS, when given
    std::optional<std::pair<int, int>> maximum;
};
// The names of the atoms in a property (_NET_WM_WINDOW_TYPE, _NET_WM_ALLOWED_ACTIONS, ...).
std::vector<std::string> AtomNames(unsigned long window, const std::string& property);
// The 32-bit items of a property (WM_TRANSIENT_FOR, _MOTIF_WM_HINTS, ...); nothing if unset.
std::optional<std::vector<unsigned long>> PropertyItems(unsigned long window, const std::string& property);
std::optional<SizeHints> NormalHints(unsigned long window);
// Mapped, and so are all its ancestors (XGetWindowAttributes: IsViewable).
bool IsMapped(unsigned long window);
// Mapped override-redirect windows (popup menus) directly below the root.
std::vector<unsigned long> ViewablePopups();
std::optional<std::pair<int, int>> WindowOrigin(unsigned long window);
// The X window of one of our GTK windows (realized).
unsigned long XWindowOf(GtkWindow* window);
// Destroys a window as another client can (XDestroyWindow).
void DestroyFromOutside(unsigned long window);
// A window manager has announced itself on the display (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerRunning();

// Set by main once the private X server runs (DISPLAY points at it).
bool DisplayAvailable();
const std::string& ScratchDir();
const std::string& SelfPath();

// Runs a program (found on PATH) and waits for it; true when it ran and succeeded.
bool RunProgram(std::vector<std::string> args);

// Runs xdotool with the arguments; true when it succeeded.
bool XdoTool(const std::vector<std::string>& args);

// Drags files onto the top-level X window `target` and drops them at a point of the screen,
// as a file manager does (gui_xdnd.cpp): what the target answered at each step.
struct DropResult {
    bool aware = false;      // the window takes drops
    bool accepted = false;   // it would take this one at the point
    bool finished = false;   // it said it was done with the drop
    bool succeeded = false;  // ... and took it
    bool served = false;     // it asked for the files' names
};
DropResult DropFiles(unsigned long target, int rootX, int rootY, const std::vector<std::string>& paths);

// The display's pixels (0x00RRGGBB) in a rectangle of the screen, read from the X server.
std::vector<std::uint32_t> ScreenPixels(int x, int y, int width, int height);

// Runs a program and returns its standard output, or nothing when it failed.
std::optional<std::string> ProgramOutput(std::vector<std::string> args);

// The command line that starts this test binary as the second program (gui_client.cpp).
std::vector<std::string> Client(const std::vector<std::string>& args);

// A process started by a test (argv[0] found on PATH), ended when the object goes. Its
// standard input stays open until then (or CloseInput), its standard output is read while
// the host keeps serving.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads output until the text `line` followed by a newline has arrived, keeping the
    // host's event loop running. False at end of output or after the time limit.
    bool WaitForLine(host::IHost& host, const std::string& line, int limitMs = 10000);
    // Reads all output until the child ends, keeping the host running; the exit status.
    int Finish(host::IHost& host, int limitMs = 20000);
    void CloseInput();
    const std::string& Output() const { return output_; }

private:
    bool ReadSome(host::IHost& host, int waitMs);

    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool eof_ = false;
    std::string output_;
};

// A window manager (openbox, as most desktops run one) on the private display while the
// object lives, for the tests of what a desktop does with dialogs, focus and sizes.
class WindowManager {
public:
    // Starts it and waits (keeping the host running) until it has announced itself.
    explicit WindowManager(host::IHost& host);
    bool Running() const { return running_; }

private:
    Child process_;
    bool running_ = false;
};

// The base of every GUI test: a GTK host on the private display, and the events it delivers.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    host::SurfaceId MakeSurface(host::SurfaceKind kind, const host::Rect& rect, const std::string& title,
                                host::SurfaceId owner = host::NO_SURFACE);
    // Presents a whole picture of one colour, or of the given pixels.
    void PresentFill(host::SurfaceId surface, int width, int height, std::uint32_t colour);
    // Waits (at most `limitMs`) for an event that matches; every event seen is kept in
    // `seen`. Returns the matching event.
    std::optional<host::Event> WaitFor(const std::function<bool(const host::Event&)>& match, int limitMs = 5000);
    std::optional<host::Event> WaitForType(host::Event::Type type, host::SurfaceId surface, int limitMs = 5000);
    // Keeps the host running until the screen shows `expected` in the rectangle, or the
    // limit passes; returns what the screen shows last.
    std::vector<std::uint32_t> WaitForScreen(int x, int y, int width, int height,
                                             const std::vector<std::uint32_t>& expected, int limitMs = 5000);
    // Shows a surface and waits until it has the keyboard focus.
    void ShowFocused(host::SurfaceId surface);

    std::unique_ptr<host::IHost> host;
    std::vector<host::Event> seen;
};

}  // namespace gui
