// A file manager's side of dragging files onto a window: the drag-and-drop protocol of X
// (XDND) spoken as the source, from a connection of its own, so that the program receives the
// drop exactly as it would from a file manager. Kept apart, since Xlib's macros clash with
// host names.
#include "tests/gui/gui_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>

namespace gui {

namespace {

// unique_ptr does not call this for a null display, so a failed XOpenDisplay needs no check here.
struct DisplayCloser {
    void operator()(::Display* d) const { XCloseDisplay(d); }
};

// Holds the window that acts as drag source and selection owner. Requests for the data are
// answered only inside WaitFor, which watches this connection alone and does not run the host, so
// the target's events must be handled elsewhere, as in another process.
class DragSource {
public:
    DragSource() : display(XOpenDisplay(nullptr)) {
        if (!display) return;
        const Window root = DefaultRootWindow(display.get());
        window = XCreateSimpleWindow(display.get(), root, 0, 0, 1, 1, 0, 0, 0);
        // Needed for ServerTime, which waits for a PropertyNotify. Client messages and selection
        // requests arrive without being selected.
        XSelectInput(display.get(), window, PropertyChangeMask);
    }
    // The body runs before the members are destroyed, so the connection is still open here.
    ~DragSource() {
        if (display && window != None) XDestroyWindow(display.get(), window);
    }

    Atom Intern(const char* name) { return XInternAtom(display.get(), name, False); }

    // A timestamp of the server, taken from the property change it reports.
    Time ServerTime() {
        const unsigned char nothing = 0;
        // Appending zero bytes leaves the property's content alone but still makes the server
        // report a change, with its time.
        XChangeProperty(display.get(), window, Intern("CORVANE_TIME"), XA_STRING, 8, PropModeAppend, &nothing, 0);
        XEvent e;
        if (WaitFor([](const XEvent& ev) { return ev.type == PropertyNotify; }, e, 2000)) return e.xproperty.time;
        return CurrentTime;
    }

    void Send(Window target, const char* type, long l1, long l2, long l3, long l4) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = Intern(type);
        e.xclient.format = 32;
        // The source window comes first in each XDND message sent here, so that the target knows
        // whom to answer.
        e.xclient.data.l[0] = static_cast<long>(window);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(display.get(), target, False, NoEventMask, &e);
        XFlush(display.get());
    }

    // Waits for an event that `match` accepts, answering requests for the dragged data on the
    // way; false after `limitMs`.
    bool WaitFor(const std::function<bool(const XEvent&)>& match, XEvent& found, int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            while (XPending(display.get()) > 0) {
                XNextEvent(display.get(), &found);
                if (found.type == SelectionRequest) Serve(found.xselectionrequest);
                if (match(found)) return true;
            }
            // Sleeps only once the queue is empty: events that Xlib has already read would not
            // wake the poll. The 20 ms bound lets the deadline be checked again.
            pollfd fd{ConnectionNumber(display.get()), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        return false;
    }

    // The dragged files as text/uri-list.
    void Serve(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that it gets no data; it stays so for any type other than
        // text/uri-list. The reply is sent either way, so that the requestor is not left waiting.
        reply.xselection.property = None;
        if (request.target == Intern("text/uri-list")) {
            // Older clients may leave the property out; by convention the target's name then
            // serves as the property.
            const Atom property = request.property != None ? request.property : request.target;
            // The data must be in place before the notification goes out, since the requestor
            // reads it on receiving that.
            XChangeProperty(display.get(), request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
            reply.xselection.property = property;
            ++served;
        }
        XSendEvent(display.get(), request.requestor, False, NoEventMask, &reply);
        XFlush(display.get());
    }

    std::unique_ptr<::Display, DisplayCloser> display;
    Window window = None;
    std::string uriList;
    int served = 0;
};

bool IsClientMessage(const XEvent& e, Atom type) { return e.type == ClientMessage && e.xclient.message_type == type; }

}  // namespace

// Walks through the protocol and returns at the first step that fails, so the flags show how far
// the drop came. Without an answer to XdndDrop, for instance, `aware` and `accepted` are true
// while the other flags stay false, `served` included.
DropResult DropFiles(unsigned long target, int rootX, int rootY, const std::vector<std::string>& paths) {
    DropResult result;
    DragSource source;
    if (!source.display) return result;
    for (const std::string& path : paths) {
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        if (uri == nullptr) return result;
        source.uriList += std::string(uri) + "\r\n";
        g_free(uri);
    }
    // A target says it takes drops, and which version of the protocol, on its window.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(source.display.get(), target, source.Intern("XdndAware"), 0, 1, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    if (data == nullptr || count == 0) return result;
    // Speaks the lower of both versions: a target with 4 gets 4, one with 6 gets 5. Xlib stores
    // the 32-bit item as a long, hence the cast.
    const long version = std::min<long>(5, static_cast<long>(*reinterpret_cast<unsigned long*>(data)));
    XFree(data);
    result.aware = true;

    const Time time = source.ServerTime();
    // Ownership is taken before the target hears of the drag, since it may ask for the data from
    // then on.
    XSetSelectionOwner(source.display.get(), source.Intern("XdndSelection"), source.window, time);
    const Atom copy = source.Intern("XdndActionCopy");
    // The version sits in the top byte, 5 giving 0x05000000. The lowest bit stays 0, which says
    // that the types are all in this message.
    source.Send(target, "XdndEnter", version << 24, static_cast<long>(source.Intern("text/uri-list")), 0, 0);
    // x goes into the upper 16 bits and y into the lower: 300, 200 becomes 0x012C00C8. The mask
    // keeps a negative y from overwriting x.
    source.Send(target, "XdndPosition", 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF), static_cast<long>(time),
                static_cast<long>(copy));
    XEvent e;
    const Atom status = source.Intern("XdndStatus");
    if (!source.WaitFor([&](const XEvent& ev) { return IsClientMessage(ev, status); }, e, 5000)) return result;
    result.accepted = (e.xclient.data.l[1] & 1) != 0;
    if (!result.accepted) {
        // Ends the drag for the target, which otherwise would go on waiting for a position or a
        // drop.
        source.Send(target, "XdndLeave", 0, 0, 0, 0);
        return result;
    }
    // The target passes this time on when it asks for the selection, so it must be the one the
    // ownership was taken with.
    source.Send(target, "XdndDrop", 0, static_cast<long>(time), 0, 0);
    const Atom finished = source.Intern("XdndFinished");
    if (!source.WaitFor([&](const XEvent& ev) { return IsClientMessage(ev, finished); }, e, 5000)) return result;
    result.finished = true;
    // The success bit exists only from version 5 on; with an older target, having finished counts
    // as success.
    result.succeeded = version < 5 || (e.xclient.data.l[1] & 1) != 0;
    result.served = source.served > 0;
    return result;
}

}  // namespace gui
