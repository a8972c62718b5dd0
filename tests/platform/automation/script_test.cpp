// Scripts played into the program, RunFor, and the self-check.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/automation/script.h"
#include "platform/automation/selfcheck.h"
#include "platform/automation/snapshot.h"
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

TEST(HeadlessScript, ParsesCommandsAndNamesTheFaultyLine) {
    std::string error;
    const auto ok = automation::ParseScript("# comment\n\nkey ctrl+c shift+F10 VK_RETURN a\ntype Hello world\nclick 10 20 right\nwait 100\n", error);
    ASSERT_TRUE(ok.has_value()) << error;
    ASSERT_EQ(ok->lines.size(), 4u);
    EXPECT_EQ(ok->lines[1].rest, "Hello world");
    EXPECT_EQ(ok->lines[2].number, 5);
    // Any white space separates words and a line of nothing else is blank.
    const auto blanks = automation::ParseScript("\v\f \r\ntype\va b\n", error);
    // The first line holds only a vertical tab, a form feed, a space and a carriage return, so it
    // is skipped. In the second, the vertical tab ends the word "type" and the rest keeps its
    // inner space.
    ASSERT_TRUE(blanks.has_value()) << error;
    ASSERT_EQ(blanks->lines.size(), 1u);
    EXPECT_EQ(blanks->lines[0].number, 2);
    EXPECT_EQ(blanks->lines[0].rest, "a b");
    // Messages are compared whole, so the wording, the line number and the quoted word are all
    // fixed by this table.
    struct Bad {
        const char* text;
        const char* message;
    };
    // The large numbers are chosen to look valid if cut to 32 bits: 4295024899 would become 57603,
    // a possible command id, and 4294967341 would become 45, a possible coordinate. The 20-digit
    // wait does not fit 64 bits either and is reported as no number at all.
    for (const Bad& bad : {Bad{"click 1\n", "line 1: wrong number of arguments for \"click\""},
                           Bad{"move 1 2\njump 3\n", "line 2: unknown command \"jump\""},
                           Bad{"key ctrl+nothing\n", "line 1: unknown key \"ctrl+nothing\""},
                           Bad{"wait soon\n", "line 1: \"soon\" is not a whole number"},
                           Bad{"wait -5\n", "line 1: a wait cannot be negative"},
                           Bad{"click 1 2 fourth\n", "line 1: unknown button \"fourth\""},
                           // Numbers that would wrap, or that nothing can be.
                           Bad{"command 4295024899\n", "line 1: \"4295024899\" is out of range for a command id (0 to 65535)"},
                           Bad{"command -1\n", "line 1: \"-1\" is out of range for a command id (0 to 65535)"},
                           Bad{"click 4294967341 30\n",
                               "line 1: \"4294967341\" is out of range for a coordinate (-32768 to 32767)"},
                           Bad{"move 5 -32769\n", "line 1: \"-32769\" is out of range for a coordinate (-32768 to 32767)"},
                           Bad{"resize -5 -5\n", "line 1: \"-5\" is out of range for a size (0 to 1000000)"},
                           Bad{"resize 10 1000001\n", "line 1: \"1000001\" is out of range for a size (0 to 1000000)"},
                           Bad{"drag 1 2 3 4 0\n", "line 1: \"0\" is out of range for a number of steps (1 to 10000)"},
                           Bad{"drag 1 2 3 4 -3\n", "line 1: \"-3\" is out of range for a number of steps (1 to 10000)"},
                           Bad{"wheel 32768 1 1\n", "line 1: \"32768\" is out of range for a wheel turn (-32768 to 32767)"},
                           Bad{"wait 2147483648\n", "line 1: \"2147483648\" is out of range for a wait (0 to 2147483647)"},
                           Bad{"wait 99999999999999999999\n", "line 1: \"99999999999999999999\" is not a whole number"},
                           Bad{"drop 1 2\n", "line 1: wrong number of arguments for \"drop\""},
                           Bad{"drop x 2 a.bin\n", "line 1: \"x\" is not a whole number"},
                           Bad{"drop 1 40000 a.bin\n",
                               "line 1: \"40000\" is out of range for a coordinate (-32768 to 32767)"}}) {
        // `error` is shared by all the cases, so each failure has to replace the text left by the
        // one before.
        EXPECT_FALSE(automation::ParseScript(bad.text, error).has_value()) << bad.text;
        EXPECT_EQ(error, bad.message);
    }
    // The ends of every range are fine.
    const auto edges = automation::ParseScript("click -32768 32767\nwheel -32768 0 0\ncommand 65535\ncommand 0\n"
                                         "resize 0 1000000\ndrag 0 0 1 1 10000\nwait 2147483647\nwait 0\n", error);
    EXPECT_TRUE(edges.has_value()) << error;
    // A line longer than the bound is refused; one of exactly the bound is read.
    std::string longest = "type " + std::string(automation::MAX_SCRIPT_LINE - 5, 'x');
    // "type " takes 5 characters, so this line is exactly MAX_SCRIPT_LINE long; the newline is not
    // counted. The added "y" below makes it one too long, and the "wait 1" before it shows that
    // the right line is named.
    EXPECT_TRUE(automation::ParseScript(longest + "\n", error).has_value()) << error;
    EXPECT_FALSE(automation::ParseScript("wait 1\n" + longest + "y\n", error).has_value());
    EXPECT_EQ(error, "line 2: longer than 1048576 characters");
    // Names are accepted in lower case and with the VK_ prefix. A letter's key code is its
    // capital's character code, and 0 stands for an unknown name.
    EXPECT_EQ(automation::KeyCodeOfName("f10"), VK_F10);
    EXPECT_EQ(automation::KeyCodeOfName("VK_APPS"), VK_APPS);
    EXPECT_EQ(automation::KeyCodeOfName("q"), 'Q');
    EXPECT_EQ(automation::KeyCodeOfName("NOPE"), 0);
}

// A script is a regular file of bounded lines: a folder, a device or a pipe is refused before
// anything is read from it, and an endless input stops at the first line past the bound.
TEST(HeadlessScript, OnlyARegularFileOfBoundedLinesIsLoaded) {
    // The process id keeps test runs that share the temporary folder apart.
    const std::string folder = ::testing::TempDir() + "script-folder-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0755);
    const std::string fifo = folder + "/pipe";
    // Nothing ever writes to this pipe, so a loader that opened it in the ordinary way and waited
    // for data would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    for (const std::string& path : {folder, std::string("/dev/zero"), fifo}) {
        EXPECT_FALSE(automation::LoadScript(path, error).has_value()) << path;
        EXPECT_EQ(error, "the script \"" + path + "\" is not a regular file");
    }
    // A path that does not exist gives the system's own reason, not the message about regular
    // files.
    EXPECT_FALSE(automation::LoadScript(folder + "/missing", error).has_value());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    const std::string file = folder + "/good.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << "wait 5\nclick 1 2\n";
    const auto good = automation::LoadScript(file, error);
    ASSERT_TRUE(good.has_value()) << error;
    EXPECT_EQ(good->lines.size(), 2u);

    // ReadScript takes an open descriptor and a name for its messages, and does not ask for a
    // regular file. The device gives zero bytes without a newline, so the first line never ends
    // and only the bound stops the reading.
    const int zero = ::open("/dev/zero", O_RDONLY);
    ASSERT_GE(zero, 0);
    EXPECT_FALSE(automation::ReadScript(zero, "standard input", error).has_value());
    EXPECT_EQ(error, "standard input, line 1: longer than 1048576 characters");
    ::close(zero);
    ::unlink(file.c_str());
    ::unlink(fifo.c_str());
    ::rmdir(folder.c_str());
}

TEST_F(CoreTest, ScriptDrivesTheProgramsOwnMessageLoop) {
    const HWND top = MakeTop(200, 100);
    // Keyboard input goes to the window with the focus, so this has to come before the script
    // types.
    SetFocus(top);
    std::string error;
    auto script = automation::ParseScript("type ab\nwait 20\nclick 5 6\nkey shift+F10\nclipboard hi there\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    automation::ScriptRunner runner(host, std::move(*script));
    // The runner advances from the idle handler, so the script moves on through the same loop that
    // dispatches the program's messages.
    desktop.SetIdleHandler([&runner] { return runner.Step(); });
    SetTimer(top, 9, 5, nullptr);
    // Messages from creating and focusing the window are dropped, so the counts below cover only
    // the script's run.
    rec.log.clear();
    MSG m;
    // GetMessageA returns 0 only for WM_QUIT. The test posts none itself, so the loop lasts until
    // one arrives during the run.
    while (GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    std::string typed;
    for (const auto& r : rec.log) {
        if (r.hwnd == top && r.message == WM_CHAR) typed += static_cast<char>(r.wParam);
    }
    EXPECT_EQ(typed, "ab");
    // A 5 ms timer is due at 5, 10, 15 and 20 ms, so the tick that falls on the end of the wait
    // counts too.
    EXPECT_EQ(rec.Count(top, WM_TIMER), 4);  // every tick of the 20 ms wait
    // The clock is the host's: it stands at exactly the script's one wait, and the other commands
    // add no time.
    EXPECT_EQ(host.NowMs(), 20u);
    ASSERT_NE(rec.Last(top, WM_LBUTTONDOWN), nullptr);
    EXPECT_EQ(GET_X_LPARAM(rec.Last(top, WM_LBUTTONDOWN)->lParam), 5);
    // Shift+F10 is the keyboard's way to ask for a context menu, so the message comes without a
    // right click.
    EXPECT_EQ(rec.Count(top, WM_CONTEXTMENU), 1);
    ASSERT_EQ(host.ClipboardItems().size(), 1u);
    EXPECT_TRUE(runner.Errors().empty());
}

TEST_F(CoreTest, RunForDeliversEveryTimerTick) {
    const HWND top = MakeTop();
    SetTimer(top, 1, 5, nullptr);
    automation::RunFor(host, 52);
    // Ticks fall at 5, 10 and so on up to 50; the next would be at 55. The clock still runs on to
    // 52 instead of stopping at the last tick.
    EXPECT_EQ(rec.Count(top, WM_TIMER), 10);
    EXPECT_EQ(host.NowMs(), 52u);
}

TEST_F(CoreTest, SelfCheckPaintsChecksAndSavesASnapshot) {
    const std::string path = std::string(CORVANE_BINARY_DIR) + "/core_selfcheck_test.png";
    // A picture left by an earlier run must not make this one pass.
    std::remove(path.c_str());
    EXPECT_EQ(automation::RunSelfCheck(host, path), 0);
    std::string error;
    const std::optional<automation::Image> image = automation::ReadPng(path, &error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->width, 160);
    EXPECT_EQ(image->height, 100);
    // Pixels read as 0x00RRGGBB: a red of 200 near the top left corner, and red and green of 240
    // each near the bottom right.
    EXPECT_EQ(image->At(10, 10), 0xC80000u);
    EXPECT_EQ(image->At(150, 90), 0xF0F000u);
}

}  // namespace
