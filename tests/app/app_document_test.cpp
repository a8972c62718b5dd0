// The program's document: the built-in text of a new document, files loaded and saved byte
// for byte, edits made in place by the control and marking the document modified.
#include <cstring>

#include "platform/afx/ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

constexpr char BUILT_IN_TEXT[] = "this is an empty document... open a  file!";

TEST_F(AppTest, NewDocumentHoldsTheBuiltInTextAndItsZeroByte) {
    ASSERT_TRUE(Start());
    CCorvaneCtrlDoc* doc = Doc();
    ASSERT_EQ(doc->bufferLength, 43u);
    EXPECT_EQ(std::memcmp(doc->buffer.get(), BUILT_IN_TEXT, 42), 0);
    EXPECT_EQ(doc->buffer[42], 0);
    EXPECT_FALSE(doc->IsModified());
    char title[128] = {};
    ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Untitled - CorvaneCtrl");
}

TEST_F(AppTest, TypedDigitsEditTheDocumentInPlaceAndMarkItModified) {
    ASSERT_TRUE(Start());
    TypeIntoControl("aB");  // 't' (0x74) becomes 0xAB
    EXPECT_EQ(Doc()->buffer[0], 0xAB);
    EXPECT_EQ(Doc()->bufferLength, 43u);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(AppTest, OpenedFileIsShownAndSavedBackByteForByte) {
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    const auto path = dir / "data.bin";
    WriteFile(path, bytes);

    ASSERT_TRUE(Start({path.string()}));
    ASSERT_EQ(Doc()->bufferLength, 300u);
    EXPECT_EQ(std::memcmp(Doc()->buffer.get(), bytes.data(), bytes.size()), 0);
    char title[128] = {};
    ::GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "data.bin - CorvaneCtrl");

    Command(ID_FILE_SAVE);  // unmodified: writes the same bytes
    EXPECT_EQ(ReadFile(path), bytes);

    TypeIntoControl("5");
    Command(ID_FILE_SAVE);
    bytes[0] = static_cast<std::uint8_t>(0x50 | (bytes[0] & 0x0F));
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(AppTest, EmptyFileGivesAnEmptyNonNullBlockAndSavesEmpty) {
    const auto path = dir / "empty.bin";
    WriteFile(path, {});
    ASSERT_TRUE(Start({path.string()}));
    EXPECT_EQ(Doc()->bufferLength, 0u);
    EXPECT_NE(Doc()->buffer.get(), nullptr);
    TypeIntoControl("7");  // nothing to overwrite
    EXPECT_FALSE(Doc()->IsModified());
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(AppTest, FileNewAfterAnOpenedFileHoldsTheBuiltInTextAgain) {
    const auto path = dir / "small.bin";
    WriteFile(path, {1, 2, 3});
    ASSERT_TRUE(Start({path.string()}));
    ASSERT_EQ(Doc()->bufferLength, 3u);
    Command(ID_FILE_NEW);
    ASSERT_EQ(Doc()->bufferLength, 43u);
    EXPECT_EQ(std::memcmp(Doc()->buffer.get(), BUILT_IN_TEXT, 43), 0);
    // The control edits the new block, not the released one.
    TypeIntoControl("0");
    EXPECT_EQ(Doc()->buffer[0], 0x04);
}

TEST_F(AppTest, StartingWithAFileThatCannotBeOpenedFails) {
    // The error box closes when the input runs out; start-up then reports failure.
    EXPECT_FALSE(Start({(dir / "missing.bin").string()}));
}

}  // namespace
}  // namespace apptest
