// Saving when the disk fails: a write that stops after N bytes (the process's file-size
// limit, which needs no privileges), a full file system and a rename that cannot happen
// (a small tmpfs and a bind mount, both only as root). Every failed save leaves the file on
// disk byte for byte as it was, keeps the document modified, leaves no temporary file behind
// and tells the user why, naming the file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "tests/robustness/file_fixture.h"

namespace robustness {
namespace {

constexpr std::size_t FILE_BYTES = 10000;

// Writes beyond `bytes` fail with EFBIG while it lives (SIGXFSZ ignored, as the program
// must report the error rather than die).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok = false;

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

class FailingDiskTest : public FileTest {
protected:
    // Opens `file` holding `bytes` of the pattern and overwrites its first byte by typing.
    void OpenAndEdit(const std::filesystem::path& file, std::size_t bytes = FILE_BYTES) {
        original = Pattern(bytes);
        apptest::WriteFile(file, original);
        ASSERT_TRUE(Start({file.string()}));
        ASSERT_EQ(Doc()->bufferLength, bytes);
        TypeIntoControl("ee");
        ASSERT_EQ(Doc()->buffer[0], 0xEE);
        ASSERT_TRUE(Doc()->IsModified());
    }

    void ExpectFailedSaveLeftEverythingAsItWas(const std::filesystem::path& file) {
        EXPECT_EQ(apptest::ReadFile(file), original) << "the file on disk was changed";
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->buffer[0], 0xEE);
        ASSERT_FALSE(messages.empty()) << "the failed save was not reported";
        EXPECT_NE(LastMessage().find(file.filename().string()), std::string::npos) << LastMessage();
        const std::vector<std::string> files = FilesIn(file.parent_path());
        EXPECT_EQ(files, std::vector<std::string>{file.filename().string()}) << "a temporary file was left";
    }

    std::vector<std::uint8_t> original;
};

// A file of `fileBytes` saved while the file system takes no more than `limit` bytes of it.
struct StopCase {
    std::size_t fileBytes;
    rlim_t limit;
};

class WriteStopsAfter : public FailingDiskTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(WriteStopsAfter, TheOriginalFileStaysAndTheUserIsTold) {
    const auto file = dir / "data.bin";
    const StopCase c = GetParam();
    OpenAndEdit(file, c.fileBytes);
    {
        FileSizeLimit limit(c.limit);
        ASSERT_TRUE(limit.ok);
        Command(ID_FILE_SAVE);
    }
    ExpectFailedSaveLeftEverythingAsItWas(file);
    EXPECT_NE(LastMessage().find(std::strerror(EFBIG)), std::string::npos) << LastMessage();
    // Once the disk takes writes again the same save succeeds.
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(apptest::ReadFile(file)[0], 0xEE);
    EXPECT_EQ(apptest::ReadFile(file).size(), c.fileBytes);
}

// Large blocks are written in pieces of 16 MiB, each flushed as it goes: the last case
// fails in the second piece, after the first reached the file.
constexpr std::size_t PIECE = std::size_t{16} << 20;
INSTANTIATE_TEST_SUITE_P(Bytes, WriteStopsAfter,
                         ::testing::Values(StopCase{FILE_BYTES, 0}, StopCase{FILE_BYTES, 1},
                                           StopCase{FILE_BYTES, 4095}, StopCase{FILE_BYTES, 4096},
                                           StopCase{FILE_BYTES, FILE_BYTES - 1},
                                           StopCase{PIECE + 4096, PIECE + 1}));

// A folder of its own kind mounted for one test; unmounted at the end.
class Mount {
public:
    Mount(const char* source, const std::filesystem::path& target, const char* type, unsigned long flags,
          const char* options)
        : path(target) {
        mounted = ::mount(source, target.c_str(), type, flags, options) == 0;
        error = errno;
    }
    ~Mount() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool mounted = false;
    int error = 0;

private:
    std::filesystem::path path;
};

TEST_F(FailingDiskTest, SavingOntoAFullFileSystemKeepsTheOldFile) {
    const auto folder = dir / "small";
    std::filesystem::create_directories(folder);
    Mount tmpfs("corvane-test", folder, "tmpfs", 0, "size=64k");
    if (!tmpfs.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(tmpfs.error);
    const auto file = folder / "data.bin";
    OpenAndEdit(file);
    // Leave less room than the new copy needs.
    {
        std::vector<std::uint8_t> filler(64 * 1024, 0);
        std::ofstream out(folder / "filler", std::ios::binary);
        out.write(reinterpret_cast<const char*>(filler.data()), static_cast<std::streamsize>(filler.size()));
    }
    std::filesystem::resize_file(folder / "filler", std::filesystem::file_size(folder / "filler") - 4096);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(apptest::ReadFile(file), original) << "the file on disk was changed";
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_FALSE(messages.empty()) << "the failed save was not reported";
    EXPECT_NE(LastMessage().find("data.bin"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(std::strerror(ENOSPC)), std::string::npos) << LastMessage();
    const auto files = FilesIn(folder);
    EXPECT_EQ(files.size(), 2u) << "a temporary file was left";
}

TEST_F(FailingDiskTest, ARenameThatCannotHappenKeepsTheOldFile) {
    const auto file = dir / "data.bin";
    OpenAndEdit(file);
    // A file mounted over the target cannot be replaced by a rename (EBUSY).
    const auto cover = dir / "cover.bin";
    apptest::WriteFile(cover, original);
    Mount bind(cover.c_str(), file, nullptr, MS_BIND, nullptr);
    if (!bind.mounted) GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(bind.error);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(apptest::ReadFile(file), original) << "the file on disk was changed";
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_FALSE(messages.empty()) << "the failed save was not reported";
    EXPECT_NE(LastMessage().find("data.bin"), std::string::npos) << LastMessage();
    std::vector<std::string> files = FilesIn(dir);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"cover.bin", "data.bin"})) << "a temporary file was left";
}

}  // namespace
}  // namespace robustness
