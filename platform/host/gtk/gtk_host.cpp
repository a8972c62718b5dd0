// The GTK host's surfaces, presentation, clock and event loop.
#include "platform/host/gtk/gtk_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/gfx/pixel_rows.h"
#include "platform/host/gtk/gtk_host_impl.h"

namespace host {

namespace {

// GDK reads GDK_SCALE as an integer and would truncate "1.5" to 1; the nearest integer is
// what a user asking for one and a half times the size expects.
void RoundScaleSetting() {
    const char* value = std::getenv("GDK_SCALE");
    if (value == nullptr || *value == '\0') {
        return;
    }
    char* end = nullptr;
    const double scale = std::strtod(value, &end);
    if (end == value || !std::isfinite(scale)) {
        return;
    }
    const long rounded = std::max(1L, std::lround(scale));
    setenv("GDK_SCALE", std::to_string(rounded).c_str(), 1);
}

}  // namespace

std::unique_ptr<IHost> CreateGtkHost(int& argc, char**& argv) {
    RoundScaleSetting();
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        return nullptr;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return nullptr;
    }
    return std::make_unique<gtk::GtkHost>(display);
}

namespace gtk {

namespace {

void OnDisplayClosed(GdkDisplay*, gboolean, gpointer data) { static_cast<GtkHost*>(data)->DisplayClosed(); }

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    const auto* s = static_cast<GtkSurface*>(data);
    // Whatever the picture does not cover yet (a size the window system has not drawn).
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    if (s->image) {
        cairo_set_source_surface(cr, s->image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, s->imageWidth, s->imageHeight);
        cairo_fill(cr);
    }
    return TRUE;
}

void OnScaleChanged(GObject*, GParamSpec*, gpointer data) {
    auto* s = static_cast<GtkSurface*>(data);
    if (s->image) {
        s->host->EnsureImage(*s, s->imageWidth, s->imageHeight);
    }
    gtk_widget_queue_draw(s->area);
}

void OnAreaRealized(GtkWidget*, gpointer data) {
    auto* s = static_cast<GtkSurface*>(data);
    s->host->ApplyCursor(*s);
}

// The window manager's frame offers only what the surface allows (the Motif hints, which
// window managers read for buttons and actions); GTK sets its own hints while realizing.
void OnWindowRealized(GtkWidget* widget, gpointer data) {
    const auto* s = static_cast<GtkSurface*>(data);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || s->functions == GDK_FUNC_ALL) {
        return;
    }
    gdk_window_set_functions(window, s->functions);
    int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
    if ((s->functions & GDK_FUNC_RESIZE) != 0) decorations |= GDK_DECOR_RESIZEH;
    if ((s->functions & GDK_FUNC_MINIMIZE) != 0) decorations |= GDK_DECOR_MINIMIZE;
    if ((s->functions & GDK_FUNC_MAXIMIZE) != 0) decorations |= GDK_DECOR_MAXIMIZE;
    gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(decorations));
}

// A GLib timeout that only records that it fired, so that a wait wakes at its deadline.
gboolean OnDeadline(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

GtkHost::GtkHost(GdkDisplay* display)
    : display_(display), scrollLock_(gdk_keymap_get_scroll_lock_state(gdk_keymap_get_for_display(display)) != FALSE) {
    closedHandler_ = g_signal_connect(display_, "closed", G_CALLBACK(OnDisplayClosed), this);
    ExpectErrorsOfDestroyedWindows(display_);
    clipboard_ = MakeClipboard(display_);
    keyPressTimes_ = std::make_unique<KeyPressTimes>(*this, display_);
}

GtkHost::~GtkHost() {
    keyPressTimes_.reset();
    StoreClipboard(*clipboard_);  // what the program copied outlives it, where a manager keeps it
    clipboard_.reset();
    for (auto& [id, s] : surfaces_) {
        if (s->window != nullptr) {
            gtk_widget_destroy(s->window);
        }
    }
    surfaces_.clear();
    g_signal_handler_disconnect(display_, closedHandler_);
}

namespace {

// The window manager's icon for a window, one picture per size.
void SetIcon(GtkWindow* window, const std::vector<IconImage>& icon) {
    GList* pictures = nullptr;
    for (const IconImage& image : icon) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            continue;
        GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
        if (picture == nullptr) continue;
        guchar* rows = gdk_pixbuf_get_pixels(picture);
        const int stride = gdk_pixbuf_get_rowstride(picture);
        for (int y = 0; y < image.height; ++y) {
            guchar* out = rows + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < image.width; ++x, out += 4) {
                const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
                out[0] = static_cast<guchar>(p >> 16);
                out[1] = static_cast<guchar>(p >> 8);
                out[2] = static_cast<guchar>(p);
                out[3] = static_cast<guchar>(p >> 24);
            }
        }
        pictures = g_list_append(pictures, picture);
    }
    if (pictures == nullptr) return;
    gtk_window_set_icon_list(window, pictures);
    g_list_free_full(pictures, g_object_unref);
}

// What the frame lets the user do, in the window manager's terms; GDK_FUNC_ALL for all.
GdkWMFunction FrameFunctions(const SurfaceParams& params) {
    if (params.resizable && params.minimizeBox && params.maximizeBox) {
        return GDK_FUNC_ALL;
    }
    int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
    if (params.resizable) functions |= GDK_FUNC_RESIZE;
    if (params.minimizeBox) functions |= GDK_FUNC_MINIMIZE;
    if (params.maximizeBox) functions |= GDK_FUNC_MAXIMIZE;
    return static_cast<GdkWMFunction>(functions);
}

}  // namespace

SurfaceId GtkHost::CreateSurface(const SurfaceParams& params) {
    auto owned = std::make_unique<GtkSurface>();
    GtkSurface& s = *owned;
    s.host = this;
    s.id = nextSurface_++;
    s.kind = params.kind;
    s.rect = params.screenRect;
    const int width = std::max(1, params.screenRect.right - params.screenRect.left);
    const int height = std::max(1, params.screenRect.bottom - params.screenRect.top);

    s.window = gtk_window_new(params.kind == SurfaceKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(s.window);
    gtk_window_set_title(window, params.title.c_str());
    SetIcon(window, params.icon);
    if (GtkSurface* owner = Find(params.owner); owner != nullptr) {
        gtk_window_set_transient_for(window, GTK_WINDOW(owner->window));
    }
    switch (params.kind) {
    case SurfaceKind::Normal:
        break;
    case SurfaceKind::Dialog:
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
        break;
    case SurfaceKind::Popup:
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
        gtk_window_set_accept_focus(window, FALSE);
        break;
    }
    if (params.kind != SurfaceKind::Popup) {
        s.fixedSize = !params.resizable;
        gtk_window_set_resizable(window, params.resizable ? TRUE : FALSE);
        s.functions = FrameFunctions(params);
    }
    // Positions are those of the window's content, as the window system counts them.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_set_default_size(window, width, height);
    gtk_window_move(window, params.screenRect.left, params.screenRect.top);

    s.area = gtk_drawing_area_new();
    gtk_widget_set_can_focus(s.area, TRUE);
    // A fixed-size window takes the size of its content; a resizable one may shrink freely.
    if (s.fixedSize) {
        gtk_widget_set_size_request(s.area, width, height);
    }
    gtk_container_add(GTK_CONTAINER(s.window), s.area);
    // The content is part of the window from the start, so that however the window comes to
    // be mapped its size is that of the content (an empty window would get GTK's own size).
    gtk_widget_show(s.area);
    s.scale = std::max(1, gtk_widget_get_scale_factor(s.window));

    g_signal_connect(s.area, "draw", G_CALLBACK(OnDraw), &s);
    g_signal_connect(s.area, "realize", G_CALLBACK(OnAreaRealized), &s);
    g_signal_connect_after(s.window, "realize", G_CALLBACK(OnWindowRealized), &s);
    g_signal_connect(s.window, "notify::scale-factor", G_CALLBACK(OnScaleChanged), &s);
    ConnectInput(s);
    if (params.kind == SurfaceKind::Normal) {
        ConnectDrop(s);
    }

    const SurfaceId id = s.id;
    surfaces_.emplace(id, std::move(owned));
    return id;
}

void GtkHost::DestroySurface(SurfaceId surface) {
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end()) {
        return;
    }
    if (it->second->window != nullptr) {
        gtk_widget_destroy(it->second->window);
    }
    surfaces_.erase(it);
    std::erase_if(events_, [surface](const Event& e) { return e.surface == surface; });
}

void GtkHost::SetTitle(SurfaceId surface, const std::string& title) {
    if (GtkSurface* s = Find(surface)) {
        gtk_window_set_title(GTK_WINDOW(s->window), title.c_str());
    }
}

void GtkHost::SetRect(SurfaceId surface, const Rect& screenRect) {
    GtkSurface* s = Find(surface);
    if (s == nullptr) {
        return;
    }
    // Remembered first, so that the window's own report of this change is no user action.
    s->rect = screenRect;
    const int width = std::max(1, screenRect.right - screenRect.left);
    const int height = std::max(1, screenRect.bottom - screenRect.top);
    GtkWindow* window = GTK_WINDOW(s->window);
    if (s->fixedSize) {
        gtk_widget_set_size_request(s->area, width, height);
    }
    gtk_window_resize(window, width, height);
    gtk_window_move(window, screenRect.left, screenRect.top);
}

void GtkHost::Show(SurfaceId surface, bool visible) {
    GtkSurface* s = Find(surface);
    if (s == nullptr || s->visible == visible) {
        return;
    }
    s->visible = visible;
    if (!visible) {
        gtk_widget_hide(s->window);
        return;
    }
    TellUserTime();  // a window shown for a key press is the user's doing
    gtk_window_set_focus_on_map(GTK_WINDOW(s->window), TRUE);
    gtk_widget_show_all(s->window);
    // A popup shows where it was placed, also if the window was realised somewhere else.
    gtk_window_move(GTK_WINDOW(s->window), s->rect.left, s->rect.top);
    if (s->kind != SurfaceKind::Popup) {
        GiveFocus(*s);
    }
}

void GtkHost::ShowInactive(SurfaceId surface) {
    GtkSurface* s = Find(surface);
    if (s == nullptr || s->visible) {
        return;
    }
    s->visible = true;
    TellUserTime();
    // Asks the window manager, too, to leave the focus where it is.
    gtk_window_set_focus_on_map(GTK_WINDOW(s->window), FALSE);
    gtk_widget_show_all(s->window);
    gtk_window_move(GTK_WINDOW(s->window), s->rect.left, s->rect.top);
}

void GtkHost::Activate(SurfaceId surface) {
    // A hidden surface gets the focus when it is shown; presenting it now would map it
    // before the window system has shown it, and without its content.
    if (GtkSurface* s = Find(surface); s != nullptr && s->kind != SurfaceKind::Popup && s->visible) {
        TellUserTime();
        GiveFocus(*s);
    }
}

void GtkHost::GiveFocus(GtkSurface& s) {
    gtk_window_present(GTK_WINDOW(s.window));
    // Without a window manager nobody else gives a mapped window the keyboard focus; with one,
    // the request may come too early and is repeated once the window is mapped.
    if (GdkWindow* gdkWindow = gtk_widget_get_window(s.window); gdkWindow != nullptr) {
        gdk_window_focus(gdkWindow, GDK_CURRENT_TIME);
    }
    s.wantFocus = !gtk_widget_get_mapped(s.window);
}

bool GtkHost::EnsureImage(GtkSurface& s, int width, int height) {
    const int scale = std::max(1, gtk_widget_get_scale_factor(s.window));
    if (s.image && s.imageWidth == width && s.imageHeight == height && s.scale == scale) {
        return true;
    }
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale));
    // Without the memory for the picture the old one stays on the screen.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    cairo_surface_set_device_scale(image.get(), scale, scale);
    if (s.image) {
        // Keep what is already shown; integer scales make nearest-neighbour resampling exact.
        cairo_t* cr = cairo_create(image.get());
        cairo_set_source_surface(cr, s.image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    s.image = std::move(image);
    s.imageWidth = width;
    s.imageHeight = height;
    s.scale = scale;
    return true;
}

void GtkHost::Present(SurfaceId surface, const PixelView& view, const Rect& dirty) {
    GtkSurface* s = Find(surface);
    if (s == nullptr) {
        return;
    }
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0 || view.stride < view.width) {
        return;
    }
    if (!EnsureImage(*s, view.width, view.height)) {
        return;
    }
    const int left = std::clamp(dirty.left, 0, view.width);
    const int right = std::clamp(dirty.right, 0, view.width);
    const int top = std::clamp(dirty.top, 0, view.height);
    const int bottom = std::clamp(dirty.bottom, 0, view.height);
    if (left >= right || top >= bottom) {
        return;
    }
    cairo_surface_t* image = s->image.get();
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int scale = s->scale;
    // The window system's pixels are 0x00RRGGBB, as the image's format keeps them.
    if (scale == 1) {
        gfx::CopyPixelRows(reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(top) * stride) + left,
                            static_cast<std::size_t>(stride) / sizeof(std::uint32_t),
                            view.pixels + static_cast<std::ptrdiff_t>(top) * view.stride + left,
                            static_cast<std::size_t>(view.stride), static_cast<std::size_t>(right - left),
                            static_cast<std::size_t>(bottom - top));
    }
    // Otherwise each pixel becomes a scale x scale block of the device's pixels.
    for (int y = top; y < bottom && scale > 1; ++y) {
        const std::uint32_t* src = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
        auto* first = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * scale * stride);
        for (int x = left; x < right; ++x) {
            const std::uint32_t pixel = src[x] & 0x00FFFFFFu;
            std::fill_n(first + static_cast<std::ptrdiff_t>(x) * scale, scale, pixel);
        }
        for (int row = 1; row < scale; ++row) {
            auto* dst = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(first) + row * stride);
            std::copy(first + left * scale, first + right * scale, dst + left * scale);
        }
    }
    cairo_surface_mark_dirty_rectangle(image, left * scale, top * scale, (right - left) * scale,
                                       (bottom - top) * scale);
    gtk_widget_queue_draw_area(s->area, left, top, right - left, bottom - top);
}

Rect GtkHost::ScreenRect() const {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display_);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display_, 0);
    }
    if (monitor == nullptr) {
        return Rect{0, 0, 1024, 768};
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return Rect{area.x, area.y, area.x + area.width, area.y + area.height};
}

void GtkHost::SetCursorShape(SurfaceId surface, CursorShape shape) {
    if (GtkSurface* s = Find(surface); s != nullptr && s->cursor != shape) {
        s->cursor = shape;
        ApplyCursor(*s);
    }
}

void GtkHost::ApplyCursor(GtkSurface& s) {
    GdkWindow* window = gtk_widget_get_window(s.area);
    if (window == nullptr) {
        return;  // applied when the drawing area is realised
    }
    CursorPtr& cursor = cursors_[s.cursor];
    if (!cursor) {
        const char* name = s.cursor == CursorShape::IBeam ? "text" : s.cursor == CursorShape::Wait ? "wait" : "default";
        cursor.reset(gdk_cursor_new_from_name(display_, name));
    }
    gdk_window_set_cursor(window, cursor.get());  // a missing cursor theme leaves the parent's
}

std::optional<Event> GtkHost::PollEvent() {
    // What is ready now, but not forever: a source that is always ready must not stall us.
    for (int i = 0; i < 64 && events_.empty() && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    if (events_.empty()) {
        return std::nullopt;
    }
    Event e = events_.front();
    events_.pop_front();
    return e;
}

std::optional<Event> GtkHost::WaitEvent(std::optional<std::uint64_t> deadlineMs) {
    for (;;) {
        if (auto e = PollEvent()) {
            return e;
        }
        const std::uint64_t now = NowMs();
        if (deadlineMs && now >= *deadlineMs) {
            return std::nullopt;
        }
        TellUserTime();  // the presses so far are taken
        // Each wait has its own timeout source, so waits nested in modal loops keep theirs.
        bool fired = false;
        guint timer = 0;
        if (deadlineMs) {
            const std::uint64_t wait = std::min<std::uint64_t>(*deadlineMs - now, G_MAXINT);
            timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(wait), OnDeadline, &fired, nullptr);
        }
        g_main_context_iteration(nullptr, TRUE);
        if (timer != 0 && !fired) {
            g_source_remove(timer);
        }
    }
}

std::uint32_t GtkHost::FrameIntervalMs() const {
    // The primary monitor's refresh rate (in millihertz); 60 Hz where it is not known.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display_);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display_, 0);
    const int rate = monitor != nullptr ? gdk_monitor_get_refresh_rate(monitor) : 0;
    return rate >= 1000 ? static_cast<std::uint32_t>(1000000 / rate) : 16;
}

std::uint64_t GtkHost::NowMs() const { return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000); }

void GtkHost::Push(Event event) { events_.push_back(event); }

Event GtkHost::Make(Event::Type type, const GtkSurface& surface) const {
    Event e;
    e.type = type;
    e.surface = surface.id;
    e.timeMs = NowMs();
    return e;
}

bool GtkHost::Owns(GdkWindow* window) const {
    return std::any_of(surfaces_.begin(), surfaces_.end(), [window](const auto& entry) {
        return entry.second->window != nullptr && gtk_widget_get_window(entry.second->window) == window;
    });
}

GtkSurface* GtkHost::Find(SurfaceId surface) {
    auto it = surfaces_.find(surface);
    // A surface destroyed from outside stays listed until the window system lets it go.
    return it != surfaces_.end() && it->second->window != nullptr ? it->second.get() : nullptr;
}

void GtkHost::DisplayClosed() {
    Event e;
    e.type = Event::Type::Quit;
    e.timeMs = NowMs();
    Push(e);
}

}  // namespace gtk

}  // namespace host
