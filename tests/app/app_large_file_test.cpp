// Loading and saving a large file in slices: the window keeps the document it showed until the
// whole file is read, tells how far a load or save got, and Esc stops it with nothing changed.
// A save into the file the document came from writes only the bytes that changed where it can;
// a whole large document saved goes to the disk without staying in the page cache beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afx/ids.h"
#include "platform/afx/sliced_work.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/afx/scratch_folder.h"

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

    // Runs `command`, a save long enough to show its progress, pressing Esc during it when
    // `stop`; gives the status bar's text as it was then.
    std::string SaveShowingProgress(UINT command, bool stop) {
        std::string messageDuring;
        PlayWhenIdle({
            [&] { host.AdvanceTime(afx::PROGRESS_AFTER_MS); },
            [&] {
                messageDuring = Message();
                if (stop) host.PressKey(VK_ESCAPE);
            },
        });
        Command(command);
        StopPlaying();
        return messageDuring;
    }

    std::vector<std::uint8_t> Zeros() const { return std::vector<std::uint8_t>(BYTES, 0); }
    // The disk the file takes: a sparse file written only where it changed takes a few blocks.
    static std::uint64_t AllocatedBytes(const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_blocks) * 512 : 0;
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

TEST_F(LargeFileTest, ALargeSaveShowsItsProgressAndEscStopsItWithoutAFile) {
    const auto path = MakeLargeFile(0x00);
    ASSERT_TRUE(Start({path.string()}));
    TypeIntoControl("9");
    const auto copy = dir / "copy.bin";
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "left alone");
        host.QueueFileAnswer(copy.string());
        const std::string messageDuring = SaveShowingProgress(ID_FILE_SAVE_AS, stop);  // a new file: every byte is written
        EXPECT_TRUE(messageDuring.starts_with("Saving ")) << messageDuring;
        EXPECT_TRUE(messageDuring.ends_with("%, Esc stops")) << messageDuring;
        EXPECT_EQ(Doc()->SaveWasStopped(), stop);
        if (stop) {
            EXPECT_FALSE(std::filesystem::exists(copy));
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(Title(), "large.bin - CorvaneCtrl");
            EXPECT_EQ(Message(), "Saving stopped");
        } else {
            std::vector<std::uint8_t> expected = Zeros();
            expected[0] = 0x90;
            EXPECT_EQ(ReadFile(copy), expected);
            EXPECT_FALSE(Doc()->IsModified());
            EXPECT_EQ(Title(), "copy.bin - CorvaneCtrl");
            EXPECT_EQ(Message(), "Ready");
        }
    }
    EXPECT_EQ(ReadFile(path), Zeros()) << "the file it came from was never written";
}

// The document's bytes go from its own memory to the disk where the file system takes that: the
// saved file does not take a second copy of the document's size in the page cache.
TEST_F(LargeFileTest, ALargeDocumentSavedWholeIsNotLeftInThePageCache) {
    const auto path = MakeLargeFile(0x00);
    ASSERT_TRUE(Start({path.string()}));
    TypeIntoControl("9");
    const auto copy = dir / "copy.bin";
    host.QueueFileAnswer(copy.string());
    Command(ID_FILE_SAVE_AS);  // a new file: every byte is written
    ASSERT_FALSE(Doc()->IsModified()) << Message();
    if (afxtest::TakesDirectWrites(dir)) {
        EXPECT_EQ(afxtest::CachedBytes(copy), 0u);
    } else {
        std::printf("note: %s takes no direct writes; only the bytes were checked\n", dir.c_str());
    }
    std::vector<std::uint8_t> expected = Zeros();
    expected[0] = 0x90;
    EXPECT_EQ(ReadFile(copy), expected);
}

// A file with a second name is written in place; only the ranges the undo history changed are
// written, so a sparse file stays sparse. A file another program changed meanwhile (the user
// agreeing to overwrite it) is written whole: its bytes are not the ones the history counts from.
TEST_F(LargeFileTest, ASaveIntoItsOwnFileWritesOnlyTheChangedRangesUnlessTheFileChangedMeanwhile) {
    const auto path = MakeLargeFile(0x00);
    const auto link = dir / "link.bin";
    std::filesystem::create_hard_link(path, link);
    ASSERT_TRUE(Start({path.string()}));
    constexpr std::uint32_t FAR = 3 * afx::SLICE_BYTES + 12345;
    View()->hexControl.PlaceCaret(FAR, true);
    TypeIntoControl("7");
    Command(ID_FILE_SAVE);
    std::vector<std::uint8_t> expected = Zeros();
    expected[FAR] = 0x70;
    EXPECT_EQ(ReadFile(link), expected) << "written in place, under both names";
    EXPECT_LT(AllocatedBytes(path), std::uint64_t{1} << 20) << "only the changed block was written";
    EXPECT_EQ(Doc()->OldBytesKeptBySave(), 1u) << "only the changed byte's old value was kept aside";
    EXPECT_FALSE(Doc()->IsModified());

    // Another program writes a byte into the file; the user edits and saves over its change.
    {
        std::fstream other(path, std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(1000);
        other.put('\x55');
    }
    ::usleep(20000);  // a later change time than the save's on coarse clocks
    {
        std::fstream other(path, std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(1001);
        other.put('\x66');
    }
    View()->hexControl.PlaceCaret(FAR + 1, true);
    TypeIntoControl("8");
    PlayWhenIdle({[&] { host.PressKey('Y'); }});  // "changed on disk ... Overwrite it?"
    Command(ID_FILE_SAVE);
    StopPlaying();
    expected[FAR + 1] = 0x80;
    EXPECT_EQ(ReadFile(link), expected) << "the other program's bytes are overwritten with the document's";
    EXPECT_EQ(Doc()->OldBytesKeptBySave(), BYTES) << "a whole write in place keeps the whole old file";
}

// Esc during a large save into the file itself (written in place: it has a second name) gives
// the file back exactly as it was, under both names, with its modification time and nothing
// left beside it; left alone, the same save (not asking about a change on disk: there was
// none) writes the document.
TEST_F(LargeFileTest, EscDuringALargeSaveInPlaceGivesTheFileBackAsItWas) {
    const auto path = dir / "large.bin";
    std::vector<std::uint8_t> old(BYTES);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    WriteFile(path, old);
    const auto link = dir / "link.bin";
    std::filesystem::create_hard_link(path, link);
    ASSERT_TRUE(Start({path.string()}));
    // Everything copied and pasted over from one byte on: all but the first byte changed.
    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_COPY);
    View()->hexControl.SelectRange(1, BYTES - 1, false, false);
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(Doc()->bufferLength, BYTES);
    ASSERT_EQ(Doc()->buffer[1], old[0]);
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path);
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "left alone");
        const std::string messageDuring = SaveShowingProgress(ID_FILE_SAVE, stop);
        EXPECT_TRUE(messageDuring.starts_with("Saving ")) << messageDuring;
        EXPECT_EQ(Doc()->SaveWasStopped(), stop);
        EXPECT_EQ(names(), before) << "something was left beside the file";
        EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
        const std::vector<std::uint8_t> onDisk = ReadFile(link);
        if (stop) {
            EXPECT_TRUE(onDisk == old) << "the file is not as it was (" << onDisk.size() << " bytes)";
            EXPECT_TRUE(std::filesystem::last_write_time(path) == modified) << "a new modification time";
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(Message(), "Saving stopped");
        } else {
            EXPECT_TRUE(onDisk == std::vector<std::uint8_t>(Doc()->buffer.get(), Doc()->buffer.get() + BYTES));
            EXPECT_FALSE(Doc()->IsModified());
        }
    }
}

}  // namespace
}  // namespace apptest
