// The one piece of the X protocol the tests speak themselves: a window manager's request to
// close a window. Kept apart, since Xlib's macros (FocusIn, ...) clash with host names.
#include "tests/gui/gui_support.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <gdk/gdkx.h>

namespace gui {

bool RequestClose(const std::string& title) {
    const auto id = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (!id || id->empty()) {
        return false;
    }
    // GDK already loaded Xlib; its functions are looked up there, since the tests link GTK only.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return false;
    }
    const auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
    const auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(xlib, "XSendEvent"));
    const auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XFlush"));
    bool sent = false;
    if (internAtom != nullptr && sendEvent != nullptr && flush != nullptr) {
        Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(std::stoul(*id));
        event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = sendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
        flush(display);
    }
    dlclose(xlib);
    return sent;
}

}  // namespace gui
