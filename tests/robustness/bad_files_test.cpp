// Files that cannot be documents: a folder, a FIFO, a device, a file without read
// permission, and a file of 4 GiB or more (a sparse one, so it costs no disk). Each open is
// refused with a message naming the file, and the document shown stays exactly as it was.
// Also a file that is longer than the size it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <thread>

#include "tests/platform/afx/as_user.h"
#include "tests/robustness/file_fixture.h"

namespace robustness {
namespace {

class BadFilesTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        shown = dir / "shown.bin";
        before = Pattern(300, 7);
        apptest::WriteFile(shown, before);
        ASSERT_TRUE(Start({shown.string()}));
        TypeIntoControl("ab");
        ASSERT_TRUE(Doc()->IsModified());
        before[0] = 0xAB;
        title = Doc()->GetTitle().str();
    }

    // Opening `path` is refused, the user is told why with the file's name, and the
    // modified document stays as it was.
    void ExpectRefused(const std::filesystem::path& path) {
        messages.clear();
        EXPECT_EQ(app->OpenDocumentFile(path.c_str()), nullptr);
        win::PumpPending();
        ASSERT_FALSE(messages.empty()) << "the refusal was not reported";
        EXPECT_NE(LastMessage().find(path.filename().string()), std::string::npos) << LastMessage();
        ASSERT_EQ(Doc()->bufferLength, before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), Doc()->buffer.get()));
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetTitle().str(), title);
        EXPECT_EQ(View()->hexControl.GetSafeHwnd(), Control());
    }

    std::filesystem::path shown;
    std::vector<std::uint8_t> before;
    std::string title;
};

TEST_F(BadFilesTest, AFolderIsRefused) {
    std::filesystem::create_directories(dir / "folder");
    ExpectRefused(dir / "folder");
}

TEST_F(BadFilesTest, ADeviceIsRefused) { ExpectRefused("/dev/null"); }

TEST_F(BadFilesTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the program open the FIFO after all, this writer lets the open and the read end
    // (a few bytes, then the end of the stream), so that the test fails instead of hanging.
    // The program may also open the FIFO only to look at it and close it again; a write that
    // then finds no reader must fail with EPIPE rather than end the test with SIGPIPE.
    struct IgnoreBrokenPipe {
        void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnoreBrokenPipe() { std::signal(SIGPIPE, previous); }
    } ignoreBrokenPipe;
    std::thread writer([&] {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                (void)!::write(fd, "abc", 3);
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Unblocks an open that waits for a writer, should the program use a blocking one.
    std::thread unblock([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });
    ExpectRefused(fifo);
    writer.join();
    unblock.join();
}

// Run as a user without privileges (root reads any file): her own file, without read
// permission. The child looks at the document without painting anything.
TEST_F(BadFilesTest, AFileWithoutReadPermissionIsRefused) {
    const auto locked = dir / "locked.bin";
    apptest::WriteFile(locked, Pattern(10));
    const afxtest::UserIds owner = afxtest::SomeUser();
    ASSERT_EQ(::chown(locked.c_str(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const std::string failure = afxtest::RunAs(owner, [&]() -> std::string {
        messages.clear();
        if (app->OpenDocumentFile(locked.c_str()) != nullptr) return "opened a file it may not read";
        if (messages.empty()) return "the refusal was not reported";
        if (LastMessage().find("locked.bin") == std::string::npos) return "the message does not name the file: " + LastMessage();
        if (Doc()->bufferLength != before.size() || !std::equal(before.begin(), before.end(), Doc()->buffer.get()) ||
            !Doc()->IsModified() || Doc()->GetTitle().str() != title)
            return "the document shown was changed";
        return "";
    });
    EXPECT_EQ(failure, "");
}

TEST_F(BadFilesTest, AFileOfFourGiBIsRefusedWithoutReadingIt) {
    const auto huge = dir / "four-gib.bin";
    {
        std::ofstream create(huge, std::ios::binary);
    }
    std::error_code ec;
    std::filesystem::resize_file(huge, 0x100000000ull, ec);
    if (ec) GTEST_SKIP() << "no sparse 4 GiB file here: " << ec.message();
    ExpectRefused(huge);
    EXPECT_NE(LastMessage().find("4 GB"), std::string::npos) << LastMessage();
}

// A file whose size changes between the length query and the read: the kernel's files under
// /proc report a size of 0 and then give their text. The document holds exactly the bytes
// read, never more than were allocated (the sanitized build checks the reads).
TEST_F(BadFilesTest, AFileLongerThanItsReportedSizeLoadsTheBytesRead) {
    const std::filesystem::path status = "/proc/self/status";
    if (!std::filesystem::exists(status)) GTEST_SKIP() << "no /proc here";
    ASSERT_EQ(std::filesystem::file_size(status), 0u);
    messages.clear();
    if (app->OpenDocumentFile(status.c_str()) == nullptr) {
        // Refusing it is sound too, as long as the user is told and nothing changed.
        ASSERT_FALSE(messages.empty());
        ASSERT_EQ(Doc()->bufferLength, before.size());
        return;
    }
    win::PumpPending();
    ASSERT_GT(Doc()->bufferLength, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Doc()->buffer.get()), 5), "Name:");
    EXPECT_EQ(Doc()->buffer[Doc()->bufferLength - 1], '\n');
    EXPECT_EQ(View()->hexControl.GetSafeHwnd(), Control());
}

TEST_F(FileTest, AFileOfFourGiBOnTheCommandLineEndsTheStartWithAMessage) {
    const auto huge = dir / "four-gib.bin";
    {
        std::ofstream create(huge, std::ios::binary);
    }
    std::error_code ec;
    std::filesystem::resize_file(huge, 0x100000000ull + 5, ec);
    if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
    EXPECT_FALSE(Start({huge.string()}));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(LastMessage().find("four-gib.bin"), std::string::npos) << LastMessage();
}

}  // namespace
}  // namespace robustness
