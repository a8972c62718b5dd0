// The control's picture, checked on pixels at the places its layout predicts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/display_list.h"
#include "tests/control/control_probe.h"

namespace controltest {
namespace {

// The control's client area as painted, read back pixel by pixel.
class Picture {
public:
    Picture(HWND hwnd, int width, int height) : width_(width), height_(height) {
        pixels_.resize(static_cast<std::size_t>(width) * height);
        HDC dc = ::GetDC(hwnd);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels_[static_cast<std::size_t>(y) * width + x] = ::GetPixel(dc, x, y);
            }
        }
        ::ReleaseDC(hwnd, dc);
    }

    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

    // How many pixels of the rectangle have the colour.
    int Count(const RECT& r, COLORREF color) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (At(x, y) == color) ++n;
            }
        }
        return n;
    }

    // True when every pixel of the rectangle has the colour.
    bool All(const RECT& r, COLORREF color) const {
        return Count(r, color) == (r.right - r.left) * (r.bottom - r.top);
    }

    // The pixels of a rectangle, for comparing glyph cells.
    std::vector<COLORREF> Cells(const RECT& r) const {
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) out.push_back(At(x, y));
        }
        return out;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<COLORREF> pixels_;
};

class PaintTest : public ControlTest {
protected:
    // 8 bytes per row with a 4-digit address and the character column: with the 8 x 13
    // stock font the columns need exactly 290 pixels, the text area of a 300-pixel client,
    // and 64 bytes fill 8 of the 110 pixels' 8 full rows: no scroll bar appears.
    // The settings are made before the window exists, so no scroll bar ever appears.
    void SetUpColumns(DWORD style = MULTI_LINE) {
        NewControl();
        control->SetRowWidth(8, false, false);
        control->SetAddressDigits(4, false);
        control->ShowAddressColumn(true, false);
        control->ShowAsciiColumn(true, false);
        CreateWindowFor(style, 300, 120);
        BindOwnAddresses(64);
    }

    Picture Paint() {
        Repaint();
        RECT client;
        ::GetClientRect(ControlHwnd(), &client);
        return Picture(ControlHwnd(), client.right, client.bottom);
    }

    // Client x of a content x.
    int X(int contentX) const {
        return control->textRect.left + contentX - static_cast<int>(control->scrollX);
    }
    int HexLeft() const { return X(control->hexColumnX); }
    int RowTop(int k) const { return control->textRect.top + k * static_cast<int>(control->lineHeight); }
    int W() const { return static_cast<int>(control->charWidth); }
    int H() const { return static_cast<int>(control->lineHeight); }

    // The cell of character position `pos` of the hex text in visible row k.
    RECT HexCell(int k, int pos) const {
        return RECT{HexLeft() + pos * W(), RowTop(k), HexLeft() + (pos + 1) * W(), RowTop(k) + H()};
    }
};

TEST_F(PaintTest, LayoutUsesTheEightByThirteenFont) {
    SetUpColumns();
    EXPECT_EQ(control->charWidth, 8u);
    EXPECT_EQ(control->lineHeight, 13u);
    EXPECT_EQ(control->textRect.left, 5);
    EXPECT_EQ(control->textRect.right, 295);
    EXPECT_EQ(control->maxScrollX, 0u);
    EXPECT_EQ(control->maxTopRow, 0u);
}

// The whole control is repainted every time, but only what changed reaches the host: a
// repaint of the same picture presents nothing, a typed digit the rows of its byte, and the
// host's picture is the control's either way.
TEST_F(PaintTest, ARepaintHandsTheHostOnlyWhatChanged) {
    SetUpColumns();
    FocusControl();
    control->PlaceCaret(9, true);
    // Painted and presented, as the program's loop does when it runs dry.
    const auto show = [&] {
        Repaint();
        win::PumpPending();
    };
    show();
    const host::HeadlessHost::SurfaceRecord* shown = host.Surface(surroundings.Surface());
    ASSERT_NE(shown, nullptr);
    const int presents = shown->presentCount;
    ASSERT_GT(presents, 0);
    show();
    EXPECT_EQ(shown->presentCount, presents) << "an unchanged picture was presented again";

    const RECT before = HexCell(1, 3);
    const std::vector<COLORREF> cellBefore = Picture(ControlHwnd(), 300, 120).Cells(before);
    Char('7');
    win::PumpPending();
    ASSERT_GT(shown->presentCount, presents);
    // Address 9 is in the second row: what was presented starts there and spans at most the
    // two bands of rows the copy out of the control's picture composes around it, not the
    // whole control.
    const host::Rect d = shown->lastDirty;
    EXPECT_GE(d.top, RowTop(1));
    EXPECT_LE(d.bottom - d.top, 2 * gfx::DisplayList::BAND_ROWS);
    EXPECT_LT(d.bottom, 120 / 2);
    EXPECT_LT(d.left, before.right);
    EXPECT_GT(d.right, before.left);
    EXPECT_NE(Picture(ControlHwnd(), 300, 120).Cells(before), cellBefore);
    // Without the caret, which the host's picture shows inverted.
    ::HideCaret(ControlHwnd());
    win::PumpPending();
    const auto asHostPixel = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 300; x += 5)
            ASSERT_EQ(host.PixelAt(surroundings.Surface(), x, y), asHostPixel(PixelAt(x, y))) << x << "," << y;
}

TEST_F(PaintTest, NothingBoundShowsOnlyTheWindowColour) {
    CreateControl(MULTI_LINE, 300, 120);
    control->ShowAddressColumn(true, false);
    control->ShowAsciiColumn(true, false);
    const Picture picture = Paint();
    EXPECT_TRUE(picture.All(RECT{0, 0, picture.Width(), picture.Height()}, control->windowBackColor));
}

TEST_F(PaintTest, EmptyOwnedBufferShowsOnlyTheWindowColour) {
    CreateControl(MULTI_LINE, 300, 120);
    const std::uint8_t byte = 0;
    control->SetDataCopy(&byte, 0, true);
    const Picture picture = Paint();
    EXPECT_TRUE(picture.All(RECT{0, 0, picture.Width(), picture.Height()}, control->windowBackColor));
}

TEST_F(PaintTest, MarginsAndGapsKeepTheWindowColour) {
    SetUpColumns();
    const Picture picture = Paint();
    const RECT& t = control->textRect;
    const COLORREF back = control->windowBackColor;
    // Above and below the text area, across the whole width.
    EXPECT_TRUE(picture.All(RECT{0, 0, picture.Width(), t.top}, back));
    EXPECT_TRUE(picture.All(RECT{0, t.bottom, picture.Width(), picture.Height()}, back));
    // Left and right margins beyond the two pixels the clip allows.
    EXPECT_TRUE(picture.All(RECT{0, 0, t.left - 2, picture.Height()}, back));
    EXPECT_TRUE(picture.All(RECT{t.right + 2, 0, picture.Width(), picture.Height()}, back));
    // The gaps behind the address and the hex column.
    const int addressRight = X(control->addressColumnX) + control->addressColumnWidth - CCorvaneBaseProbe::COLUMN_GAP;
    EXPECT_TRUE(picture.All(RECT{addressRight, t.top, HexLeft(), t.bottom}, back));
    const int hexRight = HexLeft() + control->hexColumnWidth - CCorvaneBaseProbe::COLUMN_GAP;
    EXPECT_TRUE(picture.All(RECT{hexRight, t.top, X(control->asciiColumnX), t.bottom}, back));
}

TEST_F(PaintTest, ColumnBackgroundsFillTheTextAreaHeight) {
    SetUpColumns();
    const Picture picture = Paint();
    const RECT& t = control->textRect;
    // Below the last row of data (8 rows of 8 bytes) only the backgrounds are drawn.
    const int belowRows = RowTop(8);
    ASSERT_LT(belowRows, t.bottom);
    const int addressLeft = X(control->addressColumnX);
    const int addressRight = addressLeft + control->addressColumnWidth - CCorvaneBaseProbe::COLUMN_GAP;
    const int hexRight = HexLeft() + control->hexColumnWidth - CCorvaneBaseProbe::COLUMN_GAP;
    const int asciiLeft = X(control->asciiColumnX);
    const int asciiRight = asciiLeft + control->asciiColumnWidth;
    EXPECT_TRUE(picture.All(RECT{addressLeft, belowRows, addressRight, t.bottom}, control->addressBackColor));
    EXPECT_TRUE(picture.All(RECT{HexLeft(), belowRows, hexRight, t.bottom}, control->hexBackColor));
    EXPECT_TRUE(picture.All(RECT{asciiLeft, belowRows, asciiRight, t.bottom}, control->asciiBackColor));
    // The text of each column in its own colour, on its own background.
    const RECT addressRow0 = {addressLeft, RowTop(0), addressRight, RowTop(1)};
    EXPECT_GT(picture.Count(addressRow0, control->addressTextColor), 0);
    EXPECT_GT(picture.Count(addressRow0, control->addressBackColor), 0);
    const RECT hexRow0 = {HexLeft(), RowTop(0), hexRight, RowTop(1)};
    EXPECT_GT(picture.Count(hexRow0, control->hexTextColor), 0);
    EXPECT_GT(picture.Count(hexRow0, control->hexBackColor), 0);
    const RECT asciiRow4 = {asciiLeft, RowTop(4), asciiRight, RowTop(5)};  // bytes 0x20..0x27
    EXPECT_GT(picture.Count(asciiRow4, control->asciiTextColor), 0);
    // The blank between two digit pairs holds no glyph.
    EXPECT_TRUE(picture.All(HexCell(0, 2), control->hexBackColor));
}

TEST_F(PaintTest, NonPrintableBytesShowAsDots) {
    CreateControl(MULTI_LINE, 300, 120);
    control->SetRowWidth(8, false, false);
    control->ShowAsciiColumn(true, false);
    // Byte 0 is a real '.', then bytes that must look the same, then a letter that must not.
    std::uint8_t bytes[8] = {0x2E, 0x00, 0x1F, 0x7F, 0x80, 0xFF, 0x26, 0x41};
    control->SetDataCopy(bytes, 8, true);
    Pump();
    const Picture picture = Paint();
    auto cell = [&](int j) {
        const int left = X(control->asciiColumnX) + j * W();
        return RECT{left, RowTop(0), left + W(), RowTop(1)};
    };
    const auto dot = picture.Cells(cell(0));
    ASSERT_GT(picture.Count(cell(0), control->asciiTextColor), 0);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(picture.Cells(cell(j)), dot) << "byte " << j;
    }
    EXPECT_NE(picture.Cells(cell(6)), dot);  // the ampersand shows as itself
    EXPECT_GT(picture.Count(cell(6), control->asciiTextColor), 0);
    EXPECT_NE(picture.Cells(cell(7)), dot);
}

TEST_F(PaintTest, HighlightIsFilledAndFramed) {
    SetUpColumns();
    control->HighlightRange(2, 5, false, true);
    const Picture picture = Paint();
    const int L = HexLeft();
    const int T = control->textRect.top;
    // A one-row section: from two pixels left of byte 2's high digit to two pixels right of
    // byte 5's low digit, over row 0.
    const int x0 = L + 3 * 2 * W() - 2;
    const int xe = L + (3 * 6 - 1) * W() + 2;
    const COLORREF frame = control->highlightFrameColor;
    EXPECT_EQ(picture.At(x0, T), frame);
    EXPECT_EQ(picture.At(xe, T), frame);
    EXPECT_EQ(picture.At(x0, T + H()), frame);
    EXPECT_EQ(picture.At(xe, T + H()), frame);
    EXPECT_EQ(picture.At((x0 + xe) / 2, T), frame);
    EXPECT_EQ(picture.At((x0 + xe) / 2, T + H()), frame);
    EXPECT_EQ(picture.At(x0, T + H() / 2), frame);
    EXPECT_EQ(picture.At(xe, T + H() / 2), frame);
    // Inside: the fill, with the blanks between the pairs showing nothing but the fill.
    EXPECT_TRUE(picture.All(RECT{L + 8 * W(), T + 1, L + 9 * W(), T + H()}, control->highlightFillColor));
    // Highlighted digits in their own colour; none of the plain digit colour inside.
    const RECT inside = {x0 + 1, T + 1, xe, T + H()};
    EXPECT_GT(picture.Count(inside, control->highlightTextColor), 0);
    EXPECT_EQ(picture.Count(inside, control->hexTextColor), 0);
    EXPECT_EQ(picture.Count(inside, control->hexBackColor), 0);
    // Outside the section nothing of it.
    const RECT before = {L, T, x0, T + H()};
    EXPECT_EQ(picture.Count(before, control->highlightFillColor), 0);
    EXPECT_EQ(picture.Count(before, control->highlightTextColor), 0);
    EXPECT_GT(picture.Count(before, control->hexTextColor), 0);
    // The next row is untouched.
    const RECT row1 = {L, T + H() + 1, L + 23 * W(), T + 2 * H()};
    EXPECT_EQ(picture.Count(row1, control->highlightFillColor), 0);
}

TEST_F(PaintTest, HighlightOutlineReachesTwoPixelsIntoTheLeftMargin) {
    // Without an address column the hex column starts at the text area's edge; the frame's
    // left side lies two pixels left of it and stays visible inside the clip.
    CreateControl(MULTI_LINE, 300, 120);
    control->SetRowWidth(8, false, false);
    BindOwnAddresses(64);
    control->HighlightRange(2, 20, false, true);
    const Picture picture = Paint();
    const int L = HexLeft();
    ASSERT_EQ(L, control->textRect.left);
    const int y = RowTop(1) + H() / 2;  // a full row inside the section
    EXPECT_EQ(picture.At(L - 2, y), control->highlightFrameColor);
    EXPECT_EQ(picture.At(L - 3, y), control->windowBackColor);
    EXPECT_EQ(picture.At(L - 1, y), control->highlightFillColor);
    // The right side of a section over several rows lies at R + 1.
    const int R = L + (3 * 8 - 1) * W();
    EXPECT_EQ(picture.At(R + 1, y), control->highlightFrameColor);
    EXPECT_EQ(picture.At(R + 2, y), control->windowBackColor);
}

class ScrolledHighlightTest : public PaintTest {
protected:
    // 8 bytes per row, scrolled so that address 80 is on the top row.
    void SetUp() override {
        NewControl();
        control->SetRowWidth(8, false, false);
        CreateWindowFor(MULTI_LINE, 300, 120);
        BindOwnAddresses(4096);
        control->SetTopRow(10, true);
        ASSERT_EQ(control->topRow, 10u);
    }
    RECT HexColumn() const {
        return RECT{HexLeft() - 2, control->textRect.top, HexLeft() + 23 * W() + 3, control->textRect.bottom};
    }
};

TEST_F(ScrolledHighlightTest, SectionStartingAboveTheTopRow) {
    control->HighlightRange(40, 100, false, true);
    const Picture picture = Paint();
    const RECT& t = control->textRect;
    // The visible rows 0 and 1 are inside the section from position 0 on.
    EXPECT_GT(picture.Count(HexCell(0, 0), control->highlightTextColor), 0);
    EXPECT_EQ(picture.Count(HexCell(0, 0), control->hexTextColor), 0);
    EXPECT_EQ(picture.At(HexLeft() - 2, RowTop(1) + 4), control->highlightFrameColor);
    EXPECT_EQ(picture.At(HexLeft() + 23 * W() + 1, RowTop(0) + 4), control->highlightFrameColor);
    // Nothing of the outline above the text area.
    EXPECT_TRUE(picture.All(RECT{0, 0, picture.Width(), t.top}, control->windowBackColor));
    // Address 100 is byte 4 of visible row 2; row 3 is outside the section.
    EXPECT_GT(picture.Count(HexCell(2, 12), control->highlightTextColor), 0);
    EXPECT_EQ(picture.Count(HexCell(2, 15), control->highlightTextColor), 0);
    EXPECT_EQ(picture.Count(RECT{HexLeft(), RowTop(3) + 1, HexLeft() + 23 * W(), RowTop(4)},
                            control->highlightFillColor), 0);
}

TEST_F(ScrolledHighlightTest, SectionsOutsideTheVisibleRowsDrawNothing) {
    for (const auto& range : {std::pair<std::uint32_t, std::uint32_t>{0, 79},
                             std::pair<std::uint32_t, std::uint32_t>{600, 700}}) {
        control->HighlightRange(range.first, range.second, false, true);
        const Picture picture = Paint();
        EXPECT_EQ(picture.Count(HexColumn(), control->highlightFillColor), 0) << range.first;
        EXPECT_EQ(picture.Count(HexColumn(), control->highlightFrameColor), 0) << range.first;
        EXPECT_EQ(picture.Count(HexColumn(), control->highlightTextColor), 0) << range.first;
    }
}

TEST_F(PaintTest, HighlightWithOneEndSetIsNotDrawn) {
    SetUpColumns();
    control->HighlightRange(2, CCorvaneBase::NO_ADDRESS, false, true);
    const Picture picture = Paint();
    const RECT hex = {HexLeft() - 2, control->textRect.top, HexLeft() + 23 * W() + 3, control->textRect.bottom};
    EXPECT_EQ(picture.Count(hex, control->highlightFillColor), 0);
    EXPECT_EQ(picture.Count(hex, control->highlightFrameColor), 0);
    EXPECT_EQ(picture.Count(hex, control->highlightTextColor), 0);
}

struct BandCase {
    const char* name;
    DWORD style;
    bool focused;
    bool bandShown;
};

class SelectionBandTest : public PaintTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SelectionBandTest, BandColoursAndExtent) {
    const BandCase& c = GetParam();
    SetUpColumns(c.style);
    if (c.focused) {
        FocusControl();
    } else {
        ::SetFocus(parent);
        Pump();
    }
    ASSERT_EQ(::GetFocus() == ControlHwnd(), c.focused);
    control->SelectRange(1, 2, false, true);
    const Picture picture = Paint();

    const int L = HexLeft();
    const int T = RowTop(0);
    const COLORREF band = c.focused ? control->sysHighlightColor : control->sysButtonFaceColor;
    const COLORREF digits = c.focused ? control->sysHighlightTextColor : control->sysWindowTextColor;
    ASSERT_NE(band, control->hexBackColor);
    const int bottomLine = T + H() - 1;  // below every digit glyph
    if (!c.bandShown) {
        EXPECT_EQ(picture.Count(RECT{L, T, L + 23 * W(), T + H()}, band), 0);
        EXPECT_EQ(picture.At(L + 3 * W(), bottomLine), control->hexBackColor);
        return;
    }
    // From byte 1's high digit (position 3) to one pixel past byte 2's low digit (position 8).
    EXPECT_EQ(picture.At(L + 3 * W(), bottomLine), band);
    EXPECT_EQ(picture.At(L + 8 * W(), bottomLine), band);
    EXPECT_EQ(picture.At(L + 8 * W() + 1, bottomLine), control->hexBackColor);
    EXPECT_EQ(picture.At(L + 3 * W() - 1, bottomLine), control->hexBackColor);
    // The row's top pixel line stays uncovered (checked over the blank between the pairs).
    EXPECT_EQ(picture.At(L + 5 * W() + 3, T), control->hexBackColor);
    EXPECT_EQ(picture.At(L + 5 * W() + 3, T + 1), band);
    // Selected digits in the selection's text colour, none in the plain digit colour.
    const RECT selected = {L + 3 * W(), T, L + 8 * W(), T + H()};
    EXPECT_GT(picture.Count(selected, digits), 0);
    EXPECT_EQ(picture.Count(selected, control->hexTextColor), 0);
    // Only the hex column marks the selection.
    const RECT ascii = {X(control->asciiColumnX), T, X(control->asciiColumnX) + 8 * W(), T + H()};
    EXPECT_EQ(picture.Count(ascii, band), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SelectionBandTest,
    ::testing::Values(BandCase{"MultiLineFocused", ControlTest::MULTI_LINE, true, true},
                      BandCase{"MultiLineUnfocused", ControlTest::MULTI_LINE, false, true},
                      BandCase{"SingleLineFocused", ControlTest::SINGLE_LINE, true, true},
                      BandCase{"SingleLineUnfocused", ControlTest::SINGLE_LINE, false, false}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(PaintTest, HexColumnStacksBandOverFillAndFrameOverBand) {
    SetUpColumns();
    FocusControl();
    control->HighlightRange(2, 5, false, false);
    control->SelectRange(3, 6, false, true);  // runs past the highlight's right side
    const Picture picture = Paint();
    const int L = HexLeft();
    const int T = RowTop(0);
    const int xe = L + (3 * 6 - 1) * W() + 2;  // the highlight's right side
    const COLORREF band = control->sysHighlightColor;
    // The band covers the fill (over the blank between bytes 3 and 4) ...
    EXPECT_EQ(picture.At(L + 11 * W() + 3, T + H() - 1), band);
    // ... but not the row's top line, where the fill and the frame's top edge show.
    EXPECT_EQ(picture.At(L + 11 * W() + 3, T), control->highlightFrameColor);
    // The open outline is drawn last, over the band.
    EXPECT_EQ(picture.At(xe, T + 5), control->highlightFrameColor);
    EXPECT_EQ(picture.At(xe + 1, T + H() - 1), band);
    // Highlighted but unselected digits (byte 2) keep the highlight's text colour; selected
    // ones take the selection's.
    EXPECT_GT(picture.Count(RECT{L + 6 * W(), T + 1, L + 8 * W(), T + H()}, control->highlightTextColor), 0);
    EXPECT_EQ(picture.Count(RECT{L + 9 * W(), T + 1, L + 11 * W(), T + H()}, control->highlightTextColor), 0);
    EXPECT_GT(picture.Count(RECT{L + 9 * W(), T + 1, L + 11 * W(), T + H()}, control->sysHighlightTextColor), 0);
}

TEST_F(PaintTest, SelectionOverTwoRowsEndsAtTheRowEnd) {
    SetUpColumns();
    FocusControl();
    control->SelectRange(5, 10, false, true);  // row 0 from byte 5, row 1 up to byte 2
    const Picture picture = Paint();
    const int L = HexLeft();
    const COLORREF band = control->sysHighlightColor;
    const int line0 = RowTop(0) + H() - 1;
    const int line1 = RowTop(1) + H() - 1;
    EXPECT_EQ(picture.At(L + 15 * W(), line0), band);
    EXPECT_EQ(picture.At(L + 15 * W() - 1, line0), control->hexBackColor);
    EXPECT_EQ(picture.At(L + 23 * W(), line0), band);  // one pixel right of the last digit
    EXPECT_EQ(picture.At(L, line1), band);
    EXPECT_EQ(picture.At(L + 8 * W(), line1), band);
    EXPECT_EQ(picture.At(L + 8 * W() + 1, line1), control->hexBackColor);
}

TEST_F(PaintTest, RowsBelowTheTextAreaAreClipped) {
    // More rows than fit: the extra row drawn below the text area must not show.
    CreateControl(MULTI_LINE, 300, 120);
    control->SetRowWidth(8, false, false);
    control->ShowAddressColumn(true, false);
    BindOwnAddresses(4096);
    const Picture picture = Paint();
    ASSERT_GT(control->maxTopRow, 0u);
    const RECT& t = control->textRect;
    EXPECT_TRUE(picture.All(RECT{0, t.bottom, picture.Width(), picture.Height()}, control->windowBackColor));
    EXPECT_TRUE(picture.All(RECT{0, 0, picture.Width(), t.top}, control->windowBackColor));
    // The partial last row shows the top part of its digits.
    ASSERT_LT(control->fullRows, control->visibleRows);
    const RECT partial = {HexLeft(), RowTop(static_cast<int>(control->fullRows)), t.right, t.bottom};
    EXPECT_GT(picture.Count(partial, control->hexTextColor), 0);
}

// The column is as wide as the last address needs when the digits asked for are fewer, so
// that no address is cut: with 2 digits asked for and 512 bytes, every address has three.
TEST_F(PaintTest, AddressColumnWidensToTheDigitsOfTheLastAddress) {
    CreateControl(MULTI_LINE, 300, 120);
    control->SetAddressDigits(2, false);
    control->ShowAddressColumn(true, false);
    BindOwnAddresses(512);
    EXPECT_EQ(control->addressColumnWidth, 3 * W() + control->COLUMN_GAP);
    EXPECT_EQ(control->hexColumnX, 3 * W() + control->COLUMN_GAP);
    // The address column's background ends where three digits end, and the hex column
    // begins after the gap.
    const Picture top = Paint();
    const int left = X(control->addressColumnX);
    const int y = control->textRect.bottom - 1;
    EXPECT_EQ(top.At(left + 3 * W() - 1, y), control->addressBackColor);
    EXPECT_EQ(top.At(left + 3 * W(), y), control->windowBackColor);
    EXPECT_EQ(top.At(HexLeft(), y), control->hexBackColor);
    auto digit = [&](const Picture& p, int k, int d) {
        return p.Cells(RECT{left + d * W(), RowTop(k), left + (d + 1) * W(), RowTop(k) + H()});
    };
    // Row 1 is address 0x010: "010"; after scrolling row 16 to the top, it is 0x100: "100".
    control->SetTopRow(16, true);
    ASSERT_EQ(control->topRow, 16u);
    const Picture scrolled = Paint();
    EXPECT_EQ(digit(scrolled, 0, 0), digit(top, 1, 1));  // '1'
    EXPECT_EQ(digit(scrolled, 0, 1), digit(top, 1, 0));  // '0'
    EXPECT_EQ(digit(scrolled, 0, 2), digit(top, 1, 0));  // '0', not cut off
    EXPECT_NE(digit(top, 1, 0), digit(top, 1, 1));
}

// Where the address fits the digits asked for, they set the width, also beyond the need.
TEST_F(PaintTest, AddressColumnKeepsTheDigitsAskedForWhereTheAddressFits) {
    struct Case {
        std::uint8_t asked;
        std::uint32_t length;
        int digits;
    };
    for (const Case c : {Case{8, 1000, 8}, Case{4, 0x10000, 4}, Case{4, 0x10001, 5}, Case{2, 1, 2},
                         Case{1, 0x20000, 5}, Case{0, 16, 1}}) {
        SCOPED_TRACE(testing::Message() << int{c.asked} << " digits, " << c.length << " bytes");
        CreateControl(MULTI_LINE, 300, 120);
        control->SetAddressDigits(c.asked, false);
        control->ShowAddressColumn(true, false);
        BindOwnAddresses(c.length);
        Pump();
        EXPECT_EQ(control->addressColumnWidth, c.digits * W() + control->COLUMN_GAP);
        EXPECT_EQ(control->addressDigits, c.asked);  // the setting itself stays
    }
}

TEST_F(PaintTest, ScrolledColumnsMoveLeftAndStayWithinTheClip) {
    CreateControl(MULTI_LINE, 300, 120);
    control->ShowAddressColumn(true, false);
    control->ShowAsciiColumn(true, false);
    BindOwnAddresses(64);  // 16 bytes per row: wider than the text area
    ASSERT_GT(control->maxScrollX, 20u);
    control->SetScrollX(20, true);
    const Picture picture = Paint();
    const RECT& t = control->textRect;
    ASSERT_EQ(control->scrollX, 20u);
    // The address column starts 20 pixels left of the text area; its background shows in
    // the two margin pixels the clip allows and not beyond.
    EXPECT_EQ(picture.At(t.left - 1, t.bottom - 1), control->addressBackColor);
    EXPECT_EQ(picture.At(t.left - 2, t.bottom - 1), control->addressBackColor);
    EXPECT_EQ(picture.At(t.left - 3, t.bottom - 1), control->windowBackColor);
    // The hex and character columns moved by the same 20 pixels.
    const int hexLeft = t.left + control->hexColumnX - 20;
    EXPECT_EQ(picture.At(hexLeft - 1, t.bottom - 1), control->windowBackColor);
    EXPECT_EQ(picture.At(hexLeft, t.bottom - 1), control->hexBackColor);
    control->SetScrollX(200, true);
    const Picture far = Paint();
    ASSERT_EQ(control->scrollX, 200u);
    const int asciiLeft = t.left + control->asciiColumnX - 200;
    ASSERT_LT(asciiLeft, t.right);
    EXPECT_EQ(far.At(asciiLeft - 1, t.bottom - 1), control->windowBackColor);
    EXPECT_EQ(far.At(asciiLeft, t.bottom - 1), control->asciiBackColor);
}

TEST_F(PaintTest, SingleLineRowLongerThanAnyTextBufferIsDrawnInFull) {
    // One row holds all 2000 bytes; scrolled to its end, the last pairs still show.
    CreateControl(SINGLE_LINE, 300, 20);
    std::vector<std::uint8_t> bytes(2000, 0x00);
    bytes.back() = 0x88;
    control->SetDataCopy(bytes.data(), 2000, true);
    Pump();
    ASSERT_EQ(control->bytesPerRow, 2000u);
    control->SetScrollX(control->maxScrollX, true);
    const Picture picture = Paint();
    // The last byte's digits end at the right edge of the text area.
    const int lastPairLeft = HexLeft() + 3 * 1999 * W();
    ASSERT_GE(lastPairLeft, 0);
    ASSERT_LT(lastPairLeft + 2 * W(), picture.Width() + 1);
    const RECT lastPair = {lastPairLeft, 0, lastPairLeft + 2 * W(), H()};
    EXPECT_GT(picture.Count(lastPair, control->hexTextColor), 0);
    // "88" and "00" differ.
    const RECT previousPair = {lastPairLeft - 3 * W(), 0, lastPairLeft - W(), H()};
    EXPECT_NE(picture.Cells(lastPair), picture.Cells(previousPair));
}

TEST_F(PaintTest, PaletteAndSystemColours) {
    CreateControl();
    EXPECT_EQ(control->windowBackColor, 0xD2D2D2u);
    EXPECT_EQ(control->hexBackColor, 0xBED2B4u);
    EXPECT_EQ(control->highlightFrameColor, 0xFFFF00u);
    EXPECT_EQ(control->sysWindowTextColor, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(control->sysButtonFaceColor, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(control->sysHighlightTextColor, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(control->sysHighlightColor, ::GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
}  // namespace controltest

namespace controltest {
namespace {

TEST_F(PaintTest, ZeroSizedControlPaintsAndRecovers) {
    CreateControl(MULTI_LINE, 0, 0);
    BindOwnAddresses(100);
    control->HighlightRange(3, 40, false, true);
    control->SelectRange(5, 6, false, true);
    Repaint();
    EXPECT_EQ(control->textRect.right, control->textRect.left);
    ::MoveWindow(ControlHwnd(), 0, 0, 200, 60, TRUE);
    Pump();
    const Picture picture = Paint();
    EXPECT_EQ(picture.At(0, 0), control->windowBackColor);
    EXPECT_GT(picture.Count(RECT{0, 0, picture.Width(), picture.Height()}, control->highlightFillColor), 0);
}

}  // namespace
}  // namespace controltest
