// The desktop object: current-desktop switching, handle lookup and module state.
#include "platform/win/desktop.h"

#include <random>
#include <stdexcept>

#include "platform/win/gdi/objects.h"
#include "platform/win/internal/extension.h"
#include "platform/win/internal/state.h"
#include "platform/win/window.h"

namespace win {
namespace {
// Keeps one desktop current through g_current: the constructor sets it and the destructor hands it
// back. Find turns a window handle into its record in the current desktop's map, behind a
// one-entry cache, and the surface, pixel and module data lookups build on it. Module slots pair
// an index that is the same for the whole process with data held per desktop. State throws when no
// desktop is current, so lookups that must work without one ask HasDesktop first.
Desktop* g_current = nullptr;
}

Desktop::Desktop(host::IHost& host) : state_(std::make_unique<internal::DesktopState>()), previous_(g_current) {
    state_->host = &host;
    state_->lastHandle = internal::HandleBase(0x10000);
    state_->owner = this;
    // This has to come before NextHandleValue below, which finds its counter through State(). The
    // old value is already kept in previous_.
    g_current = this;

    // The desktop window stands for the whole screen.
    auto desk = std::make_unique<internal::Window>();
    desk->handle = reinterpret_cast<HWND>(internal::NextHandleValue());
    desk->desktopWindow = true;
    desk->created = true;
    desk->style = WS_VISIBLE;
    const host::Rect screen = host.ScreenRect();
    desk->rect = RECT{screen.left, screen.top, screen.right, screen.bottom};
    desk->client = RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    state_->desktopWindow = desk->handle;
    // The key can be read here whichever argument is evaluated first, because std::move is just a
    // cast and the pointer leaves desk inside emplace.
    state_->windows.emplace(internal::Key(desk->handle), std::move(desk));
}

Desktop::~Desktop() {
    // This desktop must be current while its windows and modules go away, whichever desktop was
    // current before.
    Desktop* const outer = g_current;
    g_current = this;
    // The loop ends only if each successful DestroyWindow shortens topLevels. On FALSE it stops,
    // since the same last handle would come up again and again.
    while (!state_->topLevels.empty()) {
        const HWND last = state_->topLevels.back();
        if (DestroyWindow(last) == FALSE) {
            break;
        }
    }
    state_->topLevels.clear();
    state_->zOrder.clear();
    // Whatever refused to go (a window whose destruction was already under way) goes now,
    // while its module data can still reach this desktop.
    for (auto it = state_->windows.begin(); it != state_->windows.end();) {
        if (it->second->desktopWindow) {
            ++it;
        } else {
            // Find may still hold this window in its cache; without the reset it could hand out a
            // pointer to a freed record.
            state_->foundHandle = nullptr;
            auto owned = std::move(it->second);
            // The record leaves the map before it is destroyed, so module data that calls Find
            // while going away gets null and not a half-destroyed window.
            it = state_->windows.erase(it);
            owned.reset();
        }
    }
    while (!state_->modules.empty()) {
        auto module = std::move(state_->modules.back().second);
        // Modules go in reverse order of adding. The slot is cleared first, so FindDesktopSlot
        // answers null while the module's own destructor runs.
        state_->moduleAt[state_->modules.back().first] = nullptr;
        state_->modules.pop_back();
        module.reset();
    }
    // The blocks go after the modules, whose destructors may still use them, and while g_current
    // is still this desktop.
    internal::FreeAllGlobals();
    // With A created before B, destroying B while it is current makes A current again.
    g_current = outer == this ? previous_ : outer;
}

host::IHost& Desktop::Host() const { return *state_->host; }

void Desktop::SetIdleHandler(std::function<bool()> handler) { state_->idleHandler = std::move(handler); }

Desktop* CurrentDesktop() { return g_current; }

host::SurfaceId SurfaceOf(HWND topLevel) {
    if (!internal::HasDesktop()) {
        return host::NO_SURFACE;
    }
    const internal::Window* w = internal::Find(topLevel);
    return w != nullptr ? w->surface : host::NO_SURFACE;
}

std::optional<host::PixelView> PixelsOf(HWND topLevel) {
    const internal::Window* w = internal::HasDesktop() ? internal::Find(topLevel) : nullptr;
    // Only a top-level window has pixels to give; a child or the desktop window yields nothing.
    if (w == nullptr || w->desktopWindow || internal::TopLevelOf(topLevel) != topLevel) {
        return std::nullopt;
    }
    const internal::PixelBuffer& b = w->buffer;
    return host::PixelView{b.pixels.data(), b.width, b.height, b.width};
}

HWND WindowOfSurface(host::SurfaceId surface) {
    // Windows without a surface hold NO_SURFACE too, so searching for that value would match one
    // of them by accident.
    if (!internal::HasDesktop() || surface == host::NO_SURFACE) {
        return nullptr;
    }
    for (HWND top : internal::State().topLevels) {
        const internal::Window* w = internal::Find(top);
        if (w != nullptr && w->surface == surface) {
            return top;
        }
    }
    return nullptr;
}

bool QuitPending(int* exitCode) {
    internal::DesktopState& s = internal::State();
    if (exitCode != nullptr) {
        *exitCode = s.quitCode;
    }
    // The quit stays pending after this call, and the exit code is written even when no quit was
    // posted.
    return s.quitPosted;
}

namespace internal {

DesktopState& State() {
    if (g_current == nullptr) {
        throw std::logic_error("window system used without a desktop");
    }
    return g_current->State();
}

bool HasDesktop() { return g_current != nullptr; }

std::uintptr_t NextHandleValue() {
    // Multiples of 4, well above the integer-resource range.
    DesktopState& s = State();
    // Windows and global memory blocks draw from this one counter, so their handles never coincide
    // within a desktop.
    s.lastHandle += 4;
    return s.lastHandle;
}

std::uintptr_t HandleBase(std::uintptr_t above) {
    // 2^40 apart at most, multiples of 4: far more handles than a desktop makes fit between
    // two bases, and even shifted left by a few bits they fit a pointer.
    std::random_device entropy;
    // A draw of 0x1237 loses its two low bits and becomes 0x1234; above 0x10000 that makes the
    // base 0x11234 and the first handle 0x11238.
    const std::uint64_t drawn = (std::uint64_t{entropy()} << 32 | entropy()) % (std::uint64_t{1} << 40);
    return above + (drawn & ~std::uint64_t{3});
}

Window* Find(HWND hwnd) {
    if (hwnd == nullptr || g_current == nullptr) {
        return nullptr;
    }
    DesktopState& s = g_current->State();
    // A null hwnd has already returned, so setting foundHandle to null is enough to empty the
    // cache.
    if (hwnd == s.foundHandle) return s.foundWindow;
    const auto it = s.windows.find(Key(hwnd));
    if (it == s.windows.end() || it->second == nullptr) return nullptr;
    s.foundHandle = hwnd;
    s.foundWindow = it->second.get();
    return s.foundWindow;
}

std::shared_ptr<void>* WindowSlot(HWND hwnd, std::type_index type) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return nullptr;
    }
    // The first request for a type creates an empty entry, so a non-null result means the window
    // exists, not that data has been stored.
    return &w->moduleData[type];
}

}  // namespace internal

void ReleaseSpareMemory() {
    internal::State().spareBuffer = internal::PixelBuffer{};
    gdi::ReleaseSpareBitmap();
}

std::size_t NewDesktopSlotIndex() {
    static std::size_t count = 0;
    return count++;
}

void* FindDesktopSlot(std::size_t index) {
    const std::vector<void*>& at = internal::State().moduleAt;
    return index < at.size() ? at[index] : nullptr;
}

void AddDesktopSlot(std::size_t index, std::shared_ptr<void> data) {
    internal::DesktopState& s = internal::State();
    if (s.moduleAt.size() <= index) s.moduleAt.resize(index + 1, nullptr);
    // The raw pointer is taken before the next line moves data away. moduleAt only looks up;
    // modules holds the ownership.
    s.moduleAt[index] = data.get();
    s.modules.emplace_back(index, std::move(data));
}

}  // namespace win
