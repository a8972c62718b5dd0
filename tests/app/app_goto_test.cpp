// Go To: what the field accepts, and the dialog as the user meets it: opened with Ctrl+G on
// the caret's address, refusing what names no byte with a message and staying open, and the
// caret on the address with the keys back in the data afterwards.
#include "app/goto_address.h"
#include "platform/afx/prompt.h"
#include "platform/win/controls.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

TEST(GoToAddressTest, DecimalHexadecimalAndMovesFromTheCaret) {
    // A sign makes the number a move from the caret: "-0x64" from 100 lands on 0, and "-0" from 7
    // stays at 7. Without a sign the caret plays no part, and leading zeros do not mean octal:
    // "000012" is 12.
    const struct {
        const char* text;
        std::uint32_t caret;
        std::uint32_t expected;
    } accepted[] = {
        {"6699", 0, 6699},    {"0x1A2B", 0, 0x1A2B}, {"0X1a2b", 0, 0x1A2B}, {"  42\t", 0, 42},
        {"+16", 100, 116},    {"-16", 100, 84},      {"+0x10", 100, 116},   {"-0x64", 100, 0},
        {"0", 5, 0},          {"9999", 0, 9999},     {"000012", 0, 12},     {"-0", 7, 7},
    };
    for (const auto& c : accepted) {
        std::string error;
        // The data is 10000 bytes long, so 9999 is the highest address accepted.
        const auto target = corvane::ParseGoToAddress(c.text, c.caret, 10000, error);
        // The result is dereferenced on the next line, so an empty one has to end the test here.
        ASSERT_TRUE(target) << c.text << ": " << error;
        EXPECT_EQ(*target, c.expected) << c.text;
    }
}

TEST(GoToAddressTest, WhatNamesNoByteIsRefusedWithTheValidRange) {
    // These are tried with the caret at 100 in 10000 bytes: "-101" would reach -1, "+9901" would
    // reach 10001, and 0x2710 is 10000, one past the last byte. The row of nines is too large for
    // 64 bits and must be refused rather than wrap round to a valid address.
    const struct {
        const char* text;
        const char* problem;
    } refused[] = {
        {"", "Type the address"},
        {"   ", "Type the address"},
        {"10000", "There is no byte at 10000"},
        {"0x2710", "There is no byte at 0x2710"},
        {"99999999999999999999999", "There is no byte"},
        {"+9901", "The move leads outside the data: +9901"},
        {"-101", "The move leads outside the data"},
        {"12a", "\"12a\" is not an address"},
        {"0x", "\"0x\" is not an address"},
        {"0xG", "is not an address"},
        {"1A2B", "is not an address"},
        {"+-5", "is not an address"},
        {"1 2", "is not an address"},
    };
    for (const auto& c : refused) {
        std::string error;
        EXPECT_FALSE(corvane::ParseGoToAddress(c.text, 100, 10000, error)) << c.text;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << ": " << error;
        // Blank input is only asked for an address, so the valid range is required just for texts
        // that begin with something visible.
        if (c.text[0] != '\0' && c.text[0] != ' ') {
            EXPECT_NE(error.find("0 to 9999 (0x0 to 0x270F)"), std::string::npos) << error;
        }
    }
    std::string error;
    // With no bytes there is no valid range to quote, so even address 0 is refused with a message
    // of its own.
    EXPECT_FALSE(corvane::ParseGoToAddress("0", 0, 0, error));
    EXPECT_EQ(error, "There are no bytes to go to.");
}

// Opens a file of 0x3000 bytes, whose last address is 0x2FFF, with the focus in the data. GoTo()
// plays a whole visit to the dialog, and Look() records the dialog from inside that visit.
class GoToTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::vector<std::uint8_t> bytes(0x3000);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
        file = dir / "data.bin";
        WriteFile(file, bytes);
        ASSERT_TRUE(Start({file.string()}));
        ::SetFocus(Control());
    }

    // What the open dialog shows when it comes up: its field's text and selection.
    struct Shown {
        std::string caption;
        std::string text;
        DWORD selection = 0;
        bool focusInField = false;
    };
    // Works only while the dialog is open, because it finds the dialog as the active window;
    // GoTo() therefore runs it as the first step, before anything is typed.
    Shown Look() {
        Shown s;
        HWND dialog = ::GetActiveWindow();
        char text[256] = {};
        ::GetWindowTextA(dialog, text, sizeof text);
        s.caption = text;
        HWND field = ::GetDlgItem(dialog, IDC_GOTO_ADDRESS);
        ::GetWindowTextA(field, text, sizeof text);
        s.text = text;
        // EM_GETSEL returns the start of the selection in the low word and its end in the high
        // word, the form MAKELONG builds for the comparison.
        s.selection = static_cast<DWORD>(::SendMessageA(field, EM_GETSEL, 0, 0));
        s.focusInField = ::GetFocus() == field;
        return s;
    }

    // Ctrl+G, then each of `answers` typed over the field's text and Enter; every refusal's
    // message is kept; Escape when the dialog is still open after them.
    std::vector<std::string> GoTo(const std::vector<std::string>& answers, Shown* shown = nullptr) {
        std::vector<std::string> messages;
        // The hook answers each message box with OK, so a refusal does not hold up the steps, and
        // it keeps the text for the caller.
        hook = std::make_unique<afx::ScopedMessageBoxHook>([&messages](const std::string& text, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        std::vector<std::function<void()>> steps;
        steps.push_back([this, shown] {
            if (shown) *shown = Look();
        });
        for (const std::string& a : answers) {
            // The answer is captured by value, because the step runs later, while the dialog is
            // open.
            steps.push_back([this, a] {
                host.TypeText(a);
                host.PressKey(VK_RETURN);
            });
        }
        steps.push_back([this] {
            // Escape is sent only if the active window still has the address field; after an
            // accepted answer it would go to the main window instead.
            if (::GetDlgItem(::GetActiveWindow(), IDC_GOTO_ADDRESS)) host.PressKey(VK_ESCAPE);
        });
        // The steps have to be waiting before Ctrl+G is pumped, since the dialog is answered while
        // PumpAsTheLoop() runs.
        PlayWhenIdle(steps);
        host.PressKey('G', 0, host::KeyModifiers{.control = true});
        PumpAsTheLoop();
        StopPlaying();
        // The hook refers to the local message list, so it must be gone before this function
        // returns.
        hook.reset();
        return messages;
    }

    CCorvaneBase& Hex() { return View()->hexControl; }

    std::filesystem::path file;
    std::unique_ptr<afx::ScopedMessageBoxHook> hook;
};

TEST_F(GoToTest, CtrlGOpensTheDialogOnTheCaretsAddressAndEnterGoes) {
    // The caret starts on the low half of a byte with a selection elsewhere, the opposite of what
    // is expected after the jump. The dialog must offer the caret's 0x2A, not the selection's
    // start.
    Hex().PlaceCaret(0x2A, false);
    Hex().SelectRange(0x10, 0x20, false, true);
    Shown shown;
    EXPECT_TRUE(GoTo({"0x1A2B"}, &shown).empty());
    EXPECT_EQ(shown.caption, "Go To");
    EXPECT_EQ(shown.text, "0x2A");
    EXPECT_TRUE(shown.focusInField);
    // The field holds the four characters "0x2A", so a full selection runs from 0 to 4.
    EXPECT_EQ(shown.selection, MAKELONG(0, 4)) << "the field's text is selected, so typing replaces it";
    EXPECT_EQ(Hex().GetCaretAddress(), 0x1A2Bu);
    EXPECT_TRUE(Hex().IsCaretOnHighNibble());
    EXPECT_FALSE(Hex().HasSelection());
    EXPECT_EQ(::GetFocus(), Control()) << "the keys go to the data again";
    // The row is in view: the caret's row lies among the rows shown.
    POINT caret{};
    ASSERT_TRUE(::GetCaretPos(&caret));
    RECT client = ControlClient();
    EXPECT_GE(caret.y, 0);
    EXPECT_LT(caret.y, client.bottom);
    // Relative moves count from the caret, in either base.
    EXPECT_TRUE(GoTo({"-0x1A2B"}).empty());
    // 0x1A2B less 0x1A2B is 0, the lowest address a move may reach.
    EXPECT_EQ(Hex().GetCaretAddress(), 0u);
    EXPECT_TRUE(GoTo({"+100"}).empty());
    EXPECT_EQ(Hex().GetCaretAddress(), 100u);
}

TEST_F(GoToTest, AnAddressOutsideTheDataIsRefusedAndTheDialogStays) {
    Hex().PlaceCaret(5, true);
    // All four answers go to one dialog: one past the end, a malformed number, a move to 5 +
    // 0x2FFB = 0x3000, and finally the last valid address.
    const auto messages = GoTo({"0x3000", "12x", "+0x2FFB", "0x2FFF"});
    // Three messages for four answers show that each refusal left the dialog open for the next
    // answer.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("There is no byte at 0x3000"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("0 to 12287 (0x0 to 0x2FFF)"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("\"12x\" is not an address"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("outside the data"), std::string::npos) << messages[2];
    EXPECT_EQ(Hex().GetCaretAddress(), 0x2FFFu) << "the last answer was taken";
}

TEST_F(GoToTest, CancelChangesNothing) {
    // The low half and the selection are set because an accepted address would change both;
    // finding them intact shows that nothing was applied.
    Hex().PlaceCaret(7, false);
    Hex().SelectRange(3, 9, false, true);
    std::vector<std::string> none;
    PlayWhenIdle({[this] {
        // 100 is a valid address here, so only Escape can be the reason that the caret stays at 7.
        host.TypeText("100");
        host.PressKey(VK_ESCAPE);
    }});
    Command(ID_EDIT_GOTO);
    StopPlaying();
    EXPECT_EQ(Hex().GetCaretAddress(), 7u);
    EXPECT_FALSE(Hex().IsCaretOnHighNibble());
    EXPECT_TRUE(Hex().HasSelection());
    EXPECT_EQ(::GetFocus(), Control());
}

TEST_F(GoToTest, WithoutBytesTheCommandIsGrayed) {
    // Taking the data away from the control leaves the commands without a byte to act on, while
    // the document stays open.
    Hex().SetDataPointer(nullptr, 0, true);
    HMENU edit = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 1);
    ::SendMessageA(Frame()->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_NE(::GetMenuState(edit, ID_EDIT_GOTO, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(::GetMenuState(edit, ID_EDIT_FIND, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ::SendMessageA(Frame()->m_hWnd, WM_COMMAND, ID_EDIT_GOTO, 0);  // no dialog comes up
    // The command was sent straight to the frame, past the grayed menu item, so the handler itself
    // must decline; an open dialog would be the active window.
    EXPECT_EQ(::GetActiveWindow(), Frame()->m_hWnd);
}

}  // namespace
}  // namespace apptest
