// The caller's copies that COleDataObject::GetGlobalData hands out.
#include <cstring>
#include <string>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

std::string Read(HGLOBAL h) {
    const SIZE_T n = GlobalSize(h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string out(p != nullptr ? p : "", p != nullptr ? n : 0);
    GlobalUnlock(h);
    return out;
}

TEST_F(AfxCoreTest, CopiesOfAnotherProgramsBlockAreIndependentAndTheCallers) {
    const std::string offered("\x02\x00\x00\x00\xAB\xCD", 6);
    host.SetClipboard({host::ClipboardItem{"BinaryData", {offered.begin(), offered.end()}}});
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL first = data.GetGlobalData(binary);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Read(first), offered);
    static_cast<char*>(GlobalLock(first))[4] = 'x';  // changing one copy changes no other
    GlobalUnlock(first);
    HGLOBAL second = data.GetGlobalData(binary);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Read(second), offered);
    EXPECT_EQ(GlobalFree(first), nullptr);  // the caller's to free
    EXPECT_EQ(GlobalFree(second), nullptr);
    // The clipboard still reads the same through the window system afterwards.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(Read(GetClipboardData(binary)), offered);
    CloseClipboard();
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
    EXPECT_EQ(Read(copy), block);
    GlobalFree(copy);
}

TEST_F(AfxCoreTest, EmptyBlockFromAnotherProgramGivesAnEmptyCopy) {
    host.SetClipboard({host::ClipboardItem{"BinaryData", {}}});
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL copy = data.GetGlobalData(RegisterClipboardFormatA("BinaryData"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GlobalSize(copy), 0u);
    EXPECT_EQ(GlobalFree(copy), nullptr);
}

}  // namespace
