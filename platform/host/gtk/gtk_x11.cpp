// The one piece of Xlib the GTK host uses itself: an error handler in front of GDK's. Kept
// apart, since Xlib's macros clash with the host's names.
// The host's own header first: Xlib's macros would spoil its names.
#include "platform/host/gtk/gtk_host_impl.h"

#include <gdk/gdkx.h>

namespace host::gtk {

namespace {

XErrorHandler gdkErrorHandler = nullptr;

int OnXError(::Display* display, XErrorEvent* error) {
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        gdk_x11_window_lookup_for_display(gdk_x11_lookup_xdisplay(display), error->resourceid) != nullptr) {
        return 0;  // a window of ours that another client destroyed
    }
    return gdkErrorHandler != nullptr ? gdkErrorHandler(display, error) : 0;
}

}  // namespace

void ExpectErrorsOfDestroyedWindows(GdkDisplay* display) {
    if (!GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    const XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError) {
        gdkErrorHandler = previous;
    }
}

}  // namespace host::gtk
