// Files dropped on the main window from a file manager: the first one is opened as File Open
// opens a file, with the same question about unsaved changes and the same report of a file
// that cannot be opened; nothing happens while a modal dialog runs.
#include "platform/afx/prompt.h"
#include "platform/afx/recentfiles.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

class DropTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        first = dir / "first.bin";
        second = dir / "second.bin";
        WriteFile(first, {0x11, 0x22, 0x33});
        WriteFile(second, {0x44, 0x55});
        ASSERT_TRUE(Start());
    }

    // Drops the files on the middle of the main window, answering every question with `answer`
    // (for Yes/No/Cancel) and keeping what was asked.
    void Drop(const std::vector<std::string>& files, int answer = IDNO) {
        afx::ScopedMessageBoxHook answers([&](const std::string& text, UINT type) {
            asked.push_back(text);
            return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? answer : IDOK;
        });
        RECT frame{};
        ::GetWindowRect(Frame()->m_hWnd, &frame);
        host.DropFiles((frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2, files);
        PumpAsTheLoop();
    }
    std::string Title() {
        char text[256] = {};
        ::GetWindowTextA(Frame()->m_hWnd, text, sizeof text);
        return text;
    }
    std::vector<std::uint8_t> Shown() { return {Doc()->buffer.get(), Doc()->buffer.get() + Doc()->bufferLength}; }

    std::filesystem::path first;
    std::filesystem::path second;
    std::vector<std::string> asked;
};

TEST_F(DropTest, TheFirstDroppedFileIsOpened) {
    Drop({first.string(), second.string()});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(Title(), "first.bin - CorvaneCtrl");
    EXPECT_EQ(View()->hexControl.GetDataLength(), 3u);
    ASSERT_NE(app->GetRecentFileList(), nullptr);
    ASSERT_GE(app->GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app->GetRecentFileList())[0], first.string());
}

TEST_F(DropTest, UnsavedChangesAreAskedAboutFirst) {
    TypeIntoControl("a");
    ASSERT_TRUE(Doc()->IsModified());
    Drop({second.string()}, IDCANCEL);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Save changes"), std::string::npos) << asked[0];
    EXPECT_TRUE(Doc()->IsModified()) << "Cancel keeps the edited document";
    EXPECT_EQ(Doc()->bufferLength, 43u);
    asked.clear();
    Drop({second.string()}, IDNO);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{0x44, 0x55}));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DropTest, AFileThatCannotBeOpenedIsReportedAndTheDocumentStays) {
    const std::string missing = (dir / "missing.bin").string();
    Drop({missing, first.string()});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(missing), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("No such file"), std::string::npos) << asked[0];
    EXPECT_EQ(Doc()->bufferLength, 43u) << "the built-in text is still shown";
}

TEST_F(DropTest, NothingIsOpenedWhileAModalDialogRuns) {
    bool stillOpen = false;
    PlayWhenIdle({
        [&] {
            RECT frame{};
            ::GetWindowRect(Frame()->m_hWnd, &frame);
            host.DropFiles(10, (frame.bottom - frame.top) / 2, {first.string()}, win::SurfaceOf(Frame()->m_hWnd));
        },
        [&] {
            stillOpen = ::GetDlgItem(::GetActiveWindow(), IDC_GOTO_ADDRESS) != nullptr;
            host.PressKey(VK_ESCAPE);
        },
    });
    Command(ID_EDIT_GOTO);
    StopPlaying();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Doc()->bufferLength, 43u);
    PumpAsTheLoop();
    EXPECT_EQ(Doc()->bufferLength, 43u) << "the drop waited and came later";
}

}  // namespace
}  // namespace apptest
