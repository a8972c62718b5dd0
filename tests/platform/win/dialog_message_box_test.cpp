// Message boxes answered with scripted keys in the headless host.
#include "tests/platform/win/dialog_fixture.h"

using dialogtest::DialogTest;

namespace {

struct BoxCase {
    UINT type;
    std::vector<int> keys;
    int expected;
};

TEST_F(DialogTest, MessageBoxAnswersFollowTheKeys) {
    const BoxCase cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},  // a box with only OK closes with OK
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {'N'}, IDNO},
        {MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},  // no Cancel button: Escape does nothing
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {VK_RETURN}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONHAND, {VK_SPACE}, IDCANCEL},  // Space presses the focused default
    };
    for (const BoxCase& c : cases) {
        script.clear();
        step = 0;
        Then([this, keys = c.keys] {
            for (int k : keys) host.PressKey(k, k >= 'A' && k <= 'Z' ? static_cast<std::uint8_t>(k + 32) : 0);
        });
        EXPECT_EQ(MessageBoxA(owner, "Save changes to Untitled?", "CorvaneCtrl", c.type), c.expected)
            << "type " << c.type;
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(DialogTest, MessageBoxShowsItsTextAndCaptionAndDisablesTheOwner) {
    std::string caption, text;
    bool ownerEnabled = true;
    Then([&] {
        const HWND box = GetActiveWindow();
        caption = dialogtest::TextOf(box);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(c, cls, sizeof cls);
            if (std::string(cls) == "STATIC") text = dialogtest::TextOf(c);
        }
        ownerEnabled = IsWindowEnabled(owner) != FALSE;
        host.PressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(owner, "Cannot open the file && go on.", nullptr, MB_OK | MB_ICONHAND), IDOK);
    EXPECT_EQ(caption, "Error");  // the caption when none is given
    EXPECT_EQ(text, "Cannot open the file && go on.");
    EXPECT_FALSE(ownerEnabled);
}

TEST_F(DialogTest, MessageBoxWithoutInputReturnsWhenTheInputEnds) {
    // No script: the host has no input at all, so the loop ends and the quit stays pending.
    EXPECT_EQ(MessageBoxA(nullptr, "Nobody answers", "Test", MB_OKCANCEL), 0);
    EXPECT_TRUE(win::QuitPending());
}

}  // namespace
