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

std::int32_t CharsToPixels(std::uint32_t characters, std::uint32_t charWidth) {
    return static_cast<std::int32_t>(characters * charWidth);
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
    span.last = span.first + visibleRows * bytesPerRow;
    if (span.last >= dataLength) span.last = dataLength - 1;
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
    const RECT clipRect = {textRect.left - 2, textRect.top, textRect.right + 2, textRect.bottom};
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
                   const std::size_t length = corvane::FormatAddress(text, rowStart, addressDigits);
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

    std::string text;
    const RowSpan span = RowsToDraw(topRow, bytesPerRow, visibleRows, dataLength);
    ForEachRow(span, bytesPerRow, lineHeight, left, textRect.top, right,
               [&](std::uint32_t rowStart, std::uint32_t count, RECT& rowRect) {
                   text.clear();
                   corvane::AppendHexRow(text, data + rowStart, count);
                   const auto textLength = static_cast<std::uint32_t>(text.size());

                   dc->SetTextColor(hexTextColor);
                   dc->DrawText(text.c_str(), static_cast<int>(textLength), &rowRect,
                                ROW_TEXT_FORMAT);

                   if (highlightSet) {
                       const corvane::RowRun run =
                           corvane::FindRowRun(rowStart, count, highlightBegin, highlightEnd);
                       if (run.set) {
                           RECT runRect = rowRect;
                           runRect.left = left + CharsToPixels(run.start, charWidth);
                           dc->SetTextColor(highlightTextColor);
                           dc->DrawText(text.c_str() + std::min(run.start, textLength),
                                        static_cast<int>(corvane::RunLength(run, textLength)),
                                        &runRect, ROW_TEXT_FORMAT);
                       }
                   }

                   if (selectionSet && showSelection) {
                       const corvane::RowRun run =
                           corvane::FindRowRun(rowStart, count, selectionBegin, selectionEnd);
                       if (run.set) {
                           const std::int32_t runLeft = left + CharsToPixels(run.start, charWidth);
                           const std::int32_t runRight = left + CharsToPixels(run.end, charWidth);
                           // The band leaves the row's top pixel line free and reaches one
                           // pixel past the last selected digit.
                           const RECT band = {runLeft, rowRect.top + 1, runRight + 1, rowRect.bottom};
                           if (band.right > band.left) {
                               FillSolid(dc, band, focused ? sysHighlightColor : sysButtonFaceColor);
                           }
                           RECT runRect = {runLeft, rowRect.top, runRight, rowRect.bottom};
                           if (runRect.right > runRect.left) {
                               dc->SetTextColor(focused ? sysHighlightTextColor : sysWindowTextColor);
                               dc->DrawText(text.c_str() + std::min(run.start, textLength),
                                            static_cast<int>(corvane::RunLength(run, textLength)),
                                            &runRect, ROW_TEXT_FORMAT);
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

    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(asciiTextColor);
    dc->SetBkColor(asciiBackColor);

    std::string text;
    const RowSpan span = RowsToDraw(topRow, bytesPerRow, visibleRows, dataLength);
    ForEachRow(span, bytesPerRow, lineHeight, left, textRect.top, right,
               [&](std::uint32_t rowStart, std::uint32_t count, RECT& rowRect) {
                   text.clear();
                   corvane::AppendCharRow(text, data + rowStart, count);
                   dc->DrawText(text.c_str(), static_cast<int>(text.size()), &rowRect,
                                ROW_TEXT_FORMAT);
               });
}
