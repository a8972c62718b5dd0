#include <gtest/gtest.h>

#include "platform/afx/atomicfile.h"
#include "platform/afx/profile.h"
#include "tests/platform/afx/app_test_support.h"

using afx::ProfileStore;
using afxtest::ReadFile;
using afxtest::ScopedEnv;
using afxtest::TempDir;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path.c_str()};
};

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
        first.WriteString("Recent File List", "File1", "/tmp/a b=c[d]\\e");
        first.WriteInt("Settings", "Count", -17);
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
    std::string garbage = "\x01\x02[unterminated\nnovalue\n=\\q\n[Good]\nName=kept\nBad=\\\n";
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
    afxtest::WriteFile(dir / "settings.ini", "[S]\nN=1\n" + std::string(2 << 20, ';'));
    ProfileStore store;
    store.Open("Key", "App");
    EXPECT_EQ(store.GetInt("S", "N", 0), 0);
}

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

TEST(ProfileLocation, FallsBackToDotConfigInHome) {
    TempDir home;
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv homeVar("HOME", home.path.c_str());
    EXPECT_EQ(ProfileStore::ConfigDirectory(), home.path / ".config");
    ScopedEnv relativeXdg("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(ProfileStore::ConfigDirectory(), home.path / ".config");
}

// A write that fails part-way (the file-size limit stops it) must leave the old file whole.
TEST(AtomicWrite, FailingWriteKeepsTheOldFile) {
    TempDir dir;
    const auto target = dir.path / "data.bin";
    afxtest::WriteFile(target, "old contents");
    std::filesystem::permissions(target, std::filesystem::perms(0640));

    std::string error;
    {
        afxtest::ScopedFileSizeLimit limit(64);
        EXPECT_FALSE(afx::WriteFileAtomically(target, std::string(1000, 'x'), error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(target), "old contents");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
    EXPECT_EQ(files, 1) << "the temporary file was not removed";

    ASSERT_TRUE(afx::WriteFileAtomically(target, "new", error)) << error;
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

TEST(AtomicWrite, MissingFolderIsReportedWithItsReason) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(afx::WriteFileAtomically(dir.path / "no" / "such" / "file", "x", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(AtomicWrite, SavingThroughALinkReplacesTheLinkedFile) {
    TempDir dir;
    const auto real = dir.path / "real.bin";
    const auto link = dir.path / "link.bin";
    afxtest::WriteFile(real, "old");
    std::filesystem::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(afx::WriteFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "new");
}

}  // namespace
