// The caller's copies that COleDataObject::GetGlobalData hands out.
#include <cstring>
#include <string>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

// The whole block is taken by GlobalSize, not up to its first zero byte, so zeros inside it count
// in a comparison. A block that cannot be locked reads as an empty string.
std::string Read(HGLOBAL h) {
    const SIZE_T n = GlobalSize(h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string out(p != nullptr ? p : "", p != nullptr ? n : 0);
    GlobalUnlock(h);
    return out;
}

// The count comes first in four bytes, lowest first, then the pattern: a count of 2 gives 02 00 00
// 00 AB AE. Each byte is 3 more than the one before, so a shifted copy would not compare equal.
std::string Offered(std::size_t count) {
    std::string block(4 + count, '\0');
    for (std::size_t i = 0; i < 4; ++i) block[i] = static_cast<char>(count >> (8 * i));
    for (std::size_t i = 0; i < count; ++i) block[4 + i] = static_cast<char>(0xAB + i * 3);
    return block;
}

// The clipboard must already hold `offered` as "BinaryData" and be closed. A failed ASSERT leaves
// only this helper; the calling test goes on.
void ExpectIndependentCopies(const std::string& offered) {
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL first = data.GetGlobalData(binary);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Read(first), offered);
    // Byte 4 is the first after the count, 0xAB in every offered block, so writing 'x' really
    // changes it.
    static_cast<char*>(GlobalLock(first))[4] = 'x';  // changing one copy changes no other
    GlobalUnlock(first);
    HGLOBAL second = data.GetGlobalData(binary);
    ASSERT_NE(second, nullptr);
    // The first copy is still allocated here, so a different handle means a second block.
    EXPECT_NE(second, first);
    EXPECT_EQ(Read(second), offered);
    // GlobalFree returns null when it succeeds.
    EXPECT_EQ(GlobalFree(first), nullptr);  // the caller's to free
    EXPECT_EQ(GlobalFree(second), nullptr);
    // A copy made after a changed one was freed reads the clipboard's bytes too.
    HGLOBAL third = data.GetGlobalData(binary);
    EXPECT_EQ(Read(third), offered);
    // This time the last byte changes, which in the large block lies far from the page written
    // before.
    static_cast<char*>(GlobalLock(third))[offered.size() - 1] = 'y';
    GlobalUnlock(third);
    EXPECT_EQ(GlobalFree(third), nullptr);
    // The clipboard still reads the same through the window system afterwards.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // This handle stays the clipboard's: it is read before CloseClipboard and not freed.
    EXPECT_EQ(Read(GetClipboardData(binary)), offered);
    CloseClipboard();
}

class AfxClipboardCopyTest : public AfxCoreTest, public ::testing::WithParamInterface<std::size_t> {};

// A few bytes, and a block large enough to be shared as a memory file.
INSTANTIATE_TEST_SUITE_P(Sizes, AfxClipboardCopyTest, ::testing::Values(std::size_t{2}, std::size_t{3} << 20));

TEST_P(AfxClipboardCopyTest, CopiesOfAnotherProgramsBlockAreIndependentAndTheCallers) {
    const std::string offered = Offered(GetParam());
    // The item is placed on the host directly, so no global block of this program stands behind
    // it.
    host.SetClipboard({host::ClipboardItem{"BinaryData", std::vector<std::uint8_t>(offered.begin(), offered.end())}});
    ExpectIndependentCopies(offered);
    EXPECT_EQ(host.ClipboardItems().at(0).bytes, std::vector<std::uint8_t>(offered.begin(), offered.end()));
}

TEST_P(AfxClipboardCopyTest, CopiesOfOurOwnBlockAreIndependentAndTheCallers) {
    const std::string offered = Offered(GetParam());
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, offered.size());
    std::memcpy(GlobalLock(own), offered.data(), offered.size());
    GlobalUnlock(own);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once this succeeds the clipboard owns the block, so the test does not free `own`.
    ASSERT_EQ(SetClipboardData(RegisterClipboardFormatA("BinaryData"), own), own);
    CloseClipboard();
    ExpectIndependentCopies(offered);
    EXPECT_EQ(host.ClipboardItems().at(0).bytes, std::vector<std::uint8_t>(offered.begin(), offered.end()));
}

TEST_F(AfxCoreTest, OwnTextBlockIsCopiedWhole) {
    // Bytes after the text's zero stay in our block, though the host only sees the text.
    const std::string block("AB\0tail", 7);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(h), block.data(), block.size());
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_EQ(SetClipboardData(CF_TEXT, h), h);
    CloseClipboard();
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL copy = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(copy, nullptr);
    // All 7 bytes must come back; a copy that stopped at the text's zero would lose "tail".
    EXPECT_EQ(Read(copy), block);
    GlobalFree(copy);
}

TEST_F(AfxCoreTest, EmptyBlockFromAnotherProgramGivesAnEmptyCopy) {
    host.SetClipboard({host::ClipboardItem{"BinaryData", {}}});
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL copy = data.GetGlobalData(RegisterClipboardFormatA("BinaryData"));
    // Empty data is not a failure: the handle is valid and its size is 0.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GlobalSize(copy), 0u);
    EXPECT_EQ(GlobalFree(copy), nullptr);
}

}  // namespace
