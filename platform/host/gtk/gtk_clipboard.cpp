// The clipboard shared with other programs, spoken directly in the X selection protocol on
// GDK's connection (the conventions every X client follows for CLIPBOARD: TARGETS,
// TIMESTAMP, MULTIPLE and incremental transfers in pieces for large data).
//
// What the window system copies is offered under each format's own name ("BinaryData" as a
// target of that name) and, for text, under every text target, as UTF-8 or as Latin-1. Each
// piece another program reads goes straight from the offered bytes, or from what renders
// them, into the request the display server is sent; what this program reads of another's
// goes from each arriving piece straight into the reader's memory. Serving runs from the main
// loop, a piece each time the other program has taken the last one; reading waits on the
// display connection alone, for as long as the other program keeps sending.
// The host's own header first: Xlib's macros would spoil its names.
#include "platform/host/gtk/gtk_host_impl.h"
#include "platform/host/gtk/gtk_x11_clipboard.h"

#include <gdk/gdkx.h>
#include <poll.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/host/gtk/gtk_text.h"

namespace host::gtk {

namespace {

using Clock = std::chrono::steady_clock;

// The largest piece of an incremental transfer. Each piece costs the two programs a round
// trip through the server, so pieces are large; the server's request limit bounds them.
constexpr std::size_t PIECE = std::size_t{1} << 20;
// How long the other program may be silent before a transfer is given up.
constexpr auto PATIENCE = std::chrono::seconds(5);
// The properties that hold what this program asks for, used in turn, so that what a program
// still sends for a transfer given up lands where no later one looks.
constexpr int READ_PROPERTIES = 4;

enum class Encoding { Raw, Utf8 };

// Whether a run of Latin-1 holds nothing but ASCII (so it is its own UTF-8).
bool IsAscii(const std::uint8_t* bytes, std::size_t size) {
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < size; ++i) any |= bytes[i];
    return (any & 0x80) == 0;
}

// Latin-1 as UTF-8 into `out` (which holds twice the bytes); the length written.
std::size_t Latin1ToUtf8Into(const std::uint8_t* bytes, std::size_t size, std::uint8_t* out) {
    std::uint8_t* p = out;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = bytes[i];
        if (c < 0x80) {
            *p++ = c;
        } else {
            *p++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
            *p++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        }
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace

// Property data as Xlib hands it over, freed when it goes.
struct XData {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;  // in bytes, for 8-bit data
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;

    XData() = default;
    XData(XData&& other) noexcept { *this = std::move(other); }
    XData& operator=(XData&& other) noexcept {
        if (this != &other) {
            Free();
            bytes = std::exchange(other.bytes, nullptr);
            size = std::exchange(other.size, 0);
            type = other.type;
            format = other.format;
            items = other.items;
        }
        return *this;
    }
    ~XData() { Free(); }
    void Free() {
        if (bytes != nullptr) XFree(bytes);
        bytes = nullptr;
    }
};

// One incremental transfer to another program.
struct X11Clipboard::Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    ClipboardItem item;
    Encoding encoding = Encoding::Raw;
    std::uint64_t offset = 0;  // in the item's bytes
    bool ended = false;        // the closing empty piece was sent
    std::vector<std::uint8_t> buffer;
    Clock::time_point last;
};

class X11Clipboard::Reader final : public ClipboardReader {
public:
    Reader(X11Clipboard& owner, Atom property, XData first, bool incremental)
        : owner_(owner), property_(property), piece_(std::move(first)), incremental_(incremental) {
        ended_ = !incremental_;
    }

    std::size_t Read(std::uint8_t* out, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            if (at_ == piece_.size) {
                if (ended_ || failed_ || !NextPiece()) break;
                continue;
            }
            const std::size_t n = std::min(size - done, piece_.size - at_);
            std::memcpy(out + done, piece_.bytes + at_, n);
            at_ += n;
            done += n;
        }
        return done;
    }
    bool Failed() const override { return failed_; }

private:
    // The next piece of an incremental transfer, as the other program writes it.
    bool NextPiece() {
        piece_.Free();
        piece_.size = 0;
        at_ = 0;
        std::optional<XData> next = owner_.NextIncoming(property_);
        if (!next) {
            failed_ = true;
            return false;
        }
        piece_ = std::move(*next);
        if (piece_.size == 0) ended_ = true;
        return piece_.size > 0;
    }

    X11Clipboard& owner_;
    Atom property_;
    XData piece_;
    std::size_t at_ = 0;
    bool incremental_;
    bool ended_ = false;
    bool failed_ = false;
};

namespace {

struct Atoms {
    Atom clipboard, targets, timestamp, multiple, incr, atomPair, integer, utf8, text, compound, plainUtf8, plain,
        time;
    Atom read[READ_PROPERTIES];
};

}  // namespace

struct X11Clipboard::State {
    GdkDisplay* gdk = nullptr;
    Display* display = nullptr;
    Window window = 0;
    Atoms atoms{};
    std::size_t piece = PIECE;
    int nextRead = 0;
    bool owned = false;
    Time ownedSince = CurrentTime;
    std::vector<ClipboardItem> offer;
    std::vector<std::unique_ptr<Transfer>> transfers;
    guint timer = 0;
};

namespace {

bool IsTextTarget(const Atoms& a, Atom target) {
    return target == a.utf8 || target == XA_STRING || target == a.text || target == a.compound ||
           target == a.plainUtf8 || target == a.plain;
}

// What a text target carries: its type, and whether the Latin-1 text is sent as UTF-8.
std::pair<Atom, Encoding> TextForm(const Atoms& a, Atom target) {
    if (target == a.utf8 || target == a.plainUtf8 || target == a.plain) return {target, Encoding::Utf8};
    if (target == a.compound) return {a.compound, Encoding::Raw};  // Latin-1 text is compound text as it is
    return {XA_STRING, Encoding::Raw};                                // STRING and TEXT
}

std::string AtomName(Display* display, Atom atom) {
    char* name = XGetAtomName(display, atom);
    if (name == nullptr) return {};
    std::string text = name;
    XFree(name);
    return text;
}

}  // namespace

X11Clipboard::X11Clipboard(GdkDisplay* display) : s_(std::make_unique<State>()) {
    s_->gdk = display;
    if (!GDK_IS_X11_DISPLAY(display)) return;
    Display* x = gdk_x11_display_get_xdisplay(display);
    s_->display = x;
    // An unmapped window of our own owns the selection and receives what other programs send.
    s_->window = XCreateSimpleWindow(x, DefaultRootWindow(x), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(x, s_->window, PropertyChangeMask);
    Atoms& a = s_->atoms;
    const char* names[] = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "ATOM_PAIR", "INTEGER",
                           "UTF8_STRING", "TEXT", "COMPOUND_TEXT", "text/plain;charset=utf-8", "text/plain",
                           "CORVANE_TIME", "CORVANE_SELECTION_0", "CORVANE_SELECTION_1", "CORVANE_SELECTION_2",
                           "CORVANE_SELECTION_3"};
    Atom atoms[std::size(names)];
    XInternAtoms(x, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    a.clipboard = atoms[0];
    a.targets = atoms[1];
    a.timestamp = atoms[2];
    a.multiple = atoms[3];
    a.incr = atoms[4];
    a.atomPair = atoms[5];
    a.integer = atoms[6];
    a.utf8 = atoms[7];
    a.text = atoms[8];
    a.compound = atoms[9];
    a.plainUtf8 = atoms[10];
    a.plain = atoms[11];
    a.time = atoms[12];
    for (int i = 0; i < READ_PROPERTIES; ++i) a.read[i] = atoms[13 + i];
    // Pieces fit in one request, with room for its header.
    long limit = XExtendedMaxRequestSize(x);
    if (limit == 0) limit = XMaxRequestSize(x);
    s_->piece = std::min(PIECE, static_cast<std::size_t>(limit) * 4 - 1024);
    gdk_window_add_filter(nullptr, &X11Clipboard::Filter, this);
}

X11Clipboard::~X11Clipboard() {
    if (s_->display == nullptr) return;
    gdk_window_remove_filter(nullptr, &X11Clipboard::Filter, this);
    if (s_->timer != 0) g_source_remove(s_->timer);
    XDestroyWindow(s_->display, s_->window);
    XFlush(s_->display);
}

bool X11Clipboard::WaitFor(XEvent& event, bool (*match)(const XEvent&, const void*), const void* arg) {
    struct Test {
        bool (*match)(const XEvent&, const void*);
        const void* arg;
    } test{match, arg};
    const auto predicate = [](Display*, XEvent* e, XPointer p) -> Bool {
        const auto* t = reinterpret_cast<const Test*>(p);
        return t->match(*e, t->arg) ? True : False;
    };
    const Clock::time_point deadline = Clock::now() + PATIENCE;
    for (;;) {
        if (XCheckIfEvent(s_->display, &event, predicate, reinterpret_cast<XPointer>(&test))) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(s_->display), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

Time X11Clipboard::ServerTime() {
    // A property appended to with nothing: the server's answer carries its time.
    XChangeProperty(s_->display, s_->window, s_->atoms.time, XA_STRING, 8, PropModeAppend, nullptr, 0);
    struct Arg {
        Window window;
        Atom atom;
    } arg{s_->window, s_->atoms.time};
    XEvent e;
    const auto match = [](const XEvent& e, const void* p) {
        const auto* a = static_cast<const Arg*>(p);
        return e.type == PropertyNotify && e.xproperty.window == a->window && e.xproperty.atom == a->atom;
    };
    return WaitFor(e, match, &arg) ? e.xproperty.time : CurrentTime;
}

// --- Offering -------------------------------------------------------------------------

void X11Clipboard::SetOffer(std::vector<ClipboardItem> items) {
    if (s_->display == nullptr) {
        s_->offer = std::move(items);
        return;
    }
    if (items.empty()) {
        if (s_->owned) XSetSelectionOwner(s_->display, s_->atoms.clipboard, None, s_->ownedSince);
        s_->owned = false;
        s_->offer.clear();
        XFlush(s_->display);
        return;
    }
    const Time now = ServerTime();
    XSetSelectionOwner(s_->display, s_->atoms.clipboard, s_->window, now);
    s_->owned = XGetSelectionOwner(s_->display, s_->atoms.clipboard) == s_->window;
    s_->ownedSince = now;
    s_->offer = s_->owned ? std::move(items) : std::vector<ClipboardItem>();
}

bool X11Clipboard::Offering() const { return s_->owned && !s_->offer.empty(); }

void X11Clipboard::Store() {
    State& s = *s_;
    if (s.display == nullptr || !Offering()) return;
    const Atom manager = XInternAtom(s.display, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(s.display, manager) == None) return;
    // The manager reads every target from us and then answers; until it does, its requests
    // (and the pieces of what it reads) are served here, outside the main loop.
    const Atom save = XInternAtom(s.display, "SAVE_TARGETS", False);
    XConvertSelection(s.display, manager, save, None, s.window, s.ownedSince);
    XFlush(s.display);
    struct Arg {
        X11Clipboard* self;
        Atom manager;
    } arg{this, manager};
    const auto ours = [](const XEvent& e, const void* p) {
        const auto* a = static_cast<const Arg*>(p);
        const State& st = *a->self->s_;
        if (e.type == SelectionNotify) return e.xselection.requestor == st.window && e.xselection.selection == a->manager;
        if (e.type == SelectionRequest) return e.xselectionrequest.owner == st.window;
        if (e.type == PropertyNotify) {
            return std::any_of(st.transfers.begin(), st.transfers.end(),
                               [&e](const auto& t) { return t->requestor == e.xproperty.window; });
        }
        return false;
    };
    XEvent e;
    while (WaitFor(e, ours, &arg)) {
        if (e.type == SelectionNotify) break;
        Handle(e);
    }
}

const ClipboardItem* X11Clipboard::Offered(const std::string& format) const {
    for (const ClipboardItem& item : s_->offer) {
        if (item.format == format) return &item;
    }
    return nullptr;
}

GdkFilterReturn X11Clipboard::Filter(GdkXEvent* native, GdkEvent*, gpointer self) {
    return static_cast<X11Clipboard*>(self)->Handle(*static_cast<XEvent*>(native)) ? GDK_FILTER_REMOVE
                                                                                    : GDK_FILTER_CONTINUE;
}

bool X11Clipboard::Handle(XEvent& e) {
    State& s = *s_;
    switch (e.type) {
    case SelectionRequest:
        if (e.xselectionrequest.owner != s.window) return false;
        Serve(e.xselectionrequest);
        return true;
    case SelectionClear:
        if (e.xselectionclear.window != s.window) return false;
        // Another program took the clipboard: nothing of ours is offered any more (what is
        // being sent goes on).
        if (e.xselectionclear.selection == s.atoms.clipboard && e.xselectionclear.time >= s.ownedSince) {
            s.owned = false;
            s.offer.clear();
        }
        return true;
    case PropertyNotify:
        if (e.xproperty.state == PropertyDelete) {
            for (std::size_t i = 0; i < s.transfers.size(); ++i) {
                Transfer& t = *s.transfers[i];
                if (t.requestor == e.xproperty.window && t.property == e.xproperty.atom) {
                    SendPiece(t);
                    if (t.ended) Finish(i);
                    return true;
                }
            }
        }
        return e.xproperty.window == s.window;
    case DestroyNotify:
        for (std::size_t i = s.transfers.size(); i-- > 0;) {
            if (s.transfers[i]->requestor == e.xdestroywindow.window) Finish(i);
        }
        return false;
    default:
        return false;
    }
}

void X11Clipboard::Serve(const XSelectionRequestEvent& r) {
    State& s = *s_;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = s.display;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.property = None;
    reply.time = r.time;
    // A requestor that names no property is an old one: the target is its property.
    const Atom property = r.property != None ? r.property : r.target;
    gdk_x11_display_error_trap_push(s.gdk);
    if (r.selection == s.atoms.clipboard && s.owned && (r.time == CurrentTime || r.time >= s.ownedSince)) {
        if (r.target == s.atoms.multiple && r.property != None) {
            // Pairs of target and property: each converted, a refused one's property set to None.
            XData pairs = GetProperty(r.requestor, property, False);
            if (pairs.bytes != nullptr && pairs.format == 32 && pairs.items % 2 == 0) {
                auto* atoms = reinterpret_cast<Atom*>(pairs.bytes);
                for (unsigned long i = 0; i < pairs.items; i += 2) {
                    if (atoms[i + 1] == None || !Convert(r.requestor, atoms[i], atoms[i + 1])) atoms[i + 1] = None;
                }
                XChangeProperty(s.display, r.requestor, property, s.atoms.atomPair, 32, PropModeReplace, pairs.bytes,
                                static_cast<int>(pairs.items));
                reply.property = property;
            }
        } else if (Convert(r.requestor, r.target, property)) {
            reply.property = property;
        }
    }
    XSendEvent(s.display, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(s.display);
    gdk_x11_display_error_trap_pop_ignored(s.gdk);
}

bool X11Clipboard::Convert(Window requestor, Atom target, Atom property) {
    State& s = *s_;
    const Atoms& a = s.atoms;
    if (target == a.targets) {
        std::vector<Atom> list{a.targets, a.timestamp, a.multiple};
        for (const ClipboardItem& item : s.offer) {
            if (item.format == TEXT_FORMAT_NAME) {
                list.insert(list.end(), {a.utf8, a.compound, a.text, XA_STRING, a.plainUtf8, a.plain});
            } else {
                list.push_back(XInternAtom(s.display, item.format.c_str(), False));
            }
        }
        XChangeProperty(s.display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        return true;
    }
    if (target == a.timestamp) {
        const long time = static_cast<long>(s.ownedSince);
        XChangeProperty(s.display, requestor, property, a.integer, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    const ClipboardItem* item = nullptr;
    Atom type = target;
    Encoding encoding = Encoding::Raw;
    if (IsTextTarget(a, target)) {
        item = Offered(TEXT_FORMAT_NAME);
        std::tie(type, encoding) = TextForm(a, target);
    } else {
        item = Offered(AtomName(s.display, target));
    }
    if (item == nullptr) return false;

    auto t = std::make_unique<Transfer>();
    t->requestor = requestor;
    t->property = property;
    t->type = type;
    t->item = *item;
    t->encoding = encoding;
    t->last = Clock::now();
    const std::uint64_t size = item->Size();
    if (size <= s.piece / 2) {
        // Small enough for one request even as UTF-8.
        SendPiece(*t);
        return true;
    }
    // In pieces: the requestor deletes the property to ask for each next one.
    XSelectInput(s.display, requestor, PropertyChangeMask | StructureNotifyMask);
    const long lowerBound = static_cast<long>(std::min<std::uint64_t>(size, 0x7FFFFFFF));
    XChangeProperty(s.display, requestor, property, a.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&lowerBound), 1);
    s.transfers.push_back(std::move(t));
    if (s.timer == 0) s.timer = g_timeout_add_seconds(1, &X11Clipboard::OnTimer, this);
    return true;
}

void X11Clipboard::SendPiece(Transfer& t) {
    State& s = *s_;
    const std::uint64_t size = t.item.Size();
    // A UTF-8 piece holds at most half a piece of Latin-1, so that it fits where ASCII does.
    const std::size_t most = t.encoding == Encoding::Utf8 ? s.piece / 2 : s.piece;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(most, size - t.offset));
    const std::uint8_t* bytes = nullptr;
    if (!t.item.rendered) {
        bytes = t.item.bytes.data() + t.offset;  // sent from the offered bytes themselves
    } else if (n > 0) {
        if (t.buffer.size() < n) t.buffer.resize(n);
        t.item.Read(t.offset, t.buffer.data(), n);  // made straight into the piece
        bytes = t.buffer.data();
    }
    std::size_t sent = n;
    // The other program may be gone by now: its window's absence is no fault of ours.
    gdk_x11_display_error_trap_push(s.gdk);
    if (t.encoding == Encoding::Utf8 && n > 0 && !IsAscii(bytes, n)) {
        std::vector<std::uint8_t> utf8(2 * n);
        sent = Latin1ToUtf8Into(bytes, n, utf8.data());
        XChangeProperty(s.display, t.requestor, t.property, t.type, 8, PropModeReplace, utf8.data(),
                        static_cast<int>(sent));
    } else {
        XChangeProperty(s.display, t.requestor, t.property, t.type, 8, PropModeReplace, bytes, static_cast<int>(sent));
    }
    XFlush(s.display);
    gdk_x11_display_error_trap_pop_ignored(s.gdk);
    t.ended = n == 0;
    t.offset += n;
    t.last = Clock::now();
}

void X11Clipboard::Finish(std::size_t index) {
    State& s = *s_;
    const Window requestor = s.transfers[index]->requestor;
    s.transfers.erase(s.transfers.begin() + static_cast<std::ptrdiff_t>(index));
    const bool more = std::any_of(s.transfers.begin(), s.transfers.end(),
                                  [requestor](const auto& t) { return t->requestor == requestor; });
    if (!more) {
        gdk_x11_display_error_trap_push(s.gdk);
        XSelectInput(s.display, requestor, NoEventMask);
        XFlush(s.display);
        gdk_x11_display_error_trap_pop_ignored(s.gdk);
    }
}

gboolean X11Clipboard::OnTimer(gpointer self) {
    State& s = *static_cast<X11Clipboard*>(self)->s_;
    // A requestor that stopped asking for pieces is given up.
    const Clock::time_point now = Clock::now();
    for (std::size_t i = s.transfers.size(); i-- > 0;) {
        if (now - s.transfers[i]->last > PATIENCE) static_cast<X11Clipboard*>(self)->Finish(i);
    }
    if (!s.transfers.empty()) return G_SOURCE_CONTINUE;
    s.timer = 0;
    return G_SOURCE_REMOVE;
}

// --- Reading another program's offer -------------------------------------------------------

XData X11Clipboard::GetProperty(Window window, Atom property, bool remove) {
    XData d;
    unsigned long after = 0;
    if (XGetWindowProperty(s_->display, window, property, 0, 0x1FFFFFFF, remove ? True : False, AnyPropertyType,
                           &d.type, &d.format, &d.items, &after, &d.bytes) != Success) {
        d.bytes = nullptr;
        return d;
    }
    d.size = d.format == 8 ? d.items : 0;
    return d;
}

std::optional<XData> X11Clipboard::Request(Atom target, Atom property) {
    State& s = *s_;
    XDeleteProperty(s.display, s.window, property);
    XConvertSelection(s.display, s.atoms.clipboard, target, property, s.window, CurrentTime);
    struct Arg {
        Window window;
        Atom selection;
    } arg{s.window, s.atoms.clipboard};
    XEvent e;
    const auto match = [](const XEvent& e, const void* p) {
        const auto* a = static_cast<const Arg*>(p);
        return e.type == SelectionNotify && e.xselection.requestor == a->window && e.xselection.selection == a->selection;
    };
    if (!WaitFor(e, match, &arg) || e.xselection.property == None) return std::nullopt;
    // The notices of the property being set so far are for the answer read here: the next
    // pieces of an incremental transfer are those set after it is deleted.
    struct Set {
        Window window;
        Atom atom;
    } set{s.window, property};
    const auto stale = [](Display*, XEvent* e, XPointer p) -> Bool {
        const auto* a = reinterpret_cast<const Set*>(p);
        return e->type == PropertyNotify && e->xproperty.window == a->window && e->xproperty.atom == a->atom ? True
                                                                                                          : False;
    };
    while (XCheckIfEvent(s.display, &e, stale, reinterpret_cast<XPointer>(&set))) {
    }
    return GetProperty(s.window, property, true);
}

std::optional<XData> X11Clipboard::NextIncoming(Atom property) {
    struct Arg {
        Window window;
        Atom atom;
    } arg{s_->window, property};
    XEvent e;
    const auto match = [](const XEvent& e, const void* p) {
        const auto* a = static_cast<const Arg*>(p);
        return e.type == PropertyNotify && e.xproperty.window == a->window && e.xproperty.atom == a->atom &&
               e.xproperty.state == PropertyNewValue;
    };
    if (!WaitFor(e, match, &arg)) return std::nullopt;
    XData d = GetProperty(s_->window, property, true);
    if (d.bytes == nullptr && d.type == None) return std::nullopt;
    if (d.format != 8 && d.items > 0) return std::nullopt;
    return d;
}

std::unique_ptr<ClipboardReader> X11Clipboard::OpenReader(Atom target) {
    State& s = *s_;
    const Atom property = s.atoms.read[s.nextRead];
    s.nextRead = (s.nextRead + 1) % READ_PROPERTIES;
    std::optional<XData> first = Request(target, property);
    if (!first) return nullptr;
    if (first->type == s.atoms.incr) {
        // The other program sends it in pieces once the announcement is deleted (done).
        return std::make_unique<Reader>(*this, property, XData(), true);
    }
    if (first->format != 8 && first->items > 0) return nullptr;
    return std::make_unique<Reader>(*this, property, std::move(*first), false);
}

std::optional<SharedBytes> X11Clipboard::ReadWhole(Atom target) {
    std::unique_ptr<ClipboardReader> reader = OpenReader(target);
    if (!reader) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::size_t got = 0;
    do {
        bytes.resize(bytes.size() + s_->piece);
        got = reader->Read(bytes.data() + bytes.size() - s_->piece, s_->piece);
        bytes.resize(bytes.size() - s_->piece + got);
    } while (got > 0);
    if (reader->Failed()) return std::nullopt;
    return SharedBytes(std::move(bytes));
}

std::vector<std::string> X11Clipboard::Formats() {
    std::vector<std::string> formats;
    if (s_->owned || s_->display == nullptr) {
        for (const ClipboardItem& item : s_->offer) formats.push_back(item.format);
        return formats;
    }
    std::optional<XData> list = Request(s_->atoms.targets, s_->atoms.read[0]);
    if (!list || list->format != 32 || list->type != XA_ATOM) return formats;
    const auto* atoms = reinterpret_cast<const Atom*>(list->bytes);
    bool text = false;
    for (unsigned long i = 0; i < list->items; ++i) {
        if (IsTextTarget(s_->atoms, atoms[i])) {
            text = true;
            continue;
        }
        const std::string format = AtomName(s_->display, atoms[i]);
        // The selection protocol's own targets are no formats of the data.
        if (!format.empty() && format != "TARGETS" && format != "TIMESTAMP" && format != "MULTIPLE" &&
            format != "SAVE_TARGETS" && std::find(formats.begin(), formats.end(), format) == formats.end()) {
            formats.push_back(format);
        }
    }
    if (text) formats.insert(formats.begin(), TEXT_FORMAT_NAME);
    return formats;
}

std::optional<ClipboardItem> X11Clipboard::ReadItem(const std::string& format) {
    // Our own offer is read in place: no round trip through the display.
    if (s_->owned || s_->display == nullptr) {
        const ClipboardItem* item = Offered(format);
        return item != nullptr ? std::optional<ClipboardItem>(*item) : std::nullopt;
    }
    if (format == TEXT_FORMAT_NAME) {
        if (std::optional<SharedBytes> utf8 = ReadWhole(s_->atoms.utf8)) {
            return ClipboardItem{format, Utf8ToLatin1(std::string(utf8->begin(), utf8->end())), nullptr};
        }
        std::optional<SharedBytes> latin1 = ReadWhole(XA_STRING);
        return latin1 ? std::optional<ClipboardItem>(ClipboardItem{format, std::move(*latin1), nullptr}) : std::nullopt;
    }
    std::optional<SharedBytes> bytes = ReadWhole(XInternAtom(s_->display, format.c_str(), False));
    return bytes ? std::optional<ClipboardItem>(ClipboardItem{format, std::move(*bytes), nullptr}) : std::nullopt;
}

std::unique_ptr<ClipboardReader> X11Clipboard::OpenReader(const std::string& format) {
    if (s_->owned || s_->display == nullptr || format == TEXT_FORMAT_NAME) {
        std::optional<ClipboardItem> item = ReadItem(format);
        return item ? ReaderOf(std::move(*item)) : nullptr;
    }
    return OpenReader(XInternAtom(s_->display, format.c_str(), False));
}

// --- The host's clipboard ------------------------------------------------------------------

void X11ClipboardDeleter::operator()(X11Clipboard* clipboard) const { std::default_delete<X11Clipboard>{}(clipboard); }

std::unique_ptr<X11Clipboard, X11ClipboardDeleter> MakeClipboard(GdkDisplay* display) {
    return std::unique_ptr<X11Clipboard, X11ClipboardDeleter>(std::make_unique<X11Clipboard>(display).release());
}

void StoreClipboard(X11Clipboard& clipboard) {
    if (clipboard.Offering()) clipboard.Store();
}

void GtkHost::SetClipboard(std::vector<ClipboardItem> items) { clipboard_->SetOffer(std::move(items)); }

std::vector<std::string> GtkHost::ClipboardFormats() { return clipboard_->Formats(); }

std::optional<SharedBytes> GtkHost::ReadClipboard(const std::string& format) {
    std::optional<ClipboardItem> item = clipboard_->ReadItem(format);
    if (!item) return std::nullopt;
    return item->ReadAll();
}

std::optional<ClipboardItem> GtkHost::ReadClipboardItem(const std::string& format) {
    return clipboard_->ReadItem(format);
}

std::unique_ptr<ClipboardReader> GtkHost::OpenClipboardReader(const std::string& format) {
    return clipboard_->OpenReader(format);
}

}  // namespace host::gtk
