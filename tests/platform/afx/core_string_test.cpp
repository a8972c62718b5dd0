// CString: formatting, concatenation, comparison, parts and direct buffer access.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/afx/string.h"

namespace {

// Pins down the string class by comparing results with literal text, lengths and positions. Each
// test builds its own strings and shares nothing with the others. Within a test the order matters
// where one string is edited step by step, since later expectations build on the earlier edits.
TEST(AfxString, FormatIsPrintfStyleAndReplacesTheContents) {
    CString s("old text");
    s.Format("%08X:%s:%d", 0x1A2Bu, "ab", -5);
    EXPECT_STREQ(s, "00001A2B:ab:-5");
    // Eight hex digits, a colon, two letters, a colon and two characters for -5: 8 + 1 + 2 + 1 + 2
    // = 14.
    EXPECT_EQ(s.GetLength(), 14);
    // Longer than any fixed buffer a thin implementation might use.
    CString big;
    big.Format("%0600d", 7);
    EXPECT_EQ(big.GetLength(), 600);
    EXPECT_EQ(big[599], '7');
    s.AppendFormat("+%c", 'z');
    EXPECT_STREQ(s, "00001A2B:ab:-5+z");
}

TEST(AfxString, ConcatenationWithStringsTextAndCharacters) {
    const CString a("Copy");
    CString b = a + "\t" + CString("Ctrl+C") + '!';
    EXPECT_STREQ(b, "Copy\tCtrl+C!");
    b += " more";
    b += '.';
    EXPECT_STREQ(b, "Copy\tCtrl+C! more.");
    EXPECT_STREQ("x" + a, "xCopy");
    // The cast picks the constructor taking text; a null pointer must give an empty string that
    // still reads as "".
    const CString fromNull(static_cast<LPCSTR>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_STREQ(fromNull, "");
}

TEST(AfxString, ComparisonIsByteWiseOrIgnoresAsciiCase) {
    const CString s("Paste");
    EXPECT_TRUE(s == "Paste");
    EXPECT_TRUE("Paste" == s);
    EXPECT_FALSE(s == "paste");
    EXPECT_TRUE(s != "paste");
    EXPECT_EQ(s.CompareNoCase("PASTE"), 0);
    // A string that is the start of a longer one sorts before it.
    EXPECT_LT(s.Compare("Pasteboard"), 0);
    EXPECT_GT(s.Compare("Apple"), 0);
    EXPECT_LT(CString("a"), CString("b"));
}

struct PartCase {
    const char* what;
    CString got;
    const char* expected;
};

TEST(AfxString, PartsAreClampedToTheString) {
    const CString s("0123456789");
    // A start below zero moves to 0 without shortening the count, so Mid(-2,3) gives "012" and not
    // "0". A start past the end or a negative count gives an empty string.
    const PartCase cases[] = {
        {"Mid(3)", s.Mid(3), "3456789"},
        {"Mid(3,2)", s.Mid(3, 2), "34"},
        {"Mid(8,10)", s.Mid(8, 10), "89"},
        {"Mid(20)", s.Mid(20), ""},
        {"Mid(-2,3)", s.Mid(-2, 3), "012"},
        {"Left(4)", s.Left(4), "0123"},
        {"Left(40)", s.Left(40), "0123456789"},
        {"Right(3)", s.Right(3), "789"},
        {"Right(-1)", s.Right(-1), ""},
    };
    for (const PartCase& c : cases) {
        EXPECT_STREQ(c.got, c.expected) << c.what;
    }
    EXPECT_EQ(s.Find('5'), 5);
    EXPECT_EQ(s.Find("78"), 7);
    // The only '5' is at index 5, before the start index 6.
    EXPECT_EQ(s.Find('5', 6), -1);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(CString("a/b/c").ReverseFind('/'), 3);
}

TEST(AfxString, EditingMembers) {
    CString s("  Hex Edit  ");
    s.Trim();
    EXPECT_STREQ(s, "Hex Edit");
    // Changing the case works on the object itself, so a copy is used and s stays "Hex Edit" for
    // the next steps.
    EXPECT_STREQ(CString(s).MakeUpper(), "HEX EDIT");
    EXPECT_STREQ(CString(s).MakeLower(), "hex edit");
    // Case counts: only the 'e' of "Hex" matches, not the 'E' of "Edit", hence one replacement.
    EXPECT_EQ(s.Replace("e", "E"), 1);
    EXPECT_STREQ(s, "HEx Edit");
    EXPECT_EQ(s.Replace(' ', '_'), 1);
    EXPECT_STREQ(s, "HEx_Edit");
    s.SetAt(0, 'h');
    EXPECT_EQ(s.GetAt(0), 'h');
}

TEST(AfxString, BufferAccessForCStyleFilling) {
    CString s;
    char* buffer = s.GetBuffer(16);
    std::strcpy(buffer, "filled");
    // Without an argument the length is taken from the terminator that strcpy wrote.
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "filled");
    EXPECT_EQ(s.GetLength(), 6);
    buffer = s.GetBuffer(0);
    // The buffer still holds "filled", so a terminator at index 3 leaves "fil" once the length is
    // measured again.
    buffer[3] = '\0';
    s.ReleaseBuffer(-1);
    EXPECT_STREQ(s, "fil");
    buffer = s.GetBufferSetLength(5);
    std::memcpy(buffer, "abcde", 5);
    // An explicit length needs no terminator in the buffer: two of the five bytes copied are kept.
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "ab");
}

}  // namespace
