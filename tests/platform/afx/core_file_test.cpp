// CFile and CArchive on real files in a scratch folder.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/afx/file.h"
#include "tests/platform/afx/as_user.h"

namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the system's temporary directory. The process id and the
// test name in the folder's name keep two runs, or two tests in one run, from touching each
// other's files.
class AfxFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("afx_core_file_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier process that had the same id would otherwise bring
        // old files into the test, so it goes first and create_directories then makes an empty
        // one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The option add turns on the owner's bits and leaves the others alone, so that the folder
        // can be emptied. It reaches dir only, not its subfolders: a test that locks a subfolder
        // has to unlock it itself.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string PathOf(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(AfxFileTest, MissingFileRaisesFileNotFoundWithTheName) {
    const std::string missing = PathOf("no-such-file.bin");
    try {
        CFile file(missing.c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, missing);
        // The number from the operating system is kept beside the portable cause, and it must be a
        // real error, not 0.
        EXPECT_GT(e.m_lOsError, 0);
        const std::string text = e.what();
        EXPECT_NE(text.find(missing), std::string::npos) << text;
    }
}

// One row of the table below: a label for failure messages, the path and flags given to Open, and
// the m_cause that must come back.
struct OpenFailure {
    const char* what;
    std::string path;
    UINT flags;
    int cause;
};

TEST_F(AfxFileTest, OpenReportsTheCauseInsteadOfRaisingWhenAskedTo) {
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "plain.txt") << "x";
    // The rows differ in what stops the open. In "through a file" the path goes on past plain.txt,
    // which is no folder, so the cause is badPath and not fileNotFound; "a folder" does exist, so
    // its cause is accessDenied.
    const OpenFailure cases[] = {
        {"missing", PathOf("absent"), CFile::modeRead, CFileException::fileNotFound},
        {"through a file", PathOf("plain.txt") + "/inner", CFile::modeRead, CFileException::badPath},
        {"a folder", PathOf("folder"), CFile::modeRead, CFileException::accessDenied},
        {"empty name", "", CFile::modeRead, CFileException::fileNotFound},
    };
    for (const OpenFailure& c : cases) {
        // Both objects are new for each row, so a cause or name left from the row before cannot
        // satisfy the checks.
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.what;
        EXPECT_EQ(error.m_cause, c.cause) << c.what;
        EXPECT_EQ(error.m_strFileName, c.path) << c.what;
        EXPECT_FALSE(file.IsOpen()) << c.what;
    }
}

TEST_F(AfxFileTest, WriteThenReadBackWithLengthAndPosition) {
    const std::string path = PathOf("data.bin");
    {
        // The inner scope ends the writer before the same path is opened for reading; the explicit
        // Close puts the bytes in the file and would raise if that failed.
        CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        const unsigned char bytes[] = {0, 1, 2, 0xFF, 0x80};
        out.Write(bytes, sizeof bytes);
        EXPECT_EQ(out.GetLength(), 5u);  // buffered bytes count
        out.Close();
    }
    CFile in(path.c_str(), CFile::modeRead);
    EXPECT_EQ(in.GetLength(), 5u);
    EXPECT_STREQ(in.GetFileName(), "data.bin");
    unsigned char back[8] = {};
    EXPECT_EQ(in.Read(back, 3), 3u);
    EXPECT_EQ(in.GetPosition(), 3u);
    EXPECT_EQ(in.Read(back + 3, 8), 2u);  // short at the end
    // At the end of the file Read answers 0 and raises nothing, so a caller can loop until it gets
    // 0.
    EXPECT_EQ(in.Read(back, 8), 0u);
    // The second read was placed at back + 3, so file bytes 3 and 4 sit at the same indexes here.
    // Values above 0x7F show that the bytes pass through unchanged.
    EXPECT_EQ(back[3], 0xFF);
    EXPECT_EQ(back[4], 0x80);
    in.SeekToBegin();
    EXPECT_EQ(in.Read(back, 1), 1u);
    EXPECT_EQ(back[0], 0);
}

TEST_F(AfxFileTest, CreateTruncatesUnlessNoTruncateIsGiven) {
    const std::string path = PathOf("keep.bin");
    std::ofstream(path) << "123456";
    {
        // modeCreate alone would empty the existing file; with modeNoTruncate its 6 bytes stay.
        // The scope closes this handle before the second open, which leaves the flag out and finds
        // length 0.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 6u);
    }
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(f.GetLength(), 0u);
    }
}

// Run as a user without privileges, so that the folder's permissions bind also when the suite
// runs as root: the folder is that user's own, and still cannot be written.
TEST_F(AfxFileTest, WritingIntoAReadOnlyFolderRaisesAccessDenied) {
    fs::create_directories(dir / "locked");
    const afxtest::UserIds owner = afxtest::SomeUser();
    ASSERT_EQ(::chown((dir / "locked").c_str(), owner.uid, owner.gid), 0);
    // Search permission stays on, so the path can still be walked and the refusal comes from the
    // missing write permission alone.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string path = (dir / "locked" / "new.bin").string();
    // The body reports by its returned string and not by test macros: empty means that the
    // expected exception arrived with the right cause and name, any other text says what went
    // wrong and is shown by the comparison below.
    const std::string failure = afxtest::RunAs(owner, [&]() -> std::string {
        try {
            CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            return "created a file in a read-only folder";
        } catch (CFileException& e) {
            if (e.m_cause != CFileException::accessDenied) return "cause " + std::to_string(e.m_cause);
            if (e.m_strFileName != path) return "the exception names " + e.m_strFileName;
        }
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(path));
    // Gives the folder its permissions back, since TearDown does so only for dir itself.
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST_F(AfxFileTest, AFullDiskIsReportedWhenTheBytesCannotBeWritten) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // On Linux /dev/full accepts an open but fails each write for lack of space, which stands for
    // a full disk without filling one.
    CFile small("/dev/full", CFile::modeWrite);
    small.Write("abc", 3);  // buffered so far
    try {
        // Three bytes stay in the buffer, so Write succeeds and the error first shows when Close
        // flushes them. Code that must know its data was stored therefore has to call Close itself
        // and handle what it raises.
        small.Close();
        FAIL() << "a failed write went unreported";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, "/dev/full");
    }
    CFile large("/dev/full", CFile::modeWrite);
    const std::string block(1 << 20, 'x');
    try {
        // One mebibyte is too much to be held back, so here the error must come from Write itself
        // and not wait for Close.
        large.Write(block.data(), static_cast<UINT>(block.size()));
        FAIL() << "a failed write went unreported";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    // Abort stands outside any try block: it must give up the file without raising the write error
    // again.
    large.Abort();
}

TEST_F(AfxFileTest, ArchiveStoresAndLoadsRawBytesInItsDirectionOnly) {
    const std::string path = PathOf("doc.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The archive works through a pointer to f and does not open a file itself, so f has to
        // outlive it. That is why ar is closed before f below.
        CArchive ar(&f, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        EXPECT_EQ(ar.GetFile(), &f);
        ar.Write("hex!", 4);
        char sink[2];
        // A read on a storing archive raises and must not disturb what was written: the load below
        // still finds exactly the four bytes.
        EXPECT_THROW(ar.Read(sink, 2), CArchiveException);
        ar.Close();
        f.Close();
    }
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    char back[8] = {};
    // Eight bytes are asked for and four exist, so the count is 4. The zeros that back started
    // with end the text for the string comparison.
    EXPECT_EQ(ar.Read(back, sizeof back), 4u);
    EXPECT_STREQ(back, "hex!");
    try {
        ar.Write("x", 1);
        FAIL() << "wrote into a loading archive";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

}  // namespace
