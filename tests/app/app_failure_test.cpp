// Opens and saves that fail: the user is told which file and why, and the document that was
// shown stays shown, with its bytes, its unsaved edits and its control bound to live memory.
// (Run under -DCORVANE_SANITIZE=address to catch any access to a released block.)
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/ids.h"
#include "platform/afx/prompt.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// Records every message the program puts to the user, answering OK.
struct Messages {
    std::vector<std::string> texts;
    afx::ScopedMessageBoxHook hook{[this](const std::string& text, UINT) {
        texts.push_back(text);
        return IDOK;
    }};
};

// Runs `action` as an unprivileged user (the tests run as root, who may read anything).
template <typename F>
void AsNobody(F action) {
    if (::geteuid() != 0) {  // already unprivileged
        action();
        return;
    }
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    action();
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
}

TEST_F(AppTest, FailedOpenIsReportedAndLeavesTheEditedDocumentShownAndLive) {
    std::vector<std::uint8_t> original(50);
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i);
    const auto shownPath = dir / "shown.bin";
    WriteFile(shownPath, original);
    std::filesystem::create_directories(dir / "folder");
    {
        std::ofstream(dir / "huge.bin").put('x');
        std::filesystem::resize_file(dir / "huge.bin", 0x100000000ull);  // sparse
    }
    WriteFile(dir / "secret.bin", {1, 2, 3});
    ::chmod((dir / "secret.bin").c_str(), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::filesystem::permissions(dir, std::filesystem::perms::all);

    struct Case {
        std::string path;
        std::string reason;
        bool unprivileged;
    };
    const Case cases[] = {
        {(dir / "missing.bin").string(), "No such file", false},
        {(dir / "folder").string(), "folder", false},
        {(dir / "huge.bin").string(), "4 GB", false},
        {"/proc/self/mem", "Input/output error", false},
        {(dir / "pipe").string(), "not a regular file", false},  // must not wait for a writer
        {"/dev/zero", "not a regular file", false},
        {(dir / "secret.bin").string(), "Permission denied", true},
    };

    ASSERT_TRUE(Start({shownPath.string()}));
    char title[256] = {};
    ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    const std::string shownTitle = title;
    TypeIntoControl("e");  // an unsaved edit: byte 0 becomes 0xE0
    std::vector<std::uint8_t> edited = original;
    edited[0] = 0xE0;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Messages messages;
        CDocument* result = reinterpret_cast<CDocument*>(1);
        const auto open = [&] {
            // Declining to save first: the edits stay in memory, not on disk.
            afx::ScopedMessageBoxHook answers([&](const std::string& text, UINT type) {
                messages.texts.push_back(text);
                return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
            });
            result = app->OpenDocumentFile(c.path.c_str());
        };
        if (c.unprivileged) AsNobody(open); else open();
        win::PumpPending();
        EXPECT_EQ(result, nullptr);
        ASSERT_FALSE(messages.texts.empty());
        const std::string& report = messages.texts.back();
        EXPECT_NE(report.find(c.path), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;

        ASSERT_EQ(Doc()->bufferLength, edited.size());
        EXPECT_EQ(std::memcmp(Doc()->buffer.get(), edited.data(), edited.size()), 0);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetPathName().str(), shownPath.string());
        ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
        EXPECT_EQ(std::string(title), shownTitle);
    }
    // The control still edits the document's live block.
    View()->hexControl.PlaceCaret(1, true);
    TypeIntoControl("c");
    EXPECT_EQ(Doc()->buffer[1], 0xC1);
    EXPECT_EQ(ReadFile(shownPath), original);
}

TEST_F(AppTest, FailedSaveIsReportedAndKeepsTheDocumentModifiedAndTheOldFile) {
    const auto path = dir / "keep.bin";
    WriteFile(path, {1, 2, 3, 4});
    ASSERT_TRUE(Start({path.string()}));
    TypeIntoControl("9");
    const std::uint8_t* block = Doc()->buffer.get();

    Messages messages;
    const auto target = dir / "no-such-folder" / "copy.bin";
    host.QueueFileAnswer(target.string());
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(target.string()), std::string::npos) << messages.texts[0];
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->buffer.get(), block);  // a save never touches the bytes
    EXPECT_EQ(Doc()->buffer[0], 0x91);
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(target));
    TypeIntoControl("8");
    EXPECT_EQ(Doc()->buffer[0], 0x98);
}

// A file object whose length or reads cannot be trusted.
class BadFile : public CFile {
public:
    BadFile(std::uint64_t length, UINT readable) : length(length), readable(readable) {}
    std::uint64_t GetLength() const override { return length; }
    UINT Read(void* buffer, UINT count) override {
        const UINT n = std::min(count, readable);
        std::memset(buffer, 0x5A, n);
        readable -= n;
        return n;
    }

private:
    std::uint64_t length;
    UINT readable;
};

TEST_F(AppTest, LoadThatCannotCompleteLeavesTheBlockAsItWas) {
    struct Case {
        const char* name;
        std::uint64_t length;
        UINT readable;
    };
    const Case cases[] = {
        {"4 GiB", 0x100000000ull, 0},
        {"file shrank while read", 100, 60},
    };
    ASSERT_TRUE(Start());
    CCorvaneCtrlDoc* doc = Doc();
    const std::uint8_t* block = doc->buffer.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BadFile file(c.length, c.readable);
        CArchive archive(&file, CArchive::load);
        EXPECT_THROW(doc->Serialize(archive), CFileException);
        EXPECT_EQ(doc->buffer.get(), block);
        EXPECT_EQ(doc->bufferLength, 43u);
        EXPECT_EQ(doc->buffer[0], 't');
    }
}

}  // namespace
}  // namespace apptest

#include "platform/afx/memfile.h"

namespace apptest {
namespace {

// The document's own steps, without the framework's initial update that follows them: the
// control must already be bound to the new block, so painting and typing reach live bytes.
TEST_F(AppTest, ReplacingTheBytesRebindsTheControlAtOnce) {
    ASSERT_TRUE(Start());
    CCorvaneCtrlDoc* doc = Doc();
    struct Step {
        const char* name;
        std::function<void()> replace;
        std::uint8_t firstByte;  // before typing "0" over the high nibble
    };
    const Step steps[] = {
        {"load", [&] {
             afx::MemoryFile file(std::string("\x7A\x01\x02", 3), "x.bin");
             CArchive archive(&file, CArchive::load);
             doc->Serialize(archive);
         }, 0x7A},
        {"new document", [&] { ASSERT_TRUE(doc->OnNewDocument()); }, 't'},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.replace();
        win::PumpPending();  // paints from whatever the control is bound to
        View()->hexControl.PlaceCaret(0, true);
        TypeIntoControl("0");
        EXPECT_EQ(doc->buffer[0], s.firstByte & 0x0F);
    }
}

}  // namespace
}  // namespace apptest
