// Data sources and data objects over the clipboard.
#include <cstring>
#include <string>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

// Makes a movable block of exactly the given bytes. `bytes` must not be empty, since a movable
// block of size 0 has no memory to lock. The caller owns the block until it hands it to a data
// source.
HGLOBAL Block(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// Takes the length from the block and not from a terminator, so zero bytes inside it and at its
// end are kept. The block is not freed.
std::string Read(HGLOBAL h) {
    const SIZE_T n = GlobalSize(h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string out(p, n);
    GlobalUnlock(h);
    return out;
}

TEST_F(AfxCoreTest, TwoFormatsRoundTripInTheOrderCached) {
    ASSERT_TRUE(AfxOleInit());
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    ASSERT_EQ(binary, RegisterClipboardFormatA("BinaryData"));
    auto* source = new COleDataSource;
    // The length 7 is given because the data holds zero bytes; without it the string would end
    // after the first byte.
    source->CacheGlobalData(binary, Block(std::string("\x03\x00\x00\x00\x41\x00\x42", 7)));
    // CF_TEXT data ends with a zero, so the 8 characters are stored as 9 bytes.
    source->CacheGlobalData(CF_TEXT, Block(std::string("41 00 42\0", 9)));
    source->SetClipboard();  // the clipboard owns the source from here on
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);

    COleDataObject data;
    EXPECT_FALSE(data.IsDataAvailable(binary));  // not attached yet
    ASSERT_TRUE(data.AttachClipboard());
    const std::vector<UINT> order = data.GetFormats();
    // At least two, not exactly two: Windows can offer further text formats that it converts from
    // CF_TEXT, listed after those placed.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], binary);
    EXPECT_EQ(order[1], CF_TEXT);
    EXPECT_TRUE(data.IsDataAvailable(binary));
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_FALSE(data.IsDataAvailable(RegisterClipboardFormatA("SomethingElse")));

    HGLOBAL got = data.GetGlobalData(binary);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(Read(got), std::string("\x03\x00\x00\x00\x41\x00\x42", 7));
    GlobalFree(got);  // a copy: freeing it leaves the clipboard's block intact
    got = data.GetGlobalData(binary);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(GlobalSize(got), 7u);
    GlobalFree(got);
    HGLOBAL text = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "41 00 42");
    GlobalUnlock(text);
    GlobalFree(text);
    EXPECT_EQ(data.GetGlobalData(RegisterClipboardFormatA("SomethingElse")), nullptr);
    data.Release();
    // The clipboard still holds the data, but a released object is no longer attached to it.
    EXPECT_EQ(data.GetGlobalData(binary), nullptr);
}

TEST_F(AfxCoreTest, NewSourceReplacesThePreviousContentsAndSource) {
    const UINT binary = RegisterClipboardFormatA("BinaryData");
    auto* first = new COleDataSource;
    first->CacheGlobalData(binary, Block("one"));
    first->CacheGlobalData(CF_TEXT, Block(std::string("one\0", 4)));
    first->SetClipboard();
    auto* second = new COleDataSource;
    second->CacheGlobalData(CF_TEXT, Block(std::string("two\0", 4)));
    second->CacheGlobalData(CF_TEXT, Block(std::string("three\0", 6)));  // replaces "two"
    second->SetClipboard();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), second);

    COleDataObject data;
    data.AttachClipboard();
    // Only the first source had this format, so finding it would mean that old and new contents
    // were mixed.
    EXPECT_FALSE(data.IsDataAvailable(binary));  // the earlier contents are gone
    HGLOBAL text = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "three");
    GlobalUnlock(text);
    GlobalFree(text);
    // Ends the source's ownership, while `data` stays attached and can still see the text.
    AfxOleTerm();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));  // the blocks stay with the clipboard
}

TEST_F(AfxCoreTest, SourceNeverPutOnTheClipboardFreesItsBlocks) {
    HGLOBAL block = Block("abc");
    {
        // The source may live on the stack here because SetClipboard is never called, so ownership
        // is not passed on and its destructor has to free the block.
        COleDataSource source;
        source.CacheGlobalData(CF_TEXT, block);
    }
    // GlobalSize returns 0 for a handle that is not valid.
    EXPECT_EQ(GlobalSize(block), 0u);  // freed: no longer a block
}

}  // namespace
