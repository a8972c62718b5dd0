/*
 * Exercises the recent-file list through the running application: files are opened, menu commands
 * are sent to the frame, and the outcome is read from the File menu, the list object and the
 * stored profile. Files are opened in numeric order, so the highest number is the newest and sits
 * at index 0 of the list. The menu is brought up to date only when its popup is opened, so tests
 * call OpenPopup again after a change before they read it. The last test covers the application's
 * own profile values.
 */
#include "tests/platform/afx/app_fixture.h"

namespace afxtest {
namespace {

using RecentFilesTest = AppTest;

// New, Open, Save, Save As and a separator take positions 0 to 4, so this must follow any change
// to the File menu in TestResources.
constexpr int FIRST_RECENT_POSITION = 5;  // in the test File menu

// The vector counts from 0 and the names from 1: paths[0] is f1.bin holding "contents 1". The
// differing contents let a test tell which file a document was loaded from.
std::vector<std::filesystem::path> MakeFiles(const std::filesystem::path& dir, int count) {
    std::vector<std::filesystem::path> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back(dir / ("f" + std::to_string(i) + ".bin"));
        WriteFile(out.back(), "contents " + std::to_string(i));
    }
    return out;
}

// Five files go into a list of four, so f1.bin drops out: "&1" is paths[4] and "&4" is paths[1].
// The single placeholder becomes four items, which turns 8 menu items into 11.
TEST_F(RecentFilesTest, FileMenuShowsAtMostFourNewestFirst) {
    ASSERT_TRUE(Start());
    const auto paths = MakeFiles(files.path, 5);
    for (const auto& p : paths) ASSERT_NE(app->OpenDocumentFile(p.c_str()), nullptr);

    HMENU file = OpenPopup(0);
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(file); ++i) items.push_back(MenuText(file, i));
    const std::vector<std::string> expected = {
        "&New\tCtrl+N", "&Open...", "&Save", "Save &As...", "",
        "&1 " + paths[4].string(), "&2 " + paths[3].string(), "&3 " + paths[2].string(),
        "&4 " + paths[1].string(), "", "E&xit"};
    EXPECT_EQ(items, expected);
    // The entries take consecutive command ids from ID_FILE_MRU_FILE1 on, and must have lost the
    // placeholder's grayed state.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(::GetMenuItemID(file, FIRST_RECENT_POSITION + i), ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
        EXPECT_EQ(::GetMenuState(file, static_cast<UINT>(FIRST_RECENT_POSITION + i), MF_BYPOSITION) & MF_GRAYED, 0u);
    }
}

// After f1 and f2 are opened the list reads f2, f1, so the second command id means f1, and
// choosing it moves f1 to the front.
TEST_F(RecentFilesTest, ChoosingAnEntryOpensItAndSavingAddsToTheList) {
    ASSERT_TRUE(Start());
    const auto paths = MakeFiles(files.path, 2);
    app->OpenDocumentFile(paths[0].c_str());
    app->OpenDocumentFile(paths[1].c_str());
    OpenPopup(0);
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
    EXPECT_EQ(Doc()->bytes, "contents 1");
    EXPECT_EQ((*app->GetRecentFileList())[0], paths[0].string());

    const auto saved = files.path / "saved as.bin";
    // The answer must be queued before the command, because SendMessage returns only after Save As
    // has run and asked for its file name.
    host.QueueFileAnswer(saved.string());
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ((*app->GetRecentFileList())[0], saved.string());
    // The saved file, f1 and f2: choosing f1 again moved its entry and did not add another.
    EXPECT_EQ(app->GetRecentFileList()->GetCount(), 3);
}

TEST_F(RecentFilesTest, TheListIsKeptInTheProfileAcrossRuns) {
    ASSERT_TRUE(Start());
    const auto paths = MakeFiles(files.path, 5);
    for (const auto& p : paths) app->OpenDocumentFile(p.c_str());
    // Ends the run as far as settings go, so that the list is in the profile when the separate
    // store below opens it.
    app->ExitInstance();

    afx::ProfileStore profile;
    // The names must match the registry key set in InitInstance and the application title, or
    // another profile would be opened.
    profile.Open("Test Key", "TestApp");
    EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), paths[4].string());
    EXPECT_EQ(profile.GetString("Recent File List", "File4", ""), paths[1].string());
    EXPECT_FALSE(profile.Find("Recent File List", "File5").has_value());

    // The next run reads them back.
    CTestApp next;
    // Only the settings calls are made on this second application, so it creates no window beside
    // the fixture's own. The key comes first, as in InitInstance.
    next.SetRegistryKey("Test Key");
    next.LoadStdProfileSettings(4);
    ASSERT_EQ(next.GetRecentFileList()->GetCount(), 4);
    EXPECT_EQ((*next.GetRecentFileList())[0], paths[4].string());
    EXPECT_EQ((*next.GetRecentFileList())[3], paths[1].string());
}

// The list reads f3, f2, f1 when f2 is deleted, so the second command id points at the vanished
// file.
TEST_F(RecentFilesTest, AnEntryWhoseFileVanishedIsRemovedWithAMessage) {
    ASSERT_TRUE(Start());
    const auto paths = MakeFiles(files.path, 3);
    for (const auto& p : paths) app->OpenDocumentFile(p.c_str());
    // No file holds this text, so finding it afterwards proves that the failed open left the
    // current document alone.
    Doc()->bytes = "shown";
    std::filesystem::remove(paths[1]);
    Answer({IDOK});
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(paths[1].string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("No such file or directory"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("removed from the recent-file list"), std::string::npos);
    EXPECT_EQ(Doc()->bytes, "shown");
    ASSERT_EQ(app->GetRecentFileList()->GetCount(), 2);
    EXPECT_EQ((*app->GetRecentFileList())[0], paths[2].string());
    EXPECT_EQ((*app->GetRecentFileList())[1], paths[0].string());

    HMENU file = OpenPopup(0);
    // The entries are renumbered: f1 moves up from "&3" to "&2", and the separator closes in
    // behind it.
    EXPECT_EQ(MenuText(file, FIRST_RECENT_POSITION + 1), "&2 " + paths[0].string());
    EXPECT_EQ(MenuText(file, FIRST_RECENT_POSITION + 2), "");  // the separator follows

    afx::ProfileStore profile;
    profile.Open("Test Key", "TestApp");
    // Two entries remain, so a third one in the profile would be a leftover.
    EXPECT_FALSE(profile.Find("Recent File List", "File3").has_value());
}

TEST_F(RecentFilesTest, EmptyingTheListBringsBackTheGrayedPlaceholder) {
    ASSERT_TRUE(Start());
    const auto paths = MakeFiles(files.path, 1);
    app->OpenDocumentFile(paths[0].c_str());
    HMENU file = OpenPopup(0);
    EXPECT_EQ(MenuText(file, FIRST_RECENT_POSITION), "&1 " + paths[0].string());
    app->GetRecentFileList()->Remove(0);
    // The popup has to be opened again, since removing the entry changes the list and not the
    // menu.
    file = OpenPopup(0);
    EXPECT_EQ(MenuText(file, FIRST_RECENT_POSITION), "Recent File");
    // Looked up by command id, which the placeholder shares with the first entry; the text check
    // above tells the two apart.
    EXPECT_NE(::GetMenuState(file, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(::GetMenuItemCount(file), 8);
}

TEST_F(RecentFilesTest, TheProfileHoldsApplicationValues) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->WriteProfileInt("Settings", "Width", 640));
    // The equals sign in the value checks that reading splits an entry only at the first one.
    EXPECT_TRUE(app->WriteProfileString("Settings", "Name", "x=y"));
    EXPECT_EQ(app->GetProfileInt("Settings", "Width", 0), 640u);
    EXPECT_EQ(app->GetProfileString("Settings", "Name").str(), "x=y");
    EXPECT_EQ(app->GetProfileString("Settings", "Missing", "dflt").str(), "dflt");
    // A null value deletes the entry, so the next read falls back to its default.
    EXPECT_TRUE(app->WriteProfileString("Settings", "Name", nullptr));
    EXPECT_EQ(app->GetProfileString("Settings", "Name", "gone").str(), "gone");
    EXPECT_TRUE(std::filesystem::exists(config.path / "Test Key" / "TestApp" / "settings.ini"));
}

}  // namespace
}  // namespace afxtest
