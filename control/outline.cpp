// CCorvaneBase: corner points of the highlighted section's shape in the hex column.
//
// The shape starts at the first highlighted byte, runs to the end of that row, covers the
// rows in between and ends after the last highlighted byte; only the visible rows matter.
// Everything is signed 32-bit with truncating division, so a section that starts above the
// top row yields negative row offsets and columns, which the steps below fold back.
#include "control/CorvaneBase.h"

int CCorvaneBase::BuildHighlightOutline(const RECT& rowRect, std::uint32_t begin,
                                        std::uint32_t end, POINT points[8]) const {
    const auto N = static_cast<std::int32_t>(bytesPerRow);
    if (N <= 0) {
        return 0;  // no layout pass yet: there are no rows to outline
    }
    const auto H = static_cast<std::int32_t>(lineHeight);
    const auto W = static_cast<std::int32_t>(charWidth);
    const std::int32_t L = rowRect.left;
    const std::int32_t T = rowRect.top;
    const std::int32_t R = rowRect.right;

    // Addresses relative to the first visible byte, wrapped to 32 bits as signed values.
    const std::uint32_t first = topRow * bytesPerRow;
    const auto b = static_cast<std::int32_t>(begin - first);
    const auto e = static_cast<std::int32_t>(end - first + 1u);

    std::int32_t beginRow = b / N;
    std::int32_t beginCol = b % N;
    std::int32_t endRow = e / N;
    std::int32_t endCol = e % N;

    if (e <= 0) {
        return 0;  // ends before the top row
    }
    if (static_cast<std::int64_t>(b) >= static_cast<std::int64_t>(visibleRows) * N) {
        return 0;  // begins below the visible rows
    }
    if (endRow == beginRow + 1 && endCol == 0) {
        endRow = beginRow;  // ends with the last byte of its first row
        endCol = N;
    }

    int count = 0;
    if (beginRow < -1) {
        points[count++] = {L - 2, T - 1};
    } else {
        if (beginCol < 0) {
            if (beginRow == 0) {
                beginCol += N;
                beginRow = -1;
            }
            if (beginCol < 0) {
                beginCol = 0;
            }
        }
        const std::int32_t x0 = L + 3 * beginCol * W - 2;
        const std::int32_t y0 = T + (beginRow + 1) * H;
        points[count++] = {x0, y0};
        points[count++] = {x0, y0 - H};
    }
    const std::int32_t firstY = points[0].y;
    const std::int32_t endTop = T + endRow * H;
    const std::int32_t xe = L + (3 * endCol - 1) * W + 2;

    if (beginRow == endRow) {
        points[count++] = {xe, endTop};
        points[count++] = {xe, endTop + H};
        return count;
    }

    points[count] = {R + 1, points[count - 1].y};
    ++count;
    points[count++] = {R + 1, endTop};
    if (endCol > 0) {
        points[count++] = {xe, endTop};
        points[count++] = {xe, endTop + H};
    }
    points[count] = {L - 2, points[count - 1].y};
    ++count;
    points[count++] = {L - 2, firstY};
    return count;
}
