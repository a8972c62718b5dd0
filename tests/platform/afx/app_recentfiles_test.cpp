/*
 * Tests the recent-file list by itself, without an application or a window: its order and size
 * limit, how paths are normalized, the menu text, and the exchange with a profile. The paths need
 * not exist, because adding one doesn't require the file.
 */
#include <gtest/gtest.h>

#include "platform/afx/ids.h"
#include "platform/afx/profile.h"
#include "platform/afx/recentfiles.h"
#include "tests/platform/afx/app_test_support.h"

namespace {

// Room for four entries, stored under names built from the pattern: File1 to File4.
CRecentFileList MakeList() { return CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4); }

// Copies the entries in list order, newest first, so that a test can compare the whole list at
// once.
std::vector<std::string> Entries(const CRecentFileList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list[i]);
    return out;
}

// Six paths go in, so the two oldest, "/a" and "/b", fall off the end.
TEST(RecentFileList, NewestFirstCappedAtItsSize) {
    auto list = MakeList();
    for (const char* p : {"/a", "/b", "/c", "/d", "/e", "/f"}) list.Add(p);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/f", "/e", "/d", "/c"}));
    EXPECT_EQ(list.GetSize(), 4);
}

TEST(RecentFileList, ReopeningMovesTheEntryToTheFrontWithoutDuplicating) {
    auto list = MakeList();
    for (const char* p : {"/a", "/b", "/c"}) list.Add(p);
    // The list goes from c, b, a to a, c, b; the next call resolves to the same path, already in
    // front, and changes nothing.
    list.Add("/a");
    list.Add("/b/../a");  // the same file, written differently
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/a", "/c", "/b"}));
}

TEST(RecentFileList, RelativePathsAreStoredAbsolute) {
    auto list = MakeList();
    list.Add("some.bin");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], (std::filesystem::current_path() / "some.bin").string());
}

// A single ampersand in a menu marks the next character as the access key, so one in a path must
// be doubled. The one before the number is meant as that mark.
TEST(RecentFileList, MenuTextNumbersEntriesAndDoublesAmpersands) {
    auto list = MakeList();
    list.Add("/x/R&D.bin");
    list.Add("/y.bin");
    EXPECT_EQ(list.MenuText(0), "&1 /y.bin");
    EXPECT_EQ(list.MenuText(1), "&2 /x/R&&D.bin");
}

TEST(RecentFileList, PersistsInTheProfileAndDropsStaleEntries) {
    afxtest::TempDir config;
    afxtest::ScopedEnv xdg("XDG_CONFIG_HOME", config.path.c_str());
    {
        afx::ProfileStore profile;
        profile.Open("Key", "App");
        auto list = MakeList();
        for (const char* p : {"/1", "/2", "/3", "/4"}) list.Add(p);
        list.WriteList(profile);
        // The list is /4, /3, /2, /1; removing index 0 twice takes away the two newest.
        list.Remove(0);
        list.Remove(0);
        list.WriteList(profile);  // two entries left: File3 and File4 must be gone
    }
    afx::ProfileStore profile;
    profile.Open("Key", "App");
    auto list = MakeList();
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/2", "/1"}));
    EXPECT_FALSE(profile.Find("Recent File List", "File3").has_value());
}

TEST(RecentFileList, ReadingIgnoresEmptyAndRepeatedEntries) {
    afx::ProfileStore profile;
    // Parsed from memory, so no file is involved. The empty File2 and the repeated File3 are
    // skipped, and File5 lies beyond the list's size of 4, so it isn't read although slots are
    // free.
    profile.Parse("[Recent File List]\nFile1=/a\nFile2=\nFile3=/a\nFile4=/b\nFile5=/c\n");
    auto list = MakeList();
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/a", "/b"}));
}

}  // namespace
