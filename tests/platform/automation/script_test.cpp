// Scripts played into the program, RunFor, and the self-check.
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
    ASSERT_TRUE(blanks.has_value()) << error;
    ASSERT_EQ(blanks->lines.size(), 1u);
    EXPECT_EQ(blanks->lines[0].number, 2);
    EXPECT_EQ(blanks->lines[0].rest, "a b");
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& bad : {Bad{"click 1\n", "line 1: wrong number of arguments for \"click\""},
                           Bad{"move 1 2\njump 3\n", "line 2: unknown command \"jump\""},
                           Bad{"key ctrl+nothing\n", "line 1: unknown key \"ctrl+nothing\""},
                           Bad{"wait soon\n", "line 1: \"soon\" is not a whole number"},
                           Bad{"wait -5\n", "line 1: a wait cannot be negative"},
                           Bad{"click 1 2 fourth\n", "line 1: unknown button \"fourth\""}}) {
        EXPECT_FALSE(automation::ParseScript(bad.text, error).has_value()) << bad.text;
        EXPECT_EQ(error, bad.message);
    }
    EXPECT_EQ(automation::KeyCodeOfName("f10"), VK_F10);
    EXPECT_EQ(automation::KeyCodeOfName("VK_APPS"), VK_APPS);
    EXPECT_EQ(automation::KeyCodeOfName("q"), 'Q');
    EXPECT_EQ(automation::KeyCodeOfName("NOPE"), 0);
}

TEST_F(CoreTest, ScriptDrivesTheProgramsOwnMessageLoop) {
    const HWND top = MakeTop(200, 100);
    SetFocus(top);
    std::string error;
    auto script = automation::ParseScript("type ab\nwait 20\nclick 5 6\nkey shift+F10\nclipboard hi there\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    automation::ScriptRunner runner(host, std::move(*script));
    desktop.SetIdleHandler([&runner] { return runner.Step(); });
    SetTimer(top, 9, 5, nullptr);
    rec.log.clear();
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    std::string typed;
    for (const auto& r : rec.log) {
        if (r.hwnd == top && r.message == WM_CHAR) typed += static_cast<char>(r.wParam);
    }
    EXPECT_EQ(typed, "ab");
    EXPECT_EQ(rec.Count(top, WM_TIMER), 4);  // every tick of the 20 ms wait
    EXPECT_EQ(host.NowMs(), 20u);
    ASSERT_NE(rec.Last(top, WM_LBUTTONDOWN), nullptr);
    EXPECT_EQ(GET_X_LPARAM(rec.Last(top, WM_LBUTTONDOWN)->lParam), 5);
    EXPECT_EQ(rec.Count(top, WM_CONTEXTMENU), 1);
    ASSERT_EQ(host.ClipboardItems().size(), 1u);
    EXPECT_TRUE(runner.Errors().empty());
}

TEST_F(CoreTest, RunForDeliversEveryTimerTick) {
    const HWND top = MakeTop();
    SetTimer(top, 1, 5, nullptr);
    automation::RunFor(host, 52);
    EXPECT_EQ(rec.Count(top, WM_TIMER), 10);
    EXPECT_EQ(host.NowMs(), 52u);
}

TEST_F(CoreTest, SelfCheckPaintsChecksAndSavesASnapshot) {
    const std::string path = std::string(CORVANE_BINARY_DIR) + "/core_selfcheck_test.png";
    std::remove(path.c_str());
    EXPECT_EQ(automation::RunSelfCheck(host, path), 0);
    std::string error;
    const std::optional<automation::Image> image = automation::ReadPng(path, &error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->width, 160);
    EXPECT_EQ(image->height, 100);
    EXPECT_EQ(image->At(10, 10), 0xC80000u);
    EXPECT_EQ(image->At(150, 90), 0xF0F000u);
}

}  // namespace
