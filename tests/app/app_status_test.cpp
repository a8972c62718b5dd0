// The status bar's caret panes: the caret's address, the selection's length and the
// read-only mark, brought up to date at idle time without repainting anything else, and
// wide enough for the longest text each can show.
#include "app/status_text.h"
#include "platform/win/controls.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// Checks the text, repainting and width of the status bar's panes in a started application. The
// fixture gives the hex control the focus and runs OnIdle once, so a test begins with the panes
// already filled in. A test then moves the caret or selection by key, command or direct call and
// runs OnIdle before it reads a pane, because that call brings the texts up to date. The constants
// are pane indexes; pane 0 holds the message.
constexpr int CARET = 1;
constexpr int SELECTION = 2;
constexpr int READ_ONLY = 3;

class StatusPaneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        ::SetFocus(Control());
        app->OnIdle(0);
    }
    std::string Pane(int index) { return Frame()->statusBar.GetPaneText(index).str(); }
    // The pump comes first so that the control has handled the key before OnIdle looks at it; the
    // other way round the panes would still show the state before the key.
    void Press(int key, host::KeyModifiers modifiers = {}) {
        host.PressKey(key, 0, modifiers);
        win::PumpPending();
        app->OnIdle(0);
    }
    // GetUpdateRect validates nothing, and FALSE keeps it from erasing the background, so asking
    // leaves the update region as it was and can be repeated.
    static bool HasUpdate(HWND hwnd) {
        RECT r{};
        return ::GetUpdateRect(hwnd, &r, FALSE) != FALSE;
    }
    static host::KeyModifiers Shift() { return host::KeyModifiers{.shift = true}; }
};

// The address is padded to eight hex digits, the length is not. The largest values give eight hex
// and ten decimal digits, the lengths the width test below allows for.
TEST(StatusTextTest, AddressesAndLengthsInHexadecimalAndDecimal) {
    EXPECT_EQ(corvane::CaretPaneText(0), "Offset 0x00000000 (0)");
    EXPECT_EQ(corvane::CaretPaneText(0x2A), "Offset 0x0000002A (42)");
    EXPECT_EQ(corvane::CaretPaneText(0xFFFFFFFEu), "Offset 0xFFFFFFFE (4294967294)");
    EXPECT_EQ(corvane::SelectionPaneText(1), "Sel 0x1 (1)");
    EXPECT_EQ(corvane::SelectionPaneText(16), "Sel 0x10 (16)");
    EXPECT_EQ(corvane::SelectionPaneText(0xFFFFFFFFu), "Sel 0xFFFFFFFF (4294967295)");
}

TEST_F(StatusPaneTest, PanesFollowTheCaretTheSelectionAndReadOnlyMode) {
    EXPECT_EQ(Pane(CARET), "Offset 0x00000000 (0)");
    EXPECT_EQ(Pane(SELECTION), "");
    EXPECT_EQ(Pane(READ_ONLY), "");
    Press(VK_RIGHT);
    // The caret steps by hex digit: the first press reaches byte 0's low digit, the second byte 1.
    Press(VK_RIGHT);
    EXPECT_EQ(Pane(CARET), "Offset 0x00000001 (1)");
    Press(VK_RIGHT, Shift());
    EXPECT_EQ(Pane(SELECTION), "Sel 0x1 (1)");
    Press(VK_END, Shift());
    EXPECT_EQ(Pane(CARET), "Offset 0x0000002A (42)");
    // The selection still begins at byte 1, so it holds 42 - 1 + 1 = 42 bytes; that this equals
    // the caret's address is a coincidence.
    EXPECT_EQ(Pane(SELECTION), "Sel 0x2A (42)");
    Press(VK_HOME);
    EXPECT_EQ(Pane(CARET), "Offset 0x00000000 (0)");
    EXPECT_EQ(Pane(SELECTION), "");  // a plain move dropped it
    Command(ID_VIEW_READONLY);
    app->OnIdle(0);
    EXPECT_EQ(Pane(READ_ONLY), "RO");
    Command(ID_VIEW_READONLY);
    app->OnIdle(0);
    EXPECT_EQ(Pane(READ_ONLY), "");
    EXPECT_EQ(Pane(0), "Ready");  // the message pane keeps its text
}

TEST_F(StatusPaneTest, ASelectionMadeByTheMouseOrSelectAllIsCountedToo) {
    View()->hexControl.SelectRange(40, 3, false, true);  // stored in reverse order
    app->OnIdle(0);
    // Both ends count, whichever was given first: 40 - 3 + 1 = 38.
    EXPECT_EQ(Pane(SELECTION), "Sel 0x26 (38)");
    host.PressKey('A', 0, host::KeyModifiers{.control = true});
    PumpAsTheLoop();
    app->OnIdle(0);
    EXPECT_EQ(Pane(SELECTION), "Sel 0x2B (43)");
}

TEST_F(StatusPaneTest, AnIdleUpdateRepaintsOnlyTheStatusBarAndOnlyWhenAPaneChanged) {
    win::PumpPending();
    app->OnIdle(0);
    HWND bar = Frame()->statusBar.m_hWnd;
    ASSERT_FALSE(HasUpdate(bar));
    // The caret moved by the program, which repaints nothing itself.
    View()->hexControl.PlaceCaret(7, true);
    // The control must be clean here, or the check after OnIdle could not tell which call had
    // invalidated it.
    ASSERT_FALSE(HasUpdate(Control()));
    app->OnIdle(0);
    EXPECT_EQ(Pane(CARET), "Offset 0x00000007 (7)");
    EXPECT_TRUE(HasUpdate(bar));
    EXPECT_FALSE(HasUpdate(Control()));
    EXPECT_FALSE(HasUpdate(Frame()->m_hWnd));
    // Pumping lets the bar paint and so empties its update region; anything found there after the
    // next OnIdle is new.
    win::PumpPending();
    app->OnIdle(0);
    EXPECT_FALSE(HasUpdate(bar)) << "an unchanged pane was repainted";
}

TEST_F(StatusPaneTest, EmptyDataShowsNoCaret) {
    View()->hexControl.SetDataPointer(nullptr, 0, true);
    app->OnIdle(0);
    EXPECT_EQ(Pane(CARET), "");
    EXPECT_EQ(Pane(SELECTION), "");
}

// The widest text a pane can show, over every digit in every place.
std::string WidestText(HDC dc, const std::function<std::string(char hexDigit, char decimalDigit)>& text) {
    std::string widest;
    // Below any real extent, so the first candidate is always taken.
    int widestExtent = -1;
    for (const char h : std::string("0123456789ABCDEF")) {
        for (const char d : std::string("0123456789")) {
            const std::string t = text(h, d);
            SIZE size{};
            ::GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &size);
            if (size.cx > widestExtent) widestExtent = size.cx, widest = t;
        }
    }
    return widest;
}

TEST_F(StatusPaneTest, EachPaneHasRoomForTheLongestTextItShows) {
    HWND bar = Frame()->statusBar.m_hWnd;
    // A fresh DC has the system font selected, so the bar's own font goes in before anything is
    // measured.
    HDC dc = ::GetDC(bar);
    ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(bar, WM_GETFONT, 0, 0)));
    const std::string caret = WidestText(dc, [](char h, char d) {
        return "Offset 0x" + std::string(8, h) + " (" + std::string(10, d) + ")";
    });
    const std::string selection = WidestText(dc, [](char h, char d) {
        return "Sel 0x" + std::string(8, h) + " (" + std::string(10, d) + ")";
    });
    const struct {
        int pane;
        std::string text;
    } cases[] = {{CARET, caret}, {SELECTION, selection}, {READ_ONLY, "RO"}};
    for (const auto& c : cases) {
        SIZE size{};
        ::GetTextExtentPoint32A(dc, c.text.c_str(), static_cast<int>(c.text.size()), &size);
        RECT pane{};
        ASSERT_TRUE(::SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(c.pane), reinterpret_cast<LPARAM>(&pane)));
        // Inside the pane's border, the text starts three pixels in and ends one before it.
        EXPECT_LE(size.cx, pane.right - pane.left - 2 - 4) << c.text;
    }
    ::ReleaseDC(bar, dc);
}

}  // namespace
}  // namespace apptest
