// Input routing: keys to the focus, mouse to the window under the point or the capture,
// key state per message, double-clicks, context menus, focus and activation.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;
using host::MouseButton;

namespace {

TEST_F(CoreTest, KeysGoToTheFocusWindowAndTranslateToCharacters) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    SetFocus(child);
    rec.log.clear();
    host.TypeText("a");
    win::PumpPending();
    EXPECT_EQ(rec.MessagesOf(child, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    // A letter's virtual-key code is its upper-case character, so the key message carries 'A'
    // while the translated character message carries the typed 'a'.
    EXPECT_EQ(rec.Last(child, WM_KEYDOWN)->wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(rec.Last(child, WM_CHAR)->wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(rec.Count(top, WM_KEYDOWN), 0);
}

TEST_F(CoreTest, ControlLetterTypesItsControlCharacter) {
    const HWND top = MakeTop();
    SetFocus(top);
    rec.log.clear();
    host::KeyModifiers ctrl;
    ctrl.control = true;
    host.PressKey('C', 'c', ctrl);
    win::PumpPending();
    ASSERT_NE(rec.Last(top, WM_CHAR), nullptr);
    // Control with a letter types the letter's place in the alphabet: 'C' - 'A' + 1 = 3.
    EXPECT_EQ(rec.Last(top, WM_CHAR)->wParam, 3u);
}

TEST_F(CoreTest, KeyStateAnswersForTheMessageBeingHandledNotTheLatestKey) {
    const HWND top = MakeTop();
    SetFocus(top);
    rec.log.clear();
    // Zero reads as "key up", so the check for a negative value at the end also proves that the
    // handler ran for the A. The asynchronous value could not show that by itself, as its check
    // passes on zero.
    SHORT shiftDuringA = 0;
    SHORT asyncDuringA = 0;
    rec.handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN && w == 'A') {
            // Looking ahead takes in the rest of the input (Shift's release) ...
            MSG peek;
            // PM_NOREMOVE leaves the messages queued. Taking one out here would lose a key that
            // the pump is still to deliver, and the B looked for below might never reach the
            // window.
            PeekMessageA(&peek, nullptr, WM_KEYUP, WM_KEYUP, PM_NOREMOVE);
            PeekMessageA(&peek, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
            // ... yet the key state is the one of this message.
            shiftDuringA = GetKeyState(VK_SHIFT);
            asyncDuringA = GetAsyncKeyState(VK_SHIFT);
        }
        // False leaves the message to its usual handling. A handler that claims a message sets the
        // result and returns true instead.
        return false;
    };
    // The whole sequence is queued before the pump runs: Shift down, A, Shift up, B. The A is
    // therefore handled at a time when the host has already seen Shift released, which is what
    // sets the two key-state calls apart.
    host.KeyDown(VK_SHIFT);
    host.KeyDown('A', 'A');
    host.KeyUp('A');
    host.KeyUp(VK_SHIFT);
    host.KeyDown('B', 'b');
    host.KeyUp('B');
    win::PumpPending();
    // The top bit of the returned SHORT means "down", so a held key reads as negative and a
    // released one as zero or more.
    EXPECT_LT(shiftDuringA, 0);
    EXPECT_GE(asyncDuringA, 0);
    const coretest::Received* b = rec.Last(top, WM_KEYDOWN);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->wParam, static_cast<WPARAM>('B'));
    // The B was pressed after Shift's release, so the state seen while handling it has to have
    // moved on from the one seen during the A.
    EXPECT_GE(b->shiftState, 0);
}

TEST_F(CoreTest, LockKeysToggle) {
    const HWND top = MakeTop();
    SetFocus(top);
    // The low bit is the toggle, separate from the "down" bit at the top. It changes once for a
    // press and its release together: 0, then 1 after the first Caps Lock, then 0 again after the
    // second.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    host.PressKey(VK_CAPITAL);
    win::PumpPending();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    // An ordinary key typed while the lock is on must leave the toggle alone.
    host.TypeText("q");
    rec.log.clear();
    win::PumpPending();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    host.PressKey(VK_CAPITAL);
    win::PumpPending();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(CoreTest, MouseGoesToTheWindowUnderThePointInItsClientCoordinates) {
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{10, 20, 60, 70});
    rec.log.clear();
    // The child covers 10..60 by 20..70 of the top. The first point lies inside it and arrives as
    // (15 - 10, 30 - 20) = (5, 10); the second, at x = 100, is past its right edge and reaches the
    // top unchanged.
    host.Click(15, 30);
    host.Click(100, 5);
    win::PumpPending();
    const coretest::Received* down = rec.Last(child, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 10);
    // The flags of a button-down message already include the button that has just gone down.
    EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
    const coretest::Received* topDown = rec.Last(top, WM_LBUTTONDOWN);
    ASSERT_NE(topDown, nullptr);
    EXPECT_EQ(GET_X_LPARAM(topDown->lParam), 100);
    EXPECT_EQ(rec.Count(child, WM_LBUTTONDOWN), 1);
}

TEST_F(CoreTest, CaptureGetsTheMouseOutsideItInItsClientCoordinates) {
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{10, 20, 60, 70});
    rec.log.clear();
    host.ButtonDown(MouseButton::Left, 15, 30);
    win::PumpPending();
    // SetCapture returns the previous holder. Null here shows that the press on the child did not
    // set a capture on its own.
    EXPECT_EQ(SetCapture(child), nullptr);
    EXPECT_EQ(GetCapture(), child);
    host.MouseMove(150, 5);
    host.MouseMove(-20, 300);
    host.ButtonUp(MouseButton::Left, -20, 300);
    win::PumpPending();
    std::vector<POINT> moves;
    for (const auto& r : rec.log) {
        if (r.hwnd == child && r.message == WM_MOUSEMOVE) moves.push_back({GET_X_LPARAM(r.lParam), GET_Y_LPARAM(r.lParam)});
    }
    ASSERT_EQ(moves.size(), 2u);
    // The child's origin (10, 20) is subtracted even from points outside it: (150, 5) becomes
    // (140, -15) and (-20, 300) becomes (-30, 280). The coordinates must be read as signed 16-bit
    // values; LOWORD would turn -30 into 65506.
    EXPECT_EQ(moves[0].x, 140);
    EXPECT_EQ(moves[0].y, -15);
    EXPECT_EQ(moves[1].x, -30);
    EXPECT_EQ(moves[1].y, 280);
    EXPECT_EQ(rec.Count(top, WM_MOUSEMOVE), 0);
    EXPECT_EQ(rec.Count(child, WM_LBUTTONUP), 1);
    rec.log.clear();
    EXPECT_EQ(ReleaseCapture(), TRUE);
    // Checked before the next pump, because the loss of the capture is sent from within
    // ReleaseCapture and not posted.
    EXPECT_EQ(rec.Count(child, WM_CAPTURECHANGED), 1);
    host.MouseMove(150, 5);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_MOUSEMOVE), 1);
    EXPECT_EQ(rec.Count(child, WM_MOUSEMOVE), 0);
}

// One row of the table below. The first click is fixed at (50, 50); the row gives the window
// class, the place of the second click, the time between the two, and whether they should count as
// a double-click.
struct DoubleClickCase {
    const char* name;
    const char* cls;
    int secondX;
    int secondY;
    std::uint64_t delayMs;
    bool doubleClick;
};

// CoreTest already brings in the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class DoubleClick : public CoreTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClick, IsSynthesisedOnlyForDoubleClickClassesCloseAndSoonEnough) {
    const DoubleClickCase& c = GetParam();
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, c.cls);
    rec.log.clear();
    host.Click(50, 50);
    host.AdvanceTime(c.delayMs);
    host.Click(c.secondX, c.secondY);
    win::PumpPending();
    EXPECT_EQ(rec.Count(child, WM_LBUTTONDBLCLK), c.doubleClick ? 1 : 0);
    // A double-click message takes the place of the second button-down and does not come on top of
    // it: one down and one double, or else two downs. Both releases arrive either way.
    EXPECT_EQ(rec.Count(child, WM_LBUTTONDOWN), c.doubleClick ? 1 : 2);
    EXPECT_EQ(rec.Count(child, WM_LBUTTONUP), 2);
}

TEST_F(CoreTest, ThirdQuickClickIsAPressAgain) {
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, "CoreRecordingDbl");
    rec.log.clear();
    for (int i = 0; i < 4; ++i) {
        // Each click follows the last by 50 ms at the same point, so time and distance would allow
        // any neighbouring pair. A double-click uses up its two clicks, so the third starts a new
        // pair and the fourth completes it.
        host.Click(50, 50);
        host.AdvanceTime(50);
    }
    win::PumpPending();
    EXPECT_EQ(rec.MessagesOf(child, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

// The rows sit on both sides of each limit: two pixels away still counts and three does not; 500
// ms still counts and 501 does not. The last row would qualify by place and time but its class
// does not ask for double-clicks. The names become part of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClick,
    ::testing::Values(DoubleClickCase{"same_point", "CoreRecordingDbl", 50, 50, 100, true},
                      DoubleClickCase{"two_pixels_away", "CoreRecordingDbl", 52, 48, 100, true},
                      DoubleClickCase{"three_pixels_away", "CoreRecordingDbl", 53, 50, 100, false},
                      DoubleClickCase{"at_the_time_limit", "CoreRecordingDbl", 50, 50, 500, true},
                      DoubleClickCase{"too_late", "CoreRecordingDbl", 50, 50, 501, false},
                      DoubleClickCase{"class_without_dblclks", "CoreRecording", 50, 50, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, RightButtonUpGivesContextMenuForwardedToTheParent) {
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{10, 20, 60, 70});
    rec.log.clear();
    host.Click(15, 30, MouseButton::Right);
    win::PumpPending();
    // These pointers refer to entries of rec.log, so the log must not be cleared while they are in
    // use.
    const coretest::Received* own = rec.Last(child, WM_CONTEXTMENU);
    const coretest::Received* parent = rec.Last(top, WM_CONTEXTMENU);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(parent, nullptr);
    // The default procedure passes the unhandled request up to the parent, but wParam goes on
    // naming the window that was clicked, which is how a parent can tell its children apart.
    EXPECT_EQ(reinterpret_cast<HWND>(parent->wParam), child);
    RECT wr;
    GetWindowRect(top, &wr);
    // The message carries screen coordinates, while the click was given relative to the top's
    // surface. Adding the top's screen position to (15, 30) gives the expected point.
    EXPECT_EQ(GET_X_LPARAM(own->lParam), wr.left + 15);
    EXPECT_EQ(GET_Y_LPARAM(own->lParam), wr.top + 30);
}

TEST_F(CoreTest, ShiftF10AndTheMenuKeyAskForTheContextMenuAtMinusOne) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    SetFocus(child);
    rec.log.clear();
    host::KeyModifiers shift;
    shift.shift = true;
    host.PressKey(VK_F10, 0, shift);
    host.PressKey(VK_APPS);
    win::PumpPending();
    int atMinusOne = 0;
    for (const auto& r : rec.log) {
        // A request from the keyboard has no pointer position, and (-1, -1) says so. The signed
        // macros are needed for the comparison, as LOWORD would give 65535.
        if (r.hwnd == child && r.message == WM_CONTEXTMENU && GET_X_LPARAM(r.lParam) == -1 && GET_Y_LPARAM(r.lParam) == -1) {
            ++atMinusOne;
        }
    }
    EXPECT_EQ(atMinusOne, 2);
    // F10 arrives as a system key even without Alt, whereas the menu key is an ordinary one. Hence
    // one system key-down for two context menus.
    EXPECT_EQ(rec.Count(child, WM_SYSKEYDOWN), 1);
}

TEST_F(CoreTest, WheelGoesToTheWindowUnderThePointerNotToTheFocus) {
    const HWND top = MakeTop(200, 100);
    const HWND a = MakeChild(top, 1, RECT{0, 0, 50, 50});
    const HWND b = MakeChild(top, 2, RECT{100, 0, 150, 50});
    SetFocus(b);
    rec.log.clear();
    rec.handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        // Claiming the message stops it from climbing to the top through the default procedure.
        if (m == WM_MOUSEWHEEL) { r = 0; return true; }
        return false;
    };
    host.Wheel(-120, 10, 20);
    // The pointer is over the second child now. A delta of 240 is two notches of 120 and must
    // arrive as one message with its full amount.
    host.Wheel(240, 120, 10);
    win::PumpPending();
    ASSERT_EQ(rec.Count(a, WM_MOUSEWHEEL), 1);
    const coretest::Received* overA = rec.Last(a, WM_MOUSEWHEEL);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(overA->wParam), -120);
    // The point is in screen coordinates, as for every wheel message.
    POINT screen{10, 20};
    ClientToScreen(top, &screen);
    EXPECT_EQ(GET_X_LPARAM(overA->lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(overA->lParam), screen.y);
    ASSERT_EQ(rec.Count(b, WM_MOUSEWHEEL), 1);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(rec.Last(b, WM_MOUSEWHEEL)->wParam), 240);
    EXPECT_EQ(GetFocus(), b);
}

// A window that leaves the wheel to the default procedure passes it to its parent, and so on
// up; the first one that handles it ends the climb.
TEST_F(CoreTest, AnUnhandledWheelClimbsToTheParents) {
    const HWND top = MakeTop(200, 100);
    const HWND outer = MakeChild(top, 1, RECT{0, 0, 100, 80});
    const HWND inner = MakeChild(outer, 2, RECT{10, 10, 60, 60});
    rec.log.clear();
    // The handler captures this variable by reference, so assigning to it further down changes
    // which window claims the wheel without a new handler.
    HWND handles = top;
    rec.handler = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_MOUSEWHEEL && hwnd == handles) { r = 1; return true; }
        return false;
    };
    // The point (20, 20) lies in both nested children, and the innermost one is asked first. With
    // the top as the handler the wheel passes through three windows; with the outer child as the
    // handler it stops after two.
    host.Wheel(120, 20, 20);
    win::PumpPending();
    EXPECT_EQ(rec.Count(inner, WM_MOUSEWHEEL), 1);
    EXPECT_EQ(rec.Count(outer, WM_MOUSEWHEEL), 1);
    EXPECT_EQ(rec.Count(top, WM_MOUSEWHEEL), 1);
    rec.log.clear();
    handles = outer;
    host.Wheel(120, 20, 20);
    win::PumpPending();
    EXPECT_EQ(rec.Count(inner, WM_MOUSEWHEEL), 1);
    EXPECT_EQ(rec.Count(outer, WM_MOUSEWHEEL), 1);
    EXPECT_EQ(rec.Count(top, WM_MOUSEWHEEL), 0);
}

// The window holding the capture gets the wheel wherever the pointer is; a disabled window
// under the pointer (one behind a modal dialog) gets nothing.
TEST_F(CoreTest, WheelGoesToTheCaptureAndNeverToADisabledWindow) {
    const HWND top = MakeTop(200, 100);
    const HWND a = MakeChild(top, 1, RECT{0, 0, 50, 50});
    const HWND b = MakeChild(top, 2, RECT{100, 0, 150, 50});
    rec.handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_MOUSEWHEEL) { r = 0; return true; }
        return false;
    };
    SetCapture(b);
    rec.log.clear();
    host.Wheel(120, 10, 10);
    win::PumpPending();
    EXPECT_EQ(rec.Count(b, WM_MOUSEWHEEL), 1);
    EXPECT_EQ(rec.Count(a, WM_MOUSEWHEEL), 0);
    // With the capture still held, the wheel would go on to the second child and the check on
    // disabled windows would not test the window under the pointer.
    ReleaseCapture();
    // Only the top is disabled; the two children under the points are not. They must still get
    // nothing, as a disabled ancestor shuts off its whole tree.
    EnableWindow(top, FALSE);
    rec.log.clear();
    host.Wheel(120, 10, 10);
    host.Wheel(120, 120, 10);
    win::PumpPending();
    EXPECT_EQ(rec.Count(a, WM_MOUSEWHEEL) + rec.Count(b, WM_MOUSEWHEEL) + rec.Count(top, WM_MOUSEWHEEL), 0);
}

TEST_F(CoreTest, DisabledWindowsGetNoInput) {
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    SetFocus(child);
    EnableWindow(child, FALSE);
    // Disabling the window that has the focus leaves no window with it, so keys have no focus
    // window to go to afterwards.
    EXPECT_EQ(GetFocus(), nullptr);
    rec.log.clear();
    // The disabled child is passed over and the click lands on its parent, which is still enabled.
    // This is the one click counted for the top below.
    host.Click(10, 10);
    win::PumpPending();
    EXPECT_EQ(rec.Count(child, WM_LBUTTONDOWN), 0);
    EnableWindow(top, FALSE);
    host.Click(100, 10);
    host.TypeText("x");
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_LBUTTONDOWN), 1);  // the click before the top was disabled
    // Without a focus window, keys go to the active window as system keys, so both kinds must be
    // counted to show that nothing arrived.
    EXPECT_EQ(rec.Count(top, WM_KEYDOWN) + rec.Count(top, WM_SYSKEYDOWN), 0);
    EnableWindow(top, TRUE);
    host.Click(100, 10);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_LBUTTONDOWN), 2);
}

TEST_F(CoreTest, FocusChangesSendKillThenSet) {
    const HWND top = MakeTop();
    const HWND a = MakeChild(top, 1, RECT{0, 0, 10, 10});
    const HWND b = MakeChild(top, 2, RECT{10, 0, 20, 10});
    SetFocus(a);
    rec.log.clear();
    HWND focusDuringKill = nullptr;
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        // Records who has the focus while the old window is being told of its loss. The focus has
        // already moved by then, so GetFocus names the new window.
        if (h == a && m == WM_KILLFOCUS) focusDuringKill = GetFocus();
        return false;
    };
    EXPECT_EQ(SetFocus(b), a);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : rec.log) {
        if (r.message == WM_KILLFOCUS || r.message == WM_SETFOCUS) order.emplace_back(r.hwnd, r.message);
    }
    // No pump has run since SetFocus, so both messages were sent from within the call. In each of
    // them wParam names the window on the other side of the change.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
    EXPECT_EQ(reinterpret_cast<HWND>(rec.Last(a, WM_KILLFOCUS)->wParam), b);
    EXPECT_EQ(reinterpret_cast<HWND>(rec.Last(b, WM_SETFOCUS)->wParam), a);
    EXPECT_EQ(focusDuringKill, b);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), top);  // a destroyed focus window hands the focus to its parent
}

TEST_F(CoreTest, ActivationMovesBetweenTopLevelWindows) {
    const HWND first = MakeTop();
    const HWND second = MakeTop();
    // The window made last takes the activation and the focus from the one before it.
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    rec.log.clear();
    host.FocusSurface(win::SurfaceOf(first), true);
    win::PumpPending();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    ASSERT_NE(rec.Last(second, WM_ACTIVATE), nullptr);
    // The high word of wParam tells whether the window is minimised, so the activation kind is
    // compared in the low word alone.
    EXPECT_EQ(LOWORD(rec.Last(second, WM_ACTIVATE)->wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(rec.Last(first, WM_ACTIVATE)->wParam), WA_ACTIVE);
    EXPECT_EQ(host.ActiveSurface(), win::SurfaceOf(first));
    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), second);
}

// WM_ACTIVATEAPP marks the program gaining and losing the user, not activation moving among
// its own windows, nor the active window going away.
TEST_F(CoreTest, ActivateAppIsSentWhenTheProgramGainsOrLosesTheUser) {
    const HWND first = MakeTop();
    const HWND second = MakeTop();
    // Gathers the wParam of each WM_ACTIVATEAPP that a window received, in order: TRUE for gaining
    // the user, FALSE for losing it. Comparing whole lists also catches a message sent twice.
    const auto appActivations = [&](HWND w) {
        std::vector<WPARAM> seen;
        for (const auto& r : rec.log) {
            if (r.hwnd == w && r.message == WM_ACTIVATEAPP) seen.push_back(r.wParam);
        }
        return seen;
    };
    EXPECT_EQ(appActivations(first), std::vector<WPARAM>{TRUE});  // the program's first activation
    rec.log.clear();
    host.FocusSurface(win::SurfaceOf(first), true);  // among its own windows
    win::PumpPending();
    const HWND third = MakeTop();
    DestroyWindow(third);  // the active window goes; the next one takes over
    win::PumpPending();
    EXPECT_TRUE(appActivations(first).empty());
    EXPECT_TRUE(appActivations(second).empty());

    host.FocusSurface(host.ActiveSurface(), false);  // the user turns to another program
    win::PumpPending();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Both top-level windows are told, not just the one that was active.
    EXPECT_EQ(appActivations(first), std::vector<WPARAM>{FALSE});
    EXPECT_EQ(appActivations(second), std::vector<WPARAM>{FALSE});
    rec.log.clear();
    host.FocusSurface(win::SurfaceOf(second), true);  // and back
    win::PumpPending();
    EXPECT_EQ(appActivations(first), std::vector<WPARAM>{TRUE});
    EXPECT_EQ(appActivations(second), std::vector<WPARAM>{TRUE});
    // Sent before the window itself is told it is active.
    std::vector<UINT> order = rec.MessagesOf(second, {WM_ACTIVATEAPP, WM_ACTIVATE});
    EXPECT_EQ(order, (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
}

// A size the window's pixels cannot be had for (from the user or from code) leaves the window
// as it was, the host told, the program painting at the old size; the window then still takes
// sizes it can have.
TEST_F(CoreTest, AWindowRefusesASizeItHasNoPixelsFor) {
    const HWND top = MakeTop(200, 100);
    win::PumpPending();
    RECT before{};
    GetWindowRect(top, &before);
    const host::SurfaceId surface = win::SurfaceOf(top);
    // The same refusal is checked for both ways a size can arrive: from the host as an event, and
    // from the program through SetWindowPos. The flag is printed with a failure to tell them
    // apart.
    for (const bool fromHost : {true, false}) {
        rec.log.clear();
        if (fromHost) {
            host.ResizeBy(100000, 100000, surface);
        } else {
            SetWindowPos(top, nullptr, 0, 0, 20000, 20000, SWP_NOMOVE | SWP_NOZORDER);
        }
        win::PumpPending();
        RECT now{};
        GetWindowRect(top, &now);
        EXPECT_EQ(now.right - now.left, before.right - before.left) << fromHost;
        EXPECT_EQ(now.bottom - now.top, before.bottom - before.top) << fromHost;
        EXPECT_EQ(rec.Count(top, WM_SIZE), 0) << fromHost;
        // The host had taken on the large size by itself in the first round, so its rectangle must
        // be set back to agree with the window.
        const host::Rect shown = host.Surface(surface)->params.screenRect;
        EXPECT_EQ(shown.right - shown.left, before.right - before.left) << fromHost;
        InvalidateRect(top, nullptr, TRUE);
        win::PumpPending();
        EXPECT_EQ(host.Surface(surface)->width, before.right - before.left) << fromHost;
    }
    // ResizeBy takes the new size and not a difference: the width is 320 afterwards, not 200 +
    // 320.
    host.ResizeBy(320, 240, surface);
    win::PumpPending();
    EXPECT_EQ(host.Surface(surface)->width, 320);
}

TEST_F(CoreTest, ClosingFromTheHostDestroysTheWindowByDefault) {
    const HWND top = MakeTop();
    host.RequestClose(win::SurfaceOf(top));
    win::PumpPending();
    // No handler claims WM_CLOSE here, so the default procedure destroys the window. The log
    // outlives it and can still be asked about its handle.
    EXPECT_EQ(IsWindow(top), FALSE);
    EXPECT_EQ(rec.Count(top, WM_CLOSE), 1);
}

TEST_F(CoreTest, HostResizeSendsSizeAndCoordinatesFollowTheHost) {
    const HWND top = MakeTop(200, 100);
    const HWND child = MakeChild(top, 1, RECT{10, 20, 60, 70});
    host::Event moved;
    moved.type = host::Event::Type::Moved;
    moved.surface = win::SurfaceOf(top);
    moved.x = 300;
    moved.y = 400;
    host.PushEvent(moved);
    host.ResizeBy(320, 240, win::SurfaceOf(top));
    // Cleared after the events are queued and before they are pumped, so the size message found
    // below comes from handling the host's event.
    rec.log.clear();
    win::PumpPending();
    const coretest::Received* size = rec.Last(top, WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LOWORD(size->lParam), 320);
    EXPECT_EQ(HIWORD(size->lParam), 240);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The host's new position (300, 400) plus the child's place (10, 20) in its parent gives (310,
    // 420). Converting back must return to the child's own origin.
    EXPECT_EQ(p.x, 310);
    EXPECT_EQ(p.y, 420);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(host.Surface(win::SurfaceOf(top))->width, 320);
}

}  // namespace

namespace {

TEST_F(CoreTest, AltAloneF10AndAltLetterReachTheMenuBarKeyboardEntry) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    SetFocus(child);
    std::vector<LPARAM> keyMenu;
    rec.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        // The low four bits of a system command are reserved for the system's use, so they are
        // masked off before the comparison.
        if (h == top && m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) {
            keyMenu.push_back(l);
            r = 0;
            return true;
        }
        return false;
    };
    host.PressKey(VK_MENU);
    win::PumpPending();
    EXPECT_EQ(keyMenu, (std::vector<LPARAM>{0}));
    host.PressKey(VK_F10);
    win::PumpPending();
    EXPECT_EQ(keyMenu, (std::vector<LPARAM>{0, 0}));
    host::KeyModifiers alt;
    alt.alt = true;
    // Alt is held around the V, so its release must not count as Alt pressed alone. The entry
    // carries the letter, where Alt alone and F10 carry 0.
    host.PressKey('V', 'v', alt);
    win::PumpPending();
    EXPECT_EQ(keyMenu, (std::vector<LPARAM>{0, 0, 'v'}));  // and no second entry when Alt is released
    EXPECT_EQ(rec.Count(child, WM_SYSCHAR), 1);
    // Typing without Alt never opens the menu.
    host.TypeText("v");
    win::PumpPending();
    EXPECT_EQ(keyMenu.size(), 3u);
}

}  // namespace

namespace {

TEST_F(CoreTest, ShiftHeldDuringAClickShowsInTheMouseMessage) {
    const HWND top = MakeTop(200, 100);
    rec.log.clear();
    // Everything is queued before the pump, so Shift is already up again at the host when the
    // first press is handled. Flags and key state must come from the moment of the event.
    host.KeyDown(VK_SHIFT);
    host.ButtonDown(host::MouseButton::Left, 20, 20);
    host.ButtonUp(host::MouseButton::Left, 20, 20);
    host.KeyUp(VK_SHIFT);
    host.Click(30, 30);
    win::PumpPending();
    std::vector<const coretest::Received*> downs;
    for (const auto& r : rec.log) {
        if (r.hwnd == top && r.message == WM_LBUTTONDOWN) downs.push_back(&r);
    }
    ASSERT_EQ(downs.size(), 2u);
    // Compared as a whole and not bit by bit, so that a stray flag fails the test too.
    EXPECT_EQ(downs[0]->wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_LT(downs[0]->shiftState, 0);
    EXPECT_EQ(downs[1]->wParam, MK_LBUTTON);
    EXPECT_GE(downs[1]->shiftState, 0);
}

}  // namespace

namespace {

TEST_F(CoreTest, PointerTakesTheClassCursorOfTheWindowUnderIt) {
    WNDCLASSA wc{};
    // The default procedure answers WM_SETCURSOR with the cursor of the window's class, so this
    // class needs no code of its own.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = "IBeamed";
    ASSERT_NE(RegisterClassA(&wc), 0);
    ASSERT_NE(wc.hCursor, nullptr);
    const HWND top = MakeTop(200, 100);
    CreateWindowExA(0, "IBeamed", "", WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, top, nullptr, nullptr, nullptr);
    const host::SurfaceId s = win::SurfaceOf(top);
    // The I-beam child covers x from 100 to 150 of the top: 120 lies over it, and 10 lies over the
    // top, whose arrow must come back.
    host.MouseMove(120, 10);
    win::PumpPending();
    EXPECT_EQ(host.CursorOver(s), host::CursorShape::IBeam);
    host.MouseMove(10, 10);
    win::PumpPending();
    EXPECT_EQ(host.CursorOver(s), host::CursorShape::Arrow);
}

}  // namespace
