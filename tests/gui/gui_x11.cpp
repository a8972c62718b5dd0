// What the tests ask the X server and the window manager themselves: a window manager's close
// request, the properties a window gives the window manager (and the ones the manager sets),
// and a window destroyed by another client. Kept apart, since Xlib's macros (FocusIn, ...)
// clash with host names.
#include "tests/gui/gui_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace gui {

namespace {

::Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// False makes the server create an unknown name, so asking for a property that nobody has set
// still uses a valid atom.
Atom Intern(const char* name) { return XInternAtom(XDisplay(), name, False); }

// The 32-bit items of a property (atoms, windows, cardinals), or nothing when it is not set.
std::optional<std::vector<unsigned long>> LongItems(unsigned long window, const char* property) {
    ::Display* display = XDisplay();
    // Lets the server finish earlier requests on this connection first, so that properties set
    // just before are seen.
    XSync(display, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The window may be gone already. Untrapped, the resulting X error would reach GDK's handler,
    // which ends the program; here it just leads to nullopt.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    // The length counts 32-bit units, so at most 1024 items are read and a longer property is cut
    // there.
    const int status = XGetWindowProperty(display, window, Intern(property), 0, 1024, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    std::optional<std::vector<unsigned long>> items;
    // A type of None means the property is not set. Items of 8 or 16 bits are turned down, since
    // the cast below would misread them. A property that is set but empty gives an empty vector,
    // not nullopt.
    if (status == Success && type != None && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib widens 32-bit items to long
        items.emplace(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

}  // namespace

bool RequestClose(const std::string& title) {
    // xdotool takes the name as a regular expression: the anchors demand the whole title, and
    // special characters in it keep their pattern meaning.
    const auto id = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (!id || id->empty()) {
        return false;
    }
    ::Display* display = XDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    // stoul stops at the first newline, so of "4194307\n4194310\n" the window 4194307 is asked.
    event.xclient.window = static_cast<Window>(std::stoul(*id));
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window. True says the message was sent, not that the window closed.
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(display);
    return sent;
}

// An unset property and an empty one both give an empty list; use PropertyItems to tell them
// apart.
std::vector<std::string> AtomNames(unsigned long window, const std::string& property) {
    std::vector<std::string> names;
    for (const unsigned long atom : LongItems(window, property.c_str()).value_or(std::vector<unsigned long>{})) {
        if (char* name = XGetAtomName(XDisplay(), static_cast<Atom>(atom)); name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::optional<std::vector<unsigned long>> PropertyItems(unsigned long window, const std::string& property) {
    return LongItems(window, property.c_str());
}

std::optional<SizeHints> NormalHints(unsigned long window) {
    XSizeHints hints{};
    long supplied = 0;
    XSync(XDisplay(), False);
    if (XGetWMNormalHints(XDisplay(), window, &hints, &supplied) == 0) {
        return std::nullopt;
    }
    SizeHints out;
    // Only the fields whose flag is set carry a value, so a missing limit stays empty instead of
    // reading as 0 x 0.
    if ((hints.flags & PMinSize) != 0) out.minimum = std::pair{hints.min_width, hints.min_height};
    if ((hints.flags & PMaxSize) != 0) out.maximum = std::pair{hints.max_width, hints.max_height};
    return out;
}

// A window that no longer exists counts as not mapped: the error is trapped and the call returns
// 0.
bool IsMapped(unsigned long window) {
    XWindowAttributes attributes{};
    XSync(XDisplay(), False);
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    const Status got = XGetWindowAttributes(XDisplay(), window, &attributes);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return got != 0 && attributes.map_state == IsViewable;
}

std::vector<unsigned long> ViewablePopups() {
    ::Display* display = XDisplay();
    XSync(display, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> popups;
    // The server lists children from the bottom of the stack to the top, so the last popup
    // returned is the topmost one.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return popups;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // Override-redirect windows are those the window manager leaves alone. Windows one pixel
        // wide are left out.
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.override_redirect &&
            attributes.map_state == IsViewable && attributes.width > 1) {
            popups.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return popups;
}

// Translates the window's own corner to the root. The position in its attributes would be relative
// to its parent, which is a frame once a window manager has wrapped it.
std::optional<std::pair<int, int>> WindowOrigin(unsigned long window) {
    ::Display* display = XDisplay();
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) == 0) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

// Gives 0 while the widget has no GDK window, that is before it is realized.
unsigned long XWindowOf(GtkWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    return gdkWindow != nullptr ? GDK_WINDOW_XID(gdkWindow) : 0;
}

// Goes past GTK, which can learn of the loss only from the server's event. After the XSync the
// window is gone on the server, but that event may still wait to be handled.
void DestroyFromOutside(unsigned long window) {
    XDestroyWindow(XDisplay(), window);
    XSync(XDisplay(), False);
}

bool WindowManagerRunning() {
    const auto check = LongItems(DefaultRootWindow(XDisplay()), "_NET_SUPPORTING_WM_CHECK");
    // The property names a window of the manager, so an empty list or an id of 0 counts as no
    // manager.
    return check && !check->empty() && check->front() != 0;
}

}  // namespace gui
