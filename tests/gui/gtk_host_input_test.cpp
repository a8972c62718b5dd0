// Real keyboard and mouse input, sent through the X server with xdotool, as host events.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/host/keys.h"
#include "tests/gui/gui_support.h"

namespace gui {
namespace {

using host::Event;
using host::MouseButton;
using host::Rect;
using host::SurfaceKind;

// Each test starts with one focused surface, 200 by 120 pixels, whose top left corner is at screen
// point SX, SY. xdotool works in screen coordinates and host events in surface coordinates, so
// tests add SX and SY to what they send and expect the plain point back.
class InputTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be asked for here. Otherwise the surface would be made on a fixture that is not
        // set up.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        surface = MakeSurface(SurfaceKind::Normal, Rect{SX, SY, SX + 200, SY + 120}, "input");
        // xdotool's keys go to whichever window has the focus, so the surface must have it before
        // a test sends the first one.
        ShowFocused(surface);
        PresentFill(surface, 200, 120, 0xFFFFFF);
    }

    // Both the surface and the key must match, so a press that reaches another surface does not
    // count. Tests ask for several presses in the order they were sent.
    std::optional<Event> NextKeyDown(int virtualKey) {
        return WaitFor([&](const Event& e) {
            return e.type == Event::Type::KeyDown && e.surface == surface && e.virtualKey == virtualKey;
        });
    }
    std::optional<Event> NextOf(Event::Type type) { return WaitForType(type, surface); }

    static constexpr int SX = 120;
    static constexpr int SY = 100;
    host::SurfaceId surface = host::NO_SURFACE;
};

// The character is 0 for a key that types nothing, such as F5 or Home. With Control held, a letter
// gives its control code: 'C' is 0x43, and its low five bits are 0x03, with or without Shift.
struct KeyCase {
    const char* keys;  // as xdotool names them
    int virtualKey;
    int character;
    bool shift;
    bool control;
    bool alt;
};

TEST_F(InputTest, KeysArriveWithVirtualKeyCharacterAndModifiers) {
    const KeyCase cases[] = {
        {"a", 'A', 'a', false, false, false},
        {"shift+a", 'A', 'A', true, false, false},
        {"7", '7', '7', false, false, false},
        {"shift+5", '5', '%', true, false, false},  // the key, not the symbol it types
        {"minus", VK_OEM_MINUS, '-', false, false, false},
        {"F5", VK_F5, 0, false, false, false},
        {"F10", VK_F10, 0, false, false, false},
        {"Home", VK_HOME, 0, false, false, false},
        {"End", VK_END, 0, false, false, false},
        {"Prior", VK_PRIOR, 0, false, false, false},
        {"Next", VK_NEXT, 0, false, false, false},
        {"Left", VK_LEFT, 0, false, false, false},
        {"Down", VK_DOWN, 0, false, false, false},
        {"Insert", VK_INSERT, 0, false, false, false},
        {"Delete", VK_DELETE, 0, false, false, false},
        {"BackSpace", VK_BACK, 0x08, false, false, false},
        {"Tab", VK_TAB, 0x09, false, false, false},
        {"shift+Tab", VK_TAB, 0x09, true, false, false},
        {"Return", VK_RETURN, 0x0D, false, false, false},
        {"Escape", VK_ESCAPE, 0x1B, false, false, false},
        {"space", VK_SPACE, ' ', false, false, false},
        {"ctrl+c", 'C', 0x03, false, true, false},
        {"ctrl+shift+c", 'C', 0x03, true, true, false},
        {"alt+v", 'V', 'v', false, false, true},
        {"Menu", VK_APPS, 0, false, false, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        seen.clear();
        ASSERT_TRUE(XdoTool({"key", c.keys}));
        const auto down = NextKeyDown(c.virtualKey);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->character, c.character);
        EXPECT_EQ(down->modifiers.shift, c.shift);
        EXPECT_EQ(down->modifiers.control, c.control);
        EXPECT_EQ(down->modifiers.alt, c.alt);
        EXPECT_FALSE(down->repeat);
        // The row ends only once its release has come. 'A', VK_TAB and 'C' each stand in two
        // neighbouring rows, and the second press must count as new, not as a repeat.
        EXPECT_TRUE(WaitFor([&](const Event& e) { return e.type == Event::Type::KeyUp && e.virtualKey == c.virtualKey; }));
    }
}

TEST_F(InputTest, ModifierKeysArriveAsKeysWithTheStateBeforeThem) {
    ASSERT_TRUE(XdoTool({"keydown", "shift"}));
    const auto shift = NextKeyDown(VK_SHIFT);
    // The first press is checked only after this line, because a failed ASSERT leaves the test at
    // once and Shift would stay held in the X server for whatever runs next.
    ASSERT_TRUE(XdoTool({"keyup", "shift", "keydown", "ctrl", "keyup", "ctrl", "keydown", "alt", "keyup", "alt"}));
    ASSERT_TRUE(shift);
    // An X key event carries the modifier state from just before it, so Shift's own press does not
    // yet show Shift.
    EXPECT_FALSE(shift->modifiers.shift);
    const auto control = NextKeyDown(VK_CONTROL);
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->modifiers.shift);  // Shift was released before
    EXPECT_TRUE(NextKeyDown(VK_MENU));
}

// Each lock is switched on by one press and off by a later one, with a letter typed in between to
// show the state. The presses are paired so that all three locks are off again at the end.
TEST_F(InputTest, LockKeysShowInTheModifiersOfLaterEvents) {
    ASSERT_TRUE(XdoTool({"key", "Caps_Lock", "a"}));
    auto a = NextKeyDown('A');
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->modifiers.capsLock);
    // The capital comes from the lock alone: the character is 'A' while Shift reads as up.
    EXPECT_FALSE(a->modifiers.shift);
    EXPECT_EQ(a->character, 'A');
    ASSERT_TRUE(XdoTool({"key", "Caps_Lock", "Num_Lock", "b"}));
    auto b = NextKeyDown('B');
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->modifiers.capsLock);
    EXPECT_TRUE(b->modifiers.numLock);
    EXPECT_EQ(b->character, 'b');
    ASSERT_TRUE(XdoTool({"key", "Num_Lock", "c"}));
    auto c = NextKeyDown('C');
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->modifiers.numLock);
    // A lock key's own press carries the state before it.
    ASSERT_TRUE(XdoTool({"key", "Scroll_Lock", "d"}));
    auto scroll = NextKeyDown(VK_SCROLL);
    auto d = NextKeyDown('D');
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(d);
    EXPECT_FALSE(scroll->modifiers.scrollLock);
    EXPECT_TRUE(d->modifiers.scrollLock);
    ASSERT_TRUE(XdoTool({"key", "Scroll_Lock", "e", "Caps_Lock"}));
    auto e = NextKeyDown('E');
    // This is the Caps_Lock press that ends the sequence above. It switches the lock on but still
    // reports it off, and the last press of the test switches it off again.
    auto caps = NextKeyDown(VK_CAPITAL);
    ASSERT_TRUE(e);
    ASSERT_TRUE(caps);
    EXPECT_FALSE(e->modifiers.scrollLock);
    EXPECT_FALSE(caps->modifiers.capsLock);
    ASSERT_TRUE(XdoTool({"key", "Caps_Lock"}));
}

TEST_F(InputTest, AHeldKeyPressedAgainIsARepeat) {
    ASSERT_TRUE(XdoTool({"keydown", "x"}));
    const auto first = NextKeyDown('X');
    ASSERT_TRUE(XdoTool({"keydown", "x"}));
    const auto second = NextKeyDown('X');
    // The key is released before either press is checked, so a failed check cannot leave it held
    // down.
    ASSERT_TRUE(XdoTool({"keyup", "x"}));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(first->repeat);
    EXPECT_TRUE(second->repeat);
    EXPECT_TRUE(NextOf(Event::Type::KeyUp));
}

// The window manager's focus rules read when the user last pressed a key (_NET_WM_USER_TIME, on
// the window itself, or with a window manager that supports it on the window named by
// _NET_WM_USER_TIME_WINDOW): the time of the last press is there once the host has taken the
// presses and waits for more, a later press a later time.
TEST_F(InputTest, TheLastKeyPressTimeReachesTheWindowManager) {
    const unsigned long window = XWindowOf(FindWindow("input"));
    auto pressAndWait = [&](const char* key) -> std::optional<unsigned long> {
        if (!XdoTool({"key", key}) || !NextOf(Event::Type::KeyUp)) return std::nullopt;
        // The condition accepts no event, so this runs until its time is up. Meanwhile the host
        // takes what is pending and goes back to waiting, which is when the property is expected
        // to be there.
        WaitFor([](const Event&) { return false; }, 100);
        auto time = PropertyItems(window, "_NET_WM_USER_TIME");
        // The time on the window itself is preferred. The separate time window is looked at only
        // when the first property is missing, and it must name exactly one window.
        if (const auto timeWindow = PropertyItems(window, "_NET_WM_USER_TIME_WINDOW");
            !time && timeWindow && timeWindow->size() == 1)
            time = PropertyItems(timeWindow->front(), "_NET_WM_USER_TIME");
        if (!time || time->size() != 1) return std::nullopt;
        return time->front();
    };
    const auto first = pressAndWait("a");
    ASSERT_TRUE(first);
    const auto second = pressAndWait("b");
    ASSERT_TRUE(second);
    EXPECT_GT(*second, *first);
}

// A French keyboard: the 2 key types "é" (Latin-1 0xE9) and is still the key '2'; Q and A
// are where the letters are printed.
TEST_F(InputTest, OtherLayoutsTypeLatinOneAndKeepTheirKeys) {
    if (!RunProgram({"setxkbmap", "-layout", "fr"})) {
        GTEST_SKIP() << "setxkbmap or the French layout is not available";
    }
    ASSERT_TRUE(XdoTool({"key", "eacute", "q"}));
    const auto e = NextKeyDown('2');
    const auto q = NextKeyDown('Q');
    // The layout belongs to the whole X server, so it is put back before the checks: a failing
    // ASSERT would otherwise leave later tests typing on a French keyboard.
    EXPECT_TRUE(RunProgram({"setxkbmap", "-layout", "us"}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->character, 0xE9);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->character, 'q');
}

TEST_F(InputTest, ClicksArriveAtTheirPointInSurfaceCoordinates) {
    struct ClickCase {
        int x, y;
        const char* button;
        MouseButton expected;
    };
    // The points include both extreme corners: 0, 0 is the first pixel and 199, 119 the last of a
    // 200 by 120 surface. X numbers the buttons 1 left, 2 middle, 3 right.
    const ClickCase cases[] = {{10, 20, "1", MouseButton::Left},
                               {199, 119, "3", MouseButton::Right},
                               {0, 0, "2", MouseButton::Middle}};
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.button);
        // With --sync xdotool waits until the pointer has moved before it clicks, so the click
        // cannot land at the old place.
        ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(SX + c.x), std::to_string(SY + c.y), "click",
                             c.button}));
        const auto down = NextOf(Event::Type::ButtonDown);
        const auto up = NextOf(Event::Type::ButtonUp);
        ASSERT_TRUE(down);
        ASSERT_TRUE(up);
        EXPECT_EQ(down->button, c.expected);
        EXPECT_EQ(down->x, c.x);
        EXPECT_EQ(down->y, c.y);
        EXPECT_EQ(up->button, c.expected);
        EXPECT_EQ(up->x, c.x);
        EXPECT_EQ(up->y, c.y);
    }
}

TEST_F(InputTest, ShiftClickCarriesTheModifier) {
    ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(SX + 5), std::to_string(SY + 5), "keydown", "shift",
                         "click", "1", "keyup", "shift"}));
    const auto down = NextOf(Event::Type::ButtonDown);
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->modifiers.shift);
}

TEST_F(InputTest, MotionOutsideTheWindowArrivesWhileAButtonIsHeld) {
    ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(SX + 30), std::to_string(SY + 40), "mousedown", "1"}));
    ASSERT_TRUE(NextOf(Event::Type::ButtonDown));
    ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(SX - 25), std::to_string(SY + 300)}));
    // Asking for a negative x passes over motion inside the surface, such as the move to 30, 40.
    // The target is screen point 95, 400, which is -25, 300 from the surface's corner.
    const auto outside = WaitFor([&](const Event& e) { return e.type == Event::Type::MouseMove && e.x < 0; });
    // The button goes up before the motion is checked, so that a failure does not leave it held
    // for later tests.
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->surface, surface);
    EXPECT_EQ(outside->x, -25);
    EXPECT_EQ(outside->y, 300);
    const auto up = NextOf(Event::Type::ButtonUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->x, -25);
    EXPECT_EQ(up->y, 300);
}

TEST_F(InputTest, WheelNotchesArriveAsMultiplesOf120) {
    // X reports the wheel as button clicks: 4 is a notch away from the user, a positive delta, and
    // 5 a notch toward the user, a negative one.
    ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(SX + 50), std::to_string(SY + 60), "click", "4"}));
    const auto away = NextOf(Event::Type::Wheel);
    ASSERT_TRUE(away);
    EXPECT_EQ(away->wheelDelta, 120);
    EXPECT_EQ(away->x, 50);
    EXPECT_EQ(away->y, 60);
    ASSERT_TRUE(XdoTool({"click", "5"}));
    const auto toward = NextOf(Event::Type::Wheel);
    ASSERT_TRUE(toward);
    EXPECT_EQ(toward->wheelDelta, -120);
}

// A touchpad's smooth scrolling in small steps: whole notches only, nothing is lost.
TEST_F(InputTest, SmoothScrollingAddsUpToNotches) {
    GtkWindow* window = FindWindow("input");
    ASSERT_NE(window, nullptr);
    GtkWidget* area = gtk_bin_get_child(GTK_BIN(window));
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    const auto scroll = [&](double dy) {
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        // gdk_event_free releases the event's window, so the event needs a reference of its own.
        // Without it the widget's window would lose one with each step.
        event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
        event->scroll.direction = GDK_SCROLL_SMOOTH;
        event->scroll.delta_y = dy;
        event->scroll.x = 7;
        event->scroll.y = 9;
        gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        gtk_main_do_event(event);
        gdk_event_free(event);
    };
    std::vector<int> deltas;
    // A positive delta_y scrolls toward the user and so gives a negative wheel delta. The sums run
    // 0.5, 0.75, 1.25 (one notch out, 0.25 kept), 1.0 (one out, 0 kept), -2.0 (a single event of
    // 240), then -0.5, which sends nothing.
    for (const double dy : {0.5, 0.25, 0.5, 0.75, -2.0, -0.5}) {
        scroll(dy);
        while (auto e = host->PollEvent()) {
            if (e->type == Event::Type::Wheel) {
                deltas.push_back(e->wheelDelta);
            }
        }
    }
    // 0.5 + 0.25 + 0.5 passes one notch toward the user, + 0.75 completes the second; -2.0 is
    // two away at once; the last half notch is still pending.
    EXPECT_EQ(deltas, (std::vector<int>{-120, -120, 240}));
}

TEST_F(InputTest, FocusMovesBetweenSurfaces) {
    const auto other = MakeSurface(SurfaceKind::Normal, Rect{500, 100, 600, 200}, "other");
    ShowFocused(other);
    // The first surface loses the focus while ShowFocused is still waiting for the other one, so
    // its FocusOut is looked for among the events already seen.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [&](const Event& e) { return e.type == Event::Type::FocusOut && e.surface == surface; }));
    host->Activate(surface);
    EXPECT_TRUE(NextOf(Event::Type::FocusIn));
    // Keys now go to the first surface again.
    ASSERT_TRUE(XdoTool({"key", "q"}));
    // The surface is left out of the condition on purpose of the check below: a key that went to
    // the wrong surface then shows up as a wrong id, not as a wait that runs out.
    const auto q = WaitFor([](const Event& e) { return e.type == Event::Type::KeyDown && e.virtualKey == 'Q'; });
    ASSERT_TRUE(q);
    EXPECT_EQ(q->surface, surface);
}

TEST_F(InputTest, DialogIsTransientForItsOwner) {
    const auto dialog = MakeSurface(SurfaceKind::Dialog, Rect{150, 130, 250, 200}, "dialog", surface);
    ShowFocused(dialog);
    GtkWindow* dialogWindow = FindWindow("dialog");
    ASSERT_NE(dialogWindow, nullptr);
    // GTK's own record of the owner is compared here. The key sent next shows that the dialog,
    // though it lies within its owner's area, has the focus for itself.
    EXPECT_EQ(gtk_window_get_transient_for(dialogWindow), FindWindow("input"));
    // Keys go to the dialog, not to its owner.
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    const auto escape =
        WaitFor([](const Event& e) { return e.type == Event::Type::KeyDown && e.virtualKey == VK_ESCAPE; });
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->surface, dialog);
}

}  // namespace
}  // namespace gui
