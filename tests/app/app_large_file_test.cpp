// Loading a large file in slices: the window keeps the document it showed until the whole file
// is read, tells how far the load got, and Esc stops it with nothing changed.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afx/ids.h"
#include "platform/afx/sliced_work.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

class LargeFileTest : public AppTest {
protected:
    // Five slices of zeros (sparse on disk) with `first` as byte 0.
    std::filesystem::path MakeLargeFile(std::uint8_t first) {
        const auto path = dir / "large.bin";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.put(static_cast<char>(first));
        }
        std::filesystem::resize_file(path, BYTES);
        return path;
    }
    std::string Message() { return Frame()->statusBar.GetPaneText(0).str(); }
    std::string Title() {
        char title[256] = {};
        ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
        return title;
    }

    static constexpr std::uint64_t BYTES = 5 * afx::SLICE_BYTES;
};

TEST_F(LargeFileTest, TheShownDocumentStaysDuringTheLoadWithItsProgressAndEscStopsIt) {
    ASSERT_TRUE(Start());
    TypeIntoControl("aB");  // an unsaved edit the user keeps when the load is stopped
    const auto path = MakeLargeFile(0x12);
    host.QueueFileAnswer(path.string());
    std::uint32_t lengthDuring = 0;
    std::string titleDuring;
    std::string messageDuring;
    PlayWhenIdle({
        [&] { host.PressKey('N'); },  // "Save changes?": no
        [&] {
            lengthDuring = Doc()->bufferLength;
            titleDuring = Title();
            host.AdvanceTime(afx::PROGRESS_AFTER_MS);
        },
        [&] {
            messageDuring = Message();
            host.PressKey(VK_ESCAPE);
        },
    });
    Command(ID_FILE_OPEN);
    StopPlaying();
    EXPECT_EQ(lengthDuring, 43u) << "the old document is shown while the file loads";
    EXPECT_EQ(titleDuring, "Untitled - CorvaneCtrl");
    EXPECT_TRUE(messageDuring.starts_with("Loading ")) << messageDuring;
    EXPECT_TRUE(messageDuring.ends_with("%, Esc stops")) << messageDuring;
    // Stopped: the document, its edit and its title are as they were, and no error is shown.
    EXPECT_EQ(Doc()->bufferLength, 43u);
    EXPECT_EQ(Doc()->buffer[0], 0xAB);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Title(), "Untitled - CorvaneCtrl");
    EXPECT_EQ(Message(), "Loading stopped");
    EXPECT_TRUE(Doc()->LoadWasStopped());
    // The control still edits the document it shows, from where its caret was ('h' = 0x68).
    TypeIntoControl("c");
    EXPECT_EQ(Doc()->buffer[1], 0xC8);
}

TEST_F(LargeFileTest, ALoadLeftAloneReplacesTheDocumentAndTheReadyMessageComesBack) {
    ASSERT_TRUE(Start());
    const auto path = MakeLargeFile(0x34);
    host.QueueFileAnswer(path.string());
    int turns = 0;
    desktop->SetIdleHandler([&] {
        ++turns;
        if (turns == 1) host.AdvanceTime(afx::PROGRESS_AFTER_MS);
        return true;
    });
    Command(ID_FILE_OPEN);
    StopPlaying();
    EXPECT_GE(turns, 5) << "the load went in slices, with the window served between them";
    ASSERT_EQ(Doc()->bufferLength, BYTES);
    EXPECT_EQ(Doc()->buffer[0], 0x34);
    EXPECT_EQ(Doc()->buffer[BYTES - 1], 0x00);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Title(), "large.bin - CorvaneCtrl");
    EXPECT_EQ(Message(), "Ready");
}

}  // namespace
}  // namespace apptest
