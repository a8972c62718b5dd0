// The second program of the GUI tests: this test binary started with --client.
//   read <format>            prints the clipboard's <format> ("text": UTF8_STRING, raw)
//   offer <format> <file>    puts the file's bytes on the clipboard (as UTF-8 text for
//                            "text"), prints "ready" and serves until its input closes
//   manager <format>         runs as the desktop's clipboard manager: when a program asks it
//                            to keep its clipboard (SAVE_TARGETS), reads <format> from it,
//                            prints the bytes in hexadecimal and ends
//   scale-probe <x> <y>      shows an 8x4 checkerboard through the GTK host at a screen
//                            point (GDK_SCALE as the caller set it), prints "ready" and
//                            runs until its input closes
#include <gtk/gtk.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/gtk/gtk_host.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace gui {

namespace {

GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

bool InputClosed() {
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
        return false;
    }
    char c;
    return read(0, &c, 1) <= 0;
}

void WriteAll(const void* data, std::size_t size) {
    std::fwrite(data, 1, size, stdout);
    std::fflush(stdout);
}

int Read(const std::string& format) {
    // Text as a plain X client such as xclip reads it: the UTF8_STRING target, untouched.
    const std::string target = format == "text" ? "UTF8_STRING" : format;
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(Clipboard(), gdk_atom_intern(target.c_str(), FALSE));
    if (data == nullptr || gtk_selection_data_get_length(data) < 0) {
        return 2;
    }
    WriteAll(gtk_selection_data_get_data(data), static_cast<std::size_t>(gtk_selection_data_get_length(data)));
    gtk_selection_data_free(data);
    return 0;
}

struct Offered {
    std::string format;
    std::vector<guchar> bytes;
    bool lost = false;
};

void Serve(GtkClipboard*, GtkSelectionData* data, guint, gpointer offered) {
    const auto* o = static_cast<Offered*>(offered);
    gtk_selection_data_set(data, gdk_atom_intern(o->format.c_str(), FALSE), 8, o->bytes.data(),
                           static_cast<gint>(o->bytes.size()));
}

void Lost(GtkClipboard*, gpointer offered) { static_cast<Offered*>(offered)->lost = true; }

int Offer(const std::string& format, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    Offered offered{format, std::vector<guchar>(std::istreambuf_iterator<char>(in), {})};
    if (format == "text") {
        const std::string text(offered.bytes.begin(), offered.bytes.end());
        gtk_clipboard_set_text(Clipboard(), text.c_str(), static_cast<gint>(text.size()));
    } else {
        const GtkTargetEntry target{const_cast<gchar*>(format.c_str()), 0, 0};
        if (!gtk_clipboard_set_with_data(Clipboard(), &target, 1, Serve, Lost, &offered)) {
            return 2;
        }
    }
    std::puts("ready");
    std::fflush(stdout);
    while (!InputClosed()) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(2000);
    }
    if (format != "text" && !offered.lost) {
        gtk_clipboard_clear(Clipboard());
    }
    return 0;
}

// The next event for `window` of `type`, waiting at most five seconds.
bool NextEventOf(Display* d, Window window, int type, XEvent& e) {
    for (int waited = 0; waited < 5000; waited += 5) {
        if (XCheckTypedWindowEvent(d, window, type, &e)) return true;
        g_usleep(5000);
    }
    return false;
}

// A format of the clipboard read whole, in pieces when the owner sends them so.
bool ReadSelection(Display* d, Window window, Atom selection, Atom target, std::vector<unsigned char>& out) {
    const Atom property = XInternAtom(d, "MANAGER_READ", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    XConvertSelection(d, selection, target, property, window, CurrentTime);
    XEvent e;
    if (!NextEventOf(d, window, SelectionNotify, e) || e.xselection.property == None) return false;
    // Notices of the property set before the answer are not pieces of it.
    while (XCheckTypedWindowEvent(d, window, PropertyNotify, &e)) {
    }
    bool pieces = false;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, window, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &items, &after,
                           &data);
        const bool announce = type == incr;
        if (!announce && data != nullptr) out.insert(out.end(), data, data + items);
        if (data != nullptr) XFree(data);
        if (announce) {
            pieces = true;
        } else if (!pieces || items == 0) {
            return true;
        }
        do {
            if (!NextEventOf(d, window, PropertyNotify, e)) return false;
        } while (e.xproperty.atom != property || e.xproperty.state != PropertyNewValue);
    }
}

int Manager(const std::string& format) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 3;
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, window, PropertyChangeMask);
    const Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    XSetSelectionOwner(d, manager, window, CurrentTime);
    if (XGetSelectionOwner(d, manager) != window) return 2;
    std::puts("ready");
    std::fflush(stdout);
    XEvent e;
    while (!InputClosed()) {
        if (!XCheckTypedWindowEvent(d, window, SelectionRequest, &e)) {
            g_usleep(2000);
            continue;
        }
        const XSelectionRequestEvent r = e.xselectionrequest;
        std::vector<unsigned char> kept;
        const bool ok = r.target == XInternAtom(d, "SAVE_TARGETS", False) &&
                        ReadSelection(d, window, XInternAtom(d, "CLIPBOARD", False),
                                      XInternAtom(d, format.c_str(), False), kept);
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.property = ok ? r.property : None;
        reply.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
        if (!ok) continue;
        for (const unsigned char b : kept) std::printf("%02X", b);
        std::puts("");
        break;
    }
    XCloseDisplay(d);
    return 0;
}

int ScaleProbe(int x, int y) {
    int argc = 1;
    char name[] = "probe";
    char* args[] = {name, nullptr};
    char** argv = args;
    auto host = host::CreateGtkHost(argc, argv);
    if (!host) {
        return 3;
    }
    host::SurfaceParams params;
    params.kind = host::SurfaceKind::Popup;
    params.screenRect = host::Rect{x, y, x + 8, y + 4};
    const host::SurfaceId surface = host->CreateSurface(params);
    std::vector<std::uint32_t> pixels(8 * 4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col) {
            pixels[row * 8 + col] = ((row + col) % 2 == 0) ? 0xFF0000u : 0x0000FFu;
        }
    }
    host->Show(surface, true);
    host->Present(surface, host::PixelView{pixels.data(), 8, 4, 8}, host::Rect{0, 0, 8, 4});
    std::puts("ready");
    std::fflush(stdout);
    while (!InputClosed()) {
        host->WaitEvent(host->NowMs() + 5);
    }
    return 0;
}

}  // namespace

int RunClient(int argc, char** argv) {
    if (argc < 1) {
        return 1;
    }
    const std::string mode = argv[0];
    if (mode == "manager" && argc == 2) {
        return Manager(argv[1]);
    }
    if (mode == "scale-probe" && argc == 3) {
        return ScaleProbe(std::stoi(argv[1]), std::stoi(argv[2]));
    }
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        return 3;
    }
    if (mode == "read" && argc == 2) {
        return Read(argv[1]);
    }
    if (mode == "offer" && argc == 3) {
        return Offer(argv[1], argv[2]);
    }
    return 1;
}

}  // namespace gui
