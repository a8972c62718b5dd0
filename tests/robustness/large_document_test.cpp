// A document of 3 GiB through the whole program: a sparse file opened, its last byte typed
// over, bytes copied across the 2 GiB boundary and pasted near the start, saved, and the
// bytes checked on disk. It needs several GiB of memory; it is skipped, with the reason, when
// the machine has too little, or when CORVANE_SKIP_LARGE_TESTS is set.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/afx/ids.h"
#include "tests/robustness/file_fixture.h"

namespace robustness {
namespace {

constexpr std::uint64_t SIZE = 3ull << 30;
constexpr std::uint32_t LAST = static_cast<std::uint32_t>(SIZE - 1);
constexpr std::uint32_t TWO_GIB = 0x80000000u;
// Memory the test may take: the document's block and the copies made while opening and saving.
constexpr std::uint64_t MEMORY_NEEDED = 4 * SIZE;

std::uint64_t AvailableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) == 0) {
            std::istringstream values(line.substr(13));
            std::uint64_t kb = 0;
            values >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

void WriteAt(const std::filesystem::path& file, std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::vector<std::uint8_t> ReadAt(const std::filesystem::path& file, std::uint64_t offset, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = ::pread(fd, bytes.data(), n, static_cast<off_t>(offset));
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

TEST_F(FileTest, LargeDocumentOfThreeGiBEditedAtItsEndAndAcrossTwoGiB) {
    if (std::getenv("CORVANE_SKIP_LARGE_TESTS") != nullptr) GTEST_SKIP() << "CORVANE_SKIP_LARGE_TESTS is set";
    if (AvailableMemory() < MEMORY_NEEDED) {
        GTEST_SKIP() << "needs " << (MEMORY_NEEDED >> 30) << " GiB of free memory, " << (AvailableMemory() >> 30)
                     << " GiB available";
    }
    const auto file = dir / "three-gib.bin";
    {
        std::ofstream create(file, std::ios::binary);
    }
    std::error_code ec;
    std::filesystem::resize_file(file, SIZE, ec);
    if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
    const std::vector<std::uint8_t> across = Pattern(16, 0x40);
    WriteAt(file, TWO_GIB - 8, across);
    WriteAt(file, SIZE - 4, {1, 2, 3, 4});

    ASSERT_TRUE(Start({file.string()})) << LastMessage();
    ASSERT_EQ(Doc()->bufferLength, SIZE);
    CCorvaneBase& control = View()->hexControl;
    ::SetFocus(Control());
    win::PumpPending();
    // To the last byte (the largest moves the keyboard's step takes), high nibble, then type.
    control.MoveCaretBy(0x7FFFFFFF, true);
    control.MoveCaretBy(static_cast<std::int32_t>(LAST - 0x7FFFFFFFu), true);
    win::PumpPending();
    TypeIntoControl("5a");
    EXPECT_EQ(Doc()->buffer[LAST], 0x5A);
    EXPECT_EQ(Doc()->buffer[LAST - 1], 3);
    EXPECT_TRUE(Doc()->IsModified());

    control.SelectRange(TWO_GIB - 8, TWO_GIB + 7, true, true);
    control.CmdCopy();
    control.SelectRange(100, 100, true, true);
    control.CmdPaste();
    win::PumpPending();
    EXPECT_TRUE(std::equal(across.begin(), across.end(), Doc()->buffer.get() + 100));

    Command(ID_FILE_SAVE);
    EXPECT_FALSE(Doc()->IsModified()) << LastMessage();
    EXPECT_EQ(std::filesystem::file_size(file), SIZE);
    EXPECT_EQ(ReadAt(file, 100, 16), across);
    EXPECT_EQ(ReadAt(file, TWO_GIB - 8, 16), across);
    EXPECT_EQ(ReadAt(file, SIZE - 4, 4), (std::vector<std::uint8_t>{1, 2, 3, 0x5A}));
    EXPECT_EQ(ReadAt(file, 96, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace robustness
