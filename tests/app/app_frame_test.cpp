// The main frame's View-menu commands: check marks kept on the menu bar and the control's
// options changed to match, as the user sees them in the control's pixels.
#include <algorithm>

#include "platform/afx/ids.h"
#include "platform/win/desktop.h"
#include "platform/win/resource.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// Column backgrounds of the control's palette.
constexpr COLORREF ADDRESS_BACK = 0x5A;
// A COLORREF holds its channels as 0x00BBGGRR, so this is red 0xB4, green 0xD2 and blue 0xBE;
// pixels read back from a device context compare equal only in that order.
constexpr COLORREF HEX_BACK = 0xBED2B4;
// The probes below rest on this layout: text starts 5 pixels in, each character is 8 pixels wide,
// and the hex column's background has begun by 5 pixels after the address column's last digit. A
// change to the control's margins or font has to be followed here.
constexpr int TEXT_INSET = 5;
constexpr int GLYPH_WIDTH = 8;
constexpr int COLUMN_GAP = 5;

// The menu resource keeps the marks it stores; what the open menu shows comes from the update
// handlers (EditingTest.TheViewMenusMarksShowTheControlsSettings).
TEST_F(AppTest, TheMenuResourceKeepsItsStoredMarks) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ADDRESS));
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ASCII));
    EXPECT_TRUE(Checked(ID_VIEW_ADDRESS_3_BYTES));
    // No row-width item carries a stored mark, so a test that expects one of them marked has to
    // choose it first.
    for (UINT id : {ID_VIEW_ROW_4, ID_VIEW_ROW_8, ID_VIEW_ROW_16, ID_VIEW_ROW_32, ID_VIEW_ROW_64,
                    ID_VIEW_ROW_128, ID_VIEW_ROW_AUTO, ID_VIEW_READONLY}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
}

// The desktop shows the frame's icon, the program's icon 128, in both of its sizes.
TEST_F(AppTest, TheMainWindowCarriesTheProgramsIcon) {
    ASSERT_TRUE(Start());
    const host::HeadlessHost::SurfaceRecord* surface = host.Surface(win::SurfaceOf(Frame()->m_hWnd));
    ASSERT_NE(surface, nullptr);
    const win::IconResource* icon = win::FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    // Equal counts are asserted first, because the loop below only proves that each picture shown
    // has a match, not that every image of the resource is shown.
    ASSERT_EQ(surface->params.icon.size(), icon->images.size());
    for (const host::IconImage& picture : surface->params.icon) {
        // Pictures are paired by width, not by position, so the order of the images inside the
        // resource does not matter.
        const auto same = std::find_if(icon->images.begin(), icon->images.end(),
                                       [&](const win::IconImageResource& i) { return i.width == picture.width; });
        ASSERT_NE(same, icon->images.end()) << picture.width;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint32_t p = picture.pixels[i];
            // A nonzero mask entry means the pixel is see-through; only its alpha is checked then,
            // as its colour cannot be seen.
            if (same->mask[i] != 0) {
                ASSERT_EQ(p >> 24, 0u) << "pixel " << i << " should be transparent";
            } else {
                // The stored pixels are palette indices; at() throws on an index past the palette
                // instead of reading beyond it.
                const COLORREF c = same->palette.at(same->pixels[i]);
                // The host's pixels are 0xAARRGGBB while a COLORREF has red in its low byte, so
                // the channels are taken apart and put together again: COLORREF 0x0000FF becomes
                // 0xFFFF0000.
                ASSERT_EQ(p, 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)) << i;
            }
        }
    }
    EXPECT_GT(surface->params.icon.front().width, surface->params.icon.back().width);  // largest first
}

TEST_F(AppTest, AddressLengthCommandsMoveTheMarkAndTheColumnWidth) {
    ASSERT_TRUE(Start());
    const int probeY = ControlClient().bottom - TEXT_INSET - 2;  // below the rows, inside the text
    struct Case {
        UINT id;
        int digits;
    };
    // The stored mark is on 3 bytes, so each case is a real change, and the order 2, 8, 4 digits
    // makes the column both grow and shrink.
    for (const Case c : {Case{ID_VIEW_ADDRESS_1_BYTE, 2}, Case{ID_VIEW_ADDRESS_4_BYTES, 8},
                         Case{ID_VIEW_ADDRESS_2_BYTES, 4}}) {
        Command(c.id);
        // The whole group is read after each command, so a mark left behind on the earlier item
        // fails as surely as one missing on the new item.
        for (UINT id : {ID_VIEW_ADDRESS_1_BYTE, ID_VIEW_ADDRESS_2_BYTES, ID_VIEW_ADDRESS_3_BYTES,
                        ID_VIEW_ADDRESS_4_BYTES}) {
            EXPECT_EQ(Checked(id), id == c.id) << "after " << c.id << ", item " << id;
        }
        // For 4 bytes this is 5 + 8 * 8 = 69: pixel 68 must still be address background and pixel
        // 74 already hex background.
        const int addressRight = TEXT_INSET + c.digits * GLYPH_WIDTH;
        // One digit more or less would move the edge by 8 pixels, more than the 5-pixel gap, so
        // one of the two probes would then land in the wrong column.
        EXPECT_EQ(ControlPixel(addressRight - 1, probeY), ADDRESS_BACK) << c.digits;
        EXPECT_EQ(ControlPixel(addressRight + COLUMN_GAP, probeY), HEX_BACK) << c.digits;
    }
}

TEST_F(AppTest, BytesPerLineGroupKeepsOneMark) {
    ASSERT_TRUE(Start());
    // This first choice gives the group a mark that the next command has to clear. Without it the
    // loop below would pass even if old marks were never removed, since none is set at the start.
    Command(ID_VIEW_ROW_128);
    Command(ID_VIEW_ROW_AUTO);
    for (UINT id : {ID_VIEW_ROW_4, ID_VIEW_ROW_8, ID_VIEW_ROW_16, ID_VIEW_ROW_32, ID_VIEW_ROW_64,
                    ID_VIEW_ROW_128}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    EXPECT_TRUE(Checked(ID_VIEW_ROW_AUTO));
}

TEST_F(AppTest, TogglesFollowTheirOwnMark) {
    ASSERT_TRUE(Start());
    const int probeY = ControlClient().bottom - TEXT_INSET - 2;
    Command(ID_VIEW_SHOW_ADDRESS);
    EXPECT_FALSE(Checked(ID_VIEW_SHOW_ADDRESS));
    // With no address column, the pixel at the text inset, which belonged to the addresses, is hex
    // background.
    EXPECT_EQ(ControlPixel(TEXT_INSET, probeY), HEX_BACK);  // the hex column moved to the left
    Command(ID_VIEW_SHOW_ADDRESS);
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ADDRESS));
    EXPECT_EQ(ControlPixel(TEXT_INSET, probeY), ADDRESS_BACK);
}

TEST_F(AppTest, ReadonlyRefusesTypedDigitsUntilSwitchedOff) {
    ASSERT_TRUE(Start());
    Command(ID_VIEW_READONLY);
    EXPECT_TRUE(Checked(ID_VIEW_READONLY));
    TypeIntoControl("f");
    // The first byte of the untitled document is 't', 0x74; an accepted "f" would have turned it
    // into 0xF4.
    EXPECT_EQ(Doc()->buffer[0], 't');
    EXPECT_FALSE(Doc()->IsModified());
    Command(ID_VIEW_READONLY);
    EXPECT_FALSE(Checked(ID_VIEW_READONLY));
    TypeIntoControl("f");
    // The digit replaces the high half of 0x74 and keeps the 4. This also shows that the refused
    // key did not move the caret: from the low half the result would have been 0x7F.
    EXPECT_EQ(Doc()->buffer[0], 0xF4);
}

TEST_F(AppTest, ViewSettingsSurviveOpeningAFile) {
    ASSERT_TRUE(Start());
    // Four bytes differs from the stored choice of three, so falling back to the initial setting
    // during the load would be noticed.
    Command(ID_VIEW_ADDRESS_4_BYTES);
    const auto path = dir / "later.bin";
    WriteFile(path, std::vector<std::uint8_t>(64, 0x11));
    ASSERT_NE(app->OpenDocumentFile(path.string().c_str()), nullptr);
    win::PumpPending();
    // The length proves that the new document is the one shown before its pixels are probed.
    EXPECT_EQ(Doc()->bufferLength, 64u);
    const int probeY = ControlClient().bottom - TEXT_INSET - 2;
    // This is x = 68, inside the address column only with 8 digits; with the initial 6 digits that
    // column would end at 5 + 48 = 53.
    EXPECT_EQ(ControlPixel(TEXT_INSET + 8 * GLYPH_WIDTH - 1, probeY), ADDRESS_BACK);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppTest, StatusBarShowsTheLockKeysWhileTheyAreOn) {
    ASSERT_TRUE(Start());
    CStatusBar& bar = Frame()->statusBar;
    ASSERT_EQ(bar.GetCount(), 7);
    struct Case {
        int pane;
        int key;
        const char* text;
    };
    // Each key is pressed twice, on and off again, so every case begins with its pane empty and
    // leaves no lock on for the next one.
    for (const Case c : {Case{4, VK_CAPITAL, "CAP"}, Case{5, VK_NUMLOCK, "NUM"},
                         Case{6, VK_SCROLL, "SCRL"}}) {
        SCOPED_TRACE(c.text);
        // The panes are read only after an idle pass, because that is when their texts are brought
        // up to date; a key press alone is not enough.
        app->OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(c.pane).str(), "");
        PressKey(c.key);
        win::PumpPending();
        app->OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(c.pane).str(), c.text);
        PressKey(c.key);
        win::PumpPending();
        app->OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(c.pane).str(), "");
    }
    EXPECT_EQ(bar.GetPaneText(0).str(), "Ready");
}

TEST_F(AppTest, RecentFileListShowsTheLastFourFilesNewestFirst) {
    ASSERT_TRUE(Start());
    std::vector<std::string> paths;
    // Five files are opened for a list of four, so the oldest, file1.bin, has to drop out.
    for (int i = 1; i <= 5; ++i) {
        const auto path = dir / ("file" + std::to_string(i) + ".bin");
        // The single byte is the file's number, which lets the end of the test tell from the
        // contents which file was opened.
        WriteFile(path, {static_cast<std::uint8_t>(i)});
        paths.push_back(path.string());
        ASSERT_NE(app->OpenDocumentFile(path.string().c_str()), nullptr);
    }
    // The File popup is the first on the bar. The message that follows is the one an opening menu
    // sends, so the recent entries are read as the user would find them.
    HMENU file = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 0);
    ::SendMessageA(Frame()->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    std::vector<std::string> shown;
    for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
        const UINT id = ::GetMenuItemID(file, i);
        // Entries are recognised by their command range, which passes over the fixed items and
        // separators, and are collected from top to bottom, so shown[0] is the uppermost.
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
            char text[512] = {};
            ::GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            shown.push_back(text);
        }
    }
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Index 0 expects file5.bin and index 3 expects file2.bin. The name is searched for within
        // the text, so whatever else an entry shows around it does not matter.
        const std::string name = "file" + std::to_string(5 - i) + ".bin";
        EXPECT_NE(shown[static_cast<std::size_t>(i)].find(name), std::string::npos)
            << shown[static_cast<std::size_t>(i)];
    }
    // The newest entry reopens its file.
    Command(ID_FILE_NEW);
    // The offset of 1 picks the second entry, file4.bin, hence the single byte 4 expected below.
    Command(ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(Doc()->bufferLength, 1u);
    EXPECT_EQ(Doc()->buffer[0], 4);
}

TEST_F(AppTest, CtrlNOAndSReachTheFileCommandsFromTheControl) {
    const auto path = dir / "keys.bin";
    WriteFile(path, {0x11, 0x22});
    ASSERT_TRUE(Start({path.string()}));
    TypeIntoControl("a");
    host.PressKey('S', 0, host::KeyModifiers{.control = true});
    PumpAsTheLoop();
    // The typed "a" replaced the high half of 0x11. The bytes are read from the disk, so the edit
    // alone could not satisfy this; Ctrl+S must have saved.
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{0xA1, 0x22}));
    host.PressKey('N', 0, host::KeyModifiers{.control = true});
    PumpAsTheLoop();
    // 43 bytes is the length of the untitled document's initial contents, so Ctrl+N replaced the
    // two-byte file.
    EXPECT_EQ(Doc()->bufferLength, 43u);
    // The answer is queued before the key goes in, because the file dialog asks for it while the
    // messages are being pumped.
    host.QueueFileAnswer(path.string());
    host.PressKey('O', 0, host::KeyModifiers{.control = true});
    PumpAsTheLoop();
    EXPECT_EQ(Doc()->bufferLength, 2u);
    ASSERT_FALSE(host.FileRequests().empty());
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppTest, StatusBarCommandHidesAndRestoresTheBarWithItsPanes) {
    ASSERT_TRUE(Start());
    HWND bar = Frame()->statusBar.m_hWnd;
    // The size is taken while the bar is still visible, as the reference for both the larger view
    // and the exact return to the old height.
    const RECT before = ControlClient();
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(::IsWindowVisible(bar));
    EXPECT_GT(ControlClient().bottom, before.bottom);  // the view took the bar's place
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(::IsWindowVisible(bar));
    EXPECT_EQ(ControlClient().bottom, before.bottom);
    // The message pane, the caret's panes, then the lock keys.
    const UINT ids[] = {ID_SEPARATOR,      ID_INDICATOR_CARET, ID_INDICATOR_SELECTION, ID_INDICATOR_READONLY,
                        ID_INDICATOR_CAPS, ID_INDICATOR_NUM,   ID_INDICATOR_SCRL};
    ASSERT_EQ(Frame()->statusBar.GetCount(), 7);
    // The order matters as well as the set: panes are addressed by index elsewhere, such as 4 to 6
    // for the lock keys.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Frame()->statusBar.GetItemID(i), ids[i]) << i;
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Pixels of one colour along a row of the control.
int CountOnControlRow(HWND control, int y, COLORREF colour) {
    RECT r{};
    ::GetClientRect(control, &r);
    HDC dc = ::GetDC(control);
    int n = 0;
    // The client rectangle starts at 0 and its right edge is exclusive, so x runs over every pixel
    // of the row exactly once.
    for (int x = 0; x < r.right; ++x) n += ::GetPixel(dc, x, y) == colour ? 1 : 0;
    ::ReleaseDC(control, dc);
    return n;
}

TEST_F(AppTest, ColumnTogglesRemoveAndRestoreTheirColumnAndMark) {
    constexpr COLORREF ASCII_BACK = 0x1400;
    struct Case {
        UINT id;
        COLORREF back;
    };
    ASSERT_TRUE(Start());
    // One row serves all the counts, so the numbers before and after a command can be compared
    // directly.
    const int y = ControlClient().bottom / 2;
    for (const Case c : {Case{ID_VIEW_SHOW_ADDRESS, ADDRESS_BACK}, Case{ID_VIEW_SHOW_ASCII, ASCII_BACK}}) {
        SCOPED_TRACE(c.id);
        const int shown = CountOnControlRow(Control(), y, c.back);
        // Without this check a wrong colour or row would count 0 from the start, and the later
        // check for a missing column would pass for nothing.
        EXPECT_GT(shown, 0);
        Command(c.id);
        EXPECT_FALSE(Checked(c.id));
        EXPECT_EQ(CountOnControlRow(Control(), y, c.back), 0);
        Command(c.id);
        EXPECT_TRUE(Checked(c.id));
        // The full count must return, so a column restored at another width fails too.
        EXPECT_EQ(CountOnControlRow(Control(), y, c.back), shown);
    }
}

TEST_F(AppTest, ChoosingTheMarkedItemAgainChangesNothing) {
    ASSERT_TRUE(Start());
    const int y = ControlClient().bottom / 2;
    // Neither item is marked at the start, so the first command makes a change and the second is
    // the repeat under test.
    for (const UINT id : {ID_VIEW_ADDRESS_4_BYTES, ID_VIEW_ROW_8}) {
        SCOPED_TRACE(id);
        Command(id);
        const int width = CountOnControlRow(Control(), y, ADDRESS_BACK);
        const int hex = CountOnControlRow(Control(), y, HEX_BACK);
        Command(id);
        EXPECT_TRUE(Checked(id));
        EXPECT_EQ(CountOnControlRow(Control(), y, ADDRESS_BACK), width);
        EXPECT_EQ(CountOnControlRow(Control(), y, HEX_BACK), hex);
    }
    // The marks that the two choices replaced, or could have left on, must be off at the end as
    // well.
    EXPECT_FALSE(Checked(ID_VIEW_ADDRESS_3_BYTES));
    EXPECT_FALSE(Checked(ID_VIEW_ROW_AUTO));
    // Eight bytes a row: the hex column is 8 * 3 characters wide, less its trailing space.
    EXPECT_EQ(CountOnControlRow(Control(), y, HEX_BACK), (8 * 3 - 1) * GLYPH_WIDTH);
}

}  // namespace
}  // namespace apptest
