// The desktop: the one object that owns every piece of window-system state (handle tables,
// window classes, the message queue, focus, capture, the caret, timers, the clipboard, key
// state) on top of one host. Constructing a desktop makes it the current one, so the free
// functions of the window system act on it; destroying it destroys the windows still left and
// makes the previous desktop current again. Tests make a fresh one each, so no state leaks
// from one test into the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/host/host.h"
#include "platform/win/types.h"

namespace win {

namespace internal {
struct DesktopState;
}

class Desktop {
public:
    explicit Desktop(host::IHost& host);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    host::IHost& Host() const;

    // Called by GetMessageA and WaitMessage when the host has nothing to deliver and no timer is
    // due (the headless host when its event queue is empty). The handler may feed the host more
    // input or move its clock and return true; returning false (or having no handler) means no
    // more input will come, and the message loop receives WM_QUIT with exit code 0.
    void SetIdleHandler(std::function<bool()> handler);

    internal::DesktopState& State() const { return *state_; }

private:
    std::unique_ptr<internal::DesktopState> state_;
    Desktop* previous_ = nullptr;
};

// The current desktop, or null when there is none.
Desktop* CurrentDesktop();

// Delivers everything pending without blocking: host events turned into input messages,
// posted messages, due timers and paints, each translated and dispatched; then presents the
// dirty parts of every surface. A WM_QUIT stays pending for the next GetMessageA.
void PumpPending();

// For work the program does in slices without returning to its message loop (loading or
// saving a large file): turns the host's events into messages, paints what is invalid and
// presents it, and, when the host has nothing more, lets the idle handler feed input (a script
// or a test). Every other message (input, posted commands, timers, a quit) stays queued in its
// order for the message loop after the work. `claim` is shown each queued message and may take
// one (true): it is removed from the queue and returned (the Esc that stops the work).
std::optional<MSG> PumpWhileBusy(const std::function<bool(const MSG&)>& claim);
// True while PumpWhileBusy calls the idle handler: the program is between two slices of its
// work, not waiting for input.
bool InBusyWork();

// The host surface of a top-level window (NO_SURFACE for a child or a non-window).
host::SurfaceId SurfaceOf(HWND topLevel);

// The pixels of a top-level window (frame included) as the window system last drew them, on
// any host; nothing for a child or a non-window. Valid until the window is resized or
// destroyed. Call after painting has happened (PumpPending).
std::optional<host::PixelView> PixelsOf(HWND topLevel);

// The top-level window shown on a surface, or null.
HWND WindowOfSurface(host::SurfaceId surface);

// The absolute host time (ms) at which the next window timer falls due, or nothing when no
// timer runs. Lets a driver of a virtual clock step exactly from one timer tick to the next.
std::optional<std::uint64_t> NextTimerDueMs();

// Gives back the memory the current desktop keeps for reuse (the pixels of the last top-level
// window destroyed, the last bitmap deleted), as a program going idle for long may; nothing
// that is shown or drawn changes.
void ReleaseSpareMemory();

// Whether a quit was posted and not yet retrieved, and its exit code.
bool QuitPending(int* exitCode = nullptr);

}  // namespace win
