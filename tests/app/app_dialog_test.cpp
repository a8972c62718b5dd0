// The program's dialogs as the user meets them: the highlight dialog on the document's
// control, the test dialog's four controls and its two buttons, and the About box.
#include <cstring>

#include "app/CorvaneCtrlView.h"
#include "control/CorvaneBase.h"
#include "platform/afx/ids.h"
#include "platform/afx/prompt.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// The value for "no address". The dialogs show it as the decimal text 4294967295, and a range of
// two of them means nothing is highlighted.
constexpr std::uint32_t NONE = CCorvaneBase::NO_ADDRESS;
// A COLORREF holds red in its lowest byte, then green, then blue: this one is red 0, green 0x5A,
// blue 0xD2, while the address background is a pure dark red and the ASCII background a pure dark
// green.
constexpr COLORREF HIGHLIGHT_FILL = 0xD25A00;
constexpr COLORREF ADDRESS_BACK = 0x5A;
constexpr COLORREF ASCII_BACK = 0x1400;

// The zeroed buffer makes a read that writes nothing come out as an empty string; text beyond 255
// characters is cut.
std::string ItemText(HWND dialog, int id) {
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string WindowText(HWND hwnd) {
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Turns the two out-parameters into a pair, so that a whole range can be compared in one
// expectation.
std::pair<std::uint32_t, std::uint32_t> Highlight(const CCorvaneBase& control) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    control.GetHighlightRange(first, last);
    return {first, last};
}

// Pixels of `colour` in a window's client area.
int CountColour(HWND hwnd, COLORREF colour) {
    RECT r{};
    ::GetClientRect(hwnd, &r);
    HDC dc = ::GetDC(hwnd);
    int n = 0;
    // Every second row is read, which halves the GetPixel calls. The result is therefore no full
    // pixel count, and the tests only ask whether it is zero; a mark one pixel high on an odd row
    // would be missed.
    for (int y = 0; y < r.bottom; y += 2) {
        for (int x = 0; x < r.right; ++x) n += ::GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ::ReleaseDC(hwnd, dc);
    return n;
}

// Fills the open highlight dialog from the keyboard: Tab twice reaches the start field (its
// text selected), an empty value is erased with Backspace; then OK (Enter) or Cancel (Escape).
void FillHighlightDialog(host::HeadlessHost& host, const std::string& start,
                         const std::string& end, int closeKey) {
    host.PressKey(VK_TAB);
    host.PressKey(VK_TAB);
    // Typed text replaces the selected old value. Typing an empty string would leave that value
    // standing, hence the Backspace.
    if (start.empty()) host.PressKey(VK_BACK); else host.TypeText(start);
    host.PressKey(VK_TAB);
    if (end.empty()) host.PressKey(VK_BACK); else host.TypeText(end);
    // An OK that the dialog refuses leaves it open, so the caller then has to close it.
    host.PressKey(closeKey);
}

TEST_F(AppTest, HighlightDialogSetsKeepsOrRemovesTheSection) {
    struct Case {
        const char* name;
        std::pair<std::uint32_t, std::uint32_t> before;
        const char* start;
        const char* end;
        int key;
        std::pair<std::uint32_t, std::uint32_t> after;
        int refusals;  // OKs refused with a message
    };
    // The no-address value in either field removes the whole range. A start above the end is kept
    // as entered, not swapped. An end past the data is cut to the last byte: the new document has
    // 43 bytes, so 1000 becomes 42.
    const Case cases[] = {
        {"the example", {NONE, NONE}, "12", "23", VK_RETURN, {12, 23}, 0},
        {"start removes", {12, 23}, "4294967295", "5", VK_RETURN, {NONE, NONE}, 0},
        {"end removes", {12, 23}, "2", "4294967295", VK_RETURN, {NONE, NONE}, 0},
        {"start above end", {3, 7}, "20", "10", VK_RETURN, {20, 10}, 0},
        {"end beyond the data", {NONE, NONE}, "5", "1000", VK_RETURN, {5, 42}, 0},
        {"cancel after changes", {3, 7}, "9", "30", VK_ESCAPE, {3, 7}, 0},
        {"unchanged OK", {3, 7}, "3", "7", VK_RETURN, {3, 7}, 0},
        // A refused OK (empty start) applies nothing, not even the end already read.
        {"refused then cancel", {3, 7}, "", "30", VK_RETURN, {3, 7}, 1},
    };
    ASSERT_TRUE(Start());
    CCorvaneBase& control = View()->hexControl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly on the control, so that no case depends on the range the previous one left
        // behind.
        control.HighlightRange(c.before.first, c.before.second, false, true);
        int refusals = 0;
        afx::ScopedMessageBoxHook hook([&](const std::string&, UINT) {
            ++refusals;
            return IDOK;
        });
        std::string caption, shownStart, shownEnd;
        // The steps are queued before the command is given, because the dialog is modal and has to
        // be filled in while the command is still running.
        PlayWhenIdle({
            [&] {
                HWND dialog = ::GetActiveWindow();
                caption = WindowText(dialog);
                shownStart = ItemText(dialog, IDC_START_ADDRESS);
                shownEnd = ItemText(dialog, IDC_END_ADDRESS);
                FillHighlightDialog(host, c.start, c.end, c.key);
            },
            [&] {
                if (c.refusals > 0) PressKey(VK_ESCAPE);  // the dialog stayed open
            },
        });
        Command(ID_VIEW_HIGHLIGHT);
        StopPlaying();
        EXPECT_EQ(caption, "Set Highlighting Addresses");
        const auto shown = [](std::uint32_t v) { return std::to_string(v); };
        EXPECT_EQ(shownStart, shown(c.before.first));
        EXPECT_EQ(shownEnd, shown(c.before.second));
        EXPECT_EQ(Highlight(control), c.after);
        EXPECT_EQ(refusals, c.refusals);
        // The picture has to agree with the stored range. This includes the reversed range 20 to
        // 10, which is still expected to paint some highlight.
        EXPECT_EQ(CountColour(Control(), HIGHLIGHT_FILL) > 0, c.after.first != NONE);
    }
}

// The test dialog's four controls: found by id in the open dialog.
struct TestControls {
    HWND dialog = nullptr;
    CCorvaneBase* byId[4] = {};
    // This order gives the indexes their meaning in all the arrays of the tests below: 0
    // editSingle, 1 editMulti, 2 customSingle, 3 customMulti.
    static constexpr int IDS[4] = {IDC_EDIT_SINGLE, IDC_EDIT_MULTI, IDC_CUSTOM_SINGLE,
                                   IDC_CUSTOM_MULTI};

    // Has to run while the test dialog is the active window, before a highlight dialog opens over
    // it. An entry stays null when the id has no control or its window is of another class.
    void Find() {
        dialog = ::GetActiveWindow();
        for (int i = 0; i < 4; ++i) {
            byId[i] = AfxDynamicDownCast<CCorvaneBase>(
                CWnd::FromHandlePermanent(::GetDlgItem(dialog, IDS[i])));
        }
    }
};

// The bytes a control holds, as its own Copy of everything puts them on the clipboard.
std::vector<std::uint8_t> HeldBytes(host::HeadlessHost& host, CCorvaneBase& control) {
    // Reading has side effects: everything in the control ends up selected and the clipboard is
    // overwritten. A test that types afterwards has to drop the selection first.
    control.CmdSelectAll();
    control.CmdCopy();
    const auto block = host.ReadClipboard("BinaryData");
    if (!block || block->size() < 4) return {};
    // Four bytes precede the data in the block, so a control holding 16 bytes yields a block of
    // 20.
    return {block->begin() + 4, block->end()};
}

// Bytes counting up from 0; Ramp(256) holds each byte value exactly once.
std::vector<std::uint8_t> Ramp(int n) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return v;
}

// The steps mostly record what they see in these locals, and the expectations are checked once the
// dialog has closed.
TEST_F(AppTest, TestDialogShowsFourIndependentControlsAndItsButtonsActOnTheirOwn) {
    ASSERT_TRUE(Start());
    TestControls t;
    std::string caption;
    std::vector<std::uint8_t> before[4], after[4];
    bool multi[4] = {};
    int addressPixels[4] = {}, asciiPixels[4] = {};
    LRESULT fonts[4] = {};
    std::string shownStart, shownEnd;
    bool outerEnabled = true;
    std::pair<std::uint32_t, std::uint32_t> afterDots[4], afterHighlight[4], afterLimit;
    // Posted rather than sent: the button opens a modal dialog, and a sent message would not
    // return until that dialog closed, so the step that fills it in could not play.
    const auto post = [&](int id) {
        ::PostMessageA(t.dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(t.dialog, id)));
    };
    PlayWhenIdle({
        [&] {
            t.Find();
            caption = WindowText(t.dialog);
            for (int i = 0; i < 4; ++i) {
                if (t.byId[i] == nullptr) return;
                fonts[i] = ::SendMessageA(t.byId[i]->m_hWnd, WM_GETFONT, 0, 0);
                multi[i] = (::GetWindowLongA(t.byId[i]->m_hWnd, GWL_STYLE) & ES_MULTILINE) != 0;
                addressPixels[i] = CountColour(t.byId[i]->m_hWnd, ADDRESS_BACK);
                asciiPixels[i] = CountColour(t.byId[i]->m_hWnd, ASCII_BACK);
                before[i] = HeldBytes(host, *t.byId[i]);
            }
            // The user clicks into the custom single-line control and types a digit.
            ::SetFocus(t.byId[2]->m_hWnd);
            // HeldBytes left everything selected. Without this and the caret at byte 0, the digit
            // would not be sure to land on the first byte.
            t.byId[2]->SelectRange(NONE, NONE, false, true);
            t.byId[2]->PlaceCaret(0, true);
            host.TypeText("f");
        },
        [&] {
            for (int i = 0; i < 4; ++i) after[i] = HeldBytes(host, *t.byId[i]);
            post(IDC_HIGHLIGHT_SINGLE);  // "..."
        },
        [&] {
            // The highlight dialog is the active window now, so the test dialog is reached through
            // the handle kept in t.
            HWND dialog = ::GetActiveWindow();
            shownStart = ItemText(dialog, IDC_START_ADDRESS);
            shownEnd = ItemText(dialog, IDC_END_ADDRESS);
            outerEnabled = ::IsWindowEnabled(t.dialog) != FALSE;
            FillHighlightDialog(host, "2", "5", VK_RETURN);
        },
        [&] {
            for (int i = 0; i < 4; ++i) afterDots[i] = Highlight(*t.byId[i]);
            post(IDC_HIGHLIGHT_MULTI);  // "Highlight..."
        },
        [&] { FillHighlightDialog(host, "1", "3", VK_RETURN); },
        [&] {
            for (int i = 0; i < 4; ++i) afterHighlight[i] = Highlight(*t.byId[i]);
            post(IDC_HIGHLIGHT_SINGLE);
        },
        [&] { FillHighlightDialog(host, "2", "99", VK_RETURN); },
        [&] {
            afterLimit = Highlight(*t.byId[0]);
            post(IDCANCEL);
        },
    });
    Command(ID_TEST_CONTROLS);
    StopPlaying();

    EXPECT_EQ(caption, "Testdialog for Hex-Controls");
    for (int i = 0; i < 4; ++i) ASSERT_NE(t.byId[i], nullptr) << TestControls::IDS[i];
    // editSingle, editMulti, customSingle, customMulti
    const bool expectMulti[4] = {false, true, false, true};
    const int expectLength[4] = {16, 256, 16, 256};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(TestControls::IDS[i]);
        EXPECT_EQ(multi[i], expectMulti[i]);
        EXPECT_EQ(before[i], Ramp(expectLength[i]));
        EXPECT_EQ(addressPixels[i] > 0, i == 1);  // only editMulti shows addresses
        EXPECT_EQ(asciiPixels[i], 0);
        // The dialog's proportional font is refused: every control keeps the fixed 8x13 face.
        EXPECT_EQ(fonts[i], reinterpret_cast<LRESULT>(::GetStockObject(ANSI_FIXED_FONT)));
    }
    // The typed "f" replaces only the high digit of byte 0, so 0x00 becomes 0xF0; the other three
    // controls must still hold their own untouched bytes.
    auto edited = Ramp(16);
    edited[0] = 0xF0;
    EXPECT_EQ(after[2], edited);
    EXPECT_EQ(after[0], Ramp(16));
    EXPECT_EQ(after[1], Ramp(256));
    EXPECT_EQ(after[3], Ramp(256));

    // The test dialog waits while the highlight dialog it opened runs.
    EXPECT_FALSE(outerEnabled);
    EXPECT_EQ(shownStart, "4294967295");
    EXPECT_EQ(shownEnd, "4294967295");
    const std::pair<std::uint32_t, std::uint32_t> none{NONE, NONE};
    EXPECT_EQ(afterDots[0], (std::pair<std::uint32_t, std::uint32_t>{2, 5}));
    EXPECT_EQ(afterDots[1], none);
    EXPECT_EQ(afterDots[2], none);
    EXPECT_EQ(afterDots[3], none);
    // The range set through the first button survives the use of the second, which changes
    // customMulti alone.
    EXPECT_EQ(afterHighlight[0], (std::pair<std::uint32_t, std::uint32_t>{2, 5}));
    EXPECT_EQ(afterHighlight[1], none);
    EXPECT_EQ(afterHighlight[2], none);
    EXPECT_EQ(afterHighlight[3], (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
    // The end 99 is cut to 15, the last of the control's 16 bytes.
    EXPECT_EQ(afterLimit, (std::pair<std::uint32_t, std::uint32_t>{2, 15}));
    EXPECT_FALSE(::IsWindow(t.dialog));
    // The document's control was never involved.
    EXPECT_FALSE(View()->hexControl.HasHighlight());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(AppTest, AboutBoxShowsTheIconAndTheVersionLineAndClosesWithEnter) {
    ASSERT_TRUE(Start());
    HWND dialog = nullptr;
    std::string caption;
    bool versionLine = false;
    bool icon = false;
    PlayWhenIdle({
        [&] {
            dialog = ::GetActiveWindow();
            caption = WindowText(dialog);
            // The children are searched by content, not by id: one must carry exactly this text
            // and one must answer STM_GETICON with an icon.
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
                 child = ::GetWindow(child, GW_HWNDNEXT)) {
                versionLine = versionLine || WindowText(child) == "CorvaneCtrl Version 1.1";
                icon = icon || ::SendMessageA(child, STM_GETICON, 0, 0) != 0;
            }
            PressKey(VK_RETURN);
        },
    });
    Command(ID_APP_ABOUT);
    StopPlaying();
    EXPECT_EQ(caption, "About CorvaneCtrl");
    EXPECT_TRUE(versionLine);
    EXPECT_TRUE(icon);
    EXPECT_FALSE(::IsWindow(dialog));
}

// Every embedding has undo: in the test dialog, with no menu or accelerators of a frame, a
// control takes Ctrl+Z and Ctrl+Y itself.
TEST_F(AppTest, ControlsInTheTestDialogUndoAndRedoWithTheirOwnKeys) {
    ASSERT_TRUE(Start());
    TestControls t;
    std::vector<std::uint8_t> first, typed, undone, redone;
    const host::KeyModifiers ctrl{.control = true};
    PlayWhenIdle({
        [&] {
            t.Find();
            if (t.byId[3] == nullptr) return;
            first = HeldBytes(host, *t.byId[3]);
            ::SetFocus(t.byId[3]->m_hWnd);
            // Clears the selection made by HeldBytes, so that the digit goes to byte 1 alone.
            t.byId[3]->SelectRange(NONE, NONE, false, true);
            t.byId[3]->PlaceCaret(1, true);
            host.TypeText("9");
        },
        [&] {
            typed = HeldBytes(host, *t.byId[3]);
            t.byId[3]->SelectRange(NONE, NONE, false, true);
            host.PressKey('Z', 0, ctrl);
        },
        [&] {
            undone = HeldBytes(host, *t.byId[3]);
            host.PressKey('Y', 0, ctrl);
        },
        [&] {
            redone = HeldBytes(host, *t.byId[3]);
            // Closes the dialog, which lets the command below return.
            PressKey(VK_ESCAPE);
        },
    });
    Command(ID_TEST_CONTROLS);
    StopPlaying();
    // These two sizes are asserted first because byte 1 of both copies is read next.
    ASSERT_GT(first.size(), 1u);
    ASSERT_EQ(typed.size(), first.size());
    // The digit 9 replaces the high half and the low half stays: 0x01 becomes 0x91.
    EXPECT_EQ(typed[1], static_cast<std::uint8_t>(0x90 | (first[1] & 0x0F)));
    EXPECT_EQ(undone, first);
    EXPECT_EQ(redone, typed);
}

}  // namespace
}  // namespace apptest
