// Push buttons, static texts and icons, and the status bar.
#include "platform/win/controls.h"
#include "tests/platform/win/menu_fixture.h"

namespace {

// Puts child controls into a frame window, feeds them mouse, keyboard and window messages, and
// checks what they report and how they look. The constructor makes the frame and Child creates a
// control in it. Input given to the host reaches a control only when win::PumpPending runs, so
// each test pumps between acting and checking. Results are read from three places: the frame's
// message log through Clicks, the control's own answers to messages, and its pixels through At.
// Surface turns a control's client point into the frame-relative point that the host's mouse calls
// take.
class Controls : public menutest::MenuTest {
protected:
    Controls() { parent = MakeFrame(); }
    // The rectangle holds edges, not a size: {10, 10, 85, 33} gives a control 75 wide and 23 high.
    // The pump at the end lets pending painting run before a test reads pixels.
    HWND Child(const char* cls, const char* text, DWORD style, RECT r, int id) {
        const HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                                       nullptr, nullptr);
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        win::PumpPending();
        return h;
    }
    // BN_CLICKED is 0, so the compared wParam is simply the id. The log is not cleared here, so
    // the count adds up over a test: one click followed by a cancelled one still gives 1.
    int Clicks(int id) const {
        int n = 0;
        for (const auto& m : menutest::FrameLog())
            n += m.message == WM_COMMAND && m.wParam == MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED);
        return n;
    }
    // Goes through screen coordinates and subtracts the corner of the parent's whole window, not
    // of its client area, so the frame's border and caption are included in the result. With a
    // frame at (100, 50) and a control whose client area starts at (113, 82), the point (20, 10)
    // becomes (33, 42).
    POINT Surface(HWND h, int x, int y) const {
        POINT p{x, y};
        ClientToScreen(h, &p);
        RECT wr{};
        GetWindowRect(parent, &wr);
        return POINT{p.x - wr.left, p.y - wr.top};
    }
    static COLORREF At(HWND h, int x, int y) {
        HDC dc = GetDC(h);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(h, dc);
        return c;
    }
    HWND parent = nullptr;
};

TEST_F(Controls, ButtonClicksOnlyWhenReleasedOverIt) {
    const HWND b = Child("BUTTON", "OK", BS_PUSHBUTTON, RECT{10, 10, 85, 33}, 1);
    const POINT inside = Surface(b, 20, 10);
    // The button is 75 wide, so x = 200 lies well to the right of it.
    const POINT outside = Surface(b, 200, 10);
    host.Click(inside.x, inside.y);
    win::PumpPending();
    EXPECT_EQ(Clicks(1), 1);
    EXPECT_EQ(GetFocus(), b);  // a click takes the focus
    // Moves the clock on so that the next press is not taken for the second half of a
    // double-click.
    host.AdvanceTime(2000);
    host.Drag(inside.x, inside.y, outside.x, outside.y);
    win::PumpPending();
    EXPECT_EQ(Clicks(1), 1);  // released outside: no click
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & 0x4, 0);  // and not left pushed
}

TEST_F(Controls, SpaceClicksTheFocusedButton) {
    const HWND b = Child("BUTTON", "&Go", BS_PUSHBUTTON, RECT{10, 10, 85, 33}, 5);
    SetFocus(b);
    // Press and release are sent and pumped apart, so that the pushed state can be seen between
    // them; PressKey would queue both together.
    host.KeyDown(VK_SPACE);
    win::PumpPending();
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & 0x4, 0x4);  // pushed while held
    EXPECT_EQ(Clicks(5), 0);
    host.KeyUp(VK_SPACE);
    win::PumpPending();
    EXPECT_EQ(Clicks(5), 1);
    // The click must be the last message logged by the frame, and its lParam names the button that
    // sent it.
    EXPECT_EQ(menutest::FrameLog().back().lParam, reinterpret_cast<LPARAM>(b));
}

TEST_F(Controls, DefaultButtonStyleAndItsLook) {
    const HWND b = Child("BUTTON", "OK", BS_PUSHBUTTON, RECT{10, 10, 85, 33}, 1);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // Taken before the style changes, to show that the dark frame comes from the new style and was
    // not there already.
    const COLORREF plainCorner = At(b, 0, 10);
    SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    win::PumpPending();
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // The default button has a dark frame outside its raised edge.
    EXPECT_EQ(At(b, 0, 10), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_NE(plainCorner, GetSysColor(COLOR_WINDOWFRAME));
    // A focused button shows the dotted focus rectangle inside.
    SetFocus(b);
    win::PumpPending();
    RECT r{};
    GetClientRect(b, &r);
    int dark = 0;
    // Walks one row just inside the edge, columns 5 to 69, and counts whatever is not the face
    // colour. A dotted line leaves gaps, so only a modest minimum is asked for.
    for (int x = 5; x < r.right - 5; ++x) dark += At(b, x, 4) != GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(dark, 5);
}

TEST_F(Controls, StaticTextShowsDoubledAmpersandsOnceAndUnderlinesMnemonics) {
    const HWND withPrefix = Child("STATIC", "a && b", SS_LEFT, RECT{10, 10, 110, 30}, -1);
    const HWND noPrefix = Child("STATIC", "a & b", SS_LEFT | SS_NOPREFIX, RECT{10, 40, 110, 60}, -1);
    int differences = 0;
    // Both texts are 100 by 20, so this covers them completely; a stray underline or a second
    // ampersand would show up as a difference.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) differences += At(withPrefix, x, y) != At(noPrefix, x, y);
    EXPECT_EQ(differences, 0);  // "a && b" with prefixes looks exactly like "a & b" without
    // "&a" underlines the a: more ink than a plain "a".
    const HWND mnemonic = Child("STATIC", "&a", SS_LEFT, RECT{10, 70, 110, 90}, -1);
    const HWND plain = Child("STATIC", "a", SS_LEFT, RECT{10, 100, 110, 120}, -1);
    auto ink = [&](HWND h) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x) n += At(h, x, y) == GetSysColor(COLOR_WINDOWTEXT);
        return n;
    };
    // The two fields show the same letter in the same font, so the underline alone can account for
    // the additional ink.
    EXPECT_GT(ink(mnemonic), ink(plain));
    EXPECT_EQ(SendMessageA(withPrefix, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Controls, StaticSunkenBorderAndCentredText) {
    const HWND s = Child("STATIC", "x", SS_CENTER | SS_SUNKEN, RECT{10, 10, 110, 40}, -1);
    // The control is 30 high, so rows 0 and 29 are the top and bottom lines of its border.
    EXPECT_EQ(At(s, 50, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(s, 50, 29), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The ink of the centred letter lies around the middle, none at the left.
    int leftInk = 0, middleInk = 0;
    for (int y = 1; y < 29; ++y) {
        for (int x = 2; x < 30; ++x) leftInk += At(s, x, y) == GetSysColor(COLOR_WINDOWTEXT);
        for (int x = 40; x < 60; ++x) middleInk += At(s, x, y) == GetSysColor(COLOR_WINDOWTEXT);
    }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(middleInk, 0);
}

TEST_F(Controls, StaticWordWrapAndNoWrap) {
    const char* text = "one two three four five six";
    const HWND wrap = Child("STATIC", text, SS_LEFT, RECT{10, 10, 60, 80}, -1);
    const HWND nowrap = Child("STATIC", text, SS_LEFTNOWORDWRAP, RECT{70, 10, 120, 80}, -1);
    auto inkRows = [&](HWND h) {
        int rows = 0;
        for (int y = 0; y < 70; ++y) {
            bool ink = false;
            for (int x = 0; x < 50 && !ink; ++x) ink = At(h, x, y) == GetSysColor(COLOR_WINDOWTEXT);
            rows += ink;
        }
        return rows;
    };
    EXPECT_GT(inkRows(wrap), 2 * inkRows(nowrap));
}

TEST_F(Controls, StatusBarPanesTextsAndPlace) {
    // Created with no position or size: the bar has to work out its own place from the parent.
    const HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "Ready", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                                     reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(59393)), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    RECT pc{}, br{};
    GetClientRect(parent, &pc);
    GetWindowRect(bar, &br);
    // The bar's rectangle is in screen coordinates and the parent's client area is not, so the
    // corner is converted before they are compared. Width and height need no conversion.
    POINT tl{br.left, br.top};
    ScreenToClient(parent, &tl);
    // It lies along the bottom of its parent, the whole width.
    EXPECT_EQ(tl.x, 0);
    EXPECT_EQ(tl.y + (br.bottom - br.top), pc.bottom);
    EXPECT_EQ(br.right - br.left, pc.right);
    EXPECT_GT(br.bottom - br.top, 13);

    // These are right edges, not widths: pane 1 runs from 200 to 250 and pane 2 from 250 to 300.
    const int parts[] = {200, 250, 300, -1};
    ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts)));
    ASSERT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("CAP")));
    char text[16] = {};
    // The length is in the low word only; the high word tells how the text is drawn.
    EXPECT_EQ(LOWORD(SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text))), 3);
    EXPECT_STREQ(text, "CAP");
    EXPECT_EQ(LOWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, 0, 0)), 5);  // the window text went to pane 0
    // Four parts are numbered 0 to 3, so index 4 is refused.
    EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 4, reinterpret_cast<LPARAM>("x")));
    int got[4] = {};
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 4);
    EXPECT_EQ(got[2], 300);
    RECT pane{};
    ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&pane)));
    RECT client{};
    GetClientRect(bar, &client);
    EXPECT_EQ(pane.right, client.right);  // -1: up to the right edge
    // Each pane has a sunken border.
    win::PumpPending();
    RECT p1{};
    SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&p1));
    EXPECT_EQ(At(bar, p1.left + 5, p1.top), GetSysColor(COLOR_BTNSHADOW));
    // The bottom of a rectangle is exclusive, so the pane's last row is one above it.
    EXPECT_EQ(At(bar, p1.left + 5, p1.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace
