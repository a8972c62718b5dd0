// What the tests of writing only what differs compare a reported block with.
#pragma once

#include "platform/gfx/geometry.h"
#include "platform/gfx/pixel_buffer.h"

namespace gfxtest {

// The smallest block holding every pixel where two pictures of one size differ.
inline gfx::Rect ChangedBox(const gfx::PixelBuffer& a, const gfx::PixelBuffer& b) {
    gfx::Rect box{};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.Row(y)[x] != b.Row(y)[x]) box = gfx::Unite(box, gfx::Rect{x, y, x + 1, y + 1});
    return box;
}

}  // namespace gfxtest
