// Find, Find Next and Find Previous as the user meets them: the dialog answered with keys, the
// match selected and the keys back in the data, going round the end with a message, nothing
// changed when there is no match, the pattern kept across runs; and a long search that shows
// its progress, lets other input through and stops at Esc.
#include <sys/mman.h>

#include <cstring>

#include "app/CorvaneCtrlView.h"
#include "platform/afx/prompt.h"
#include "platform/win/controls.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

host::KeyModifiers Ctrl() { return host::KeyModifiers{.control = true}; }
host::KeyModifiers Shift() { return host::KeyModifiers{.shift = true}; }

class FindTest : public AppTest {
protected:
    // 4 KiB of counting bytes with "PNG" at 0x100 and "png" at 0x800 and 0xF00.
    void SetUp() override {
        AppTest::SetUp();
        std::vector<std::uint8_t> bytes(0x1000);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 0x40 + 0x80);
        for (const auto& [at, text] : {std::pair{0x100, "PNG"}, std::pair{0x800, "png"}, std::pair{0xF00, "png"}}) {
            std::memcpy(bytes.data() + at, text, 3);
        }
        file = dir / "data.bin";
        WriteFile(file, bytes);
        ASSERT_TRUE(Start({file.string()}));
        ::SetFocus(Control());
    }

    CCorvaneBase& Hex() { return View()->hexControl; }
    std::string Message() { return Frame()->statusBar.GetPaneText(0).str(); }
    std::pair<std::uint32_t, std::uint32_t> Selection() {
        std::uint32_t b = 0, e = 0;
        Hex().GetSelectionRange(b, e);
        return {b, e};
    }

    // A key the user presses in the main window, delivered as the message loop does.
    void Press(int key, host::KeyModifiers modifiers = {}) {
        host.PressKey(key, 0, modifiers);
        PumpAsTheLoop();
    }

    // Ctrl+F with the dialog answered: each of `patterns` typed over the field and Enter (a
    // refused one leaves the dialog open for the next), `matchCase` toggled first if asked.
    // What the dialog showed first, and every refusal's message, are kept.
    void Find(const std::vector<std::string>& patterns, bool toggleCase = false) {
        refusals.clear();
        afx::ScopedMessageBoxHook hook([this](const std::string& text, UINT) {
            refusals.push_back(text);
            return IDOK;
        });
        std::vector<std::function<void()>> steps;
        steps.push_back([this, toggleCase] {
            HWND dialog = ::GetActiveWindow();
            HWND field = ::GetDlgItem(dialog, IDC_FIND_PATTERN);
            char text[256] = {};
            ::GetWindowTextA(field, text, sizeof text);
            shownText = text;
            shownSelection = static_cast<DWORD>(::SendMessageA(field, EM_GETSEL, 0, 0));
            focusInField = ::GetFocus() == field;
            shownMatchCase = ::IsDlgButtonChecked(dialog, IDC_FIND_MATCH_CASE) == BST_CHECKED;
            if (toggleCase) {
                host.PressKey('C', 0, host::KeyModifiers{.alt = true});  // "Match &case"
                host.PressKey('N', 0, host::KeyModifiers{.alt = true});  // back to "Fi&nd bytes"
            }
        });
        for (const std::string& p : patterns) {
            steps.push_back([this, p] {
                // The field may have lost its selection to a refusal's message: select it again.
                ::SendMessageA(::GetDlgItem(::GetActiveWindow(), IDC_FIND_PATTERN), EM_SETSEL, 0, -1);
                host.TypeText(p);
                host.PressKey(VK_RETURN);
            });
        }
        steps.push_back([this] {
            if (::GetDlgItem(::GetActiveWindow(), IDC_FIND_PATTERN)) host.PressKey(VK_ESCAPE);
        });
        PlayWhenIdle(steps);
        Press('F', Ctrl());
        StopPlaying();
    }

    std::filesystem::path file;
    std::vector<std::string> refusals;
    std::string shownText;
    DWORD shownSelection = 0;
    bool focusInField = false;
    bool shownMatchCase = false;
};

TEST_F(FindTest, EnterFindsTheNextMatchSelectsItAndGivesTheKeysBackToTheData) {
    Hex().PlaceCaret(0x10, false);
    Find({"\"png\""});
    EXPECT_TRUE(focusInField);
    EXPECT_TRUE(refusals.empty());
    // Without Match case the capitals at 0x100 are the next match.
    EXPECT_EQ(Selection(), std::pair(0x100u, 0x102u));
    EXPECT_EQ(Hex().GetCaretAddress(), 0x100u);
    EXPECT_EQ(::GetFocus(), Control());
    EXPECT_EQ(Message(), "Ready");
    app->OnIdle(0);
    EXPECT_EQ(Frame()->statusBar.GetPaneText(1).str(), "Offset 0x00000100 (256)");
    // So Ctrl+C copies the match.
    Press('C', Ctrl());
    const auto block = host.ReadClipboard("BinaryData");
    ASSERT_TRUE(block);
    const std::vector<std::uint8_t> copied(block->data(), block->data() + block->size());
    EXPECT_EQ(copied, (std::vector<std::uint8_t>{3, 0, 0, 0, 'P', 'N', 'G'}));
}

TEST_F(FindTest, F3AndShiftF3GoOnFromTheMatchAndWrapRoundWithAMessage) {
    Find({"70 6E 67"});  // "png" exactly
    EXPECT_EQ(Selection(), std::pair(0x800u, 0x802u));
    Press(VK_F3);
    EXPECT_EQ(Selection(), std::pair(0xF00u, 0xF02u));
    EXPECT_EQ(Message(), "Ready");
    Press(VK_F3);
    EXPECT_EQ(Selection(), std::pair(0x800u, 0x802u));
    EXPECT_EQ(Message(), "Wrapped to the start");
    Press(VK_F3, Shift());
    EXPECT_EQ(Selection(), std::pair(0xF00u, 0xF02u));
    EXPECT_EQ(Message(), "Wrapped to the end");
    Press(VK_F3, Shift());
    EXPECT_EQ(Selection(), std::pair(0x800u, 0x802u));
    EXPECT_EQ(Message(), "Ready");
    // A match that starts at the caret is found from there when nothing is selected.
    Hex().GoToAddress(0xF00, true);
    Press(VK_F3);
    EXPECT_EQ(Selection(), std::pair(0xF00u, 0xF02u));
}

TEST_F(FindTest, WildcardsAndMatchCase) {
    Find({"70 ?? 67"});
    EXPECT_EQ(Selection(), std::pair(0x800u, 0x802u));
    Hex().GoToAddress(0, true);
    Find({"\"PNG\""}, true);  // Match case on: only the capitals
    EXPECT_FALSE(shownMatchCase);
    EXPECT_EQ(Selection(), std::pair(0x100u, 0x102u));
    Press(VK_F3);
    EXPECT_EQ(Selection(), std::pair(0x100u, 0x102u)) << "the only exact match, found again";
    EXPECT_EQ(Message(), "Wrapped to the start");
}

TEST_F(FindTest, NoMatchSaysSoAndChangesNothing) {
    Hex().PlaceCaret(0x20, false);
    Hex().SelectRange(0x20, 0x30, false, true);
    const std::uint8_t before = Doc()->buffer[0x20];
    Find({"\"JPEG\""});
    EXPECT_EQ(Message(), "Not found: \"JPEG\"");
    EXPECT_EQ(Selection(), std::pair(0x20u, 0x30u));
    EXPECT_EQ(Hex().GetCaretAddress(), 0x20u);
    EXPECT_FALSE(Hex().IsCaretOnHighNibble());
    EXPECT_EQ(Doc()->buffer[0x20], before);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(FindTest, AMistakeInThePatternIsRefusedAndTheDialogStays) {
    Find({"4D 5", "ZZ", "\"PNG\""});
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_NE(refusals[0].find("half a byte"), std::string::npos) << refusals[0];
    EXPECT_NE(refusals[1].find("not a hexadecimal digit"), std::string::npos) << refusals[1];
    EXPECT_EQ(Selection(), std::pair(0x100u, 0x102u));
}

TEST_F(FindTest, ThePatternIsRememberedForTheDialogForF3AndForTheNextRun) {
    // F3 with nothing to repeat asks for a pattern.
    PlayWhenIdle({[this] {
        EXPECT_NE(::GetDlgItem(::GetActiveWindow(), IDC_FIND_PATTERN), nullptr);
        host.PressKey(VK_ESCAPE);
    }});
    Press(VK_F3);
    StopPlaying();
    EXPECT_FALSE(Hex().HasSelection());
    Find({"\"png\""}, true);
    EXPECT_EQ(Selection(), std::pair(0x800u, 0x802u));
    Find({});  // opened and closed at once: it shows the last pattern, selected
    EXPECT_EQ(shownText, "\"png\"");
    EXPECT_EQ(shownSelection, static_cast<DWORD>(MAKELONG(0, 5)));
    EXPECT_TRUE(shownMatchCase);

    // Another run of the program repeats it with F3 at once.
    Frame()->DestroyWindow();
    app.reset();
    ASSERT_TRUE(Start({file.string()}));
    ::SetFocus(Control());
    Press(VK_F3);
    EXPECT_EQ(Selection(), std::pair(0x800u, 0x802u));
    Press(VK_F3);
    EXPECT_EQ(Selection(), std::pair(0xF00u, 0xF02u)) << "the exact case was remembered as well";
}

// A control bound to a large zero-filled mapping (it costs only the pages written), with a
// match in its last bytes.
class LongSearchTest : public FindTest {
protected:
    static constexpr std::size_t BYTES = std::size_t{768} << 20;

    void SetUp() override {
        FindTest::SetUp();
        void* p = ::mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        mapping = static_cast<std::uint8_t*>(p);
        mapping[BYTES - 2] = 0x12;
        mapping[BYTES - 1] = 0x34;
        Hex().SetDataPointer(mapping, static_cast<std::uint32_t>(BYTES), true);
        win::PumpPending();
    }
    void TearDown() override {
        if (app && View() != nullptr) Hex().SetDataPointer(nullptr, 0, false);
        FindTest::TearDown();
        if (mapping != nullptr) ::munmap(mapping, BYTES);
    }
    // Lets `ms` of the clock pass as the loop runs: the search's timer goes off in between.
    void Wait(std::uint64_t ms) {
        for (std::uint64_t t = 0; t < ms; ++t) {
            host.AdvanceTime(1);
            PumpAsTheLoop();
        }
    }

    std::uint8_t* mapping = nullptr;
};

TEST_F(LongSearchTest, ProgressShowsAfterHalfASecondAndOtherInputGetsThrough) {
    Find({"12 34"});
    ASSERT_TRUE(View()->IsSearching()) << "the first share of the work did not end the search";
    EXPECT_EQ(Message(), "Ready");  // no progress shown yet
    // Half a second of the clock later, the next share shows how far it got.
    host.AdvanceTime(CCorvaneCtrlView::SEARCH_PROGRESS_AFTER_MS);
    PumpAsTheLoop();
    ASSERT_TRUE(View()->IsSearching());
    EXPECT_TRUE(Message().starts_with("Searching ")) << Message();
    EXPECT_TRUE(Message().ends_with("%, Esc stops")) << Message();
    // The window stays responsive: a key is taken while the search goes on.
    Press(VK_RIGHT);
    EXPECT_TRUE(View()->IsSearching());
    EXPECT_FALSE(Hex().IsCaretOnHighNibble());
    // Left alone it gets to the end and selects the match there.
    for (int i = 0; i < 100 && View()->IsSearching(); ++i) Wait(1);
    EXPECT_FALSE(View()->IsSearching());
    EXPECT_EQ(Selection(), std::pair(static_cast<std::uint32_t>(BYTES - 2), static_cast<std::uint32_t>(BYTES - 1)));
    EXPECT_EQ(Message(), "Ready");
}

TEST_F(LongSearchTest, EscStopsTheSearchAndChangesNothing) {
    Hex().PlaceCaret(5, true);
    Find({"12 34"});
    ASSERT_TRUE(View()->IsSearching());
    Press(VK_ESCAPE);
    EXPECT_FALSE(View()->IsSearching());
    EXPECT_EQ(Message(), "Search stopped");
    Wait(20);
    EXPECT_FALSE(Hex().HasSelection());
    EXPECT_EQ(Hex().GetCaretAddress(), 5u);
    // Esc without a search is the control's again (it has no use for it): nothing happens.
    Press(VK_ESCAPE);
    EXPECT_EQ(Message(), "Search stopped");
}

TEST_F(LongSearchTest, BytesBoundInTheMeantimeEndTheSearchUnread) {
    Find({"12 34"});
    ASSERT_TRUE(View()->IsSearching());
    std::vector<std::uint8_t> other(64, 0x12);
    Hex().SetDataPointer(other.data(), static_cast<std::uint32_t>(other.size()), true);
    ::munmap(mapping, BYTES);  // a search still reading the old bytes would fault now
    mapping = nullptr;
    Wait(5);
    EXPECT_FALSE(View()->IsSearching());
    EXPECT_FALSE(Hex().HasSelection());
    Hex().SetDataPointer(nullptr, 0, false);
}

TEST_F(LongSearchTest, ANewDocumentEndsTheSearchOverTheOldBytes) {
    Find({"12 34"});
    ASSERT_TRUE(View()->IsSearching());
    Command(ID_FILE_NEW);  // the document's bytes are replaced
    EXPECT_FALSE(View()->IsSearching());
    Wait(20);
    EXPECT_EQ(Hex().GetDataLength(), 43u);
    EXPECT_FALSE(Hex().HasSelection());
    // A new search starts over the new bytes.
    Find({"\"empty\""});
    EXPECT_EQ(Selection(), std::pair(11u, 15u));
}

}  // namespace
}  // namespace apptest
