// The whole program on the display, driven with real input as a user would, and checked
// against the same program run headless on the same input: what the screen shows must be
// the headless snapshot, pixel for pixel.
#include "tests/gui/program_fixture.h"

namespace gui {
namespace {

TEST_F(ProgramTest, WindowShowsTheFilesBytesAsHeadless) {
    const Bytes content = Counting(0x30, 70);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    ExpectScreenLikeHeadless(window, content, "");
}

TEST_F(ProgramTest, TypedDigitsAndCtrlSChangeTheFileOnDisk) {
    const Bytes content = Counting(0x00, 40);
    const std::string file = dir + "/" + name;
    WriteFile(file, content);
    Geometry window;
    const auto program = Start(file, window);
    ASSERT_FALSE(HasFailure());
    const int x = 120, y = 40;  // a byte of the second row
    Send({{"mousemove", std::to_string(window.x + x), std::to_string(window.y + y)},
          {"click", "1"},
          {"mousemove", "1000", "1000"},
          {"key", "a"},
          {"key", "b"},
          {"key", "7"},
          {"key", "ctrl+s"}});
    const std::string script = "click 120 40\nmove 1000 1000\nkey a b 7 ctrl+s";
    ExpectScreenLikeHeadless(window, content, script);
    // The headless program saved its copy: the file on disk must now be the same.
    const Bytes expected = ReadFile(dir + "/headless/" + name);
    ASSERT_EQ(expected.size(), content.size());
    ASSERT_NE(expected, content) << "the digits changed nothing";
    Bytes onDisk;
    const std::uint64_t end = host->NowMs() + 5000;
    while ((onDisk = ReadFile(file)) != expected && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 20);
    }
    EXPECT_EQ(onDisk, expected);
}

TEST_F(ProgramTest, ClickAndShiftRightSelectAsHeadless) {
    const Bytes content = Counting(0x41, 64);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    const int x = 120, y = 40;  // in the hex column of the second row
    Send({{"mousemove", std::to_string(window.x + x), std::to_string(window.y + y)},
          {"click", "1"},
          {"key", "shift+Right"},
          {"key", "shift+Right"},
          {"mousemove", "1000", "1000"}});
    ExpectScreenLikeHeadless(window, content,
                             "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick " + std::to_string(x) +
                                 " " + std::to_string(y) + "\nkey shift+RIGHT shift+RIGHT");
}

TEST_F(ProgramTest, MenuOpensWithAltVAndChoosesByKeyboard) {
    const Bytes content = Counting(0x20, 50);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    // View, then the second item (the address column) chosen with Down and Enter.
    Send({{"key", "alt+v"}, {"key", "Down"}, {"key", "Return"}});
    ExpectScreenLikeHeadless(window, content, "key alt+v\nkey DOWN\nkey RETURN");
}

// A modal dialog (the About box, from the Help menu by keyboard) is a window of its own, has
// the focus and shows what the headless program shows.
TEST_F(ProgramTest, AboutBoxAppearsAsHeadless) {
    const Bytes content = Counting(0x20, 10);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"key", "alt+h"}, {"key", "Return"}});
    Geometry dialog;
    const std::uint64_t end = host->NowMs() + 5000;
    while (host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
        const auto focus = ProgramOutput({"xdotool", "getwindowfocus", "getwindowgeometry", "--shell", "%1"});
        if (focus && Parse(*focus, dialog) && dialog.id != window.id) {
            break;
        }
    }
    ASSERT_NE(dialog.id, window.id) << "no dialog took the focus";
    ExpectScreenLikeHeadless(dialog, content, "key alt+h\nkey RETURN");
}

// File Open shows the desktop's file chooser; a path typed there opens that file.
TEST_F(ProgramTest, FileOpenUsesTheFileChooser) {
    WriteFile(dir + "/" + name, Counting(0, 8));
    WriteFile(dir + "/other.bin", Counting(0x40, 8));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    Send({{"key", "ctrl+o"}});
    bool chooser = false;
    std::uint64_t end = host->NowMs() + 5000;
    while (!chooser && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
        Geometry focused;
        const auto focus = ProgramOutput({"xdotool", "getwindowfocus", "getwindowgeometry", "--shell", "%1"});
        chooser = focus && Parse(*focus, focused) && focused.id != window.id;
    }
    ASSERT_TRUE(chooser) << "no file chooser took the focus";
    Send({{"key", "ctrl+l"}, {"type", dir + "/other.bin"}, {"key", "Return"}});
    bool opened = false;
    end = host->NowMs() + 5000;
    while (!opened && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
        opened = XdoTool({"search", "--onlyvisible", "--name", "^other.bin - CorvaneCtrl$"});
    }
    EXPECT_TRUE(opened);
}

// Pressing on the menu bar, dragging into the menu (another surface) and releasing there
// chooses the item: the display's implicit grab brings the motion to the window system.
TEST_F(ProgramTest, MenuChosenByDraggingFromTheMenuBar) {
    const Bytes content = Counting(0x20, 50);
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    const auto at = [&](int x, int y) {
        return std::vector<std::string>{"mousemove", std::to_string(window.x + x), std::to_string(window.y + y)};
    };
    // "View" on the menu bar, then its second item.
    Send({at(82, 9), {"mousedown", "1"}, at(100, 40), at(125, 56), {"mouseup", "1"}, at(900, 900)});
    ExpectScreenLikeHeadless(window, content, "move 82 9\ndown 82 9\nmove 100 40\nmove 125 56\nup 125 56\nmove 900 900");
}

// Ctrl+C in one instance, the bytes read by other programs ("BinaryData" and the exact text
// dump), and Ctrl+V in a second instance writes them into its file.
TEST_F(ProgramTest, CopyInOneInstancePasteInAnother) {
    const Bytes source = Counting(0x10, 32);
    WriteFile(dir + "/source.bin", source);
    Geometry first;
    const auto copier = Start(dir + "/source.bin", first);
    ASSERT_FALSE(HasFailure());
    Send({{"mousemove", std::to_string(first.x + 120), std::to_string(first.y + 40)},
          {"click", "1"},
          {"key", "ctrl+a"},
          {"key", "ctrl+c"}});

    Child binary(Client({"read", "BinaryData"}));
    ASSERT_EQ(binary.Finish(*host), 0);
    Bytes block{32, 0, 0, 0};
    block.insert(block.end(), source.begin(), source.end());
    EXPECT_EQ(binary.Output(), std::string(block.begin(), block.end()));

    // The text dump is exactly the one the headless program puts on its clipboard.
    const std::string headlessFile = dir + "/headless-source.bin";
    WriteFile(headlessFile, source);
    std::ofstream(dir + "/copy.txt") << "click 120 40\nkey ctrl+a ctrl+c\nsaveclipboard text " << dir << "/dump.txt\n";
    ASSERT_TRUE(RunProgram({PROGRAM, "--headless", "--script", dir + "/copy.txt", headlessFile}));
    const Bytes dump = ReadFile(dir + "/dump.txt");
    ASSERT_FALSE(dump.empty());
    Child text(Client({"read", "text"}));
    ASSERT_EQ(text.Finish(*host), 0);
    EXPECT_EQ(text.Output(), std::string(dump.begin(), dump.end()));

    WriteFile(dir + "/target.bin", Bytes(40, 0));
    Geometry second;
    const auto paster = Start(dir + "/target.bin", second);
    ASSERT_FALSE(HasFailure());
    // The caret goes to the first byte; the paste overwrites from there.
    Send({{"mousemove", std::to_string(second.x + 120), std::to_string(second.y + 40)},
          {"click", "1"},
          {"key", "ctrl+Home"},
          {"key", "ctrl+v"},
          {"key", "ctrl+s"}});
    Bytes expected = source;
    expected.resize(40, 0);
    Bytes onDisk;
    const std::uint64_t end = host->NowMs() + 5000;
    while ((onDisk = ReadFile(dir + "/target.bin")) != expected && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 20);
    }
    EXPECT_EQ(onDisk, expected);
}

// Closing a changed document by the title bar asks whether to save; Yes saves and ends.
TEST_F(ProgramTest, TitleBarCloseAsksToSaveAndYesSaves) {
    const Bytes content = Counting(0x60, 30);
    const std::string file = dir + "/" + name;
    WriteFile(file, content);
    Geometry window;
    auto program = Start(file, window);
    ASSERT_FALSE(HasFailure());
    Send({{"mousemove", std::to_string(window.x + 120), std::to_string(window.y + 40)}, {"click", "1"}, {"key", "c"}});
    ASSERT_TRUE(RequestClose(name + " - CorvaneCtrl"));
    // The question is a window of its own with the keyboard focus.
    bool asked = false;
    const std::uint64_t end = host->NowMs() + 5000;
    while (!asked && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
        const auto prompt = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^CorvaneCtrl$"});
        const auto focus = ProgramOutput({"xdotool", "getwindowfocus"});
        asked = prompt && focus && !prompt->empty() && std::stoull(*prompt) == std::stoull(*focus);
    }
    ASSERT_TRUE(asked) << "no save prompt with the focus";
    EXPECT_EQ(ReadFile(file), content);  // nothing saved before the answer
    Send({{"key", "y"}});
    EXPECT_EQ(program->Finish(*host), 0);

    RunHeadless(content, "click 120 40\nkey c\nclose\nkey y");
    const Bytes expected = ReadFile(dir + "/headless/" + name);
    ASSERT_NE(expected, content);
    EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(ProgramTest, WithoutADisplayItSaysWhyAndFails) {
    WriteFile(dir + "/" + name, Counting(0, 4));
    Child program({PROGRAM, dir + "/" + name}, {"DISPLAY=:9999", "WAYLAND_DISPLAY=wayland-none"});
    EXPECT_EQ(program.Finish(*host), 2);
}

}  // namespace
}  // namespace gui
