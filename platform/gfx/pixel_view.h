// A view of 32-bit pixels that someone else owns: how a finished picture is handed over (to a
// host, to a PNG writer). Pixels are 0x00RRGGBB in native byte order (cairo's RGB24 layout),
// rows `stride` pixels apart.
#pragma once

#include <cstdint>

namespace gfx {

using Pixel = std::uint32_t;

struct PixelView {
    const Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

}  // namespace gfx
