// Clipboard formats and contents through the host, global memory blocks, file dialogs.
#include <cstring>

#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

TEST_F(CoreTest, OneRegisteredFormatIdPerNameWhateverItsCase) {
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    // Registered ids start at 0xC000, which keeps them apart from predefined formats such as
    // CF_TEXT.
    EXPECT_GE(binary, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("BinaryData"), binary);
    EXPECT_EQ(RegisterClipboardFormatA("binarydata"), binary);
    const UINT other = RegisterClipboardFormatA("Other");
    EXPECT_NE(other, binary);
    EXPECT_GE(other, 0xC000u);
    // Zero is the failure result, so an empty or null name gets no id.
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
    char name[32];
    // The result is the length without the terminator, and the name keeps the case it was first
    // registered with, even after the lookup in lower case.
    EXPECT_EQ(GetClipboardFormatNameA(binary, name, sizeof name), 10);
    EXPECT_STREQ(name, "BinaryData");
}

// Returns a movable block holding a copy of the data. It is unlocked again before it is handed
// over, because a successful SetClipboardData passes ownership to the clipboard, and the caller
// must not free it after that.
HGLOBAL BlockWith(const void* data, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    void* p = GlobalLock(block);
    std::memcpy(p, data, size);
    GlobalUnlock(block);
    return block;
}

TEST_F(CoreTest, ClipboardContentsReachTheHostByFormatName) {
    const HWND top = MakeTop();
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    const unsigned char raw[] = {2, 0, 0, 0, 0xAB, 0xCD};
    ASSERT_EQ(OpenClipboard(top), TRUE);
    EXPECT_EQ(OpenClipboard(top), FALSE);  // already open
    ASSERT_EQ(EmptyClipboard(), TRUE);
    EXPECT_NE(SetClipboardData(binary, BlockWith(raw, sizeof raw)), nullptr);
    // Seven bytes are six characters and the terminator. The host item checked below holds six, so
    // the terminator stays on this side of the exchange.
    EXPECT_NE(SetClipboardData(CF_TEXT, BlockWith("AB CD\n\0", 7)), nullptr);
    CloseClipboard();
    const auto& items = host.ClipboardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].format, "BinaryData");
    EXPECT_EQ(items[0].bytes, std::vector<std::uint8_t>(raw, raw + sizeof raw));
    EXPECT_EQ(items[1].format, host::TEXT_FORMAT_NAME);
    EXPECT_EQ(std::string(items[1].bytes.begin(), items[1].bytes.end()), "AB CD\n");
    EXPECT_EQ(IsClipboardFormatAvailable(binary), TRUE);
    EXPECT_EQ(CountClipboardFormats(), 2);
    // Enumeration starts from 0 and passes the previous format back in to get the next. The
    // formats come in the order they were set, and 0 ends the list.
    EXPECT_EQ(EnumClipboardFormats(0), binary);
    EXPECT_EQ(EnumClipboardFormats(binary), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
}

TEST_F(CoreTest, ClipboardReadsWhatAnotherProgramOffered) {
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    // The text is placed straight into the host without a terminator, as if from elsewhere.
    // Registering a format name does not make it available: the binary format has an id here but
    // no contents.
    host.SetClipboard({host::ClipboardItem{host::TEXT_FORMAT_NAME, {'h', 'i'}}});
    EXPECT_EQ(IsClipboardFormatAvailable(binary), FALSE);
    EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), TRUE);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
    ASSERT_EQ(OpenClipboard(nullptr), TRUE);
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    // The two bytes from the host become three, since CF_TEXT is a terminated string and the
    // reader gets the terminator added.
    EXPECT_EQ(GlobalSize(text), 3u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "hi");
    GlobalUnlock(text);
    EXPECT_EQ(GetClipboardData(binary), nullptr);
    // The clipboard owns the block: it cannot be freed by whoever read it.
    EXPECT_EQ(GlobalFree(text), text);
    CloseClipboard();
}

TEST_F(CoreTest, EmptyClipboardRemovesEverything) {
    // This item never passed through SetClipboardData, yet emptying must take it off the host as
    // well.
    host.SetClipboard({host::ClipboardItem{"BinaryData", {1, 2}}});
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_TRUE(host.ClipboardItems().empty());
    EXPECT_EQ(EmptyClipboard(), FALSE);  // only while open
    EXPECT_EQ(SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE, 1)), nullptr);
}

TEST_F(CoreTest, GlobalBlocksAreZeroFilledAndHandlesAreChecked) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0) << i;
    // Locks are counted: the second returns the same address and raises the count to two. The
    // first unlock leaves one and answers TRUE, and the second reaches zero and answers FALSE,
    // which here means unlocked and not failed.
    EXPECT_EQ(GlobalLock(block), bytes);  // locked twice
    EXPECT_EQ(GlobalUnlock(block), TRUE);  // still locked once
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    // GlobalFree answers null on success and the handle itself on failure. After the free, the old
    // handle must be refused by locking, sizing and freeing alike.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(block), block);  // a second free fails
    int local = 0;
    EXPECT_EQ(GlobalLock(&local), nullptr);  // a raw pointer is not a handle
    // Minus one becomes the largest SIZE_T, a size that must be refused with null and not wrap
    // round to a small block.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(-1)), nullptr);
}

TEST_F(CoreTest, FileDialogsAnswerThroughTheHost) {
    const HWND top = MakeTop();
    char file[64] = "start.bin";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = top;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "/tmp";
    // The answer is queued before the call, because the dialog function returns only once it has
    // one.
    host.QueueFileAnswer(std::string("/data/dump.bin"));
    ASSERT_EQ(GetOpenFileNameA(&ofn), TRUE);
    EXPECT_STREQ(file, "/data/dump.bin");
    // Both offsets count from the start of the path: in "/data/dump.bin" the name starts after the
    // second slash at 6, and the extension after the dot at 11.
    EXPECT_EQ(ofn.nFileOffset, 6);
    EXPECT_EQ(ofn.nFileExtension, 11);
    ASSERT_EQ(host.FileRequests().size(), 1u);
    EXPECT_EQ(host.FileRequests()[0].kind, host::FileDialogKind::Open);
    // The starting path joins the initial directory with the name that was in the buffer when the
    // call was made.
    EXPECT_EQ(host.FileRequests()[0].initialPath, "/tmp/start.bin");
    EXPECT_EQ(host.FileRequests()[0].owner, win::SurfaceOf(top));
    // The owner must be usable again once the dialog has ended.
    EXPECT_EQ(IsWindowEnabled(top), TRUE);

    host.QueueFileAnswer(std::nullopt);
    EXPECT_EQ(GetSaveFileNameA(&ofn), FALSE);
    EXPECT_STREQ(file, "/data/dump.bin");  // a cancel leaves the buffer alone

    char small[8] = "";
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    // The path needs 17 bytes with its terminator and the buffer has 8, so the call fails and the
    // buffer stays empty.
    host.QueueFileAnswer(std::string("/a/long/path.bin"));
    EXPECT_EQ(GetSaveFileNameA(&ofn), FALSE);  // never a truncated path
    EXPECT_STREQ(small, "");

    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "bin";
    // The answer has no extension, so the default one is added. lpstrDefExt is given without a
    // dot, and the dot is put in with it.
    host.QueueFileAnswer(std::string("/data/noext"));
    ASSERT_EQ(GetSaveFileNameA(&ofn), TRUE);
    EXPECT_STREQ(file, "/data/noext.bin");
}

TEST_F(CoreTest, SystemMetricsAndClassicColours) {
    EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDRAG), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_NE(GetSysColorBrush(COLOR_WINDOW), nullptr);
    // Asking twice gives the same brush: it is shared by its users and not made anew for each
    // call.
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW));
}

TEST_F(CoreTest, RectangleHelpersExcludeRightAndBottom) {
    const RECT r{10, 20, 30, 40};
    EXPECT_EQ(PtInRect(&r, POINT{10, 20}), TRUE);
    EXPECT_EQ(PtInRect(&r, POINT{29, 39}), TRUE);
    EXPECT_EQ(PtInRect(&r, POINT{30, 20}), FALSE);
    EXPECT_EQ(PtInRect(&r, POINT{10, 40}), FALSE);
    RECT out;
    // This rectangle starts at x 30, where the first one ends. As the right edge is excluded, they
    // touch without sharing a pixel, and the intersection is empty.
    const RECT apart{30, 20, 40, 40};
    EXPECT_EQ(IntersectRect(&out, &r, &apart), FALSE);
    EXPECT_EQ(IsRectEmpty(&out), TRUE);
    EXPECT_EQ(UnionRect(&out, &r, &apart), TRUE);
    EXPECT_EQ(out.right, 40);
    RECT m = r;
    // Both edges move by 13, from 20 to 33 and from 40 to 53, so the height stays 20.
    OffsetRect(&m, 0, 13);
    EXPECT_EQ(m.top, 33);
    EXPECT_EQ(m.bottom, 53);
}

}  // namespace
