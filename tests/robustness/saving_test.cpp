// Saving through the whole program, case by case: a scratch folder, a file with a given mode,
// owner, links and attributes, opened and edited in the program, saved by a given user (root
// in the test process, or a user without privileges in a child), and what must then be true.
// A save either writes the edit into the very file the user sees, which stays what it was
// (mode, owner, group, access list, attributes, other names), or changes nothing and says why.
#include <gtest/gtest.h>
#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>

#include "tests/platform/afx/as_user.h"
#include "tests/platform/afx/scratch_folder.h"
#include "tests/robustness/file_fixture.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;
using afxtest::AclText;
using afxtest::StatOf;

enum class Saver { Root, Owner, GroupMember };

// What a case sets up: the document's file, where it is saved to (itself, or a Save As
// target), the users involved, and the names the folder must hold afterwards.
struct Scene {
    fs::path folder;
    fs::path file;
    fs::path saveTo;  // empty: File Save onto the file itself
    afxtest::UserIds owner;
    afxtest::UserIds colleague;
    fs::path cache;
    std::vector<std::string> names;  // besides the file's own
};

struct SaveCase {
    const char* what;
    Saver saver;
    std::function<void(Scene&)> prepare;  // the file exists with its bytes when this runs
    const char* refusal;                  // null: saved; otherwise part of the message
    std::function<std::string(const Scene&)> check;  // problems found, empty for none
};


// Whether any file lies anywhere below a folder.
bool HoldsFiles(const fs::path& folder) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_directory()) return true;
    }
    return false;
}

class SavingTest : public FileTest {
protected:
    void TearDown() override {
        if (!previousFolder.empty()) fs::current_path(previousFolder);
        FileTest::TearDown();
    }

    // Opens `scene.file` in a fresh program, types over its first byte and saves as `saver`;
    // the problems found, empty for none.
    std::string RunCase(const SaveCase& c) {
        if (app && app->m_pMainWnd != nullptr && ::IsWindow(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
        app.reset();
        Scene s;
        s.folder = scratch.path / "case";
        fs::remove_all(s.folder);
        fs::create_directories(s.folder);
        ::chmod(s.folder.c_str(), 0755);
        s.file = s.folder / "data.bin";
        s.owner = afxtest::SomeUser(0);
        s.colleague = afxtest::SomeUser(1);
        s.cache = scratch.path / "cache";
        fs::remove_all(s.cache);
        fs::create_directories(s.cache);
        ::chown(s.cache.c_str(), s.owner.uid, s.owner.gid);
        apptest::WriteFile(s.file, original);
        c.prepare(s);
        const fs::path opened = s.file;
        const std::string fileText = s.file.string();
        const struct stat before = StatOf(s.saveTo.empty() ? s.file : s.saveTo);
        const std::string aclBefore = AclText(s.file);

        if (!Start({fileText})) return "the file did not open: " + LastMessage();
        TypeIntoControl("ab");
        if (Doc()->buffer[0] != 0xAB) return "the edit did not reach the document";
        messages.clear();
        const auto save = [&]() -> std::string {
            const BOOL saved = s.saveTo.empty() ? Doc()->DoFileSave() : Doc()->DoSave(s.saveTo.c_str(), FALSE);
            std::string said;
            for (const std::string& m : messages) said += m + " | ";
            if (c.refusal == nullptr && !saved) return "not saved: " + said;
            if (c.refusal != nullptr && saved) return "saved when it should not have been";
            if (c.refusal != nullptr && said.find(c.refusal) == std::string::npos) return "the message does not say \"" + std::string(c.refusal) + "\": " + said;
            if (saved == Doc()->IsModified()) return "the modified flag does not match the outcome";
            return {};
        };
        std::string problems;
        ::setenv("XDG_CACHE_HOME", s.cache.c_str(), 1);
        if (c.saver == Saver::Root) {
            problems = save();
        } else {
            afxtest::UserIds who = c.saver == Saver::Owner ? s.owner : s.colleague;
            if (c.saver == Saver::GroupMember) who.groups = {s.owner.gid};
            problems = afxtest::RunAs(who, save);
        }
        ::unsetenv("XDG_CACHE_HOME");

        // The outcome on disk.
        std::vector<std::uint8_t> expected = original;
        if (c.refusal == nullptr) expected[0] = 0xAB;
        const fs::path written = s.saveTo.empty() ? s.file : s.saveTo;
        if (c.refusal == nullptr && apptest::ReadFile(written) != expected) problems += "; the file does not hold the edit";
        if (c.refusal != nullptr && apptest::ReadFile(opened) != original) problems += "; the file was changed";
        const struct stat after = StatOf(written);
        if (after.st_mode != before.st_mode) {
            std::ostringstream m;
            m << std::oct << "; mode " << before.st_mode << " became " << after.st_mode;
            problems += m.str();
        }
        if (after.st_uid != before.st_uid || after.st_gid != before.st_gid) problems += "; the owner or group changed";
        if (after.st_nlink != before.st_nlink) problems += "; the number of links changed";
        if (AclText(s.file) != aclBefore) problems += "; the access list changed: " + aclBefore + " became " + AclText(s.file);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(s.folder)) names.push_back(e.path().filename().string());
        std::vector<std::string> expectedNames = s.names;
        if (s.file.parent_path() == s.folder) expectedNames.push_back(s.file.filename().string());
        std::sort(names.begin(), names.end());
        std::sort(expectedNames.begin(), expectedNames.end());
        if (names != expectedNames) {
            problems += "; the folder holds";
            for (const auto& n : names) problems += " " + n;
        }
        if (HoldsFiles(s.cache)) problems += "; a copy of the old bytes was left in the cache";
        if (c.check) problems += c.check(s);
        return problems;
    }

    afxtest::ScratchFolder scratch{"corvane-saving"};
    std::vector<std::uint8_t> original = Pattern(300, 5);
    fs::path previousFolder;
};

// Mode bits of a file that root owns, or that another user owns (set-id bits included).
std::function<void(Scene&)> Mode(mode_t mode, bool ownedByOwner = false) {
    return [mode, ownedByOwner](Scene& s) {
        if (ownedByOwner) ::chown(s.file.c_str(), s.owner.uid, s.owner.gid);
        ::chmod(s.file.c_str(), mode);
    };
}

TEST_F(SavingTest, EachKindOfFileIsSavedAsWhatItIsOrLeftAlone) {
    const bool root = afxtest::RunningAsRoot();
    std::vector<SaveCase> cases = {
        {"a private file", Saver::Root, Mode(0600), nullptr, {}},
        {"a read-only group file", Saver::Root, Mode(0640), nullptr, {}},
        {"a second hard link", Saver::Root,
         [](Scene& s) { fs::create_hard_link(s.file, s.folder / "other-name.bin"); s.names = {"other-name.bin"}; },
         nullptr,
         [](const Scene& s) -> std::string {
             return apptest::ReadFile(s.folder / "other-name.bin")[0] == 0xAB ? "" : "; the other name lost the edit";
         }},
        {"a name of 255 bytes", Saver::Root, [](Scene& s) {
             const fs::path longName = s.folder / std::string(255, 'L');
             fs::rename(s.file, longName);
             s.file = longName;
         },
         nullptr, {}},
        {"Save As onto a FIFO", Saver::Root,
         [](Scene& s) { ::mkfifo((s.folder / "pipe").c_str(), 0644); s.saveTo = s.folder / "pipe"; s.names = {"pipe"}; },
         "not a regular file", {}},
        {"Save As onto a link to a device", Saver::Root,
         [](Scene& s) { fs::create_symlink("/dev/null", s.folder / "null"); s.saveTo = s.folder / "null"; s.names = {"null"}; },
         "not a regular file", {}},
        {"Save As onto a dangling link", Saver::Root,
         [](Scene& s) {
             fs::create_symlink("gone.bin", s.folder / "dangling");
             s.saveTo = s.folder / "dangling";
             s.names = {"dangling"};
         },
         "does not exist",
         [](const Scene& s) -> std::string { return fs::is_symlink(s.folder / "dangling") ? "" : "; the link was replaced"; }},
        {"Save As onto a folder", Saver::Root,
         [](Scene& s) { fs::create_directory(s.folder / "sub"); s.saveTo = s.folder / "sub"; s.names = {"sub"}; },
         "folder", {}},
        {"a user's own file in a read-only folder", Saver::Owner,
         [](Scene& s) {
             ::chown(s.file.c_str(), s.owner.uid, s.owner.gid);
             ::chown(s.folder.c_str(), s.owner.uid, s.owner.gid);
             ::chmod(s.folder.c_str(), 0555);
         },
         nullptr, {}},
        {"a user's own file with an access list", Saver::Owner,
         [](Scene& s) {
             ::chown(s.file.c_str(), s.owner.uid, s.owner.gid);
             ::chown(s.folder.c_str(), s.owner.uid, s.owner.gid);
             acl_t acl = acl_from_text(("u::rw-,u:" + std::to_string(s.colleague.uid) + ":rw-,g::r--,m::rw-,o::---").c_str());
             acl_set_file(s.file.c_str(), ACL_TYPE_ACCESS, acl);
             acl_free(acl);
             ::setxattr(s.file.c_str(), "user.note", "kept", 4, 0);
         },
         nullptr,
         [](const Scene& s) -> std::string {
             char value[16] = {};
             return ::getxattr(s.file.c_str(), "user.note", value, sizeof value) == 4 && std::string(value) == "kept"
                        ? ""
                        : "; the user attribute was lost";
         }},
    };
    if (root) {
        for (const mode_t mode : {04755, 02755, 06755, 04700}) {
            cases.push_back({"a set-id file of another user, saved by root", Saver::Root, Mode(mode, true), nullptr, {}});
        }
        cases.push_back({"a colleague's group-writable file, saved by a group member", Saver::GroupMember,
                         [](Scene& s) {
                             ::chown(s.file.c_str(), s.owner.uid, s.owner.gid);
                             ::chmod(s.file.c_str(), 0664);
                             ::chown(s.folder.c_str(), s.owner.uid, s.owner.gid);
                             ::chmod(s.folder.c_str(), 0775);
                         },
                         nullptr, {}});
        cases.push_back({"a device node, Save As by root", Saver::Root,
                         [](Scene& s) {
                             ::mknod((s.folder / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5));
                             s.saveTo = s.folder / "zero";
                             s.names = {"zero"};
                         },
                         "not a regular file",
                         [](const Scene& s) -> std::string {
                             return S_ISCHR(StatOf(s.folder / "zero").st_mode) ? "" : "; the device node was replaced";
                         }});
    }
    ASSERT_TRUE(scratch.AttributesWork()) << "no folder here keeps attributes: " << scratch.Problem();
    for (const SaveCase& c : cases) {
        EXPECT_EQ(RunCase(c), "") << c.what;
    }
}

// A document reached by a relative path longer than PATH_MAX (a deep folder) is saved: the
// path is followed one folder at a time.
TEST_F(SavingTest, AFileBeyondPathMaxIsSaved) {
    afxtest::DeepFolder deep(scratch.path);
    ASSERT_TRUE(deep.Made());
    const std::string relative = deep.AddFile("deep.bin", std::string(original.begin(), original.end()));
    previousFolder = fs::current_path();
    fs::current_path(scratch.path);
    ASSERT_TRUE(Start({relative})) << LastMessage();
    TypeIntoControl("cd");
    messages.clear();
    EXPECT_TRUE(Doc()->DoFileSave()) << LastMessage();
    EXPECT_FALSE(Doc()->IsModified());
    const std::string saved = deep.Read("deep.bin");
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0]), 0xCD);
}

}  // namespace
}  // namespace robustness
