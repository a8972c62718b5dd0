// PNG snapshots: a picture of a top-level window, or of a headless surface's last presented
// pixels, written with libpng; and reading one back for comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/win/types.h"

namespace automation {

// An image in the hosts' pixel layout, 0x00RRGGBB, rows `width` apart.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Writes 8-bit RGB. False, with a message in `error` when given, when the file cannot be
// written or the picture is empty.
bool WritePng(const std::string& path, const host::PixelView& pixels, std::string* error = nullptr);
std::optional<Image> ReadPng(const std::string& path, std::string* error = nullptr);

// The last picture a headless surface presented.
bool WriteSurfacePng(const host::HeadlessHost& host, host::SurfaceId surface, const std::string& path,
                     std::string* error = nullptr);

// The current pixels of a top-level window (frame included) as drawn by the window system;
// on any host. Call after painting has happened (win::PumpPending).
bool WriteWindowPng(HWND topLevel, const std::string& path, std::string* error = nullptr);

}  // namespace automation
