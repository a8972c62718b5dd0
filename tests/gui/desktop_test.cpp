// The whole program under a window manager (openbox), as most users run it: modal dialogs
// keep the keyboard and are marked as dialogs, message boxes are the size of their layout,
// a quick Shift+F10 opens the context menu, and a main window destroyed by another program
// ends the program without writing anything.
#include <algorithm>

#include "tests/gui/program_fixture.h"

namespace gui {
namespace {

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class DesktopTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        manager = std::make_unique<WindowManager>(*host);
        ASSERT_TRUE(manager->Running()) << "openbox did not start on the private display";
    }
    void TearDown() override {
        manager.reset();
        ProgramTest::TearDown();
    }

    // The window with the keyboard focus once it is another than `other`, or nothing.
    std::optional<Geometry> FocusedOtherThan(const std::string& other, int limitMs = 5000) {
        const std::uint64_t end = host->NowMs() + static_cast<std::uint64_t>(limitMs);
        while (host->NowMs() < end) {
            host->WaitEvent(host->NowMs() + 50);
            Geometry focused;
            const auto focus = ProgramOutput({"xdotool", "getwindowfocus", "getwindowgeometry", "--shell", "%1"});
            if (focus && Parse(*focus, focused) && focused.id != other) {
                return focused;
            }
        }
        return std::nullopt;
    }

    // Keeps the host running until the condition holds or the limit passes.
    bool Eventually(const std::function<bool()>& condition, int limitMs = 5000) {
        const std::uint64_t end = host->NowMs() + static_cast<std::uint64_t>(limitMs);
        while (!condition()) {
            if (host->NowMs() >= end) {
                return false;
            }
            host->WaitEvent(host->NowMs() + 50);
        }
        return true;
    }

    bool HasFocus(const std::string& id) {
        const auto focus = ProgramOutput({"xdotool", "getwindowfocus"});
        return focus && !focus->empty() && std::stoull(*focus) == std::stoull(id);
    }

    static unsigned long Id(const Geometry& g) { return std::stoul(g.id); }
    static constexpr int MENU_BAR_HEIGHT = 19;

    // Starts the program as ProgramTest does, with the window's real position.
    std::unique_ptr<Child> Start(const std::string& file, Geometry& window) {
        auto program = ProgramTest::Start(file, window);
        if (!HasFailure()) {
            window = OnScreen(window);
        }
        return program;
    }

    // Where the window's content really is: under a reparenting window manager xdotool's
    // position counts the frame in.
    static Geometry OnScreen(Geometry g) {
        if (const auto origin = WindowOrigin(Id(g))) {
            g.x = origin->first;
            g.y = origin->second;
        }
        return g;
    }

    std::unique_ptr<WindowManager> manager;
};

// A click on the main window while the highlight dialog runs: the dialog keeps (or at once
// takes back) the keyboard, so Escape closes it.
TEST_F(DesktopTest, ModalDialogKeepsTheKeyboardWhenItsOwnerIsClicked) {
    WriteFile(dir + "/" + name, Counting(0x20, 40));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    // View > Highlight Section..., the item above the last one (Data Inspector).
    Send({{"key", "alt+v"}, {"key", "Up"}, {"key", "Up"}, {"key", "Return"}});
    const auto dialog = FocusedOtherThan(window.id);
    ASSERT_TRUE(dialog) << "the highlight dialog did not take the focus";
    // Beside the dialog, in the address column of the main window.
    Send({{"mousemove", std::to_string(window.x + 10), std::to_string(window.y + window.height - 40)},
          {"click", "1"}});
    EXPECT_TRUE(Eventually([&] { return HasFocus(dialog->id); })) << "the dialog lost the keyboard to its owner";
    Send({{"key", "Escape"}});
    EXPECT_TRUE(Eventually([&] { return !IsMapped(Id(*dialog)); })) << "Escape did not reach the dialog";
    EXPECT_TRUE(Eventually([&] { return HasFocus(window.id); }));
}

// The data inspector is a window of its own beside the main window, which keeps the keyboard:
// the window manager does not hand the focus to the tool window when it appears.
TEST_F(DesktopTest, TheDataInspectorLeavesTheKeyboardWithTheMainWindow) {
    WriteFile(dir + "/" + name, Counting(0x20, 40));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"key", "alt+v"}, {"key", "Up"}, {"key", "Return"}});  // View > Data Inspector
    std::optional<std::string> tool;
    ASSERT_TRUE(Eventually([&] {
        tool = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^Data Inspector$"});
        return tool && !tool->empty();
    })) << "no inspector window";
    // Give the manager time to hand out the focus, then look.
    host->WaitEvent(host->NowMs() + 300);
    EXPECT_TRUE(HasFocus(window.id)) << "the inspector took the keyboard";
    EXPECT_FALSE(FocusedOtherThan(window.id, 300)) << "the focus left the main window";
}

// The About box is a dialog of the main window, of a fixed size, with no minimize or maximize
// on offer; the main window keeps all of them.
TEST_F(DesktopTest, DialogsAreMarkedAsDialogsForTheWindowManager) {
    WriteFile(dir + "/" + name, Counting(0x20, 10));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"key", "alt+h"}, {"key", "Return"}});
    const auto dialog = FocusedOtherThan(window.id);
    ASSERT_TRUE(dialog) << "the About box did not take the focus";

    EXPECT_EQ(AtomNames(Id(*dialog), "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    const auto transient = PropertyItems(Id(*dialog), "WM_TRANSIENT_FOR");
    ASSERT_TRUE(transient && transient->size() == 1);
    EXPECT_EQ(transient->front(), Id(window));
    const auto hints = NormalHints(Id(*dialog));
    ASSERT_TRUE(hints);
    const std::pair<int, int> size{dialog->width, dialog->height};
    EXPECT_EQ(hints->minimum, size);
    EXPECT_EQ(hints->maximum, size);
    // _MOTIF_WM_HINTS: flags, functions, decorations; functions 1 would mean "all but these".
    const auto motif = PropertyItems(Id(*dialog), "_MOTIF_WM_HINTS");
    ASSERT_TRUE(motif && motif->size() >= 3) << "no Motif hints on the dialog";
    EXPECT_EQ((*motif)[0] & 3u, 3u) << "functions and decorations are both given";
    EXPECT_EQ((*motif)[1] & (1u | 2u | 8u | 16u), 0u) << "all, resize, minimize or maximize offered";
    EXPECT_NE((*motif)[1] & 32u, 0u) << "close is offered";
    EXPECT_EQ((*motif)[2] & (1u | 4u | 32u | 64u), 0u) << "a resize handle or minimize/maximize button";
    // What the window manager concludes.
    const auto dialogActions = AtomNames(Id(*dialog), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(Has(dialogActions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(Has(dialogActions, "_NET_WM_ACTION_RESIZE"));
    EXPECT_FALSE(Has(dialogActions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));

    EXPECT_EQ(AtomNames(Id(window), "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    const auto mainMotif = PropertyItems(Id(window), "_MOTIF_WM_HINTS");
    EXPECT_TRUE(!mainMotif || (mainMotif->size() >= 2 && ((*mainMotif)[0] & 1u) == 0))
        << "the main window's functions are limited";
    const auto mainActions = AtomNames(Id(window), "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"}) {
        EXPECT_TRUE(Has(mainActions, action)) << action;
    }
    Send({{"key", "Return"}});
}

// Minimizing the main window (or, through the window manager, its dialog) hides both; when
// the main window comes back its dialog comes with it and has the keyboard.
TEST_F(DesktopTest, AMinimizedOwnerComesBackWithItsDialog) {
    WriteFile(dir + "/" + name, Counting(0x20, 10));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"key", "alt+h"}, {"key", "Return"}});
    const auto dialog = FocusedOtherThan(window.id);
    ASSERT_TRUE(dialog) << "the About box did not take the focus";
    ASSERT_TRUE(XdoTool({"windowminimize", dialog->id}));
    ASSERT_TRUE(Eventually([&] { return !IsMapped(Id(window)) && !IsMapped(Id(*dialog)); }))
        << "the application was not minimized";
    ASSERT_TRUE(XdoTool({"windowactivate", window.id}));
    EXPECT_TRUE(Eventually([&] { return IsMapped(Id(window)) && IsMapped(Id(*dialog)); }))
        << "the dialog did not come back with its owner";
    EXPECT_TRUE(Eventually([&] { return HasFocus(dialog->id); })) << "the dialog came back without the keyboard";
    Send({{"key", "Return"}});
    EXPECT_TRUE(Eventually([&] { return !IsMapped(Id(*dialog)); })) << "the About box cannot be closed by keyboard";
}

// The save prompt is as large as its text and buttons need, as the headless program draws it.
TEST_F(DesktopTest, MessageBoxIsTheSizeOfItsLayout) {
    const Bytes content = Counting(0x60, 30);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"mousemove", std::to_string(window.x + 120), std::to_string(window.y + 40)},
          {"click", "1"},
          {"mousemove", "1200", "1000"},
          {"key", "c"}});
    ASSERT_TRUE(RequestClose(name + " - CorvaneCtrl"));
    auto box = FocusedOtherThan(window.id);
    ASSERT_TRUE(box) << "no save prompt took the focus";
    box = OnScreen(*box);
    int width = 0, height = 0;
    // On the file itself: the prompt names it by its path.
    const auto expected = Headless(content, "click 120 40\nmove 1200 1000\nkey c\nclose", width, height, dir + "/" + name);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(box->width, width);
    EXPECT_EQ(box->height, height);
    const auto hints = NormalHints(Id(*box));
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->minimum, (std::pair{width, height}));
    EXPECT_EQ(hints->maximum, (std::pair{width, height}));
    const auto shown = WaitForScreen(box->x, box->y, width, height, expected, 3000);
    EXPECT_EQ(shown, expected) << "the prompt does not look as the headless one";
    Send({{"key", "Escape"}});  // Cancel: the program goes on, the file as it was
    EXPECT_TRUE(Eventually([&] { return !IsMapped(Id(*box)); }));
    EXPECT_EQ(ReadFile(dir + "/" + name), content);
}

// Shift+F10 as fast as xdotool presses it (Shift is let go before F10) opens the context
// menu at the caret, every time.
TEST_F(DesktopTest, QuickShiftF10OpensTheContextMenu) {
    WriteFile(dir + "/" + name, Counting(0x41, 40));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"mousemove", std::to_string(window.x + 120), std::to_string(window.y + 40)},
          {"click", "1"},
          {"mousemove", "1200", "1000"}});
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(ViewablePopups().empty());
        ASSERT_TRUE(XdoTool({"key", "shift+F10"}));
        std::vector<unsigned long> popups;
        EXPECT_TRUE(Eventually([&] { return !(popups = ViewablePopups()).empty(); }))
            << "attempt " << attempt << ": no context menu";
        if (popups.empty()) {
            break;
        }
        // Over the view, below the menu bar.
        const auto origin = WindowOrigin(popups.front());
        ASSERT_TRUE(origin);
        EXPECT_GE(origin->first, window.x) << "attempt " << attempt;
        EXPECT_GE(origin->second, window.y + MENU_BAR_HEIGHT) << "attempt " << attempt;
        Send({{"key", "Escape"}});
        EXPECT_TRUE(Eventually([&] { return ViewablePopups().empty(); }));
    }
    // The menu bar was never entered: a digit typed now reaches the control, as headless.
    Send({{"key", "5"}});
    ExpectScreenLikeHeadless(window, Counting(0x41, 40),
                             "click 120 40\nmove 1200 1000\nkey shift+F10 ESCAPE shift+F10 ESCAPE shift+F10 ESCAPE 5");
}

// Another program destroys the main window of a program with unsaved edits: the program
// ends, as closing would, without a prompt nobody could answer and without saving.
TEST_F(DesktopTest, MainWindowDestroyedFromOutsideEndsTheProgramWritingNothing) {
    const Bytes content = Counting(0x30, 24);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"mousemove", std::to_string(window.x + 120), std::to_string(window.y + 40)}, {"click", "1"}, {"key", "c"}});
    DestroyFromOutside(Id(window));
    EXPECT_EQ(program->Finish(*host, 10000), 0) << "the program did not end by itself";
    EXPECT_EQ(ReadFile(dir + "/" + name), content);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{name}) << "something was written beside the file";
}

}  // namespace
}  // namespace gui
