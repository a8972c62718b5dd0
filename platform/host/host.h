// The one seam between the window system and the outside world. The window system draws
// every top-level window into its own 32-bit pixel buffer and hands finished pictures to a
// host; the host shows them (on a display, or nowhere), and feeds input, the clock, the
// clipboard and file choices back. Nothing above platform/win sees this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/pixel_view.h"
#include "platform/host/memory/clipboard_data.h"
#include "platform/host/memory/shared_bytes.h"

namespace host {

using SurfaceId = std::uint64_t;
constexpr SurfaceId NO_SURFACE = 0;

// Pixels are 0x00RRGGBB in native byte order (cairo's RGB24 layout), rows `stride` pixels apart.
using PixelView = gfx::PixelView;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class SurfaceKind {
    Normal,  // a main window with a title bar drawn by the host's window manager
    Dialog,  // a modal dialog or message box, transient for its owner
    Popup,   // a popup menu or drop-down: no decoration, placed at a screen point
};

// One size of a surface's icon: `pixels` hold 0xAARRGGBB, rows top first, each pixel either
// opaque (alpha 0xFF) or fully transparent (alpha 0).
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct SurfaceParams {
    SurfaceKind kind = SurfaceKind::Normal;
    SurfaceId owner = NO_SURFACE;
    std::string title;
    Rect screenRect;  // outer rectangle in screen coordinates
    // What the desktop shows for the window (title bar, task list), in each size it has;
    // empty for none. A host may ignore it.
    std::vector<IconImage> icon;
    // What the window manager lets the user do to a framed surface: resize it by its border,
    // minimize it, maximize it. A surface that cannot be resized keeps the size it is given.
    bool resizable = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
};

enum class MouseButton { Left, Right, Middle };

// Modifier and lock-key state carried with every input event.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// Key codes are the window system's virtual-key codes (VK_*, 'A'..'Z', '0'..'9'). `modifiers`
// hold the state as the event happened, before the event's own key changed it; the window
// system derives the change made by a modifier or lock key's own press or release itself.
struct Event {
    enum class Type {
        KeyDown,      // virtualKey, character (0 when the key produces none), modifiers
        KeyUp,        // virtualKey, modifiers
        ButtonDown,   // button, x, y in surface coordinates
        ButtonUp,     // button, x, y
        MouseMove,    // x, y
        Wheel,        // wheelDelta (120 per notch, positive away from the user), x, y
        FocusIn,      // the surface became the active one
        FocusOut,     // the surface lost activation
        Resized,      // width, height: the host changed the surface's size
        Moved,        // x, y: the surface's new screen position
        CloseRequest, // the user asked to close the surface (title bar, window manager)
        FilesDropped, // files, x, y: files dragged from another program were dropped there
        Destroyed,    // the surface was destroyed from outside the program (another client,
                      // the display): it shows nothing any more and takes no input
        Quit,         // the host is going away: end the program
    };
    Type type = Type::Quit;
    SurfaceId surface = NO_SURFACE;
    int virtualKey = 0;
    std::uint8_t character = 0;  // Latin-1
    bool repeat = false;
    MouseButton button = MouseButton::Left;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wheelDelta = 0;
    KeyModifiers modifiers;
    std::uint64_t timeMs = 0;
    std::vector<std::string> files;  // FilesDropped: local paths, in the order given
};

// One clipboard format offered: its name and its bytes, or what makes them when they are read
// (clipboard_data.h). The text format is named TEXT_FORMAT_NAME and holds Latin-1 text
// without a terminating zero.
struct ClipboardItem {
    std::string format;
    SharedBytes bytes;
    // When set, the bytes are made by it as they are read, and `bytes` is empty.
    std::shared_ptr<const ClipboardRenderer> rendered;

    std::uint64_t Size() const { return rendered ? rendered->Size() : bytes.size(); }
    // The bytes [offset, offset + size) (within Size()) into `out`.
    void Read(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;
    // All of them, made now if they are rendered.
    SharedBytes ReadAll() const;
};
inline constexpr const char* TEXT_FORMAT_NAME = "text/plain";

// Reads an item from its start (a host's own offer, or data it holds whole).
std::unique_ptr<ClipboardReader> ReaderOf(ClipboardItem item);

// The mouse pointer's shape over a surface.
enum class CursorShape { Arrow, IBeam, Wait };

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    SurfaceId owner = NO_SURFACE;
    std::string title;
    std::string initialPath;
};

class IHost {
public:
    virtual ~IHost() = default;

    // Surfaces.
    virtual SurfaceId CreateSurface(const SurfaceParams& params) = 0;
    virtual void DestroySurface(SurfaceId surface) = 0;
    virtual void SetTitle(SurfaceId surface, const std::string& title) = 0;
    virtual void SetRect(SurfaceId surface, const Rect& screenRect) = 0;
    virtual void Show(SurfaceId surface, bool visible) = 0;
    // Shows a surface without giving it the keyboard focus: a tool window beside the window
    // the user works in. A host that cannot tell the difference shows it as Show does.
    virtual void ShowInactive(SurfaceId surface) { Show(surface, true); }
    virtual void Activate(SurfaceId surface) = 0;
    virtual void Present(SurfaceId surface, const PixelView& pixels, const Rect& dirty) = 0;
    virtual Rect ScreenRect() const = 0;
    // The pointer's shape while it is over the surface; a host may ignore it.
    virtual void SetCursorShape(SurfaceId, CursorShape) {}

    // Input and time. WaitEvent returns the next event, or nothing once the absolute
    // deadline (in the host clock's milliseconds) has passed; no deadline waits for input.
    virtual std::optional<Event> WaitEvent(std::optional<std::uint64_t> deadlineMs) = 0;
    virtual std::optional<Event> PollEvent() = 0;
    virtual std::uint64_t NowMs() const = 0;

    // Clipboard shared with other programs.
    virtual void SetClipboard(std::vector<ClipboardItem> items) = 0;
    virtual std::vector<std::string> ClipboardFormats() = 0;
    // The bytes are shared with the host's copy, not copied (rendered ones are made now).
    virtual std::optional<SharedBytes> ReadClipboard(const std::string& format) = 0;
    // The item as it is offered: for this program's own offer the very item it set (its
    // renderer, or its shared bytes), for another program's its bytes as ReadClipboard reads them.
    virtual std::optional<ClipboardItem> ReadClipboardItem(const std::string& format);
    // The format read from its start as it arrives, each piece straight into the reader's
    // memory; null when it is not offered.
    virtual std::unique_ptr<ClipboardReader> OpenClipboardReader(const std::string& format);

    // File chooser: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
};

}  // namespace host
