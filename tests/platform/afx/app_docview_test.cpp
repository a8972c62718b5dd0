/*
 * Drives the document, frame and view of a test application through new, open, save and close
 * commands and checks what each leaves behind. Start() sets up the application, optionally with a
 * file on the command line. Replies to prompts, file dialogs and keys are queued beforehand,
 * because the command that needs them does not return until it has them. TheJournal() counts
 * objects made and initial updates, so a rising update count means that the view was bound again.
 * The failure tests compare contents, modified flag and files on disk with their earlier state.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/platform/afx/app_fixture.h"

namespace afxtest {
namespace {

std::string Title(CWnd* wnd) {
    CString text;
    wnd->GetWindowText(text);
    return text.str();
}

using DocViewTest = AppTest;

TEST_F(DocViewTest, StartsWithANewDocumentInOneFrameAndView) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(Doc(), nullptr);
    // A count of 1 in each place shows that no spare document, frame or view was made on the way.
    EXPECT_EQ(TheJournal().documentsMade, 1);
    EXPECT_EQ(TheJournal().framesMade, 1);
    EXPECT_EQ(TheJournal().viewsMade, 1);
    EXPECT_EQ(TheJournal().initialUpdates, 1);
    EXPECT_EQ(View()->GetDocument(), Doc());
    EXPECT_EQ(Title(Frame()), "Untitled - TestApp");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_EQ(app->m_pszAppName, std::string("TestApp"));
}

TEST_F(DocViewTest, NewAndOpenReuseTheDocumentFrameAndView) {
    ASSERT_TRUE(Start());
    CTestFrame* frame = Frame();
    CTestView* view = View();
    CTestDoc* doc = Doc();
    const auto path = files.path / "data.bin";
    // The explicit length 7 keeps the leading zero byte; without it the string would be empty. The
    // 0xff byte checks that non-ASCII data arrives unchanged.
    WriteFile(path, std::string("\x00\x01\xff hex", 7));

    ASSERT_EQ(app->OpenDocumentFile(path.c_str()), doc);
    EXPECT_EQ(Frame(), frame);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(Doc(), doc);
    // The first initial update came from the new document at start, the second from this open: the
    // view object stays, but it is bound again.
    EXPECT_EQ(TheJournal().initialUpdates, 2);
    EXPECT_EQ(view->bytesAtInitialUpdate, std::string("\x00\x01\xff hex", 7));
    EXPECT_EQ(Title(frame), "data.bin - TestApp");
    EXPECT_EQ(doc->GetPathName().str(), path.string());

    app->OnFileNew();
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(TheJournal().initialUpdates, 3);
    EXPECT_EQ(Title(frame), "Untitled - TestApp");
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(TheJournal().documentsMade, 1);
    EXPECT_EQ(TheJournal().framesMade, 1);
    EXPECT_EQ(TheJournal().viewsMade, 1);
}

TEST_F(DocViewTest, CommandLineFileIsOpenedAtStart) {
    const auto path = files.path / "start.bin";
    WriteFile(path, "start");
    ASSERT_TRUE(Start({path.string()}));
    EXPECT_EQ(Doc()->bytes, "start");
    // The view saw the bytes at its initial update, so the file has to be loaded before the view
    // is bound.
    EXPECT_EQ(View()->bytesAtInitialUpdate, "start");
}

TEST_F(DocViewTest, MissingCommandLineFileFailsStartWithAMessage) {
    const auto path = files.path / "missing.bin";
    EXPECT_FALSE(Start({path.string()}));
    // A failed start leaves no main window behind, and the one message names both the path and the
    // system's reason.
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path.string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("No such file"), std::string::npos) << messages[0];
}

TEST_F(DocViewTest, NoPromptWhenUnmodified) {
    ASSERT_TRUE(Start());
    app->OnFileNew();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(TheJournal().initialUpdates, 2);
}

TEST_F(DocViewTest, CancelAtTheSavePromptKeepsEverything) {
    ASSERT_TRUE(Start());
    Doc()->bytes = "edited";
    Doc()->SetModifiedFlag(TRUE);
    // Queued before the call, because the prompt comes up inside OnFileNew.
    Answer({IDCANCEL});
    app->OnFileNew();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Save changes to Untitled?");
    EXPECT_EQ(Doc()->bytes, "edited");
    EXPECT_TRUE(Doc()->IsModified());
    // Still the 1 from the start: Cancel stopped the command before the view was bound again.
    EXPECT_EQ(TheJournal().initialUpdates, 1);

    const auto path = files.path / "other.bin";
    WriteFile(path, "other");
    Answer({IDCANCEL});
    // Opening goes through the same prompt; null reports that nothing was opened, although the
    // file exists.
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(Doc()->bytes, "edited");
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(DocViewTest, NoAtTheSavePromptDiscardsTheChanges) {
    ASSERT_TRUE(Start());
    Doc()->bytes = "edited";
    Doc()->SetModifiedFlag(TRUE);
    Answer({IDNO});
    app->OnFileNew();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(TheJournal().initialUpdates, 2);
}

TEST_F(DocViewTest, YesOnAnUntitledDocumentAsksForANameAndSaves) {
    ASSERT_TRUE(Start());
    // Three bytes with a zero in the middle, so a save that took the contents for a C string would
    // write only "a".
    Doc()->bytes = std::string("a\0b", 3);
    Doc()->SetModifiedFlag(TRUE);
    const auto path = files.path / "saved.bin";
    // Two replies are needed: Yes for the prompt, then a path for the file dialog, since an
    // untitled document has no name yet.
    host.QueueFileAnswer(path.string());
    Answer({IDYES});
    app->OnFileNew();
    EXPECT_EQ(ReadFile(path), std::string("a\0b", 3));
    EXPECT_EQ(host.FileRequests().size(), 1u);
    EXPECT_EQ(TheJournal().initialUpdates, 2);
    // Saving under a new name also enters the path in the recent file list, here as its one entry.
    ASSERT_EQ(app->GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app->GetRecentFileList())[0], path.string());
}

TEST_F(DocViewTest, YesButCancelledFileDialogKeepsTheDocument) {
    ASSERT_TRUE(Start());
    Doc()->bytes = "keep";
    Doc()->SetModifiedFlag(TRUE);
    // An empty answer means that the file dialog is cancelled. Yes then has no name to save under,
    // so the whole command is abandoned and the edits stay.
    host.QueueFileAnswer(std::nullopt);
    Answer({IDYES});
    app->OnFileNew();
    EXPECT_EQ(Doc()->bytes, "keep");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(TheJournal().initialUpdates, 1);
}

TEST_F(DocViewTest, SaveAsWritesExactlyTheDocumentsBytes) {
    ASSERT_TRUE(Start());
    std::string bytes;
    // Every byte value from 0 to 255, zero, CR and LF included, so a line-end or character
    // conversion would show up.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    Doc()->bytes = bytes;
    Doc()->SetModifiedFlag(TRUE);
    const auto path = files.path / "all.bin";
    host.QueueFileAnswer(path.string());
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Title(Frame()), "all.bin - TestApp");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocViewTest, SaveOfANamedDocumentWritesInPlaceWithoutAsking) {
    const auto path = files.path / "named.bin";
    WriteFile(path, "one");
    ASSERT_TRUE(Start({path.string()}));
    Doc()->bytes = "two";
    Doc()->SetModifiedFlag(TRUE);
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(path), "two");
    // No request means that the path came from the document itself.
    EXPECT_TRUE(host.FileRequests().empty());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DocViewTest, FailingSerializeLeavesTheFileOnDiskUntouched) {
    const auto path = files.path / "keep.bin";
    WriteFile(path, "original contents");
    ASSERT_TRUE(Start({path.string()}));
    Doc()->bytes = "replacement that fails half-way";
    Doc()->SetModifiedFlag(TRUE);
    CTestDoc::failStore = true;
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(path), "original contents");
    // The flag has to survive a failed save; otherwise the next close or open would drop the edits
    // without asking.
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Could not save \"" + path.string() + "\""), std::string::npos) << messages[0];
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(files.path)) ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

TEST_F(DocViewTest, FailedOpenOfAMissingFileLeavesTheShownDocumentIntact) {
    ASSERT_TRUE(Start());
    Doc()->bytes = "shown";
    Doc()->SetModifiedFlag(TRUE);
    const auto missing = files.path / "gone.bin";
    Answer({IDNO, IDOK});  // discard at the save prompt, then acknowledge the error
    EXPECT_EQ(app->OpenDocumentFile(missing.c_str()), nullptr);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(missing.string()), std::string::npos) << messages[1];
    EXPECT_NE(messages[1].find("No such file or directory"), std::string::npos) << messages[1];
    // No at the prompt merely allows the changes to be dropped. Since the open fails, they are
    // still there, with flag, title and update count unchanged.
    EXPECT_EQ(Doc()->bytes, "shown");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(TheJournal().initialUpdates, 1);
    EXPECT_EQ(Title(Frame()), "Untitled - TestApp");
}

TEST_F(DocViewTest, FailedLoadPartWayGivesTheDocumentBackItsContents) {
    const auto first = files.path / "first.bin";
    const auto bad = files.path / "bad.bin";
    WriteFile(first, "first");
    // Unlike the missing file above, this one exists, so the failure comes while its contents are
    // being loaded and the old state has to be put back.
    WriteFile(bad, "BAD contents");
    ASSERT_TRUE(Start({first.string()}));
    Doc()->bytes = "first, edited";
    Doc()->SetModifiedFlag(TRUE);
    Answer({IDNO, IDOK});
    EXPECT_EQ(app->OpenDocumentFile(bad.c_str()), nullptr);
    EXPECT_EQ(Doc()->bytes, "first, edited");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName().str(), first.string());
    // The view was bound again to the restored contents.
    EXPECT_EQ(View()->bytesAtInitialUpdate, "first, edited");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(bad.string()), std::string::npos);
}

TEST_F(DocViewTest, ClosingTheFrameAsksAndCancelKeepsItOpen) {
    ASSERT_TRUE(Start());
    Doc()->SetModifiedFlag(TRUE);
    // Kept in a variable because there is no main frame to ask after the close, while IsWindow can
    // still test the old handle.
    HWND frame = Frame()->GetSafeHwnd();
    Answer({IDCANCEL});
    ::SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(frame));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(win::QuitPending());

    // The document is still modified, so the second close asks again. No lets the frame be
    // destroyed, which clears m_pMainWnd and leaves a quit pending.
    Answer({IDNO});
    ::SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(win::QuitPending());
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(DocViewTest, ExitCommandRunsTheLoopToItsEndAfterThePrompt) {
    ASSERT_TRUE(Start());
    Doc()->SetModifiedFlag(TRUE);
    Answer({IDNO});
    ::PostMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_APP_EXIT, 0);
    // The exit command was posted, so it is handled only once Run pumps messages; that Run returns
    // at all shows that the quit reached the loop.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

// The prompt as the user sees it: the real message box, answered from the keyboard.
TEST_F(DocViewTest, TheSavePromptIsAnsweredFromTheKeyboard) {
    ASSERT_TRUE(Start());
    // The null hook takes the place of the fixture's answers until the test ends, so the queued
    // keys have to do the answering.
    afx::ScopedMessageBoxHook screen(nullptr);
    Doc()->bytes = "edited";
    Doc()->SetModifiedFlag(TRUE);
    // Escape counts as Cancel here. It is queued first, since OnFileNew does not return while the
    // box is open.
    host.PressKey(VK_ESCAPE);
    app->OnFileNew();
    EXPECT_EQ(Doc()->bytes, "edited");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(TheJournal().initialUpdates, 1);

    // N picks the No button, so the changes are dropped and the update count goes from 1 to 2.
    host.PressKey('N');
    app->OnFileNew();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(TheJournal().initialUpdates, 2);
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

TEST_F(DocViewTest, UpdateAllViewsRepaintsEveryViewButTheSender) {
    ASSERT_TRUE(Start());
    // Paints what is still pending, so that later draws come from UpdateAllViews alone.
    View()->UpdateWindow();
    const int before = TheJournal().draws;
    // The view is the sender and is skipped, so UpdateWindow finds nothing to paint.
    Doc()->UpdateAllViews(View());
    View()->UpdateWindow();
    EXPECT_EQ(TheJournal().draws, before);
    // Without a sender the view is invalidated, and UpdateWindow paints it at once: exactly one
    // more draw.
    Doc()->UpdateAllViews(nullptr);
    View()->UpdateWindow();
    EXPECT_EQ(TheJournal().draws, before + 1);
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

TEST_F(DocViewTest, FileOpenAsksForAFileAndCancelChangesNothing) {
    ASSERT_TRUE(Start());
    const auto path = files.path / "chosen.bin";
    WriteFile(path, "chosen");
    host.QueueFileAnswer(std::nullopt);
    app->OnFileOpen();
    EXPECT_EQ(TheJournal().initialUpdates, 1);
    host.QueueFileAnswer(path.string());
    app->OnFileOpen();
    EXPECT_EQ(Doc()->bytes, "chosen");
    EXPECT_EQ(TheJournal().initialUpdates, 2);
    ASSERT_EQ(host.FileRequests().size(), 2u);
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

// Opening a pipe nobody writes to must not wait for a writer; should it ever block, the
// guard below becomes that writer after a while, so the test fails instead of hanging.
class PipeWriterGuard {
public:
    explicit PipeWriterGuard(std::filesystem::path fifo)
        : thread([this, fifo] {
              std::unique_lock lock(mutex);
              // Returns false only if the time runs out before the destructor sets finished.
              // Opening the write end then releases a reader stuck in its own open, and closing it
              // gives that reader an end of file.
              if (!done.wait_for(lock, std::chrono::seconds(10), [this] { return finished; })) {
                  const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
                  if (fd >= 0) ::close(fd);
              }
          }) {}
    ~PipeWriterGuard() {
        {
            // Set under the lock, so the thread cannot miss the change between testing the flag
            // and going to sleep.
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_all();
        // The thread uses the other members, so it has to end before they are destroyed;
        // destroying a joinable std::thread would also terminate the program.
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Declared last because members are initialised in this order, and the thread uses the mutex,
    // the condition and the flag as soon as it starts.
    std::thread thread;
};

TEST_F(DocViewTest, PipesAndDevicesAreRefusedWithAReasonAndTheShownDocumentStays) {
    const auto fifo = files.path / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(Start());
    // The modified flag is not set, so no save prompt appears and the single IDOK goes to the
    // error message.
    Doc()->bytes = "shown";
    for (const std::string& path : {fifo.string(), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        messages.clear();
        Answer({IDOK});
        {
            // The inner scope stops the guard thread before the checks, on each pass.
            PipeWriterGuard guard(fifo);
            EXPECT_EQ(app->OpenDocumentFile(path.c_str()), nullptr);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("not a regular file"), std::string::npos) << messages[0];
        EXPECT_EQ(Doc()->bytes, "shown");
    }
}

}  // namespace
}  // namespace afxtest
