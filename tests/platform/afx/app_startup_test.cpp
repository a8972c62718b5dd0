/*
 * Takes the application from its entry point to its exit and checks exit codes, failed starts,
 * template strings, shell commands, and opening and saving at the limits of the file system. Some
 * tests run AfxWinMain or ProcessShellCommand on the fixture's application themselves, others let
 * Start() bring up a window and then work on the live document. Message box texts are collected in
 * `messages`, and tests of failures check their exact number, so a second report of one failure is
 * caught. A frame class that refuses its own creation serves the last test.
 */
#include "tests/platform/afx/app_fixture.h"

namespace afxtest {
namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, EntryPointRunsTheLoopAndReturnsItsExitCode) {
    char name[] = "testapp";
    char* argv[] = {name, nullptr};
    // With no input left the loop receives its quit and the program ends normally.
    EXPECT_EQ(AfxWinMain(1, argv), 0);
    EXPECT_EQ(TheJournal().initialUpdates, 1);
}

TEST_F(StartupTest, EntryPointFailsWhenTheCommandLineCannotBeCarriedOut) {
    // The file is never made in the temporary folder, so opening it is the step that fails, with
    // one message and no main window left.
    app->commandLine.push_back((files.path / "missing.bin").string());
    char name[] = "testapp";
    char* argv[] = {name, nullptr};
    EXPECT_NE(AfxWinMain(1, argv), 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StartupTest, EntryPointReportsAnExceptionFromInitInstance) {
    struct Throwing : CTestApp {
        BOOL InitInstance() override { AfxThrowResourceException(); }
    };
    // The fixture's application goes first, so that `throwing` is the only application object
    // AfxWinMain can find.
    app.reset();
    Throwing throwing;
    char name[] = "testapp";
    char* argv[] = {name, nullptr};
    EXPECT_NE(AfxWinMain(1, argv), 0);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StartupTest, ApplicationNameComesFromTheStringTable) {
    CTestApp unnamed;
    unnamed.EnsureAppName();
    EXPECT_EQ(std::string(unnamed.m_pszAppName), "TestApp");
    // A name passed to the constructor wins; the string table is used only when there is none.
    CWinApp named("Given");
    named.EnsureAppName();
    EXPECT_EQ(std::string(named.m_pszAppName), "Given");
}

TEST_F(StartupTest, DocumentStringFieldsAreSplitInOrder) {
    ASSERT_TRUE(Start());
    CDocTemplate* t = app->GetFirstDocTemplate();
    ASSERT_NE(t, nullptr);
    struct Field {
        CDocTemplate::DocStringIndex index;
        const char* text;
    };
    const Field fields[] = {{CDocTemplate::windowTitle, "TestApp"}, {CDocTemplate::docName, ""},
                            {CDocTemplate::fileNewName, "Test"},    {CDocTemplate::filterName, ""},
                            {CDocTemplate::filterExt, ""},          {CDocTemplate::regFileTypeId, "Test.Document"},
                            {CDocTemplate::regFileTypeName, "Test Document"}};
    for (const Field& f : fields) {
        CString text;
        // An empty field makes GetDocString return FALSE, yet it keeps its place: docName is empty
        // and fileNewName after it still reads "Test".
        EXPECT_EQ(t->GetDocString(text, f.index) != FALSE, *f.text != '\0') << f.index;
        EXPECT_EQ(text.str(), f.text) << f.index;
    }
}

TEST_F(StartupTest, ProcessShellCommandWithNothingToDoSucceedsWithoutAWindow) {
    // Start() is not called here, so the template is registered by hand.
    app->AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                               RUNTIME_CLASS(CTestView)));
    CCommandLineInfo info;
    info.shellCommand = CCommandLineInfo::ShellCommand::FileNothing;
    EXPECT_TRUE(app->ProcessShellCommand(info));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    // Running a real command with the same setup shows that the missing window above was due to
    // FileNothing and not to an incomplete template.
    info.shellCommand = CCommandLineInfo::ShellCommand::FileNew;
    EXPECT_TRUE(app->ProcessShellCommand(info));
    EXPECT_NE(app->m_pMainWnd, nullptr);
}

TEST_F(StartupTest, FilesOf4GiBOrMoreAreRefused) {
    const auto huge = files.path / "huge.bin";
    WriteFile(huge, "");
    // 0x100000000 is 4,294,967,296 bytes, the first size that no longer fits in 32 bits.
    std::filesystem::resize_file(huge, 0x100000000ull);  // sparse: no space is used
    ASSERT_TRUE(Start());
    // Marks the open document, so that the last check can tell that the refusal came before its
    // contents were replaced.
    Doc()->bytes = "small";
    EXPECT_EQ(app->OpenDocumentFile(huge.c_str()), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("4 GB"), std::string::npos) << messages[0];
    EXPECT_EQ(Doc()->bytes, "small");
}

// The disk refuses the write part-way (the file-size limit stands in for a full disk).
TEST_F(StartupTest, AFailingWriteLeavesTheOldFileByteForByte) {
    const auto path = files.path / "old.bin";
    WriteFile(path, "the old file");
    ASSERT_TRUE(Start({path.string()}));
    // 100000 bytes are far above the limit of 4096 set below, so the save cannot complete.
    Doc()->bytes = std::string(100000, 'n');
    Doc()->SetModifiedFlag(TRUE);
    {
        // The limit holds for the whole process, so its scope covers the save alone.
        ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(Doc()->DoFileSave());
    }
    EXPECT_EQ(ReadFile(path), "the old file");
    // The document must still count as modified, or the unsaved bytes could later be dropped
    // without a question.
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path.string()), std::string::npos) << messages[0];
    // This is the C library's text for EFBIG, so the message passes on the system's reason.
    EXPECT_NE(messages[0].find("File too large"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

TEST_F(StartupTest, AQuitWithTheWindowStillOpenOffersToSaveFirst) {
    ASSERT_TRUE(Start());
    Doc()->bytes = "unsaved work";
    Doc()->SetModifiedFlag(TRUE);
    const auto path = files.path / "rescued.bin";
    // The document has no path yet, so answering Yes leads on to a file dialog. Both answers have
    // to be queued before Run(), which does not return until they are used.
    host.QueueFileAnswer(path.string());
    Answer({IDYES});
    ::PostQuitMessage(3);
    // The quit code 3 has to survive the question, the dialog and the save.
    EXPECT_EQ(app->Run(), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Save changes to Untitled?");
    EXPECT_EQ(ReadFile(path), "unsaved work");
}

}  // namespace
}  // namespace afxtest

namespace afxtest {

// A frame that gives up in WM_CREATE after its view was made.
class CFailingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CFailingFrame)
protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        // The base class runs first because it makes the view. The -1 returned after that makes
        // Windows destroy the half-made frame, and its creation fails.
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        return -1;
    }
};
IMPLEMENT_DYNCREATE(CFailingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

TEST_F(StartupTest, AFrameThatCannotBeCreatedIsReportedAndLeavesNothingBehind) {
    app->AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFailingFrame),
                                               RUNTIME_CLASS(CTestView)));
    CCommandLineInfo info;
    EXPECT_FALSE(app->ProcessShellCommand(info));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    // One document and one view were made, which shows that the failure came late, when there was
    // something to clean up.
    EXPECT_EQ(TheJournal().documentsMade, 1);
    EXPECT_EQ(TheJournal().viewsMade, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The main window could not be created.");
    EXPECT_TRUE(app->GetFirstDocTemplate()->GetDocuments().empty());
}

}  // namespace
}  // namespace afxtest
