// The GTK host's clipboard on an X display, spoken in the selection protocol on GDK's own
// connection, so that each piece another program reads goes from the offered bytes (or what
// renders them) straight into the request sent to the server, and each piece this program
// reads goes straight into the reader's memory (gtk_clipboard.cpp). Included after the host's
// own headers only: Xlib's macros would spoil their names.
#pragma once

#include <gdk/gdk.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host::gtk {

struct XData;

class X11Clipboard {
public:
    // On a display that is not X, what is offered stays within this program.
    explicit X11Clipboard(GdkDisplay* display);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Takes the clipboard with these items (none: gives it up).
    void SetOffer(std::vector<ClipboardItem> items);
    // Whether this program still offers something.
    bool Offering() const;
    // Hands what is offered to a clipboard manager, if one runs, so that it outlives the
    // program; waits for it a few seconds at most.
    void Store();
    std::vector<std::string> Formats();
    // This program's own item as it set it, or another program's bytes read whole.
    std::optional<ClipboardItem> ReadItem(const std::string& format);
    // The format read from its start as it arrives; null when it is not offered.
    std::unique_ptr<ClipboardReader> OpenReader(const std::string& format);

private:
    struct State;
    struct Transfer;
    class Reader;

    static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent* event, gpointer self);
    static gboolean OnTimer(gpointer self);
    // Waits on the display connection for an event that `match` accepts; false after a
    // silence of a few seconds.
    bool WaitFor(XEvent& event, bool (*match)(const XEvent&, const void*), const void* arg);
    Time ServerTime();
    const ClipboardItem* Offered(const std::string& format) const;
    bool Handle(XEvent& e);
    void Serve(const XSelectionRequestEvent& r);
    bool Convert(Window requestor, Atom target, Atom property);
    void SendPiece(Transfer& t);
    void Finish(std::size_t index);
    XData GetProperty(Window window, Atom property, bool remove);
    std::optional<XData> Request(Atom target, Atom property);
    std::optional<XData> NextIncoming(Atom property);
    std::unique_ptr<ClipboardReader> OpenReader(Atom target);
    std::optional<SharedBytes> ReadWhole(Atom target);

    std::unique_ptr<State> s_;
};

}  // namespace host::gtk
