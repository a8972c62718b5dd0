// CCorvaneBase: corner points of the highlighted section's shape in the hex column.
//
// The shape starts at the first highlighted byte, runs to the end of that row, covers the
// rows in between and ends after the last highlighted byte; only the visible rows matter.
// Everything is signed, with truncating division, so a section that starts above the
// top row yields negative row offsets and columns, which the steps below fold back.
#include <algorithm>
#include <limits>

#include "control/CorvaneBase.h"

namespace {

// A corner as the point it is drawn at. The corners are formed in 64 bits, because a
// single-line row of a very large buffer, or a section ending many rows below the top of a
// narrow layout, puts them beyond the 32-bit range; such a corner lies far outside the clip
// in any case, and the outline is made of horizontal and vertical edges only, so holding it
// at the range's end changes nothing that is drawn.
POINT Corner(std::int64_t x, std::int64_t y) {
    const auto hold = [](std::int64_t v) {
        return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max()));
    };
    return POINT{hold(x), hold(y)};
}

}  // namespace

int CCorvaneBase::BuildHighlightOutline(const RECT& rowRect, std::uint32_t begin,
                                        std::uint32_t end, POINT points[8]) const {
    if (bytesPerRow == 0) {
        return 0;  // no layout pass yet: there are no rows to outline
    }
    // Signed arithmetic with truncating division, in 64 bits so that no product overflows;
    // wherever the 32-bit results exist they are the same.
    const std::int64_t N = bytesPerRow;
    const std::int64_t H = lineHeight;
    const std::int64_t W = charWidth;
    const std::int64_t L = rowRect.left;
    const std::int64_t T = rowRect.top;
    const std::int64_t R = rowRect.right;

    // Addresses relative to the first visible byte.
    const std::int64_t first = std::int64_t{topRow} * N;
    const std::int64_t b = std::int64_t{begin} - first;
    const std::int64_t e = std::int64_t{end} - first + 1;

    std::int64_t beginRow = b / N;
    std::int64_t beginCol = b % N;
    std::int64_t endRow = e / N;
    std::int64_t endCol = e % N;

    if (e <= 0) {
        return 0;  // ends before the top row
    }
    if (b >= std::int64_t{visibleRows} * N) {
        return 0;  // begins below the visible rows
    }
    if (endRow == beginRow + 1 && endCol == 0) {
        endRow = beginRow;  // ends with the last byte of its first row
        endCol = N;
    }

    int count = 0;
    std::int64_t lastY = 0;
    if (beginRow < -1) {
        lastY = T - 1;
        points[count++] = Corner(L - 2, lastY);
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
        const std::int64_t x0 = L + 3 * beginCol * W - 2;
        const std::int64_t y0 = T + (beginRow + 1) * H;
        lastY = y0 - H;
        points[count++] = Corner(x0, y0);
        points[count++] = Corner(x0, lastY);
    }
    const std::int64_t firstY = beginRow < -1 ? T - 1 : T + (beginRow + 1) * H;
    const std::int64_t endTop = T + endRow * H;
    const std::int64_t xe = L + (3 * endCol - 1) * W + 2;

    if (beginRow == endRow) {
        points[count++] = Corner(xe, endTop);
        points[count++] = Corner(xe, endTop + H);
        return count;
    }

    points[count++] = Corner(R + 1, lastY);
    points[count++] = Corner(R + 1, endTop);
    lastY = endTop;
    if (endCol > 0) {
        points[count++] = Corner(xe, endTop);
        lastY = endTop + H;
        points[count++] = Corner(xe, lastY);
    }
    points[count++] = Corner(L - 2, lastY);
    points[count++] = Corner(L - 2, firstY);
    return count;
}
