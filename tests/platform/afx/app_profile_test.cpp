/*
 * Checks the profile store directly against real files: where the file lives, what survives a
 * write and a later read, and how damaged, oversized or specially linked files are treated. Tests
 * point XDG_CONFIG_HOME at a temporary folder, so the user's own settings aren't touched. Most of
 * the round trips open a second store, because the first could answer from memory and prove
 * nothing about the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/afx/profile.h"
#include "tests/platform/afx/app_test_support.h"

using afx::ProfileStore;
using afxtest::ReadFile;
using afxtest::ScopedEnv;
using afxtest::TempDir;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // Must be declared before xdg, whose initializer takes its path.
    TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path.c_str()};
};

// Nothing here creates the two folder levels, so the first write has to make them.
TEST_F(ProfileTest, LivesInFolderNamedAfterKeyAndApplication) {
    ProfileStore store;
    store.Open("Local AppWizard-Generated Applications", "CorvaneCtrl");
    ASSERT_TRUE(store.WriteString("Settings", "Answer", "42"));
    const auto expected =
        config.path / "Local AppWizard-Generated Applications" / "CorvaneCtrl" / "settings.ini";
    EXPECT_EQ(store.FilePath(), expected);
    EXPECT_TRUE(std::filesystem::exists(expected));
}

TEST_F(ProfileTest, ValuesWrittenAreReadBackByALaterRun) {
    {
        ProfileStore first;
        first.Open("Key", "App");
        // The value contains characters that also have a meaning in the file: an equals sign,
        // brackets and a backslash. All must come back as they were.
        first.WriteString("Recent File List", "File1", "/tmp/a b=c[d]\\e");
        first.WriteInt("Settings", "Count", -17);
        // Line breaks inside a value would split the entry over several lines if written raw, so
        // this covers their escaping, the carriage return included.
        first.WriteString("Settings", "Lines", "one\ntwo\r\n");
    }
    ProfileStore second;
    second.Open("Key", "App");
    EXPECT_EQ(second.GetString("Recent File List", "File1", ""), "/tmp/a b=c[d]\\e");
    EXPECT_EQ(second.GetInt("Settings", "Count", 0), -17);
    EXPECT_EQ(second.GetString("Settings", "Lines", ""), "one\ntwo\r\n");
    // Names are matched without regard to case, as registry names are.
    EXPECT_EQ(second.GetInt("settings", "COUNT", 0), -17);
    EXPECT_EQ(second.GetString("Settings", "Missing", "fallback"), "fallback");
}

// "n" finds the entry "N" because case is ignored. The value becomes 2 while the first spelling
// stays, and there is still just one line.
TEST_F(ProfileTest, RewritingAnEntryReplacesIt) {
    ProfileStore store;
    store.Open("Key", "App");
    store.WriteInt("S", "N", 1);
    store.WriteInt("S", "n", 2);
    ProfileStore again;
    again.Open("Key", "App");
    EXPECT_EQ(again.GetInt("S", "N", 0), 2);
    EXPECT_EQ(again.Serialize(), "[S]\nN=2\n");
}

TEST_F(ProfileTest, DamagedProfileIsIgnoredNotFatal) {
    const auto dir = config.path / "Key" / "App";
    std::filesystem::create_directories(dir);
    // A section without its closing bracket, a line without an equals sign and an entry without a
    // name come before a good section, which must still be read. The value of Bad ends in a lone
    // backslash, an unfinished escape, and counts as missing.
    std::string garbage = "\x01\x02[unterminated\nnovalue\n=\\q\n[Good]\nName=kept\nBad=\\\n";
    // The length is given because the literal begins with a zero byte and would otherwise make an
    // empty string.
    garbage += std::string("\0\xff\xfe", 3);
    afxtest::WriteFile(dir / "settings.ini", garbage);
    ProfileStore store;
    store.Open("Key", "App");
    EXPECT_EQ(store.GetString("Good", "Name", ""), "kept");
    EXPECT_EQ(store.GetString("Good", "Bad", "default"), "default");
    EXPECT_EQ(store.GetInt("Good", "Name", 5), 5);  // not a number: the default
}

TEST_F(ProfileTest, OversizedProfileIsIgnored) {
    const auto dir = config.path / "Key" / "App";
    std::filesystem::create_directories(dir);
    // The filler is 2 << 20, or 2097152, characters. The valid entry stands at the very start, so
    // getting the default shows that the whole file is refused, not just cut at a limit.
    afxtest::WriteFile(dir / "settings.ini", "[S]\nN=1\n" + std::string(2 << 20, ';'));
    ProfileStore store;
    store.Open("Key", "App");
    EXPECT_EQ(store.GetInt("S", "N", 0), 0);
}

// Every write goes to the same folder, so a working file left by any of the five would raise the
// count above 1.
TEST_F(ProfileTest, WritesLeaveNoTemporaryFilesBehind) {
    ProfileStore store;
    store.Open("Key", "App");
    for (int i = 0; i < 5; ++i) store.WriteInt("S", "N", i);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(config.path / "Key" / "App")) {
        ++files;
        EXPECT_EQ(e.path().filename(), "settings.ini");
    }
    EXPECT_EQ(files, 1);
}

// Doesn't use the fixture, which would set the variable this test needs unset.
TEST(ProfileLocation, FallsBackToDotConfigInHome) {
    TempDir home;
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv homeVar("HOME", home.path.c_str());
    EXPECT_EQ(ProfileStore::ConfigDirectory(), home.path / ".config");
    // A relative path is treated as if the variable were not set, as the XDG base directory rules
    // require.
    ScopedEnv relativeXdg("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(ProfileStore::ConfigDirectory(), home.path / ".config");
}

}  // namespace

namespace {

// The `ln -s /dev/null settings.ini` idiom: settings are thrown away, and the device stays
// the device it was (it is never replaced by a regular file).
TEST_F(ProfileTest, ASettingsFileLinkedToADeviceIsWrittenIntoAndNeverReplaced) {
    const auto folder = config.path / "Key" / "App";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/dev/null", folder / "settings.ini");
    // Inode and device number are taken before and after: together with the character-device check
    // they show that the node is still the same one.
    struct stat before {};
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    ProfileStore store;
    store.Open("Key", "App");
    EXPECT_TRUE(store.WriteString("Settings", "Answer", "42"));
    EXPECT_TRUE(store.WriteInt("Settings", "Count", 7));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "settings.ini"), "/dev/null");
    struct stat after {};
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    // A fresh store is needed here, since the first may still hold the values it was given.
    ProfileStore again;
    again.Open("Key", "App");
    EXPECT_EQ(again.GetInt("Settings", "Count", -1), -1);  // nothing was kept
}

// A settings file with a second name (a hard link from a dotfiles folder) keeps it.
TEST_F(ProfileTest, ASettingsFileWithASecondNameKeepsIt) {
    const auto folder = config.path / "Key" / "App";
    std::filesystem::create_directories(folder);
    afxtest::WriteFile(folder / "settings.ini", "[Settings]\nOld=1\n");
    std::filesystem::create_hard_link(folder / "settings.ini", config.path / "dotfiles-settings.ini");
    ProfileStore store;
    store.Open("Key", "App");
    ASSERT_TRUE(store.WriteInt("Settings", "New", 2));
    // Read through the second name: the old entry is kept and the new one follows it in the same
    // section.
    EXPECT_EQ(ReadFile(config.path / "dotfiles-settings.ini"), "[Settings]\nOld=1\nNew=2\n");
    EXPECT_EQ(std::filesystem::hard_link_count(folder / "settings.ini"), 2u);
}

}  // namespace
