// Accelerator tables: loading, and translation of key messages with exactly the modifiers an
// entry names.
#include "tests/platform/win/menu_fixture.h"

using menutest::MenuTest;

namespace {

class Accelerators : public MenuTest {
protected:
    Accelerators() {
        win::AcceleratorResource acc;
        acc.id = 128;
        acc.entries = {
            ACCEL{FVIRTKEY | FCONTROL, 'N', 57600},
            ACCEL{FVIRTKEY | FALT, VK_BACK, 57643},
            ACCEL{FVIRTKEY | FSHIFT, VK_DELETE, 57635},
            ACCEL{FVIRTKEY, VK_F6, 57680},
            ACCEL{FVIRTKEY | FSHIFT, VK_F6, 57681},
        };
        table.accelerators.push_back(acc);
        win::RegisterResources(&table);
        frame = MakeFrame();
        accel = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(128));
    }
    ~Accelerators() override {
        DestroyAcceleratorTable(accel);
        win::RegisterResources(nullptr);
    }

    // Feeds the host's queued input through the message loop, offering every message to the
    // accelerator table first; returns the commands it produced.
    std::vector<WORD> Run() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (!TranslateAcceleratorA(frame, accel, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        return Commands();
    }

    win::ResourceTable table;
    HWND frame = nullptr;
    HACCEL accel = nullptr;
};

struct KeyCase {
    int vk;
    host::KeyModifiers mods;
    int expected;  // command id, or 0 for none
};

TEST_F(Accelerators, TranslatedOnlyWithTheRightModifiers) {
    ASSERT_NE(accel, nullptr);
    const KeyCase cases[] = {
        {'N', {false, true, false}, 57600},   // Ctrl+N
        {'N', {false, false, false}, 0},      // N alone
        {'N', {true, true, false}, 0},        // Ctrl+Shift+N is another key
        {'N', {false, true, true}, 0},        // Ctrl+Alt+N likewise
        {VK_BACK, {false, false, true}, 57643},  // Alt+Backspace arrives as a system key
        {VK_BACK, {false, false, false}, 0},
        {VK_DELETE, {true, false, false}, 57635},
        {VK_F6, {false, false, false}, 57680},
        {VK_F6, {true, false, false}, 57681},
    };
    for (const KeyCase& c : cases) {
        menutest::FrameLog().clear();
        host.PressKey(c.vk, 0, c.mods);
        const std::vector<WORD> commands = Run();
        if (c.expected == 0) {
            EXPECT_TRUE(commands.empty()) << "key " << c.vk;
        } else {
            ASSERT_EQ(commands.size(), 1u) << "key " << c.vk;
            EXPECT_EQ(commands[0], c.expected);
        }
    }
}

TEST_F(Accelerators, CommandCarriesTheAcceleratorCode) {
    host.PressKey('N', 0, {false, true, false});
    Run();
    const auto& log = menutest::FrameLog();
    const auto it = std::find_if(log.begin(), log.end(), [](const menutest::MenuMessage& m) { return m.message == WM_COMMAND; });
    ASSERT_NE(it, log.end());
    EXPECT_EQ(it->wParam, MAKEWPARAM(57600, 1));
    EXPECT_EQ(it->lParam, 0);
}

TEST_F(Accelerators, GrayedMenuItemRefusesItsAccelerator) {
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING | MF_GRAYED, 57600, "&New\tCtrl+N");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(frame, bar);
    host.PressKey('N', 0, {false, true, false});
    EXPECT_TRUE(Run().empty());
    // The window was asked to bring the item up to date first.
    EXPECT_FALSE(Messages(WM_INITMENUPOPUP).empty());
    EnableMenuItem(bar, 57600, MF_ENABLED);
    host.PressKey('N', 0, {false, true, false});
    EXPECT_EQ(Run(), (std::vector<WORD>{57600}));
}

TEST_F(Accelerators, TablesMadeByCodeAndMissingOnes) {
    const ACCEL entries[] = {ACCEL{FVIRTKEY | FCONTROL | FSHIFT, 'S', 77}};
    const HACCEL made = CreateAcceleratorTableA(entries, 1);
    ASSERT_NE(made, nullptr);
    MSG msg{frame, WM_KEYDOWN, 'S', 0, 0, {0, 0}};
    // No modifier is down outside an input message: Ctrl+Shift+S does not match.
    EXPECT_EQ(TranslateAcceleratorA(frame, made, &msg), 0);
    EXPECT_TRUE(DestroyAcceleratorTable(made));
    EXPECT_FALSE(DestroyAcceleratorTable(made));
    EXPECT_EQ(TranslateAcceleratorA(frame, made, &msg), 0);
    EXPECT_EQ(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(5)), nullptr);
    EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
}

}  // namespace
