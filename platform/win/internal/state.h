// The desktop's state, shared by the files of platform/win/core. Other modules keep their own
// state through extension.h and never include this file.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/win/internal/rect_list.h"
#include "platform/win/internal/surface.h"
#include "platform/win/recycling_allocator.h"
#include "platform/win/types.h"

namespace win {
class Desktop;
}

namespace win::internal {

struct WindowClass {
    std::string name;
    WNDCLASSA info{};
    std::vector<BYTE> classExtra;
    std::string menuName;  // owned copy of lpszMenuName when it is a string
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;      // child id; the menu handle of a top-level window
    HINSTANCE instance = nullptr;
    std::string text;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    std::vector<HWND> children;  // in creation (tab) order; the first is drawn first
    RECT rect{0, 0, 0, 0};        // in the parent's client coordinates, screen for top-level
    RECT client{0, 0, 0, 0};      // client rectangle in window coordinates
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    bool desktopWindow = false;
    bool created = false;    // WM_NCCREATE has been answered with TRUE
    bool destroying = false;
    bool iconic = false;
    bool zoomed = false;

    // Invalidation.
    bool needsPaint = false;
    bool needsErase = false;
    bool needsNcPaint = false;
    RectList update;  // client coordinates
    std::uint64_t paintGeneration = 0;  // advanced by BeginPaint and validation

    // Top-level windows: the surface and its pixels.
    host::SurfaceId surface = host::NO_SURFACE;
    PixelBuffer buffer;
    RECT dirty{0, 0, 0, 0};  // buffer coordinates
    HWND lastFocus = nullptr;  // focus to restore on reactivation

    std::unordered_map<std::type_index, std::shared_ptr<void>> moduleData;
};

// One entry of the queue: a posted message, or a host event not yet turned into one. Host
// events are turned into messages only when the queue reaches them, so that they are routed by
// the focus and capture of that moment.
struct QueueEntry {
    MSG msg{};
    bool isHostEvent = false;
    host::Event event;
    bool isInput = false;  // carries a key-state snapshot
    std::uint32_t keys = 0;  // an input message's key state: its index in DesktopState::keySnapshots
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    std::uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct Caret {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    POINT pos{0, 0};
    int hideCount = 1;
    bool blinkOn = true;
    std::uint64_t nextBlink = 0;
    RECT shownRect{0, 0, 0, 0};  // where it was last presented, buffer coordinates
    host::SurfaceId shownSurface = host::NO_SURFACE;
};

struct GlobalBlock {
    host::ByteBuffer bytes;
    UINT flags = 0;
    int locks = 0;
    bool ownedByClipboard = false;
};

struct ClipboardState {
    bool open = false;
    HWND openOwner = nullptr;
    // What this program set, in order: a block, or what makes the format's bytes when they
    // are read (the block is then made only if this program reads the format whole).
    struct Entry {
        UINT format = 0;
        HGLOBAL handle = nullptr;
        std::shared_ptr<const host::ClipboardRenderer> rendered;
    };
    std::vector<Entry> items;
    // Blocks made from host data, with the host's bytes each was made from.
    struct CachedRead {
        UINT format = 0;
        HGLOBAL handle = nullptr;
        host::SharedBytes source;
    };
    std::vector<CachedRead> readCache;
    std::vector<std::string> formatNames;  // index i is format 0xC000 + i
};

struct ClickMemory {
    HWND hwnd = nullptr;
    UINT button = 0;  // the WM_xBUTTONDOWN message
    std::uint64_t time = 0;
    POINT screen{0, 0};
    bool valid = false;
};

struct DesktopState {
    host::IHost* host = nullptr;
    Desktop* owner = nullptr;

    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
    // The window Find found last: most calls ask for the window of the one before.
    // Forgotten before a window leaves `windows`.
    HWND foundHandle = nullptr;
    Window* foundWindow = nullptr;
    std::vector<HWND> topLevels;  // in creation order
    // The pixels of the last top-level window destroyed, for the next one of that size: a dialog
    // opened again, a popup shown at every click, then costs no fresh memory to draw into.
    PixelBuffer spareBuffer;
    std::vector<HWND> zOrder;     // the same windows, the topmost first
    HWND desktopWindow = nullptr;
    std::vector<std::shared_ptr<WindowClass>> classes;  // index i has atom 0xC000 + i
    bool systemClassesDone = false;

    std::deque<QueueEntry, RecyclingAllocator<QueueEntry>> queue;  // its pieces recycled: every message passes
    bool quitPosted = false;
    int quitCode = 0;
    std::function<bool()> idleHandler;
    bool inBusyWork = false;  // the idle handler is called between two slices of work
    std::uint64_t nextPictureMs = 0;  // the earliest time for the next picture (frame clock)
    bool paintWaits = false;          // a paint was held back for the frame clock
    MSG current{};  // the message last retrieved, for GetMessageTime and GetMessagePos

    std::vector<Timer> timers;

    std::array<BYTE, 256> asyncKeys{};   // as the host reported it last
    std::array<BYTE, 256> threadKeys{};  // as of the input message being handled
    // The key states input messages were made in (QueueEntry::keys), a state once for a run of
    // messages made in it; emptied when the queue is, and no host event is being turned into a
    // message. Kept out of the entries, which every message copies several times.
    std::vector<std::array<BYTE, 256>> keySnapshots;
    int translating = 0;  // host events being turned into messages (nested through sends)
    POINT cursor{0, 0};                  // screen
    host::SurfaceId cursorSurface = host::NO_SURFACE;  // the surface the mouse is over
    HCURSOR cursorShape = nullptr;
    ClickMemory lastClick;
    bool altAlone = false;  // Alt is down and no other key was pressed since
    host::KeyModifiers f10Press;  // Shift and Control as F10 last went down

    HWND focus = nullptr;
    HWND active = nullptr;
    // Whether the program is the one the user works in: set by the first activation, cleared
    // when the host takes the activation elsewhere (not when the active window merely goes).
    bool appActive = false;
    HWND capture = nullptr;
    Caret caret;

    std::unordered_map<std::uintptr_t, GlobalBlock> globals;
    ClipboardState clipboard;

    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> modules;  // by slot index, in creation order
    std::vector<void*> moduleAt;  // each module by its slot index (DesktopSlotIndex), null if not made
    std::uintptr_t lastHandle = 0;  // NextHandleValue's last value
};

// The current desktop's state; throws std::logic_error when there is none.
DesktopState& State();
bool HasDesktop();

// A fresh handle value of the current desktop, never reused while it lives. Each desktop
// numbers its handles from a base of its own, so that a stale handle of an earlier desktop is
// not mistaken for a live one.
std::uintptr_t NextHandleValue();
// A base for numbering a desktop's handles, drawn at random at or above `above`.
std::uintptr_t HandleBase(std::uintptr_t above);

std::shared_ptr<WindowClass> FindClass(LPCSTR name);  // by name (any case) or atom
// Lets the standard controls register their classes on a desktop before the first lookup.
void EnsureSystemClasses();

Window* Find(HWND hwnd);  // null unless hwnd is a live window of the current desktop
inline std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// Calls a window's procedure (0 when the window is gone).
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND hwnd);
// Visible itself and all its ancestors.
bool IsReallyVisible(HWND hwnd);
// Enabled itself and all its ancestors.
bool IsReallyEnabled(HWND hwnd);
// The window's top-left corner in its top-level window's coordinates (buffer coordinates).
POINT WindowOriginInTop(HWND hwnd);
// Screen coordinates of the window's top-left corner.
POINT WindowOriginOnScreen(HWND hwnd);

// The queue (queue.cpp).
// `atFrameClock`: paints wait until the host's frame interval has passed since the last
// picture (GetMessage; other input is taken first meanwhile, so what the user cannot see is
// never drawn).
bool PeekInternal(MSG& out, HWND filter, UINT first, UINT last, bool remove, bool allowQuit,
                  bool atFrameClock = false);
void WaitForWork(HWND filter, UINT first, UINT last);

// Geometry (geometry.cpp).
HWND WindowAtInTop(HWND top, POINT windowPoint);  // deepest visible, enabled window there
// Moves a top-level window in the stacking order: to the top (insertAfter null), to the
// bottom (HWND_BOTTOM) or just below another top-level window. The windows it owns always
// stay above it.
void RestackTop(HWND top, HWND insertAfter);
void ApplyWindowRect(HWND hwnd, const RECT& rect, UINT flags, bool fromHost);

// Painting and surfaces (paint.cpp).
void InvalidateWindow(HWND hwnd, const RECT* clientRect, bool erase, bool withChildren);
void InvalidateNonClient(HWND hwnd);
void InvalidateChildrenUnder(const Window& w, const RECT& clientRect, bool erase);
void ClearUpdate(Window& w);
void MarkDirtyBuffer(Window& top, const RECT& bufferRect);
void PresentAll();
bool FindPaintWork(HWND filter, MSG& out);  // sends pending WM_NCPAINT, finds a WM_PAINT
// The pixels of a top-level window for a size; false, with the old size and pixels kept,
// when they cannot be had.
bool ReserveSurfaceBuffer(Window& top, int width, int height);
bool ResizeSurfaceBuffer(Window& top);  // for the window's own size

// Non-client geometry (nonclient.cpp).
void RecalcClient(HWND hwnd);  // WM_NCCALCSIZE
bool HostDecorated(DWORD style, DWORD exStyle, bool child);
void FrameThickness(DWORD style, DWORD exStyle, bool child, int& x, int& y);
LRESULT DefNcCalcSize(HWND hwnd, LPARAM lParam);
LRESULT DefNcPaint(HWND hwnd);
LRESULT DefNcHitTest(HWND hwnd, LPARAM lParam);
bool DefNcMouse(HWND hwnd, UINT msg, WPARAM hitCode, LPARAM lParam);
bool MenuKeyboardEntry(HWND topLevel, UINT character);

// Input (input.cpp).
bool TranslateHostEvent(QueueEntry& entry);  // false when the event yields no message
bool TranslateDrop(QueueEntry& entry);       // WM_DROPFILES for a window that accepts files
void ActivateTop(HWND top, WORD how);
void DeactivateAll();
void ForgetWindowInput(HWND hwnd);

// Timers (timer.cpp).
bool FindDueTimer(HWND filter, bool remove, MSG& out);
void RemoveTimersOf(HWND hwnd);

// Caret (caret.cpp).
void UpdateCaretBlink();
void CaretOwnerGone(HWND hwnd);
std::optional<std::uint64_t> NextCaretBlink();
// The caret rectangle on a surface when it is to be shown now (buffer coordinates).
bool CaretOnSurface(host::SurfaceId surface, RECT& rect);

// Clipboard (clipboard.cpp) and global memory (globalmem.cpp).
void FreeAllGlobals();
GlobalBlock* FindGlobal(HGLOBAL block);
HGLOBAL AllocGlobal(UINT flags, const BYTE* data, SIZE_T size);
// A block made of `bytes` as they are.
HGLOBAL AllocGlobal(UINT flags, host::ByteBuffer bytes);

}  // namespace win::internal
