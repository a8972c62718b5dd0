// A file another program changes while the program has it open: saving asks before it
// overwrites the change, and coming back to the program offers to reload it. The questions
// are answered as a user would, on the message box the headless host shows, or by a hook.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <optional>

#include "platform/afx/file_location.h"

#include "tests/robustness/file_fixture.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

constexpr const char* OVERWRITE_QUESTION = " has been changed on disk since it was opened. Overwrite it with this document?";
constexpr const char* RELOAD_QUESTION = " has been changed on disk by another program. Reload it?";

class ChangedOnDiskTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        file = dir / "data.bin";
        apptest::WriteFile(file, mine);
        ASSERT_TRUE(Start({file.string()}));
        path = Doc()->GetPathName().str();
    }

    // What another program does: writes the file anew, in place.
    void ChangeOnDisk(const std::vector<std::uint8_t>& bytes) { apptest::WriteFile(file, bytes); }

    // Answers the questions in turn (IDNO once they run out), recording them.
    void Answer(std::deque<int> replies) {
        hook.emplace([this, replies](const std::string& text, UINT) mutable {
            messages.push_back(text);
            if (replies.empty()) return IDNO;
            const int reply = replies.front();
            replies.pop_front();
            return reply;
        });
    }

    // The user turns to another program and back.
    void SwitchAwayAndBack() {
        const host::SurfaceId surface = host.ActiveSurface();
        host.FocusSurface(surface, false);
        win::PumpPending();
        host.FocusSurface(surface, true);
        win::PumpPending();
    }

    std::vector<std::uint8_t> DocumentBytes() const {
        return {Doc()->buffer.get(), Doc()->buffer.get() + Doc()->bufferLength};
    }

    std::optional<afx::ScopedMessageBoxHook> hook;
    std::vector<std::uint8_t> mine = Pattern(40, 1);
    std::vector<std::uint8_t> theirs = Pattern(25, 9);
    fs::path file;
    std::string path;
};

TEST_F(ChangedOnDiskTest, AnUnchangedOrVanishedFileIsSavedWithoutAQuestion) {
    TypeIntoControl("a1");
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(messages.empty()) << LastMessage();
    EXPECT_FALSE(Doc()->IsModified());
    // Its own save is no change by another program.
    TypeIntoControl("b2");
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(messages.empty()) << LastMessage();
    SwitchAwayAndBack();
    EXPECT_TRUE(messages.empty()) << LastMessage();
    // A file that is gone is put back: there is nothing to overwrite.
    fs::remove(file);
    TypeIntoControl("c3");
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(messages.empty()) << LastMessage();
    EXPECT_EQ(apptest::ReadFile(file), DocumentBytes());
}

TEST_F(ChangedOnDiskTest, SavingOverAChangeAsksAndOnlyYesOverwrites) {
    TypeIntoControl("a1");
    ChangeOnDisk(theirs);
    Answer({IDNO});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + OVERWRITE_QUESTION);
    EXPECT_EQ(apptest::ReadFile(file), theirs);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->buffer[0], 0xA1);

    messages.clear();
    Answer({IDYES});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + OVERWRITE_QUESTION);
    EXPECT_EQ(apptest::ReadFile(file), DocumentBytes());
    EXPECT_FALSE(Doc()->IsModified());
    // Saved: the file is the document's again.
    messages.clear();
    TypeIntoControl("b2");
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(messages.empty()) << LastMessage();
}

// A change that touches only the times, or a file put in its place under the same name, or a
// link that now points elsewhere: each is another file than the one opened.
TEST_F(ChangedOnDiskTest, AnotherFileUnderTheNameCountsAsAChange) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the same bytes written anew", [&] {
             // Until the clock has moved on far enough for the file system to tell.
             const afx::FileIdentity before = afx::IdentityOfPath(file.string());
             for (int i = 0; i < 200 && afx::IdentityOfPath(file.string()) == before; ++i) {
                 ::usleep(5000);
                 ChangeOnDisk(apptest::ReadFile(file));
             }
         }},
        {"another file renamed over it", [&] {
             apptest::WriteFile(dir / "other.bin", apptest::ReadFile(file));
             fs::rename(dir / "other.bin", file);
         }},
        {"a symbolic link swapped in", [&] {
             apptest::WriteFile(dir / "elsewhere.bin", apptest::ReadFile(file));
             fs::remove(file);
             fs::create_symlink("elsewhere.bin", file);
         }},
    };
    for (const Change& c : changes) {
        app->OpenDocumentFile(file.c_str());
        win::PumpPending();
        TypeIntoControl("d4");
        c.make();
        messages.clear();
        Command(ID_FILE_SAVE);
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0], path + OVERWRITE_QUESTION) << c.what;
        EXPECT_TRUE(Doc()->IsModified()) << c.what;
        // Start again from a plain file.
        Answer({IDNO});
        const std::vector<std::uint8_t> now = apptest::ReadFile(file);
        fs::remove(file);
        apptest::WriteFile(file, now);
        Doc()->SetModifiedFlag(FALSE);
        hook.reset();
    }
}

// Coming back to the program: the question is put on the screen and answered with the keys.
TEST_F(ChangedOnDiskTest, ComingBackToAChangedFileOffersToReloadIt) {
    hook.emplace([this](const std::string& text, UINT type) {
        messages.push_back(text);
        afx::ScopedMessageBoxHook screen(nullptr);
        return afx::ShowMessageBox(text, type);
    });
    ChangeOnDisk(theirs);
    PlayWhenIdle({[&] { PressKey('Y'); }});
    SwitchAwayAndBack();
    StopPlaying();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + RELOAD_QUESTION);
    EXPECT_EQ(DocumentBytes(), theirs);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(View()->hexControl.GetSafeHwnd(), Control());

    // With edits, the question says they would be lost; No keeps them, and the same change is
    // not offered again, but the next one is.
    TypeIntoControl("e5");
    ChangeOnDisk(mine);
    messages.clear();
    PlayWhenIdle({[&] { PressKey('N'); }});
    SwitchAwayAndBack();
    StopPlaying();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + RELOAD_QUESTION + "\nThe unsaved changes in this document would be lost.");
    EXPECT_EQ(Doc()->buffer[0], 0xE5);
    EXPECT_TRUE(Doc()->IsModified());
    messages.clear();
    SwitchAwayAndBack();
    EXPECT_TRUE(messages.empty()) << LastMessage();
    ChangeOnDisk(theirs);
    PlayWhenIdle({[&] { PressKey('N'); }});
    SwitchAwayAndBack();
    StopPlaying();
    EXPECT_EQ(messages.size(), 1u);
    // Declining to reload is no permission to overwrite.
    messages.clear();
    Answer({IDNO});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + OVERWRITE_QUESTION);
    EXPECT_EQ(apptest::ReadFile(file), theirs);
}

// Coming back while a question is up (here the one about overwriting): the offer to reload
// waits until that question is answered, instead of coming on top of it.
TEST_F(ChangedOnDiskTest, TheReloadOfferWaitsForAQuestionThatIsUp) {
    std::vector<bool> frameEnabled;
    hook.emplace([this, &frameEnabled](const std::string& text, UINT type) {
        messages.push_back(text);
        frameEnabled.push_back(::IsWindowEnabled(Frame()->m_hWnd) != FALSE);
        afx::ScopedMessageBoxHook screen(nullptr);
        return afx::ShowMessageBox(text, type);
    });
    TypeIntoControl("f6");
    ChangeOnDisk(theirs);
    const host::SurfaceId main = host.ActiveSurface();
    PlayWhenIdle({[&] { host.FocusSurface(host.ActiveSurface(), false); },
                  [&] { host.FocusSurface(host.ActiveSurface(), true); },
                  [&] { PressKey('N'); },
                  [&] { PressKey('N'); }});
    Command(ID_FILE_SAVE);
    StopPlaying();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], path + OVERWRITE_QUESTION);
    EXPECT_EQ(messages[1], path + RELOAD_QUESTION + "\nThe unsaved changes in this document would be lost.");
    EXPECT_EQ(frameEnabled, (std::vector<bool>{true, true}));
    EXPECT_EQ(host.ActiveSurface(), main);
    EXPECT_EQ(Doc()->buffer[0], 0xF6);
    EXPECT_EQ(apptest::ReadFile(file), theirs);
}

TEST_F(ChangedOnDiskTest, ANewDocumentOrAVanishedFileIsNotOfferedForReloading) {
    Answer({});
    fs::remove(file);
    SwitchAwayAndBack();
    EXPECT_TRUE(messages.empty()) << LastMessage();
    Command(ID_FILE_NEW);
    apptest::WriteFile(file, theirs);
    SwitchAwayAndBack();
    EXPECT_TRUE(messages.empty()) << LastMessage();
}

}  // namespace
}  // namespace robustness
