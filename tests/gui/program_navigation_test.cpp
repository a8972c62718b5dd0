// Finding one's way on the display, with real input: Go To and Find answered from the
// keyboard and the caret's panes of the status bar as the headless program shows them, the
// data inspector beside the main window without taking the keyboard, and a file dropped on
// the window from another program by the X drag-and-drop protocol.
#include "tests/gui/program_fixture.h"

namespace gui {
namespace {

using NavigationTest = ProgramTest;

Bytes WithPatterns() {
    Bytes b = Counting(0x00, 0x400);
    for (const std::size_t at : {0x120u, 0x300u}) {
        b[at] = 'P';
        b[at + 1] = 'N';
        b[at + 2] = 'G';
    }
    return b;
}

TEST_F(NavigationTest, GoToFindAndTheStatusBarAsHeadless) {
    const Bytes content = WithPatterns();
    WriteFile(dir + "/" + name, content);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    // Into the data, Go To 0x200, Find "PNG" from there, then F3 round the end.
    Send({{"mousemove", std::to_string(window.x + 120), std::to_string(window.y + 40)},
          {"click", "1"},
          {"mousemove", "1000", "1000"},
          {"key", "ctrl+g"},
          {"type", "0x200"},
          {"key", "Return"},
          {"key", "ctrl+f"},
          {"type", "\"png\""},
          {"key", "Return"},
          {"key", "F3"}});
    ExpectScreenLikeHeadless(window, content,
                             "click 120 40\nmove 1000 1000\nkey ctrl+g\nwait 20\ntype 0x200\nkey RETURN\nwait 20\n"
                             "key ctrl+f\nwait 20\ntype \"png\"\nkey RETURN\nwait 20\nkey F3\nwait 20");
}

TEST_F(NavigationTest, TheDataInspectorOpensBesideTheWindowAndLeavesItTheKeyboard) {
    WriteFile(dir + "/" + name, Counting(0x40, 64));
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    // View > Data Inspector, the last item of the View menu.
    Send({{"key", "alt+v"}, {"key", "Up"}, {"key", "Return"}});
    std::optional<std::string> found;
    const std::uint64_t end = host->NowMs() + 5000;
    while (!(found = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^Data Inspector$"})) &&
           host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
    }
    ASSERT_TRUE(found) << "no inspector window";
    Geometry inspector;
    ASSERT_TRUE(Parse(*ProgramOutput({"xdotool", "getwindowgeometry", "--shell", found->substr(0, found->find('\n'))}),
                      inspector));
    EXPECT_GE(inspector.x, window.x + window.width) << "the inspector covers the main window";
    // The keys still go to the data: a typed digit changes the file, saved with Ctrl+S.
    host->WaitEvent(host->NowMs() + 200);
    const auto focus = ProgramOutput({"xdotool", "getwindowfocus"});
    ASSERT_TRUE(focus);
    EXPECT_EQ(std::stoull(*focus), std::stoull(window.id));
    Send({{"key", "9"}, {"key", "ctrl+s"}});
    Bytes onDisk;
    const std::uint64_t saved = host->NowMs() + 5000;
    while ((onDisk = ReadFile(dir + "/" + name)).at(0) != 0x90 && host->NowMs() < saved) {
        host->WaitEvent(host->NowMs() + 20);
    }
    EXPECT_EQ(onDisk.at(0), 0x90);
}

TEST_F(NavigationTest, AFileDroppedOnTheWindowIsOpened) {
    const Bytes other = Counting(0xA0, 50);
    WriteFile(dir + "/" + name, Counting(0x10, 20));
    WriteFile(dir + "/other.bin", other);
    Geometry window;
    const auto program = Start(dir + "/" + name, window);
    ASSERT_FALSE(HasFailure());
    const DropResult drop = DropFiles(std::stoul(window.id), window.x + window.width / 2, window.y + window.height / 2,
                                      {dir + "/other.bin", dir + "/" + name});
    EXPECT_TRUE(drop.aware) << "the window takes no drops";
    EXPECT_TRUE(drop.accepted);
    EXPECT_TRUE(drop.served) << "the program never asked for the files";
    EXPECT_TRUE(drop.finished);
    EXPECT_TRUE(drop.succeeded);
    bool opened = false;
    const std::uint64_t end = host->NowMs() + 5000;
    while (!opened && host->NowMs() < end) {
        host->WaitEvent(host->NowMs() + 50);
        const auto title = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^other.bin - CorvaneCtrl$"});
        opened = title && !title->empty();
    }
    ASSERT_TRUE(opened) << "the dropped file was not opened";
    ExpectScreenLikeHeadless(window, other, "");
}

}  // namespace
}  // namespace gui
