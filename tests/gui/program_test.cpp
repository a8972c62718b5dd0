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
    // The chooser's first showing loads GTK's file-chooser machinery, seconds on a busy machine.
    bool chooser = false;
    std::uint64_t end = host->NowMs() + 20000;
    while (!chooser && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
        Geometry focused;
        const auto focus = ProgramOutput({"xdotool", "getwindowfocus", "getwindowgeometry", "--shell", "%1"});
        chooser = focus && Parse(*focus, focused) && focused.id != window.id;
    }
    ASSERT_TRUE(chooser) << "no file chooser took the focus";
    Send({{"key", "ctrl+l"}, {"type", dir + "/other.bin"}, {"key", "Return"}});
    bool opened = false;
    end = host->NowMs() + 20000;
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

// --- Editing on the display: keys without a click, undo and redo, characters, the wheel ---

// Waits until the file on disk holds `expected` (the program saves it asynchronously to us).
void ExpectFileBecomes(host::IHost& host, const std::string& file, const Bytes& expected) {
    Bytes onDisk;
    const std::uint64_t end = host.NowMs() + 5000;
    while ((onDisk = ReadFile(file)) != expected && host.NowMs() < end) {
        host.WaitEvent(host.NowMs() + 20);
    }
    EXPECT_EQ(onDisk, expected);
}

// The same keys as headless, from the moment the window appears, with no click first:
// "abcd" is one change, the 9 after a caret move another; Ctrl+Z takes the 9 back, Edit >
// Undo the run, Ctrl+Y makes the run again.
TEST_F(ProgramTest, KeysReachTheDataWithoutAClickAndUndoRedoAsHeadless) {
    const Bytes content = Counting(0x00, 40);
    const std::string file = dir + "/" + name;
    Geometry window;
    const auto program = StartWith(content, window);
    ASSERT_FALSE(HasFailure());
    Send({{"mousemove", "1000", "1000"},
          {"type", "abcd"},
          {"key", "Right"},
          {"type", "9"},
          {"key", "ctrl+z"},
          {"key", "alt+e"},
          {"key", "Return"},
          {"key", "ctrl+y"},
          {"key", "ctrl+s"}});
    ExpectScreenLikeHeadless(window, content,
                             "move 1000 1000\ntype abcd\nkey RIGHT\ntype 9\nkey ctrl+z\nkey alt+e\n"
                             "key RETURN\nkey ctrl+y\nkey ctrl+s");
    Bytes expected = content;
    expected[0] = 0xAB;
    expected[1] = 0xCD;
    EXPECT_EQ(ReadFile(dir + "/headless/" + name), expected);
    ExpectFileBecomes(*host, file, expected);
}

// Another window takes the focus and the program's window gets it back: keys go to the data
// again without a click.
TEST_F(ProgramTest, KeysReachTheDataAgainAfterSwitchingBackToTheWindow) {
    const Bytes content = Counting(0x10, 8);
    const std::string file = dir + "/" + name;
    Geometry window;
    const auto program = StartWith(content, window);
    ASSERT_FALSE(HasFailure());
    const auto other = MakeSurface(host::SurfaceKind::Normal, host::Rect{window.x + window.width + 20, 40,
                                                                        window.x + window.width + 220, 200},
                                   "other");
    ShowFocused(other);
    ASSERT_FALSE(HasFailure());
    Send({{"windowfocus", "--sync", window.id}, {"type", "5"}, {"key", "ctrl+s"}});
    Bytes expected = content;
    expected[0] = 0x50;
    ExpectFileBecomes(*host, file, expected);
}

// A click on a character of the character column edits that byte (16 bytes a row).
TEST_F(ProgramTest, AClickOnACharacterEditsItsByteAsHeadless) {
    const Bytes content = Counting(0x41, 48);
    const std::string file = dir + "/" + name;
    Geometry window;
    const auto program = StartWith(content, window);
    ASSERT_FALSE(HasFailure());
    // Byte 16 + 5: the sixth character of the second row.
    const int x = 2 + 5 + 37 + 381 + 5 * 8 + 3, y = 47;
    Send({{"key", "alt+v"}, {"key", "Down"}, {"key", "Down"}, {"key", "Down"}, {"key", "Down"},
          {"key", "Right"}, {"key", "Down"}, {"key", "Down"}, {"key", "Return"},
          {"mousemove", std::to_string(window.x + x), std::to_string(window.y + y)},
          {"click", "1"},
          {"mousemove", "1000", "1000"},
          {"type", "7"},
          {"key", "ctrl+s"}});
    ExpectScreenLikeHeadless(window, content,
                             "key alt+v DOWN DOWN DOWN DOWN RIGHT DOWN DOWN RETURN\nclick " + std::to_string(x) +
                                 " " + std::to_string(y) + "\nmove 1000 1000\ntype 7\nkey ctrl+s");
    Bytes expected = content;
    expected[21] = static_cast<std::uint8_t>(0x70 | (content[21] & 0x0F));
    EXPECT_EQ(ReadFile(dir + "/headless/" + name), expected);
    ExpectFileBecomes(*host, file, expected);
}

// The wheel turns what lies under the pointer: the data scrolls by whole notches; over the
// status bar nothing scrolls.
TEST_F(ProgramTest, TheWheelScrollsTheDataUnderThePointerAsHeadless) {
    const Bytes content = Counting(0x00, 4000);
    Geometry window;
    const auto program = StartWith(content, window);
    ASSERT_FALSE(HasFailure());
    const int statusY = window.height - 8;
    Send({{"mousemove", std::to_string(window.x + 200), std::to_string(window.y + 100)},
          {"click", "5"},
          {"click", "5"},
          {"mousemove", std::to_string(window.x + 200), std::to_string(window.y + statusY)},
          {"click", "5"},
          {"mousemove", "1000", "1000"}});
    const std::string script = "wheel -120 200 100\nwheel -120 200 100\nwheel -120 200 " +
                               std::to_string(statusY) + "\nmove 1000 1000";
    ExpectScreenLikeHeadless(window, content, script);
    // Two notches scrolled the data, the third (over the status bar) nothing.
    int width = 0, height = 0;
    const auto wheeled = Headless(content, script, width, height);
    EXPECT_NE(wheeled, Headless(content, "move 1000 1000", width, height));
    EXPECT_NE(wheeled, Headless(content, "wheel -360 200 100\nmove 1000 1000", width, height));
}

// A file of 128 KiB: its addresses have five digits, on the display as headless.
TEST_F(ProgramTest, LongAddressesShowInFullAsHeadless) {
    const Bytes content = Counting(0x00, 0x20000);
    Geometry window;
    const auto program = StartWith(content, window);
    ASSERT_FALSE(HasFailure());
    Send({{"key", "ctrl+End"}, {"mousemove", "1000", "1000"}});
    ExpectScreenLikeHeadless(window, content, "key ctrl+END\nmove 1000 1000");
    // The address column's colour spans five digits on some pixel row.
    int width = 0, height = 0;
    const auto pixels = Headless(content, "key ctrl+END\nmove 1000 1000", width, height);
    int widest = 0;
    for (int y = 0; y < height; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * width + x] != 0x5A0000) continue;
            if (left < 0) left = x;
            right = x;
        }
        widest = std::max(widest, left < 0 ? 0 : right - left + 1);
    }
    EXPECT_EQ(widest, 5 * 8);
}

TEST_F(ProgramTest, WithoutADisplayItSaysWhyAndFails) {
    WriteFile(dir + "/" + name, Counting(0, 4));
    Child program({PROGRAM, dir + "/" + name}, {"DISPLAY=:9999", "WAYLAND_DISPLAY=wayland-none"});
    EXPECT_EQ(program.Finish(*host), 2);
}

}  // namespace
}  // namespace gui
