// Editing in the running application: the keyboard reaches the data without a click (from
// start-up, after New, Open, a recent file, a dialog, a menu and switching windows), the Edit
// menu and its accelerators reach the control with states that follow it, undo and redo keep
// the document's modified flag, the View menu's marks show the control's settings, addresses
// are as wide as the file needs, and the wheel scrolls what is under the pointer.
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/ids.h"
#include "platform/afx/statusbar.h"
#include "platform/win/desktop.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

constexpr COLORREF ADDRESS_BACK = 0x5A;
constexpr int GLYPH_WIDTH = 8;

class EditingTest : public AppTest {
protected:
    void Key(int virtualKey, host::KeyModifiers modifiers = {}) {
        host.PressKey(virtualKey, 0, modifiers, Surface());
        PumpAsTheLoop();
    }
    void Type(const std::string& text) {
        host.TypeText(text, Surface());
        PumpAsTheLoop();
    }
    host::SurfaceId Surface() const { return win::SurfaceOf(Frame()->m_hWnd); }
    // A point of the control's client area on the frame's surface.
    POINT OnSurface(int x, int y) const {
        POINT p{x, y};
        ::ClientToScreen(Control(), &p);
        RECT frame{};
        ::GetWindowRect(Frame()->m_hWnd, &frame);
        return POINT{p.x - frame.left, p.y - frame.top};
    }
    bool ControlHasTheFocus() const { return ::GetFocus() == Control(); }

    HMENU EditMenu() const { return ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 1); }
    HMENU ViewMenu() const { return ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 2); }
    // The popup as the frame prepares it when it opens.
    void Open(HMENU popup) {
        ::SendMessageA(Frame()->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    }
    bool Enabled(HMENU menu, UINT id) const {
        return (::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    std::string Text(HMENU menu, UINT id) const {
        char text[128] = {};
        ::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
        return text;
    }

    static host::KeyModifiers Ctrl(bool shift = false) {
        host::KeyModifiers m;
        m.control = true;
        m.shift = shift;
        return m;
    }
    static host::KeyModifiers Shift() {
        host::KeyModifiers m;
        m.shift = true;
        return m;
    }
    static host::KeyModifiers Alt() {
        host::KeyModifiers m;
        m.alt = true;
        return m;
    }
};

TEST_F(EditingTest, TypedKeysReachTheDataFromStartUpWithoutAClick) {
    const auto path = dir / "first.bin";
    WriteFile(path, {0x11, 0x22, 0x33});
    ASSERT_TRUE(Start({path.string()}));
    EXPECT_TRUE(ControlHasTheFocus());
    Type("ab");
    Key('S', Ctrl());
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{0xAB, 0x22, 0x33}));
}

TEST_F(EditingTest, TheFocusComesBackToTheDataAfterEveryWayOfLeavingIt) {
    const auto path = dir / "again.bin";
    WriteFile(path, std::vector<std::uint8_t>(32, 0));
    ASSERT_TRUE(Start());
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"File New", [&] { Command(ID_FILE_NEW); }},
        {"File Open", [&] {
             host.QueueFileAnswer(path.string());
             Key('O', Ctrl());
         }},
        {"a recent file", [&] {
             Command(ID_FILE_NEW);
             Command(ID_FILE_MRU_FILE1);
         }},
        {"the About box", [&] {
             PlayWhenIdle({[&] { PressKey(VK_ESCAPE); }});
             Command(ID_APP_ABOUT);
             StopPlaying();
         }},
        {"a menu closed with Escape", [&] {
             PlayWhenIdle({[&] { PressKey(VK_ESCAPE); }, [&] { PressKey(VK_ESCAPE); }});
             Key('E', Alt());
             StopPlaying();
         }},
        {"another window and back", [&] {
             host.FocusSurface(Surface(), false);
             win::PumpPending();
             EXPECT_FALSE(ControlHasTheFocus());
             host.FocusSurface(Surface(), true);
             win::PumpPending();
         }},
        {"the view itself", [&] { ::SetFocus(View()->m_hWnd); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_TRUE(ControlHasTheFocus());
        // And the keys act on the data at once.
        const std::uint8_t before = Doc()->buffer[0];
        Type(before == 0xC0 ? "d" : "c");
        EXPECT_NE(Doc()->buffer[0], before);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Doc()->buffer[0], before);
    }
}

TEST_F(EditingTest, TheModifiedFlagFollowsTheHistory) {
    const auto path = dir / "flag.bin";
    WriteFile(path, {0x10, 0x20, 0x30, 0x40});
    ASSERT_TRUE(Start({path.string()}));
    Type("9");
    EXPECT_TRUE(Doc()->IsModified());
    Key('Z', Ctrl());
    EXPECT_FALSE(Doc()->IsModified());  // back at the bytes on disk
    Key('Y', Ctrl());
    EXPECT_TRUE(Doc()->IsModified());
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{0x90, 0x20, 0x30, 0x40}));
    Type("8");
    EXPECT_TRUE(Doc()->IsModified());
    Key(VK_BACK, Alt());  // Alt+Backspace undoes too
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->buffer[0], 0x90);
    Key('Z', Ctrl());  // past the save: the bytes differ from the file again
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->buffer[0], 0x10);
    Key('Z', Ctrl(true));  // Ctrl+Shift+Z redoes
    EXPECT_FALSE(Doc()->IsModified());
    // A new document starts a history of its own.
    Command(ID_FILE_NEW);
    Open(EditMenu());
    EXPECT_FALSE(Enabled(EditMenu(), ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(EditMenu(), ID_EDIT_REDO));
}

TEST_F(EditingTest, TheEditMenuKeepsItsItemsAndAddsRedoSelectAllGoToAndFind) {
    ASSERT_TRUE(Start());
    struct Item {
        UINT id;
        const char* text;
    };
    const Item expected[] = {{ID_EDIT_UNDO, "&Undo\tCtrl+Z"}, {ID_EDIT_REDO, "&Redo\tCtrl+Y"}, {0, ""},
                             {ID_EDIT_CUT, "Cu&t\tCtrl+X"},  {ID_EDIT_COPY, "&Copy\tCtrl+C"},
                             {ID_EDIT_PASTE, "&Paste\tCtrl+V"}, {ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"},
                             {0, ""}, {ID_EDIT_GOTO, "&Go To...\tCtrl+G"}, {ID_EDIT_FIND, "&Find...\tCtrl+F"},
                             {ID_EDIT_FIND_NEXT, "Find &Next\tF3"}, {ID_EDIT_FIND_PREVIOUS, "Find Pre&vious\tShift+F3"}};
    HMENU edit = EditMenu();
    ASSERT_EQ(::GetMenuItemCount(edit), static_cast<int>(std::size(expected)));
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(::GetMenuItemID(edit, i), expected[i].id == 0 ? 0u : expected[i].id);
        char text[128] = {};
        ::GetMenuStringA(edit, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(std::string(text), expected[i].text);
    }
    // Their prompts show in the status bar while the item is selected.
    ::SendMessageA(Frame()->m_hWnd, WM_MENUSELECT, MAKEWPARAM(ID_EDIT_REDO, MF_STRING),
                   reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(Frame()->statusBar.GetPaneText(0).str(), "Redo the previously undone action");
    ::SendMessageA(Frame()->m_hWnd, WM_MENUSELECT, MAKEWPARAM(ID_EDIT_SELECT_ALL, MF_STRING),
                   reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(Frame()->statusBar.GetPaneText(0).str(), "Select the entire document");
}

TEST_F(EditingTest, EditMenuStatesFollowTheControl) {
    ASSERT_TRUE(Start());
    HMENU edit = EditMenu();
    Open(edit);
    EXPECT_FALSE(Enabled(edit, ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(edit, ID_EDIT_REDO));
    EXPECT_FALSE(Enabled(edit, ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(edit, ID_EDIT_COPY));  // no selection
    EXPECT_FALSE(Enabled(edit, ID_EDIT_PASTE));  // no bytes on the clipboard
    EXPECT_TRUE(Enabled(edit, ID_EDIT_SELECT_ALL));
    Type("5");
    Key('A', Ctrl());
    Open(edit);
    EXPECT_TRUE(Enabled(edit, ID_EDIT_UNDO));
    EXPECT_EQ(Text(edit, ID_EDIT_UNDO), "&Undo Typing\tCtrl+Z");
    EXPECT_TRUE(Enabled(edit, ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(edit, ID_EDIT_CUT));  // Cut stays grayed: nothing can be removed
    Key('C', Ctrl());
    Open(edit);
    EXPECT_TRUE(Enabled(edit, ID_EDIT_PASTE));
    Command(ID_VIEW_READONLY);
    Open(edit);
    EXPECT_FALSE(Enabled(edit, ID_EDIT_PASTE));
    EXPECT_FALSE(Enabled(edit, ID_EDIT_UNDO));
    Command(ID_VIEW_READONLY);
    Key('Z', Ctrl());
    Open(edit);
    EXPECT_TRUE(Enabled(edit, ID_EDIT_REDO));
    EXPECT_EQ(Text(edit, ID_EDIT_REDO), "&Redo Typing\tCtrl+Y");
    EXPECT_EQ(Text(edit, ID_EDIT_UNDO), "&Undo\tCtrl+Z");
}

TEST_F(EditingTest, EditCommandsFromTheMenuAndTheAcceleratorsReachTheControl) {
    const auto path = dir / "edit.bin";
    WriteFile(path, {0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(Start({path.string()}));
    CCorvaneBase& control = View()->hexControl;
    Command(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(control.HasSelection());
    Key(VK_INSERT, Ctrl());  // Copy
    bool offered = false;
    for (const auto& item : host.ClipboardItems()) offered = offered || item.format == "BinaryData";
    ASSERT_TRUE(offered);
    Key(VK_RIGHT);  // the selection goes; the caret to byte 0's low digit
    Key(VK_RIGHT);  // byte 1
    Key(VK_INSERT, Shift());  // Paste over bytes 1..7
    EXPECT_EQ(Doc()->buffer[1], 0);
    EXPECT_EQ(Doc()->buffer[7], 6);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Doc()->buffer[1], 1);
    EXPECT_EQ(Doc()->buffer[7], 7);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Doc()->buffer[7], 6);
    Command(ID_EDIT_COPY);  // the pasted bytes are selected: Copy from the menu takes them
    bool seven = false;
    for (const auto& item : host.ClipboardItems()) {
        seven = seven || (item.format == "BinaryData" && item.bytes.size() == 4 + 7);
    }
    EXPECT_TRUE(seven);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(EditingTest, TheViewMenusMarksShowTheControlsSettings) {
    ASSERT_TRUE(Start());
    // Opened from the keyboard as a user does: View, then its address-length submenu.
    std::vector<UINT> viewMarked, addressMarked, rowMarked;
    const auto marked = [&](HMENU menu) {
        std::vector<UINT> ids;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) ids.push_back(::GetMenuItemID(menu, i));
        }
        return ids;
    };
    HMENU view = ViewMenu();
    HMENU address = ::GetSubMenu(view, 5);
    HMENU rows = ::GetSubMenu(view, 6);
    PlayWhenIdle({
        [&] {
            viewMarked = marked(view);
            for (int i = 0; i < 3; ++i) host.PressKey(VK_DOWN, 0, {}, Surface());
            host.PressKey(VK_RIGHT, 0, {}, Surface());
        },
        [&] {
            addressMarked = marked(address);
            host.PressKey(VK_LEFT, 0, {}, Surface());
            host.PressKey(VK_DOWN, 0, {}, Surface());
            host.PressKey(VK_RIGHT, 0, {}, Surface());
        },
        [&] {
            rowMarked = marked(rows);
            for (int i = 0; i < 3; ++i) host.PressKey(VK_ESCAPE, 0, {}, Surface());
        },
    });
    Key('V', Alt());
    StopPlaying();
    EXPECT_EQ(viewMarked, (std::vector<UINT>{ID_VIEW_STATUS_BAR, ID_VIEW_SHOW_ADDRESS, ID_VIEW_SHOW_ASCII}));
    EXPECT_EQ(addressMarked, (std::vector<UINT>{ID_VIEW_ADDRESS_2_BYTES}));  // 4 digits
    EXPECT_EQ(rowMarked, (std::vector<UINT>{ID_VIEW_ROW_AUTO}));            // fitted

    // Settings made by other means than the menu show as well.
    CCorvaneBase& control = View()->hexControl;
    control.SetRowWidth(32, false, true);
    control.SetAddressDigits(8, true);
    control.SetReadOnlyMode(true, true);
    Open(view);
    Open(address);
    Open(rows);
    EXPECT_EQ(marked(address), (std::vector<UINT>{ID_VIEW_ADDRESS_4_BYTES}));
    EXPECT_EQ(marked(rows), (std::vector<UINT>{ID_VIEW_ROW_32}));
    EXPECT_TRUE(Checked(ID_VIEW_READONLY));
    // A toggle switches the control's own setting, whatever the mark said before.
    control.ShowAddressColumn(false, true);
    Command(ID_VIEW_SHOW_ADDRESS);
    EXPECT_TRUE(control.IsAddressColumnShown());
    Open(view);
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ADDRESS));
    // An address length no item names marks none.
    control.SetAddressDigits(3, true);
    Open(address);
    EXPECT_TRUE(marked(address).empty());
}

TEST_F(EditingTest, TheAddressColumnIsAsWideAsTheLastAddressNeeds) {
    struct Case {
        std::size_t length;
        int digits;
    };
    for (const Case c : {Case{0x10000, 4}, Case{0x10001, 5}, Case{0x20000, 5}}) {
        SCOPED_TRACE(c.length);
        const auto path = dir / ("size-" + std::to_string(c.length) + ".bin");
        WriteFile(path, std::vector<std::uint8_t>(c.length, 0x55));
        if (app == nullptr) {
            ASSERT_TRUE(Start({path.string()}));
        } else {
            ASSERT_NE(app->OpenDocumentFile(path.string().c_str()), nullptr);
            win::PumpPending();
        }
        Key(VK_END, Ctrl());  // to the last byte: the last rows are shown
        const int y = ControlClient().bottom - 5 - 2;
        int address = 0;
        for (int x = 0; x < ControlClient().right; ++x) address += ControlPixel(x, y) == ADDRESS_BACK ? 1 : 0;
        EXPECT_EQ(address, c.digits * GLYPH_WIDTH);
    }
}

TEST_F(EditingTest, TheWheelScrollsTheDataUnderThePointerWhereverTheFocusIs) {
    const auto path = dir / "rows.bin";
    WriteFile(path, std::vector<std::uint8_t>(64 * 1024, 0));
    ASSERT_TRUE(Start({path.string()}));
    const SCROLLINFO before = [&] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        ::GetScrollInfo(Control(), SB_VERT, &info);
        return info;
    }();
    ASSERT_EQ(before.nPos, 0);
    // The focus elsewhere (on the status bar), the pointer over the data.
    ::SetFocus(Frame()->statusBar.m_hWnd);
    ASSERT_FALSE(ControlHasTheFocus());
    const POINT inData = OnSurface(100, 50);
    host.Wheel(-240, inData.x, inData.y, Surface());
    PumpAsTheLoop();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    ASSERT_TRUE(::GetScrollInfo(Control(), SB_VERT, &info));
    EXPECT_EQ(info.nPos, 2);
    // Over the status bar it scrolls nothing, even with the focus in the data.
    ::SetFocus(Control());
    RECT bar{};
    ::GetWindowRect(Frame()->statusBar.m_hWnd, &bar);
    RECT frame{};
    ::GetWindowRect(Frame()->m_hWnd, &frame);
    host.Wheel(-240, bar.left - frame.left + 20, bar.top - frame.top + 5, Surface());
    PumpAsTheLoop();
    ASSERT_TRUE(::GetScrollInfo(Control(), SB_VERT, &info));
    EXPECT_EQ(info.nPos, 2);
}

TEST_F(EditingTest, AClickOnACharacterPutsTheCaretOnItsByte) {
    ASSERT_TRUE(Start());
    Command(ID_VIEW_ROW_16);
    CCorvaneBase& control = View()->hexControl;
    // Byte 5 of the built-in text is the "i" of "is"; its character cell in the first row.
    const int asciiLeft = 5 + (4 * GLYPH_WIDTH + 5) + (16 * 3 - 1) * GLYPH_WIDTH + 5;
    const POINT p = OnSurface(asciiLeft + 5 * GLYPH_WIDTH + 3, 5 + 6);
    host.Click(p.x, p.y, host::MouseButton::Left, Surface());
    PumpAsTheLoop();
    EXPECT_EQ(control.HasSelection(), false);
    Type("7");
    EXPECT_EQ(Doc()->buffer[5], 0x79);   // 'i' 0x69 with its high digit 7
    EXPECT_EQ(Doc()->buffer[15], 'y');   // the last byte of the row is untouched
}

}  // namespace
}  // namespace apptest
