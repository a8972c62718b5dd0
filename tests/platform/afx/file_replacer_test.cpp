// CFileReplacer on real files: what a replaced file keeps (mode with set-id bits, owner,
// group, access lists, user attributes), when it is written in place instead (hard links, an
// owner that cannot be carried, a read-only folder), targets that are not regular files,
// names that could be planted on (a deterministic seam between creating and committing),
// long names and paths, failing writes, large writes that go to the disk without the page
// cache, and a save killed part-way.
#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afx/file_replacer.h"
#include "platform/afx/page_bytes.h"
#include "tests/platform/afx/app_test_support.h"
#include "tests/platform/afx/as_user.h"
#include "tests/platform/afx/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using afx::CFileReplacer;
using afx::ReplaceWay;
using afxtest::AclText;
using afxtest::ReadFile;
using afxtest::StatOf;
using afxtest::WriteFile;

constexpr const char* OLD = "the old content of the file";
constexpr const char* NEW = "NEW CONTENT";


bool SetAcl(const fs::path& p, const std::string& text) {
    acl_t acl = acl_from_text(text.c_str());
    const bool ok = acl != nullptr && acl_set_file(p.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    if (acl != nullptr) acl_free(acl);
    return ok;
}

std::string Attribute(const fs::path& p, const char* name) {
    char value[256];
    const ssize_t n = ::lgetxattr(p.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

char ByteAt(const fs::path& p, std::uint64_t offset) {
    std::ifstream in(p, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<char>(in.get());
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces `target` with NEW; the way it went, and the error when it failed.
struct Outcome {
    bool ok = false;
    ReplaceWay way = ReplaceWay::None;
    std::string error;
    std::string keptAt;
};

Outcome Replace(const fs::path& target, CFileReplacer::Options options = {}, const std::string& bytes = NEW) {
    CFileReplacer replacer(target.string(), std::move(options));
    Outcome o;
    o.ok = replacer.Begin() && replacer.Write(0, bytes.data(), bytes.size()) && replacer.Commit(bytes.size());
    o.way = replacer.Way();
    o.error = replacer.Error();
    o.keptAt = replacer.OldContentKeptAt();
    return o;
}

class FileReplacerTest : public ::testing::Test {
protected:
    afxtest::ScratchFolder scratch{"corvane-replacer"};
    fs::path dir = scratch.path;
    fs::path file = scratch.path / "data.bin";
};

// --- What a replaced file keeps -------------------------------------------------------------

struct KeptCase {
    const char* what;
    mode_t mode;
    bool otherOwner;  // the file belongs to a user other than the saver (root)
};

TEST_F(FileReplacerTest, AReplacedFileKeepsItsModeOwnerAndGroup) {
    const KeptCase cases[] = {
        {"private", 0600, false},          {"group-readable", 0640, false},
        {"set-user-ID, other owner", 04755, true}, {"set-group-ID, other owner", 02755, true},
        {"both set-id bits, other owner", 06755, true}, {"set-user-ID, owner only", 04700, true},
        {"sticky and odd", 01604, false},  {"read-only", 0444, false},
    };
    const afxtest::UserIds other = afxtest::SomeUser();
    for (const KeptCase& c : cases) {
        if (c.otherOwner && !afxtest::RunningAsRoot()) continue;  // only root makes others' files
        WriteFile(file, OLD);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(file.c_str(), other.uid, other.gid), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0) << c.what;
        const struct stat before = StatOf(file);

        const Outcome o = Replace(file);
        ASSERT_TRUE(o.ok) << c.what << ": " << o.error;
        EXPECT_EQ(o.way, ReplaceWay::Replace) << c.what;
        EXPECT_EQ(ReadFile(file), NEW) << c.what;
        const struct stat after = StatOf(file);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what << std::oct << ": " << after.st_mode;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
        EXPECT_NE(after.st_ino, before.st_ino) << c.what << ": not replaced";
        EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"}) << c.what;
        fs::remove(file);
    }
}

TEST_F(FileReplacerTest, AccessListsAndUserAttributesTravelWithTheFile) {
    ASSERT_TRUE(scratch.AttributesWork()) << "no folder here keeps attributes: " << scratch.Problem();
    WriteFile(file, OLD);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // A named user with read and write, the group reading only, the mask allowing writes.
    const uid_t named = afxtest::UnusedUserId();
    const std::string acl = "u::rw-,u:" + std::to_string(named) + ":rw-,g::r--,m::rw-,o::---";
    ASSERT_TRUE(SetAcl(file, acl));
    ASSERT_EQ(::setxattr(file.c_str(), "user.origin", "camera", 6, 0), 0);
    ASSERT_EQ(::setxattr(file.c_str(), "user.empty", "", 0, 0), 0);
    const std::string aclBefore = AclText(file);
    const mode_t modeBefore = StatOf(file).st_mode;

    const Outcome o = Replace(file);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.way, ReplaceWay::Replace);
    EXPECT_EQ(ReadFile(file), NEW);
    EXPECT_EQ(AclText(file), aclBefore);
    EXPECT_EQ(StatOf(file).st_mode, modeBefore) << std::oct << StatOf(file).st_mode;
    EXPECT_EQ(Attribute(file, "user.origin"), "camera");
    EXPECT_EQ(Attribute(file, "user.empty"), "");
}

TEST_F(FileReplacerTest, AFolderDefaultAccessListDoesNotCreepIntoAFileThatHadNone) {
    ASSERT_TRUE(scratch.AttributesWork()) << "no folder here keeps attributes: " << scratch.Problem();
    const fs::path folder = dir / "shared";
    fs::create_directory(folder);
    acl_t def = acl_from_text("u::rwx,g::rwx,g:0:rwx,m::rwx,o::r-x");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(acl_set_file(folder.c_str(), ACL_TYPE_DEFAULT, def), 0);
    acl_free(def);
    const fs::path plain = folder / "plain.bin";
    WriteFile(plain, OLD);
    // The file came in without the folder's list (as a copy from elsewhere would).
    acl_t bare = acl_from_mode(0644);
    ASSERT_EQ(acl_set_file(plain.c_str(), ACL_TYPE_ACCESS, bare), 0);
    acl_free(bare);
    ASSERT_EQ(AclText(plain), "");
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);

    const Outcome o = Replace(plain);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(AclText(plain), "");
    EXPECT_EQ(StatOf(plain).st_mode & 07777, 0644u);
}

TEST_F(FileReplacerTest, ANewFileIsMadeAsTheSystemMakesNewFiles) {
    const mode_t mask = ::umask(027);
    const Outcome o = Replace(dir / "fresh.bin");
    ::umask(mask);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(ReadFile(dir / "fresh.bin"), NEW);
    EXPECT_EQ(StatOf(dir / "fresh.bin").st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"fresh.bin"});
}

TEST_F(FileReplacerTest, SavingThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real" / "data.bin";
    WriteFile(real, OLD);
    fs::create_symlink("real/data.bin", dir / "link.bin");
    fs::create_symlink("link.bin", dir / "link-to-link.bin");
    const Outcome o = Replace(dir / "link-to-link.bin");
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-link.bin"));
    EXPECT_EQ(ReadFile(real), NEW);
    EXPECT_EQ(Names(dir / "real"), std::vector<std::string>{"data.bin"});
}

// --- Written in place ---------------------------------------------------------------------

TEST_F(FileReplacerTest, AFileWithASecondHardLinkIsWrittenInPlace) {
    WriteFile(file, OLD);
    fs::create_hard_link(file, dir / "other-name.bin");
    const ino_t inode = StatOf(file).st_ino;
    const Outcome o = Replace(file);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.way, ReplaceWay::InPlace);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(ReadFile(dir / "other-name.bin"), NEW);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    // The copy of the old bytes is gone once the new ones are on disk.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "other-name.bin"}));
}

// A caller that knows what changed writes only that: after StartFromOldContent says yes, the
// bytes not written are the old ones (written in place, or a clone where the file system shares
// blocks); where it says no, nothing was copied and the bytes not written are zeros.
TEST_F(FileReplacerTest, OnlyTheChangedRangesNeedWritingWhereTheNewFileStartsAsTheOld) {
    const std::string old = "0123456789abcdef";
    for (const bool secondName : {true, false}) {
        SCOPED_TRACE(secondName ? "in place" : "replaced");
        WriteFile(file, old);
        if (secondName) fs::create_hard_link(file, dir / "other-name.bin");
        CFileReplacer replacer(file.string());
        ASSERT_TRUE(replacer.Begin()) << replacer.Error();
        const bool fromOld = replacer.StartFromOldContent();
        if (secondName) EXPECT_TRUE(fromOld) << "the file itself holds the old bytes";
        ASSERT_TRUE(replacer.Write(4, "XY", 2));
        if (!secondName) EXPECT_FALSE(replacer.StartFromOldContent()) << "too late once the new file has bytes";
        ASSERT_TRUE(replacer.Commit(old.size() + 2)) << replacer.Error();
        const std::string expected = fromOld ? std::string("0123XY6789abcdef\0\0", 18)
                                             : std::string("\0\0\0\0XY\0\0\0\0\0\0\0\0\0\0\0\0", 18);
        EXPECT_EQ(ReadFile(file), expected);
        if (secondName) {
            EXPECT_EQ(ReadFile(dir / "other-name.bin"), expected);
            fs::remove(dir / "other-name.bin");
        }
    }
}

TEST_F(FileReplacerTest, AGroupMemberSavingAColleaguesFileWritesItInPlace) {
    if (!afxtest::RunningAsRoot()) GTEST_SKIP() << "two users' files are made by root";
    const afxtest::UserIds colleague = afxtest::SomeUser(0);
    afxtest::UserIds member = afxtest::SomeUser(1);
    member.groups = {colleague.gid};
    // A folder the group may write, a file the colleague owns that the group may write.
    ASSERT_EQ(::chown(dir.c_str(), colleague.uid, colleague.gid), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0775), 0);
    WriteFile(file, OLD);
    ASSERT_EQ(::chown(file.c_str(), colleague.uid, colleague.gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);

    const std::string failure = afxtest::RunAs(member, [&]() -> std::string {
        const Outcome o = Replace(file);
        if (!o.ok) return "not saved: " + o.error;
        if (o.way != ReplaceWay::InPlace) return "replaced instead of written in place";
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadFile(file), NEW);
    EXPECT_EQ(StatOf(file).st_uid, colleague.uid);
    EXPECT_EQ(StatOf(file).st_gid, colleague.gid);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0664u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});
}

TEST_F(FileReplacerTest, AWritableFileInAReadOnlyFolderIsWrittenInPlaceWithTheOldBytesKeptInTheCache) {
    const afxtest::UserIds owner = afxtest::SomeUser();
    const fs::path folder = dir / "read-only";
    const fs::path cache = dir / "cache";
    fs::create_directory(folder);
    fs::create_directory(cache);
    const fs::path target = folder / "data.bin";
    WriteFile(target, OLD);
    if (afxtest::RunningAsRoot()) {
        ASSERT_EQ(::chown(target.c_str(), owner.uid, owner.gid), 0);
        ASSERT_EQ(::chown(cache.c_str(), owner.uid, owner.gid), 0);
        ASSERT_EQ(::chown(folder.c_str(), owner.uid, owner.gid), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    // Where the old bytes went while the new ones were written.
    std::vector<std::string> keptDuringTheWrite;
    const std::string failure = afxtest::RunAs(owner, [&]() -> std::string {
        CFileReplacer::Options options;
        options.backupFolder = cache;
        std::string seen;
        options.beforeCommit = [&] {
            for (const auto& name : Names(cache)) seen += name + "=" + ReadFile(cache / name) + ";";
        };
        const Outcome o = Replace(target, options);
        if (!o.ok) return "not saved: " + o.error;
        if (o.way != ReplaceWay::InPlace) return "not written in place";
        if (seen.find(std::string("=") + OLD + ";") == std::string::npos) return "no copy of the old bytes while writing: " + seen;
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadFile(target), NEW);
    EXPECT_TRUE(Names(cache).empty()) << "the copy of the old bytes was left";
    EXPECT_EQ(Names(folder), std::vector<std::string>{"data.bin"});
}

// A write that fails part-way puts the old bytes back; when even that fails, the copy stays
// and the error names it.
TEST_F(FileReplacerTest, AFailedInPlaceWritePutsTheOldBytesBackOrSaysWhereTheyAre) {
    for (const bool putBackFails : {false, true}) {
        WriteFile(file, OLD);
        fs::create_hard_link(file, dir / "link.bin");
        CFileReplacer::Options options;
        // The file may grow to 40 bytes during the write; with putBackFails, no further than
        // 10 bytes once the new bytes are written, so that neither growing the file to its new
        // length nor writing the old bytes back can succeed.
        afxtest::ScopedFileSizeLimit limit(40);
        std::optional<afxtest::ScopedFileSizeLimit> tighter;
        options.beforeCommit = [&] {
            if (putBackFails) tighter.emplace(10);
        };
        CFileReplacer replacer(file.string(), options);
        ASSERT_TRUE(replacer.Begin()) << replacer.Error();
        ASSERT_EQ(replacer.Way(), ReplaceWay::InPlace);
        const std::string fresh(30, 'n');
        ASSERT_TRUE(replacer.Write(0, fresh.data(), fresh.size())) << replacer.Error();
        EXPECT_FALSE(replacer.Commit(100));  // beyond the limit
        tighter.reset();
        EXPECT_NE(replacer.Error().find(std::strerror(EFBIG)), std::string::npos) << replacer.Error();
        if (putBackFails) {
            ASSERT_FALSE(replacer.OldContentKeptAt().empty());
            EXPECT_EQ(ReadFile(replacer.OldContentKeptAt()), OLD);
            EXPECT_EQ(fs::path(replacer.OldContentKeptAt()).parent_path(), dir);
            fs::remove(replacer.OldContentKeptAt());
        } else {
            EXPECT_EQ(replacer.OldContentKeptAt(), "");
            EXPECT_EQ(ReadFile(file), OLD);
        }
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "link.bin"})) << putBackFails;
        fs::remove(dir / "link.bin");
    }
}

// A save that writes only the changed ranges in place keeps only their old bytes: a one-byte
// save of a large sparse file writes a few bytes twice, whether the ranges were announced or
// each write kept its own.
TEST_F(FileReplacerTest, AOneByteInPlaceSaveOfALargeFileKeepsOnlyThatBytesOldValue) {
    constexpr std::uint64_t SIZE = std::uint64_t{1} << 30;
    constexpr std::uint64_t AT = SIZE / 2 + 12345;
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced" : "kept as written");
        {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << 'A';
        }
        fs::resize_file(file, SIZE);
        fs::create_hard_link(file, dir / "other-name.bin");
        CFileReplacer::Options options;
        options.nameSource = [] { return std::uint64_t{7}; };
        const fs::path backup = dir / afx::TemporaryName("data.bin", "old", 7);
        struct stat kept {};
        std::string keptBytes;
        options.beforeCommit = [&] {
            kept = StatOf(backup);
            keptBytes = ReadFile(backup);
        };
        CFileReplacer replacer(file.string(), options);
        ASSERT_TRUE(replacer.Begin()) << replacer.Error();
        ASSERT_EQ(replacer.Way(), ReplaceWay::InPlace);
        ASSERT_TRUE(replacer.StartFromOldContent());
        if (announced) ASSERT_TRUE(replacer.AnnounceWrites({{AT, AT + 1}, {SIZE, UINT64_MAX}})) << replacer.Error();
        ASSERT_TRUE(replacer.Write(AT, "Z", 1)) << replacer.Error();
        ASSERT_TRUE(replacer.Commit(SIZE)) << replacer.Error();

        EXPECT_LT(kept.st_size, 4096) << "the backup holds more than the byte overwritten";
        EXPECT_EQ(replacer.OldBytesKept(), 1u);
        EXPECT_NE(keptBytes.find("at " + std::to_string(AT) + ", 1 bytes, from byte "), std::string::npos)
            << keptBytes;
        for (const fs::path& name : {file, dir / "other-name.bin"}) {
            EXPECT_EQ(fs::file_size(name), SIZE);
            EXPECT_EQ(ByteAt(name, 0), 'A');
            EXPECT_EQ(ByteAt(name, AT), 'Z') << name;
            EXPECT_EQ(ByteAt(name, AT + 1), '\0');
        }
        EXPECT_LT(StatOf(file).st_blocks * 512, 1 << 20) << "the file no longer sparse";
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "other-name.bin"}));
        fs::remove(dir / "other-name.bin");
    }
}

// A patch file as its header describes it, applied to `damaged` by the commands the header
// gives: what the file becomes. Fails the test where the file is not as described.
std::string ApplyPatchFile(const fs::path& patch, const fs::path& damaged, std::uint64_t oldLength) {
    const std::string text = ReadFile(patch);
    const std::string headerEnd = "end of header\n";
    const std::size_t start = text.find(headerEnd);
    EXPECT_EQ(text.rfind("CorvaneCtrl old bytes\nfile: " + fs::absolute(damaged).string() + "\nlength: " +
                             std::to_string(oldLength) + "\n", 0),
              0u)
        << text.substr(0, 200);
    if (start == std::string::npos) return "(no header)";
    std::string commands;
    for (std::size_t at = start + headerEnd.size(); at < text.size();) {
        unsigned long long offset = 0, count = 0, position = 0;
        int used = 0;
        if (std::sscanf(text.c_str() + at, "at %llu, %llu bytes, from byte %llu of this file:\n%n", &offset,
                        &count, &position, &used) != 3 ||
            used == 0) {
            ADD_FAILURE() << "not a record at " << at << ": " << text.substr(at, 80);
            return "(bad record)";
        }
        EXPECT_EQ(position, at + static_cast<std::size_t>(used)) << "the bytes follow the record's line";
        EXPECT_EQ(text[position + count], '\n');
        at = position + count + 1;
        commands += "dd status=none if='" + patch.string() + "' of='" + damaged.string() +
                    "' bs=1M conv=notrunc iflag=skip_bytes,count_bytes oflag=seek_bytes skip=" +
                    std::to_string(position) + " seek=" + std::to_string(offset) + " count=" + std::to_string(count) +
                    " && ";
    }
    commands += "truncate -s " + std::to_string(oldLength) + " '" + damaged.string() + "'";
    EXPECT_EQ(std::system(commands.c_str()), 0) << commands;
    return ReadFile(damaged);
}

// A save of changed ranges that fails after some of them were written gives back the old
// bytes and the old length exactly, whether the new file was to be longer, shorter or as long;
// when even that fails, the patch file left gives them back by the commands its header names.
TEST_F(FileReplacerTest, AFailedSaveOfChangedRangesGivesBackTheOldBytesAndLength) {
    // Larger than the patch file's header, which the file size limit also holds.
    constexpr std::uint64_t N = 4096;
    std::string old;
    for (std::uint64_t i = 0; i < N; ++i) old += static_cast<char>('a' + i % 26);
    struct Case {
        const char* what;
        std::uint64_t newLength;
        bool failOnSync;    // else a write past the file size limit fails
        bool abandon;       // given up by the caller (Esc) after the writes instead
        bool putBackFails;  // the file cannot even grow back to its old length
    };
    const Case cases[] = {
        {"longer: a write past the limit fails", N + 100, false, false, false},
        {"shorter: the final sync fails", 20, true, false, false},
        {"as long: given up after the writes", N, false, true, false},
        {"longer: the final sync fails", N + 30, true, false, false},
        {"shorter, and the old bytes cannot be put back", 20, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, old);
        fs::create_hard_link(file, dir / "link.bin");
        afxtest::ScopedFileSizeLimit limit(c.failOnSync || c.abandon ? 2 * N : N + 16);
        std::optional<afxtest::ScopedFileSizeLimit> tighter;
        CFileReplacer::Options options;
        options.inPlaceSyncError = [&] {
            if (c.putBackFails) tighter.emplace(10);
            return c.failOnSync ? EIO : 0;
        };
        CFileReplacer replacer(file.string(), options);
        ASSERT_TRUE(replacer.Begin()) << replacer.Error();
        ASSERT_TRUE(replacer.StartFromOldContent());
        // Two ranges announced and the new end; then writes across a range already written
        // and past it (only the bytes not kept yet are kept: the others are new by now).
        const std::vector<afx::ByteRange> ranges = {{4, 8}, {30, 40}, {N, UINT64_MAX}};
        ASSERT_TRUE(replacer.AnnounceWrites(ranges)) << replacer.Error();
        ASSERT_TRUE(replacer.Write(4, "WXYZ", 4));
        ASSERT_TRUE(replacer.Write(7, "123456", 6)) << "partly outside the announced ranges";
        ASSERT_TRUE(replacer.Write(12, "78", 2));
        ASSERT_TRUE(replacer.Write(30, "0123456789", 10));
        // The last bytes, from 8 before the old end.
        const std::string tail(c.newLength > N - 8 ? c.newLength - (N - 8) : 0, 'T');
        bool ok = tail.empty() || replacer.Write(N - 8, tail.data(), tail.size());
        if (ok && !c.abandon) ok = replacer.Commit(c.newLength);
        replacer.Abandon();  // as the caller does on a failure or on Esc
        tighter.reset();
        if (!c.abandon) {
            EXPECT_FALSE(ok);
            EXPECT_NE(replacer.Error().find(std::strerror(c.failOnSync ? EIO : EFBIG)), std::string::npos)
                << replacer.Error();
        }
        if (c.putBackFails) {
            const std::string patch = replacer.OldContentKeptAt();
            ASSERT_FALSE(patch.empty());
            EXPECT_NE(replacer.OldContentKeptMessage().find(patch), std::string::npos);
            EXPECT_TRUE(replacer.TargetTouched());
            EXPECT_TRUE(ReadFile(file) != old) << "the put-back was to fail";
            EXPECT_TRUE(ApplyPatchFile(patch, file, old.size()) == old);
            fs::remove(patch);
        } else {
            EXPECT_EQ(replacer.OldContentKeptAt(), "");
            EXPECT_EQ(fs::file_size(file), N);
            EXPECT_TRUE(ReadFile(dir / "link.bin") == old) << "the old bytes are not all back";
        }
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "link.bin"}));
        fs::remove(dir / "link.bin");
    }
}

// --- Targets that are not ours to replace -------------------------------------------------------

TEST_F(FileReplacerTest, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("nowhere/at/all.bin", dir / "dangling.bin");
    fs::create_symlink("/dev/null", dir / "null-link");
    struct Case {
        const char* name;
        const char* message;
    };
    std::vector<Case> cases{{"pipe", "not a regular file"},
                            {"folder", "folder"},
                            {"dangling.bin", "does not exist"},
                            {"null-link", "not a regular file"}};
    if (afxtest::RunningAsRoot()) {
        ASSERT_EQ(::mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        cases.push_back({"device", "not a regular file"});
    }
    const std::vector<std::string> before = Names(dir);
    for (const Case& c : cases) {
        const struct stat was = StatOf(dir / c.name);
        const Outcome o = Replace(dir / c.name);
        EXPECT_FALSE(o.ok) << c.name;
        EXPECT_NE(o.error.find(c.message), std::string::npos) << c.name << ": " << o.error;
        const struct stat is = StatOf(dir / c.name);
        EXPECT_EQ(is.st_mode, was.st_mode) << c.name;
        EXPECT_EQ(is.st_ino, was.st_ino) << c.name;
    }
    EXPECT_EQ(Names(dir), before);
    EXPECT_EQ(fs::read_symlink(dir / "dangling.bin"), "nowhere/at/all.bin");
}

TEST_F(FileReplacerTest, WhereAskedForADeviceIsWrittenIntoAndNeverReplaced) {
    fs::create_symlink("/dev/null", dir / "settings.ini");
    const struct stat null = StatOf("/dev/null");
    CFileReplacer::Options options;
    options.nonRegular = afx::NonRegularTarget::WriteInto;
    for (int i = 0; i < 2; ++i) {
        const Outcome o = Replace(dir / "settings.ini", options);
        ASSERT_TRUE(o.ok) << o.error;
        EXPECT_EQ(o.way, ReplaceWay::IntoDevice);
    }
    EXPECT_EQ(fs::read_symlink(dir / "settings.ini"), "/dev/null");
    const struct stat now = StatOf("/dev/null");
    EXPECT_TRUE(S_ISCHR(now.st_mode));
    EXPECT_EQ(now.st_ino, null.st_ino);
    EXPECT_EQ(now.st_rdev, null.st_rdev);
    // A link to nothing is still not made into a file.
    fs::create_symlink("missing.ini", dir / "dangling.ini");
    EXPECT_FALSE(Replace(dir / "dangling.ini", options).ok);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_FALSE(fs::exists(dir / "missing.ini"));
}

TEST_F(FileReplacerTest, AFileChangedSinceItWasLookedAtIsNotOverwritten) {
    WriteFile(file, OLD);
    CFileReplacer::Options options;
    options.expected = afx::IdentityOfPath(file.string());
    WriteFile(dir / "other.bin", "another program's version");
    fs::rename(dir / "other.bin", file);
    const Outcome o = Replace(file, options);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.error.find("changed on disk"), std::string::npos) << o.error;
    EXPECT_EQ(ReadFile(file), "another program's version");

    // Changed between the beginning and the commit.
    options.expected = afx::IdentityOfPath(file.string());
    options.beforeCommit = [&] { WriteFile(file, "written meanwhile"); };
    const Outcome late = Replace(file, options);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(ReadFile(file), "written meanwhile");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});
}

// --- Names that could be planted on ---------------------------------------------------------------

// Between creating the new file and committing it, a user who may write the folder plants a
// link to a private file of someone else at every name the save could use next, and (for a
// named new file) swaps the new file's own name for such a link. Nothing planted is ever
// followed, consumed or replaced over the target.
TEST_F(FileReplacerTest, LinksPlantedAtEveryNameTheSaveCouldUseAreNeverFollowed) {
    const fs::path victim = dir / "private" / "secret.bin";
    fs::create_directory(dir / "private");
    WriteFile(victim, "private bytes");
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    const fs::path folder = dir / "shared";
    fs::create_directory(folder);
    const fs::path target = folder / "data.bin";

    struct Case {
        const char* what;
        bool unnamed;
        bool swapOwnName;  // the named new file is moved away and a link put in its place
        bool saved;
    };
    for (const Case c : {Case{"unnamed new file", true, false, true}, Case{"named new file", false, false, true},
                         Case{"named new file swapped", false, true, false}}) {
        WriteFile(target, OLD);
        ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
        std::uint64_t next = 0;
        CFileReplacer::Options options;
        options.unnamedFiles = c.unnamed;
        options.nameSource = [&] { return next++; };
        std::vector<fs::path> planted;
        options.beforeCommit = [&] {
            const std::uint64_t from = next;
            for (std::uint64_t k = from; k < from + 16; ++k) {
                for (const char* role : {"save", "old"}) {
                    const fs::path at = folder / afx::TemporaryName("data.bin", role, k);
                    if (::symlink(victim.c_str(), at.c_str()) == 0) planted.push_back(at);
                }
            }
            if (c.swapOwnName) {
                const fs::path own = folder / afx::TemporaryName("data.bin", "save", 0);
                ASSERT_EQ(::rename(own.c_str(), (dir / "moved-away").c_str()), 0);
                ASSERT_EQ(::symlink(victim.c_str(), own.c_str()), 0);
                planted.push_back(own);
            }
        };
        const Outcome o = Replace(target, options);
        EXPECT_EQ(o.ok, c.saved) << c.what << ": " << o.error;
        EXPECT_EQ(ReadFile(victim), "private bytes") << c.what;
        EXPECT_EQ(StatOf(victim).st_mode & 07777, 0600u) << c.what;
        EXPECT_EQ(fs::is_symlink(target), false) << c.what;
        EXPECT_EQ(ReadFile(target), c.saved ? NEW : OLD) << c.what;
        EXPECT_EQ(StatOf(target).st_mode & 07777, 0644u) << c.what;
        ASSERT_FALSE(planted.empty()) << c.what;
        for (const fs::path& p : planted) {
            EXPECT_TRUE(fs::is_symlink(p)) << c.what << ": " << p;
            EXPECT_EQ(fs::read_symlink(p), victim) << c.what;
            fs::remove(p);
        }
        EXPECT_EQ(Names(folder), std::vector<std::string>{"data.bin"}) << c.what;
        fs::remove(dir / "moved-away");
    }
}

// --- Long names and paths -------------------------------------------------------------------

TEST(TemporaryNameTest, NeverPassesNameMaxAndNeverCutsACharacter) {
    const std::string accented = "\xC3\xA9";  // two bytes
    for (const std::size_t length : {1u, 100u, 230u, 243u, 250u, 255u}) {
        for (const std::string& unit : {std::string("a"), accented}) {
            std::string name;
            while (name.size() + unit.size() <= length) name += unit;
            for (const char* role : {"save", "old"}) {
                const std::string t = afx::TemporaryName(name, role, ~std::uint64_t{0});
                EXPECT_LE(t.size(), static_cast<std::size_t>(NAME_MAX)) << length;
                EXPECT_EQ(t.front(), '.');
                const std::string kept = t.substr(1, t.find("." + std::string(role) + "-") - 1);
                EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << "not a start of the name";
                EXPECT_EQ(kept.size() % unit.size(), 0u) << "a character was cut: " << length;
            }
        }
    }
    EXPECT_NE(afx::TemporaryName("a", "save", 1), afx::TemporaryName("a", "save", 2));
}

TEST_F(FileReplacerTest, FilesWithNamesUpToNameMaxAreSaved) {
    for (const std::size_t length : {243u, 250u, 255u}) {
        const fs::path target = dir / std::string(length, 'n');
        WriteFile(target, OLD);
        for (const bool unnamed : {true, false}) {
            CFileReplacer::Options options;
            options.unnamedFiles = unnamed;
            const Outcome o = Replace(target, options);
            ASSERT_TRUE(o.ok) << length << ": " << o.error;
            EXPECT_EQ(ReadFile(target), NEW);
        }
        fs::create_hard_link(target, dir / "second");
        EXPECT_TRUE(Replace(target, {}, "in place").ok) << length;
        EXPECT_EQ(ReadFile(dir / "second"), "in place");
        fs::remove(dir / "second");
        fs::remove(target);
        EXPECT_TRUE(Names(dir).empty());
    }
}

TEST_F(FileReplacerTest, APathLongerThanPathMaxIsSavedThroughItsFolders) {
    afxtest::DeepFolder deep(dir);
    ASSERT_TRUE(deep.Made());
    const std::string target = deep.AddFile("deep.bin", OLD);
    ASSERT_GT(target.size(), static_cast<std::size_t>(PATH_MAX));
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const Outcome o = Replace(target);
    const afx::FileIdentity identity = afx::IdentityOfPath(target);
    fs::current_path(previous);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_TRUE(identity.exists);
    EXPECT_EQ(identity.size, std::strlen(NEW));
    EXPECT_EQ(deep.Read("deep.bin"), NEW);
}

// --- Large writes straight to the disk -------------------------------------------------------

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t PAGE = afx::PAGE_BYTES_ALIGNMENT;

// A page-aligned block of `count` patterned bytes.
afx::PageBytes Pattern(std::size_t count) {
    afx::PageBytes block = afx::AllocatePageBytes(count);
    for (std::size_t i = 0; i < count; ++i) block[i] = static_cast<std::uint8_t>(i * 13 + i / 4093);
    return block;
}

struct DirectCase {
    const char* what;
    std::size_t memoryShift;          // where in a page the bytes start
    std::vector<std::size_t> pieces;  // the writes, one after the other
    // Where the file system takes direct writes: at most this many pages of the new file are
    // left in the page cache (the parts out of line); -1 where everything goes through it.
    int cachedPages;
};

// The bytes are right however a save is cut into writes; where the file system takes direct
// writes, whole pages from memory on a page boundary reach the disk without the page cache.
TEST_F(FileReplacerTest, LargeWritesOfANewFileGoToTheDiskWithoutThePageCache) {
    const DirectCase cases[] = {
        {"one write of whole pages", 0, {8 * MiB}, 0},
        {"slices, the last with a tail out of line", 0, {3 * MiB, 3 * MiB, 2 * MiB + 123}, 1},
        {"a small first write, then one that starts inside a page", 0, {100, 6 * MiB + 7}, 2},
        {"memory that does not start on a page", 16, {8 * MiB}, -1},
        {"writes too small to go directly", 0, {MiB - PAGE, MiB - PAGE, 5}, -1},
    };
    const bool direct = afxtest::TakesDirectWrites(dir);
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, OLD);
        std::size_t total = 0;
        for (const std::size_t piece : c.pieces) total += piece;
        const afx::PageBytes block = Pattern(c.memoryShift + total);
        const std::uint8_t* bytes = block.get() + c.memoryShift;
        CFileReplacer replacer(file.string());
        ASSERT_TRUE(replacer.Begin()) << replacer.Error();
        std::size_t at = 0;
        for (const std::size_t piece : c.pieces) {
            ASSERT_TRUE(replacer.Write(at, bytes + at, piece)) << replacer.Error();
            at += piece;
        }
        ASSERT_TRUE(replacer.Commit(total)) << replacer.Error();
        EXPECT_EQ(replacer.Way(), ReplaceWay::Replace);
        if (direct && c.cachedPages >= 0) {
            EXPECT_LE(afxtest::CachedBytes(file), c.cachedPages * PAGE) << "of " << total << " bytes";
        }
        EXPECT_TRUE(ReadFile(file) == std::string(reinterpret_cast<const char*>(bytes), total));
        EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});
    }
    if (!direct) std::printf("note: %s takes no direct writes; only the bytes were checked\n", dir.c_str());
}

struct RefusedCase {
    const char* what;
    int error;    // what the first direct write fails with
    bool saved;   // the rest goes through the cache; else the save fails
};

// A file system that refuses a direct write (EINVAL) gets that write and every later one
// through the page cache, and the save goes on; any other failure fails the save, and the
// old file stays with nothing left beside it.
TEST_F(FileReplacerTest, ADirectWriteRefusedGoesThroughTheCacheAndAFailingOneFailsTheSave) {
    const RefusedCase cases[] = {
        {"refused", EINVAL, true},
        {"failing", EIO, false},
    };
    constexpr std::size_t PIECE = 4 * MiB;
    const afx::PageBytes block = Pattern(3 * PIECE);
    const std::string expected(reinterpret_cast<const char*>(block.get()), 3 * PIECE);
    for (const RefusedCase& c : cases) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", named"));
            WriteFile(file, OLD);
            int asked = 0;
            CFileReplacer::Options options;
            options.unnamedFiles = unnamed;
            options.directWriteError = [&] { return asked++ == 0 ? c.error : 0; };
            CFileReplacer replacer(file.string(), options);
            ASSERT_TRUE(replacer.Begin()) << replacer.Error();
            bool ok = true;
            for (std::size_t at = 0; ok && at < 3 * PIECE; at += PIECE) ok = replacer.Write(at, block.get() + at, PIECE);
            EXPECT_EQ(ok, c.saved) << replacer.Error();
            if (c.saved) {
                ASSERT_TRUE(replacer.Commit(3 * PIECE)) << replacer.Error();
                EXPECT_EQ(asked, 1) << "no direct write is tried once one was refused";
                EXPECT_TRUE(ReadFile(file) == expected);
            } else {
                EXPECT_EQ(replacer.ErrorNumber(), c.error);
                EXPECT_NE(replacer.Error().find(std::strerror(c.error)), std::string::npos) << replacer.Error();
                replacer.Abandon();
                EXPECT_EQ(ReadFile(file), OLD);
            }
            EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});
        }
    }
}

// --- Failures ---------------------------------------------------------------------------------

TEST_F(FileReplacerTest, AFailingWriteKeepsTheOldFileAndLeavesNothingBehind) {
    WriteFile(file, OLD);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    for (const bool unnamed : {true, false}) {
        CFileReplacer::Options options;
        options.unnamedFiles = unnamed;
        std::string error;
        {
            afxtest::ScopedFileSizeLimit limit(64);
            EXPECT_FALSE(afx::ReplaceFileContent(file.string(), std::string(1000, 'x'), options, error));
        }
        EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
        EXPECT_EQ(ReadFile(file), OLD);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"}) << "the new file was left";
    }
    std::string error;
    ASSERT_TRUE(afx::ReplaceFileContent(file.string(), "new", {}, error)) << error;
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
}

TEST_F(FileReplacerTest, AMissingFolderIsReportedWithItsReason) {
    std::string error;
    EXPECT_FALSE(afx::ReplaceFileContent((dir / "no" / "such" / "file").string(), "x", {}, error));
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
}

// --- A save ended by a signal -------------------------------------------------------------------

struct SignalCase {
    const char* what;
    int signal;
    bool unnamed;
    bool hardLink;  // in place
};

// A child saves a large file and is sent the signal between writing and committing. A request
// to end (SIGTERM) waits for the save, which then completes; SIGKILL leaves the old file, and
// never a new one (an unnamed file has no name to leave) or, in place, the old bytes kept.
TEST_F(FileReplacerTest, ASaveEndedByASignalLeavesNoNewFileBehind) {
    const SignalCase cases[] = {
        {"SIGKILL, unnamed new file", SIGKILL, true, false},
        {"SIGTERM, unnamed new file", SIGTERM, true, false},
        {"SIGTERM, named new file", SIGTERM, false, false},
        {"SIGINT, named new file", SIGINT, false, false},
        {"SIGTERM, in place", SIGTERM, true, true},
        {"SIGKILL, in place", SIGKILL, true, true},
    };
    const std::string big(8u << 20, 'b');
    for (const SignalCase& c : cases) {
        WriteFile(file, OLD);
        if (c.hardLink) fs::create_hard_link(file, dir / "link.bin");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            CFileReplacer::Options options;
            options.unnamedFiles = c.unnamed;
            options.beforeCommit = [&] {
                (void)!::write(ready[1], "r", 1);
                // Long enough for the signal to arrive before the commit.
                for (int i = 0; i < 50; ++i) ::usleep(10000);
            };
            std::string error;
            afx::ReplaceFileContent(file.string(), big, options, error);
            ::_exit(3);  // a held signal ends the child before it gets here
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << c.what;
        ::close(ready[0]);
        ASSERT_EQ(::kill(child, c.signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": the child was not ended by the signal";
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.what;

        std::vector<std::string> expected{"data.bin"};
        if (c.hardLink) expected.push_back("link.bin");
        std::vector<std::string> names = Names(dir);
        if (c.signal == SIGKILL) {
            if (c.hardLink) {
                // The old bytes are still to be had from their copy beside the file.
                ASSERT_EQ(names.size(), 3u) << c.what;
                const auto kept = std::find_if(names.begin(), names.end(),
                                               [](const std::string& n) { return n.rfind(".data.bin.old-", 0) == 0; });
                ASSERT_NE(kept, names.end()) << c.what;
                EXPECT_EQ(ReadFile(dir / *kept), OLD) << c.what;
                fs::remove(dir / *kept);
                names = Names(dir);
            } else {
                EXPECT_EQ(ReadFile(file), OLD) << c.what;
            }
        } else {
            EXPECT_EQ(ReadFile(file) == big, true) << c.what << ": the held save did not complete";
        }
        EXPECT_EQ(names, expected) << c.what;
        fs::remove(file);
        fs::remove(dir / "link.bin");
    }
}

}  // namespace
