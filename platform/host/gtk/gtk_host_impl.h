// The GTK host's inner parts, shared by its source files: one GTK window with a drawing area
// per surface, a queue of translated input events, and the clipboard shared with other programs.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host::gtk {

// Releases a cairo surface when its owner goes.
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using CursorPtr = std::unique_ptr<GdkCursor, ObjectDeleter>;

class GtkHost;

// The time of the last key press on one of the host's windows, given to the window manager
// once the presses are taken instead of at each (gtk_user_time.cpp).
class KeyPressTimes {
public:
    KeyPressTimes(GtkHost& host, GdkDisplay* display);
    ~KeyPressTimes();
    KeyPressTimes(const KeyPressTimes&) = delete;
    KeyPressTimes& operator=(const KeyPressTimes&) = delete;

    // Keeps the time of an X key press on a window of ours, and takes it off the event.
    void Take(void* xevent, GdkWindow* window);
    // Writes the latest press's time for the window manager, if one is not written yet.
    void Tell();

private:
    GtkHost& host_;
    GdkDisplay* display_;
    int inputOpcode_ = -1;     // the input extension's, whose events carry the keys
    bool filtering_ = false;
    unsigned long window_ = 0;  // the top-level X window of the last press
    unsigned long time_ = 0;
    bool pending_ = false;
};

class X11Clipboard;  // gtk_x11_clipboard.h

// Frees the clipboard where its type is known (gtk_clipboard.cpp).
struct X11ClipboardDeleter {
    void operator()(X11Clipboard* clipboard) const;
};
std::unique_ptr<X11Clipboard, X11ClipboardDeleter> MakeClipboard(GdkDisplay* display);
// Hands what the program offers to a clipboard manager, if one runs, before the program goes.
void StoreClipboard(X11Clipboard& clipboard);

struct GtkSurface {
    GtkHost* host = nullptr;
    SurfaceId id = NO_SURFACE;
    SurfaceKind kind = SurfaceKind::Normal;
    GtkWidget* window = nullptr;  // owned: destroyed with the surface; null once destroyed
                                  // from outside
    GtkWidget* area = nullptr;    // the drawing area inside `window`
    bool fixedSize = false;       // the user cannot resize it: it keeps its content's size
    GdkWMFunction functions = GDK_FUNC_ALL;  // what the window manager may offer on its frame
    Rect rect;                    // screen rectangle as last set or reported
    bool visible = false;
    bool wantFocus = false;       // give the keyboard focus once the window is mapped
    // The presented picture at device resolution (width and height times `scale`), with the
    // device scale set so that it is addressed in the window system's pixels.
    CairoSurfacePtr image;
    int imageWidth = 0;
    int imageHeight = 0;
    int scale = 1;
    double smoothWheel = 0;       // smooth-scroll travel not yet delivered as a notch
    CursorShape cursor = CursorShape::Arrow;
};

class GtkHost final : public IHost {
public:
    explicit GtkHost(GdkDisplay* display);
    ~GtkHost() override;
    GtkHost(const GtkHost&) = delete;
    GtkHost& operator=(const GtkHost&) = delete;

    SurfaceId CreateSurface(const SurfaceParams& params) override;
    void DestroySurface(SurfaceId surface) override;
    void SetTitle(SurfaceId surface, const std::string& title) override;
    void SetRect(SurfaceId surface, const Rect& screenRect) override;
    void Show(SurfaceId surface, bool visible) override;
    void ShowInactive(SurfaceId surface) override;
    void Activate(SurfaceId surface) override;
    void Present(SurfaceId surface, const PixelView& pixels, const Rect& dirty) override;
    Rect ScreenRect() const override;
    void SetCursorShape(SurfaceId surface, CursorShape shape) override;

    std::optional<Event> WaitEvent(std::optional<std::uint64_t> deadlineMs) override;
    std::optional<Event> PollEvent() override;
    std::uint64_t NowMs() const override;
    std::uint32_t FrameIntervalMs() const override;

    void SetClipboard(std::vector<ClipboardItem> items) override;
    std::vector<std::string> ClipboardFormats() override;
    std::optional<SharedBytes> ReadClipboard(const std::string& format) override;
    std::optional<ClipboardItem> ReadClipboardItem(const std::string& format) override;
    std::unique_ptr<ClipboardReader> OpenClipboardReader(const std::string& format) override;

    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;

    // Used by the signal handlers.
    void Push(Event event);
    Event Make(Event::Type type, const GtkSurface& surface) const;
    KeyModifiers ModifiersOf(GdkModifierType state) const;
    GtkSurface* Find(SurfaceId surface);
    // Whether this top-level GDK window is one of the surfaces'.
    bool Owns(GdkWindow* window) const;
    // Gives the window manager the time of the last key press before it sees more of us.
    void TellUserTime() { keyPressTimes_->Tell(); }
    GdkDisplay* Display() const { return display_; }
    std::set<std::uint16_t>& KeysDown() { return keysDown_; }
    // X keeps no Scroll Lock state that every server reports, so the host counts the presses.
    void ToggleScrollLock() { scrollLock_ = !scrollLock_; }
    // The display went away: deliver Quit.
    void DisplayClosed();
    // Shows the surface's pointer shape on its drawing area (once that has a window).
    void ApplyCursor(GtkSurface& s);
    // Gives the surface a picture buffer of this size at the window's current scale,
    // keeping what it shows; false (the old buffer kept) when there is no memory for it.
    bool EnsureImage(GtkSurface& s, int width, int height);

private:
    void GiveFocus(GtkSurface& s);

    GdkDisplay* display_;
    gulong closedHandler_ = 0;
    SurfaceId nextSurface_ = 1;
    std::map<SurfaceId, std::unique_ptr<GtkSurface>> surfaces_;
    std::deque<Event> events_;
    std::set<std::uint16_t> keysDown_;  // hardware key codes held, to mark auto-repeat
    bool scrollLock_ = false;
    std::unique_ptr<X11Clipboard, X11ClipboardDeleter> clipboard_;
    std::map<CursorShape, CursorPtr> cursors_;
    std::unique_ptr<KeyPressTimes> keyPressTimes_;
};

// Another client may destroy one of our windows at any time, and GDK may still make requests
// on it until it reads the news: the X server's complaints about windows GDK knows are let
// pass, every other error goes to GDK's own handler as before (gtk_x11.cpp).
void ExpectErrorsOfDestroyedWindows(GdkDisplay* display);

// Signal wiring of one surface's window and drawing area (gtk_input.cpp).
void ConnectInput(GtkSurface& s);
// A main window's drawing area as a target for files dropped from other programs (gtk_drop.cpp).
void ConnectDrop(GtkSurface& s);

}  // namespace host::gtk
