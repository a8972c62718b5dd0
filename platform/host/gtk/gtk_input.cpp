// GDK events of a surface's window and drawing area, translated into host events.
#include <cmath>

#include "platform/host/gtk/gtk_host_impl.h"
#include "platform/host/gtk/gtk_keys.h"

namespace host::gtk {

namespace {

constexpr int WHEEL_NOTCH = 120;

GtkSurface& SurfaceOf(gpointer data) { return *static_cast<GtkSurface*>(data); }

int Floor(double v) { return static_cast<int>(std::floor(v)); }

gboolean OnKey(GtkWidget*, GdkEventKey* key, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    GtkHost& host = *s.host;
    const bool down = key->type == GDK_KEY_PRESS;
    const int vk = VirtualKeyOf(gdk_keymap_get_for_display(host.Display()), *key);
    const std::uint8_t ch = down ? CharacterOf(key->keyval, static_cast<GdkModifierType>(key->state)) : 0;
    bool repeat = false;
    if (down) {
        repeat = !host.KeysDown().insert(key->hardware_keycode).second;
    } else {
        host.KeysDown().erase(key->hardware_keycode);
    }
    if (vk == 0 && ch == 0) {
        return TRUE;  // a key the window system has no name for (AltGr, dead keys)
    }
    Event e = host.Make(down ? Event::Type::KeyDown : Event::Type::KeyUp, s);
    e.virtualKey = vk;
    e.character = ch;
    e.repeat = repeat;
    e.modifiers = host.ModifiersOf(static_cast<GdkModifierType>(key->state));
    host.Push(e);
    if (down && !repeat && key->keyval == GDK_KEY_Scroll_Lock) {
        host.ToggleScrollLock();  // from the next event on
    }
    return TRUE;  // no GTK key handling (mnemonics, focus moves) on our windows
}

gboolean OnButton(GtkWidget*, GdkEventButton* button, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    // GTK's own double- and triple-click events are dropped: the window system times clicks.
    if (button->type != GDK_BUTTON_PRESS && button->type != GDK_BUTTON_RELEASE) {
        return TRUE;
    }
    MouseButton which = MouseButton::Left;
    switch (button->button) {
    case 1: which = MouseButton::Left; break;
    case 2: which = MouseButton::Middle; break;
    case 3: which = MouseButton::Right; break;
    default: return TRUE;
    }
    Event e = s.host->Make(button->type == GDK_BUTTON_PRESS ? Event::Type::ButtonDown : Event::Type::ButtonUp, s);
    e.button = which;
    e.x = Floor(button->x);
    e.y = Floor(button->y);
    e.modifiers = s.host->ModifiersOf(static_cast<GdkModifierType>(button->state));
    s.host->Push(e);
    return TRUE;
}

// While a button is held, GDK's implicit grab sends motion here also from outside the
// window, in this window's coordinates.
gboolean OnMotion(GtkWidget*, GdkEventMotion* motion, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    Event e = s.host->Make(Event::Type::MouseMove, s);
    e.x = Floor(motion->x);
    e.y = Floor(motion->y);
    e.modifiers = s.host->ModifiersOf(static_cast<GdkModifierType>(motion->state));
    s.host->Push(e);
    return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* scroll, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    int delta = 0;
    switch (scroll->direction) {
    case GDK_SCROLL_UP:
    case GDK_SCROLL_DOWN:
        // GDK also reports a smooth device's motion as notches; the smooth form counts.
        if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(scroll))) {
            return TRUE;
        }
        delta = scroll->direction == GDK_SCROLL_UP ? WHEEL_NOTCH : -WHEEL_NOTCH;
        break;
    case GDK_SCROLL_SMOOTH: {
        // One unit of smooth travel is one notch; partial notches add up until a whole one.
        s.smoothWheel -= scroll->delta_y * WHEEL_NOTCH;
        const double whole = std::trunc(s.smoothWheel / WHEEL_NOTCH);
        s.smoothWheel -= whole * WHEEL_NOTCH;
        delta = static_cast<int>(whole) * WHEEL_NOTCH;
        break;
    }
    default:
        return TRUE;  // sideways scrolling has no message here
    }
    if (delta == 0) {
        return TRUE;
    }
    Event e = s.host->Make(Event::Type::Wheel, s);
    e.wheelDelta = delta;
    e.x = Floor(scroll->x);
    e.y = Floor(scroll->y);
    e.modifiers = s.host->ModifiersOf(static_cast<GdkModifierType>(scroll->state));
    s.host->Push(e);
    return TRUE;
}

gboolean OnFocus(GtkWidget*, GdkEventFocus* focus, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    if (!focus->in) {
        s.host->KeysDown().clear();  // releases of keys held now go to another window
    }
    GdkKeymap* keymap = gdk_keymap_get_for_display(s.host->Display());
    Event e = s.host->Make(focus->in ? Event::Type::FocusIn : Event::Type::FocusOut, s);
    e.modifiers = s.host->ModifiersOf(static_cast<GdkModifierType>(gdk_keymap_get_modifier_state(keymap)));
    s.host->Push(e);
    return FALSE;
}

// Size and position reports; those that repeat what the window system set are no news.
gboolean OnConfigure(GtkWidget*, GdkEventConfigure* configure, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    const int width = s.rect.right - s.rect.left;
    const int height = s.rect.bottom - s.rect.top;
    if (configure->width != width || configure->height != height) {
        s.rect.right = s.rect.left + configure->width;
        s.rect.bottom = s.rect.top + configure->height;
        Event e = s.host->Make(Event::Type::Resized, s);
        e.width = configure->width;
        e.height = configure->height;
        s.host->Push(e);
    }
    if (configure->x != s.rect.left || configure->y != s.rect.top) {
        s.rect = Rect{configure->x, configure->y, configure->x + configure->width, configure->y + configure->height};
        Event e = s.host->Make(Event::Type::Moved, s);
        e.x = configure->x;
        e.y = configure->y;
        s.host->Push(e);
    }
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    s.host->Push(s.host->Make(Event::Type::CloseRequest, s));
    return TRUE;  // the window system decides whether the window goes
}

// Another client (or the display) destroyed the window: the window system is told, and
// GTK destroys the widget, which the surface then no longer has.
gboolean OnDestroyedOutside(GtkWidget*, GdkEvent*, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    s.host->Push(s.host->Make(Event::Type::Destroyed, s));
    return FALSE;
}

void OnWidgetDestroyed(GtkWidget*, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    s.window = nullptr;
    s.area = nullptr;
}

gboolean OnMap(GtkWidget* widget, GdkEvent*, gpointer data) {
    GtkSurface& s = SurfaceOf(data);
    if (s.wantFocus) {
        s.wantFocus = false;
        gdk_window_focus(gtk_widget_get_window(widget), GDK_CURRENT_TIME);
    }
    return FALSE;
}

}  // namespace

KeyModifiers GtkHost::ModifiersOf(GdkModifierType state) const {
    KeyModifiers m;
    m.shift = (state & GDK_SHIFT_MASK) != 0;
    m.control = (state & GDK_CONTROL_MASK) != 0;
    m.alt = (state & GDK_MOD1_MASK) != 0;
    m.capsLock = (state & GDK_LOCK_MASK) != 0;
    // Num Lock is the second modifier on X keyboards; Scroll Lock has no modifier bit.
    m.numLock = (state & GDK_MOD2_MASK) != 0;
    m.scrollLock = scrollLock_;
    return m;
}

void ConnectInput(GtkSurface& s) {
    gtk_widget_add_events(s.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    gtk_widget_add_events(s.window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                        GDK_STRUCTURE_MASK);
    g_signal_connect(s.window, "key-press-event", G_CALLBACK(OnKey), &s);
    g_signal_connect(s.window, "key-release-event", G_CALLBACK(OnKey), &s);
    g_signal_connect(s.window, "focus-in-event", G_CALLBACK(OnFocus), &s);
    g_signal_connect(s.window, "focus-out-event", G_CALLBACK(OnFocus), &s);
    g_signal_connect(s.window, "configure-event", G_CALLBACK(OnConfigure), &s);
    g_signal_connect(s.window, "delete-event", G_CALLBACK(OnDelete), &s);
    g_signal_connect(s.window, "map-event", G_CALLBACK(OnMap), &s);
    g_signal_connect(s.window, "destroy-event", G_CALLBACK(OnDestroyedOutside), &s);
    g_signal_connect(s.window, "destroy", G_CALLBACK(OnWidgetDestroyed), &s);
    g_signal_connect(s.area, "button-press-event", G_CALLBACK(OnButton), &s);
    g_signal_connect(s.area, "button-release-event", G_CALLBACK(OnButton), &s);
    g_signal_connect(s.area, "motion-notify-event", G_CALLBACK(OnMotion), &s);
    g_signal_connect(s.area, "scroll-event", G_CALLBACK(OnScroll), &s);
}

}  // namespace host::gtk
