// When the user last acted, for the window manager's focus rules (_NET_WM_USER_TIME). GDK
// writes it at every key press, and where no window manager runs it first asks the root
// window for one, each time: a round trip to the server per press, which a burst of keys waits
// on one after the other. The host takes the time off the presses on its own windows and
// writes only the latest, before it waits for more input or shows a window, which is all the
// window manager reads it for.
// The host's own header first: Xlib's macros would spoil its names.
#include "platform/host/gtk/gtk_host_impl.h"

#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

namespace host::gtk {

namespace {

GdkFilterReturn OnXEvent(GdkXEvent* xevent, GdkEvent* event, gpointer data) {
    static_cast<KeyPressTimes*>(data)->Take(xevent, event != nullptr ? event->any.window : nullptr);
    return GDK_FILTER_CONTINUE;
}

}  // namespace

KeyPressTimes::KeyPressTimes(GtkHost& host, GdkDisplay* display) : host_(host), display_(display) {
    if (!GDK_IS_X11_DISPLAY(display_)) {
        return;
    }
    int event = 0, error = 0;
    if (!XQueryExtension(gdk_x11_display_get_xdisplay(display_), "XInputExtension", &inputOpcode_, &event, &error)) {
        inputOpcode_ = -1;
    }
    gdk_window_add_filter(nullptr, OnXEvent, this);
    filtering_ = true;
}

KeyPressTimes::~KeyPressTimes() {
    if (filtering_) {
        gdk_window_remove_filter(nullptr, OnXEvent, this);
    }
}

void KeyPressTimes::Take(void* xevent, GdkWindow* window) {
    auto& e = *static_cast<XEvent*>(xevent);
    Time* time = nullptr;
    if (e.type == KeyPress) {
        time = &e.xkey.time;  // a server without the input extension
    } else if (e.type == GenericEvent && e.xcookie.extension == inputOpcode_ && e.xcookie.evtype == XI_KeyPress &&
               e.xcookie.data != nullptr) {
        time = &static_cast<XIDeviceEvent*>(e.xcookie.data)->time;
    }
    if (time == nullptr || *time == CurrentTime || window == nullptr) {
        return;
    }
    GdkWindow* top = gdk_window_get_toplevel(window);
    if (!host_.Owns(top)) {
        return;  // the file chooser's own windows keep GDK's handling
    }
    window_ = gdk_x11_window_get_xid(top);
    time_ = *time;
    pending_ = true;
    *time = CurrentTime;  // GDK writes no user time for a press without one
}

void KeyPressTimes::Tell() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    // The window may have gone since the press.
    if (GdkWindow* top = gdk_x11_window_lookup_for_display(display_, window_); top != nullptr) {
        gdk_x11_window_set_user_time(top, static_cast<guint32>(time_));
    }
}

}  // namespace host::gtk
