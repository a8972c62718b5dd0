// Text output: background modes, DrawTextA clipping, alignment, prefixes and line breaking.
#include <string>

#include "platform/win/gdi/text_layout.h"
#include "platform/gfx/fonts/font_data.h"
#include "tests/platform/win/gdi_test_support.h"

namespace {

using gdi_test::MemoryCanvas;

constexpr COLORREF INK = RGB(0, 0, 200);
constexpr COLORREF BACK = RGB(200, 100, 0);

// Selects the fixed font, whose characters are 8 wide and 13 high, so the tests can work out text
// sizes by hand: three characters take 24 by 13 pixels.
class GdiText : public MemoryCanvas {
protected:
    void SetUp() override {
        MemoryCanvas::SetUp();
        oldFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        SetTextColor(dc, INK);
        SetBkColor(dc, BACK);
    }
    void TearDown() override {
        // The font is put back while the context still exists; the base TearDown deletes it.
        SelectObject(dc, oldFont);
        MemoryCanvas::TearDown();
    }
    // Leftmost and rightmost columns holding ink, -1 when none.
    std::pair<int, int> InkColumns() const {
        // `first` is set once, at the first inked column, while `last` moves on with each further
        // one. Gaps between glyphs therefore do not end the range.
        int first = -1, last = -1;
        for (int x = 0; x < W; ++x)
            if (Count(INK, RECT{x, 0, x + 1, H}) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    HGDIOBJ oldFont = nullptr;
};

TEST_F(GdiText, OpaqueFillsTheCellsTransparentDrawsGlyphsOnly) {
    SetBkMode(dc, OPAQUE);
    EXPECT_TRUE(TextOutA(dc, 2, 3, "0", 1));
    // One character cell at the output position: 2 + 8 = 10 and 3 + 13 = 16.
    const RECT cell{2, 3, 10, 16};
    EXPECT_GT(Count(INK, cell), 0);
    // Ink and background together fill all 104 pixels, so no paper shows through an opaque cell.
    EXPECT_EQ(Count(INK, cell) + Count(BACK, cell), 8 * 13);
    EXPECT_EQ(CountOutside(BACK, cell) + CountOutside(INK, cell), 0);
    Clear(PAPER);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 2, 3, "0", 1);
    EXPECT_EQ(Count(BACK), 0);
    EXPECT_EQ(Count(INK, cell) + Count(PAPER, cell), 8 * 13);
    EXPECT_GT(Count(INK, cell), 0);
}

TEST_F(GdiText, DrawTextClipsToItsRectangleUnlessNoClip) {
    SetBkMode(dc, OPAQUE);
    RECT r{0, 4, 16, 12};  // two characters wide, lower than a line
    // The string is 40 by 13 pixels but the rectangle only 16 by 8, so both the width and the
    // height have to be cut.
    DrawTextA(dc, "88888", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    const RECT clip{0, 4, 16, 12};
    EXPECT_GT(Count(INK, clip), 0);
    EXPECT_EQ(CountOutside(INK, clip) + CountOutside(BACK, clip), 0);
    Clear(PAPER);
    DrawTextA(dc, "88888", -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    EXPECT_GT(CountOutside(INK, clip), 0);
    // Five characters are exactly as wide as the canvas, and 4 + 13 = 17 stays above its bottom
    // edge. The whole text lands on the bitmap and can be counted.
    EXPECT_EQ(Count(INK) + Count(BACK), 5 * 8 * 13);
}

TEST_F(GdiText, CalcRectMeasuresWithoutDrawing) {
    // Starts empty and away from the origin, to show that measuring keeps left and top and moves
    // right and bottom.
    RECT r{3, 2, 3, 2};
    EXPECT_EQ(DrawTextA(dc, "abc", -1, &r, DT_SINGLELINE | DT_CALCRECT), 13);
    EXPECT_EQ(r.right, 3 + 24);
    EXPECT_EQ(r.bottom, 2 + 13);
    RECT m{0, 0, 0, 0};
    // The return value is the height of both lines, 2 * 13, while the width comes from the longer
    // one, the six letters of "longer".
    EXPECT_EQ(DrawTextA(dc, "ab\nlonger", -1, &m, DT_CALCRECT), 26);
    EXPECT_EQ(m.right, 6 * 8);
    EXPECT_EQ(Count(PAPER), W * H);
}

TEST_F(GdiText, WordBreakWrapsAtBlanks) {
    // "one two" takes 7 characters, but adding "three" would need 13. "three four" needs 10, one
    // too many, so the text makes three lines.
    RECT r{0, 0, 8 * 9, 0};  // nine characters per line
    EXPECT_EQ(DrawTextA(dc, "one two three four", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * 13);
    const auto& face = gfx::fonts::FixedFace8x13();
    const auto lines = win::gdi::LayoutText(face, "one two three four", DT_WORDBREAK, 8 * 9);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "one two");
    EXPECT_EQ(lines[1].text, "three");
    EXPECT_EQ(lines[2].text, "four");
    // A word wider than the line stays whole.
    const auto wide = win::gdi::LayoutText(face, "a extraordinarily b", DT_WORDBREAK, 8 * 4);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[1].text, "extraordinarily");
}

TEST_F(GdiText, PrefixesUnderlineAndDoubleAmpersandIsOne) {
    const auto& face = gfx::fonts::FixedFace8x13();
    const auto lines = win::gdi::LayoutText(face, "&File && &Edit", DT_SINGLELINE, 1000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "File & Edit");
    // Positions count in the text after the prefixes are taken out: in "File & Edit" the F is at 0
    // and the E at 7. The literal ampersand at 5 is not underlined.
    EXPECT_EQ(lines[0].underlined, (std::vector<std::size_t>{0, 7}));
    const auto raw = win::gdi::LayoutText(face, "&File", DT_SINGLELINE | DT_NOPREFIX, 1000);
    EXPECT_EQ(raw[0].text, "&File");
    EXPECT_TRUE(raw[0].underlined.empty());

    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, W, H};
    DrawTextA(dc, "&AB", -1, &r, DT_SINGLELINE);
    // The underline sits below the baseline (ascent 11) of the marked character only.
    EXPECT_EQ(Count(INK, RECT{0, 12, 8, 13}), 8);
    // The B in the second cell carries no mark, so its part of the same row stays free of ink.
    EXPECT_EQ(Count(INK, RECT{8, 12, 16, 13}), 0);
    SIZE one{}, two{};
    GetTextExtentPoint32A(dc, "&", 1, &one);
    RECT m{0, 0, 0, 0};
    // Measured with prefixes on, the pair is as wide as one ampersand; with DT_NOPREFIX below,
    // both count.
    DrawTextA(dc, "&&", -1, &m, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(m.right, one.cx);
    DrawTextA(dc, "&&", -1, &m, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    GetTextExtentPoint32A(dc, "&&", 2, &two);
    EXPECT_EQ(m.right, two.cx);
}

TEST_F(GdiText, ExpandedTabsReachTheNextEighthCharacter) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, "ab\tc", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    // The tab moves from column 2 to column 8, and the "c" after it fills one more cell: 72
    // pixels.
    EXPECT_EQ(r.right, 8 * 8 + 8);
    const auto& face = gfx::fonts::FixedFace8x13();
    const auto lines = win::gdi::LayoutText(face, "&a\tb", DT_SINGLELINE | DT_EXPANDTABS, 1000);
    // The prefix takes no column, so the tab after "a" becomes seven blanks and "b" lands at index
    // 8.
    EXPECT_EQ(lines[0].text, "a       b");
    EXPECT_EQ(lines[0].underlined, (std::vector<std::size_t>{0}));
}

TEST_F(GdiText, LinesBreakAtNewlinesUnlessSingleLine) {
    const auto& face = gfx::fonts::FixedFace8x13();
    // "\r\n" counts as one break; taken as two it would give a fourth line.
    EXPECT_EQ(win::gdi::LayoutText(face, "a\nb\r\nc", 0, 100).size(), 3u);
    EXPECT_EQ(win::gdi::LayoutText(face, "a\nb", DT_SINGLELINE, 100).size(), 1u);
}

// The two characters span exactly 16 columns, so the two bounds together leave one possible place.
// For DT_CENTER that is (40 - 16) / 2 = 12 up to 27.
struct AlignCase {
    UINT format;
    int firstInkAtLeast;
    int lastInkAtMost;
};

class GdiTextAlign : public GdiText, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(GdiTextAlign, PlacesTheLineInItsRectangle) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, INK);  // the cells themselves show where the text lies
    RECT r{0, 0, W, H};
    DrawTextA(dc, "00", -1, &r, GetParam().format | DT_SINGLELINE);
    const auto [first, last] = InkColumns();
    // With ink as the background colour both cells are solid, which makes the span 2 * 8 whatever
    // the glyphs look like.
    EXPECT_EQ(last - first + 1, 16);
    EXPECT_GE(first, GetParam().firstInkAtLeast);
    EXPECT_LE(last, GetParam().lastInkAtMost);
}

INSTANTIATE_TEST_SUITE_P(Formats, GdiTextAlign,
                         ::testing::Values(AlignCase{DT_LEFT, 0, 15}, AlignCase{DT_CENTER, 12, 27},
                                           AlignCase{DT_RIGHT, 24, 39}));

TEST_F(GdiText, VerticalCentreOfASingleLine) {
    SetBkMode(dc, OPAQUE);
    // (30 - 13) / 2 is 8 when rounded down, so the line covers rows 8 to 20 and row 21 is clear
    // again.
    RECT r{0, 0, W, H};  // 30 high: a 13-pixel line starts at 8
    DrawTextA(dc, "0", -1, &r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(Count(BACK, RECT{0, 0, W, 8}), 0);
    EXPECT_GT(Count(BACK, RECT{0, 8, W, 9}), 0);
    EXPECT_EQ(Count(BACK, RECT{0, 21, W, H}), 0);
}

}  // namespace
