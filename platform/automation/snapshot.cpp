/*
 * Converts between rows of 0x00RRGGBB pixels and 8-bit RGB PNG files with libpng's simplified
 * interface. The surface and window writers only find their pixels and pass them as a view to
 * WritePng, which does the packing and writing. ReadPng goes the other way and gives rows without
 * padding. Failures come back as false or an empty optional, with the reason in the caller's
 * string if there is one.
 */
#include "platform/automation/snapshot.h"

#include <png.h>

#include <cstring>

#include "platform/win/desktop.h"

namespace automation {
namespace {

void Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
}

}  // namespace

bool WritePng(const std::string& path, const host::PixelView& view, std::string* error) {
    // The stride counts pixels, not bytes, and may exceed the width; a smaller one would make rows
    // overlap.
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0 || view.stride < view.width) {
        Fail(error, "the picture is empty");
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(view.width) * view.height * 3);
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.pixels + static_cast<std::size_t>(y) * view.stride;
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * view.width * 3;
        for (int x = 0; x < view.width; ++x) {
            // The top byte is dropped: 0x00C81020 becomes the bytes C8, 10, 20.
            out[3 * x] = static_cast<std::uint8_t>(row[x] >> 16);
            out[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
            out[3 * x + 2] = static_cast<std::uint8_t>(row[x]);
        }
    }
    png_image image;
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(view.width);
    image.height = static_cast<png_uint_32>(view.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), view.width * 3, nullptr)) {
        Fail(error, "cannot write " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

std::optional<Image> ReadPng(const std::string& path, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Fail(error, "cannot read " + path + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Set before PNG_IMAGE_SIZE, which works out the buffer from it; libpng then converts whatever
    // the file holds to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Without a background colour, transparent pixels are blended onto what the buffer holds, here
    // zeros, so onto black. A row stride of 0 means tightly packed rows.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        Fail(error, "cannot decode " + path + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // With no padding one index serves both buffers: at width 4, pixel (2, 1) is i = 6 and starts
    // at byte 18.
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                        static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return out;
}

bool WriteSurfacePng(const host::HeadlessHost& host, host::SurfaceId surface, const std::string& path,
                     std::string* error) {
    const host::HeadlessHost::SurfaceRecord* record = host.Surface(surface);
    if (record == nullptr) {
        Fail(error, "no such surface");
        return false;
    }
    return WritePng(path, host::PixelView{record->pixels.data(), record->width, record->height, record->width}, error);
}

bool WriteWindowPng(HWND topLevel, const std::string& path, std::string* error) {
    const std::optional<host::PixelView> pixels = win::PixelsOf(topLevel);
    if (!pixels) {
        Fail(error, "not a top-level window");
        return false;
    }
    return WritePng(path, *pixels, error);
}

}  // namespace automation
