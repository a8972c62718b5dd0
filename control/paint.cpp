// CCorvaneBase: the picture. The whole client area is rendered into an off-screen bitmap and
// copied to the screen in one block transfer: background, then the address, hex and
// character columns inside a clip two pixels wider than the text area.
#include <algorithm>
#include <string>

#include "control/CorvaneBase.h"
#include "control/hex_text.h"

static_assert(CCorvaneBase::ADDRESS_TEXT_SIZE == corvane::ADDRESS_TEXT_SIZE);

namespace {

// Client x of a content x: columns move left by the horizontal scroll offset. Formed in
// 32-bit two's complement like every other column position of the control.
std::int32_t ClientX(std::int32_t textLeft, std::int32_t contentX, std::uint32_t scrollX) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(textLeft) +
                                     static_cast<std::uint32_t>(contentX) - scrollX);
}

// The bytes of a row that can show between the clip's left and right edges, [first, last):
// byte j's cells start at left + j * cellWidth. Only these are spelled and drawn, so a
// single-line row of a very large buffer costs no more than a short one; the bytes left out
// lie wholly outside the clip.
struct ByteWindow {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

ByteWindow VisibleBytes(std::int32_t left, std::uint32_t count, std::int64_t cellWidth,
                        const RECT& clip) {
    if (cellWidth <= 0) return {0, count};
    const std::int64_t first = (std::int64_t{clip.left} - left) / cellWidth - 1;
    const std::int64_t last = (std::int64_t{clip.right} - left) / cellWidth + 2;
    const auto hold = [count](std::int64_t j) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(j, 0, count));
    };
    return {hold(first), hold(last)};
}

// A client x formed in 64 bits, held just outside the clip: rectangle edges reaching far
// beyond it clip the same and stay within 32 bits.
std::int32_t HoldX(std::int64_t x, const RECT& clip) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(x, std::int64_t{clip.left} - 1, std::int64_t{clip.right} + 1));
}

// The outline's corners held a little outside the clip. Its edges are horizontal and
// vertical only, so what is filled and stroked inside the clip stays the same, and the
// raster never walks edges millions of pixels long.
void HoldOutline(POINT* points, int count, const RECT& clip) {
    constexpr LONG MARGIN = 4;
    for (int i = 0; i < count; ++i) {
        points[i].x = std::clamp(points[i].x, clip.left - MARGIN, clip.right + MARGIN);
        points[i].y = std::clamp(points[i].y, clip.top - MARGIN, clip.bottom + MARGIN);
    }
}

// The rows a paint draws: from the top row's first byte while a row's start does not pass
// the last drawn address. At most visibleRows + 1 rows; the extra one lies below the text
// area and is clipped away.
struct RowSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool any = false;
};

RowSpan RowsToDraw(std::uint32_t topRow, std::uint32_t bytesPerRow, std::uint32_t visibleRows,
                   std::uint32_t dataLength) {
    RowSpan span;
    if (bytesPerRow == 0 || dataLength == 0) return span;
    span.first = topRow * bytesPerRow;
    // 64-bit: the rows of a single-line control over more than 2 GiB must not wrap.
    const std::uint64_t last = std::uint64_t{span.first} + std::uint64_t{visibleRows} * bytesPerRow;
    span.last = last >= dataLength ? dataLength - 1 : static_cast<std::uint32_t>(last);
    span.any = span.first <= span.last;
    return span;
}

// Calls draw(rowStart, count, rowRect) for every drawn row; the rectangle spans the given
// column edges and moves down one line per row.
template <typename Draw>
void ForEachRow(const RowSpan& span, std::uint32_t bytesPerRow, std::uint32_t lineHeight,
                std::int32_t left, std::int32_t top, std::int32_t right, Draw draw) {
    if (!span.any) return;
    RECT row = {left, top, right, top + static_cast<std::int32_t>(lineHeight)};
    // 64-bit so that the last row of a buffer ending near 4 GiB cannot wrap to address 0.
    for (std::uint64_t start = span.first; start <= span.last; start += bytesPerRow) {
        const std::uint64_t stop = std::min<std::uint64_t>(start + bytesPerRow - 1, span.last);
        draw(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop - start + 1), row);
        ::OffsetRect(&row, 0, static_cast<int>(lineHeight));
    }
}

void FillSolid(CDC* dc, const RECT& rect, COLORREF color) {
    CBrush brush(color);
    dc->FillRect(&rect, &brush);
}

}  // namespace

void CCorvaneBase::OnPaint() {
    CPaintDC screen(this);  // the update region is not consulted: everything is redrawn

    CDC offscreen;
    offscreen.Attach(::CreateCompatibleDC(screen.GetSafeHdc()));
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(screen.GetSafeHdc(), width, height));
    CBitmap* previousBitmap = offscreen.SelectObject(&bitmap);
    CFont* previousFont = offscreen.SelectObject(&font);

    if (layoutDirty) {
        RecalculateLayout(&offscreen);
    }

    FillSolid(&offscreen, client, windowBackColor);

    // Two pixels into the side margins, so the highlight frame left of a hex column that
    // starts at the text area's edge stays visible; nothing above or below the text area.
    const RECT clipRect = PaintClip();
    CRgn clip;
    clip.Attach(::CreateRectRgnIndirect(&clipRect));
    offscreen.SelectClipRgn(&clip);

    if (showAddress) {
        DrawAddressColumn(&offscreen);
    }
    DrawHexColumn(&offscreen);
    if (showAscii) {
        DrawAsciiColumn(&offscreen);
    }

    screen.BitBlt(0, 0, width, height, &offscreen, 0, 0, SRCCOPY);

    offscreen.SelectObject(previousFont);
    offscreen.SelectObject(previousBitmap);
}

RECT CCorvaneBase::PaintClip() const {
    return RECT{textRect.left - 2, textRect.top, textRect.right + 2, textRect.bottom};
}

void CCorvaneBase::DrawAddressColumn(CDC* dc) {
    if (dataLength == 0 || data == nullptr) {
        return;
    }
    const std::int32_t left = ClientX(textRect.left, addressColumnX, scrollX);
    const std::int32_t right = left + addressColumnWidth - COLUMN_GAP;
    FillSolid(dc, RECT{left, textRect.top, right, textRect.bottom}, addressBackColor);

    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(addressTextColor);
    dc->SetBkColor(addressBackColor);

    const RowSpan span = RowsToDraw(topRow, bytesPerRow, visibleRows, dataLength);
    ForEachRow(span, bytesPerRow, lineHeight, left, textRect.top, right,
               [&](std::uint32_t rowStart, std::uint32_t, RECT& rowRect) {
                   char text[corvane::ADDRESS_TEXT_SIZE];
                   const std::size_t length =
                       corvane::FormatAddress(text, rowStart, addressColumnDigits);
                   dc->DrawText(text, static_cast<int>(length), &rowRect, ROW_TEXT_FORMAT);
               });
}

void CCorvaneBase::DrawHexColumn(CDC* dc) {
    if (dataLength == 0 || data == nullptr) {
        return;
    }
    const std::int32_t left = ClientX(textRect.left, hexColumnX, scrollX);
    const std::int32_t right = left + hexColumnWidth - COLUMN_GAP;
    FillSolid(dc, RECT{left, textRect.top, right, textRect.bottom}, hexBackColor);
    const RECT clip = PaintClip();

    // Bottom to top: background, highlight fill with its whole boundary, per row the digits,
    // the highlighted digits, the selection band and the selected digits, then the open
    // outline once more on top of everything.
    const bool highlightSet = HasHighlight();
    const bool selectionSet = HasSelection();
    POINT outline[8] = {};
    int outlineCount = 0;
    if (highlightSet) {
        const RECT firstRow = {left, textRect.top, right,
                               textRect.top + static_cast<std::int32_t>(lineHeight)};
        outlineCount = BuildHighlightOutline(firstRow, highlightBegin, highlightEnd, outline);
        HoldOutline(outline, outlineCount, clip);
        if (outlineCount > 0) {
            CBrush fill(highlightFillColor);
            CPen frame(PS_SOLID, 1, highlightFrameColor);
            CBrush* previousBrush = dc->SelectObject(&fill);
            CPen* previousPen = dc->SelectObject(&frame);
            dc->Polygon(outline, outlineCount);
            dc->SelectObject(previousPen);
            dc->SelectObject(previousBrush);
        }
    }

    dc->SetBkMode(TRANSPARENT);
    const bool focused = ::GetFocus() == GetSafeHwnd() && GetSafeHwnd() != nullptr;
    const bool showSelection = focused || IsMultiLine();
    const std::int64_t cell = charWidth;

    std::string text;
    const RowSpan span = RowsToDraw(topRow, bytesPerRow, visibleRows, dataLength);
    ForEachRow(span, bytesPerRow, lineHeight, left, textRect.top, right,
               [&](std::uint32_t rowStart, std::uint32_t count, RECT& rowRect) {
                   // The row text is spelled only for the bytes that can show; positions
                   // below are character positions of the whole row's text.
                   const ByteWindow shown = VisibleBytes(left, count, 3 * cell, clip);
                   text.clear();
                   corvane::AppendHexRow(text, data + rowStart + shown.first,
                                         shown.last - shown.first);
                   const std::uint64_t textFrom = 3 * std::uint64_t{shown.first};
                   const std::uint64_t textTo = textFrom + text.size();
                   const std::uint64_t rowLength = count == 0 ? 0 : 3 * std::uint64_t{count} - 1;
                   const auto charX = [&](std::uint64_t position) {
                       return std::int64_t{left} + static_cast<std::int64_t>(position) * cell;
                   };
                   // Draws the characters [from, to) of the row text in a rectangle whose
                   // left edge is the first of them and whose right edge is `clipRight`.
                   const auto drawRun = [&](std::uint64_t from, std::uint64_t to,
                                            std::int64_t clipRight) {
                       from = std::max(from, textFrom);
                       to = std::min(to, textTo);
                       if (from >= to) return;
                       // The window keeps the first character within a few cells of the clip.
                       RECT runRect = {static_cast<std::int32_t>(charX(from)), rowRect.top,
                                       HoldX(clipRight, clip), rowRect.bottom};
                       dc->DrawText(text.c_str() + (from - textFrom), static_cast<int>(to - from),
                                    &runRect, ROW_TEXT_FORMAT);
                   };

                   dc->SetTextColor(hexTextColor);
                   drawRun(0, rowLength, rowRect.right);

                   if (highlightSet) {
                       const corvane::RowRun run =
                           corvane::FindRowRun(rowStart, count, highlightBegin, highlightEnd);
                       if (run.set) {
                           dc->SetTextColor(highlightTextColor);
                           drawRun(run.start, run.start + corvane::RunLength(run, rowLength),
                                   rowRect.right);
                       }
                   }

                   if (selectionSet && showSelection) {
                       const corvane::RowRun run =
                           corvane::FindRowRun(rowStart, count, selectionBegin, selectionEnd);
                       if (run.set) {
                           const std::int64_t runLeft = charX(run.start);
                           const std::int64_t runRight = charX(run.end);
                           // The band leaves the row's top pixel line free and reaches one
                           // pixel past the last selected digit.
                           if (runRight + 1 > runLeft) {
                               const RECT band = {HoldX(runLeft, clip), rowRect.top + 1,
                                                  HoldX(runRight + 1, clip), rowRect.bottom};
                               FillSolid(dc, band, focused ? sysHighlightColor : sysButtonFaceColor);
                           }
                           if (runRight > runLeft) {
                               dc->SetTextColor(focused ? sysHighlightTextColor : sysWindowTextColor);
                               drawRun(run.start, run.start + corvane::RunLength(run, rowLength),
                                       runRight);
                           }
                       }
                   }
               });

    if (highlightSet && outlineCount > 0) {
        CPen frame(PS_SOLID, 1, highlightFrameColor);
        CPen* previousPen = dc->SelectObject(&frame);
        dc->Polyline(outline, outlineCount);
        dc->SelectObject(previousPen);
    }
}

void CCorvaneBase::DrawAsciiColumn(CDC* dc) {
    if (dataLength == 0 || data == nullptr) {
        return;
    }
    const std::int32_t left = ClientX(textRect.left, asciiColumnX, scrollX);
    const std::int32_t right = left + asciiColumnWidth;
    FillSolid(dc, RECT{left, textRect.top, right, textRect.bottom}, asciiBackColor);
    const RECT clip = PaintClip();

    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(asciiTextColor);
    dc->SetBkColor(asciiBackColor);

    std::string text;
    const RowSpan span = RowsToDraw(topRow, bytesPerRow, visibleRows, dataLength);
    ForEachRow(span, bytesPerRow, lineHeight, left, textRect.top, right,
               [&](std::uint32_t rowStart, std::uint32_t count, RECT& rowRect) {
                   // Only the characters that can show, from the first of them on.
                   const ByteWindow shown = VisibleBytes(left, count, charWidth, clip);
                   text.clear();
                   corvane::AppendCharRow(text, data + rowStart + shown.first,
                                          shown.last - shown.first);
                   RECT shownRect = rowRect;
                   shownRect.left = static_cast<std::int32_t>(
                       std::int64_t{left} + std::int64_t{shown.first} * charWidth);
                   dc->DrawText(text.c_str(), static_cast<int>(text.size()), &shownRect,
                                ROW_TEXT_FORMAT);
               });
}
