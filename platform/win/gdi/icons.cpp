// Icons: loaded from the program's icon resources (shared, one handle per resource) and
// drawn through their transparency mask.
#include <algorithm>
#include <cstdlib>

#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/gfx/raster.h"
#include "platform/win/internal/icon_pictures.h"
#include "platform/win/metrics.h"
#include "platform/win/resource.h"

using namespace win::gdi;

namespace {

// The stand-in for IDI_APPLICATION when the program has no icon of that id: a small window
// with a title bar.
const win::IconResource& ApplicationIcon() {
    // Built on first use and then kept for the life of the program, so pointers to it and its
    // images stay valid.
    static const win::IconResource icon = [] {
        win::IconResource res{IDI_APPLICATION_ID, {}};
        for (int size : {32, 16}) {
            win::IconImageResource img;
            img.width = img.height = size;
            img.palette = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 128)};
            // Each image starts all white (palette index 1) and opaque (mask 0); the loop then
            // cuts away the margin and colours the frame and title bar.
            img.pixels.assign(static_cast<std::size_t>(size * size), 1);
            img.mask.assign(static_cast<std::size_t>(size * size), 0);
            const int m = size / 16;  // margin
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const auto i = static_cast<std::size_t>(y * size + x);
                    // At size 32, m is 2: columns 0, 1, 30 and 31 and rows 0 to 3 and 28 to 31
                    // become transparent. The black frame lies just inside, and the blue title bar
                    // takes rows 5 to 8, below 4 + 32 / 6 = 9.
                    if (x < m || y < 2 * m || x >= size - m || y >= size - 2 * m) {
                        img.mask[i] = 1;
                        continue;
                    }
                    const bool frame = x == m || y == 2 * m || x == size - m - 1 || y == size - 2 * m - 1;
                    if (frame) img.pixels[i] = 0;
                    else if (y < 2 * m + size / 6) img.pixels[i] = 2;
                }
            res.images.push_back(std::move(img));
        }
        return res;
    }();
    return icon;
}

// The program's own icon comes first, and the built-in one stands in only for IDI_APPLICATION_ID.
// A resource without images counts as not found, so callers get at least one image to look at.
const win::IconResource* FindIconById(UINT id) {
    const win::IconResource* res = win::FindIconResource(id);
    if (res == nullptr && id == IDI_APPLICATION_ID) res = &ApplicationIcon();
    return res != nullptr && !res->images.empty() ? res : nullptr;
}

// The handle leads to a resource id and the id to the resource on every call, so no resource
// pointer is stored in the state. Unknown handles, and calls without a desktop, give null.
const win::IconResource* FindIcon(HICON icon) {
    GdiState* state = TryState();
    if (state == nullptr) return nullptr;
    const auto it = state->icons.find(reinterpret_cast<std::uintptr_t>(icon));
    return it == state->icons.end() ? nullptr : FindIconById(it->second);
}

// The image closest in size to the one asked for.
const win::IconImageResource* Pick(const win::IconResource& icon, int width, int height) {
    const win::IconImageResource* best = nullptr;
    for (const auto& img : icon.images) {
        if (img.width <= 0 || img.height <= 0) continue;
        // Distance is the sum of the width and height differences, and a tie keeps the earlier
        // image. For 24 by 24, images of 32 and 16 both score 16, so the first listed is used.
        if (best == nullptr || std::abs(img.width - width) + std::abs(img.height - height) <
                                   std::abs(best->width - width) + std::abs(best->height - height))
            best = &img;
    }
    return best;
}

bool Draw(HDC hdc, int x, int y, HICON handle, int width, int height, UINT flags) {
    Device d;
    const win::IconResource* icon = FindIcon(handle);
    if (!OpenDevice(hdc, d) || icon == nullptr) return false;
    // A size of zero or less means the system icon size with DI_DEFAULTSIZE. Without that flag it
    // stays 0, the image is picked as if for 32, and the image's own size is used for drawing.
    if (width <= 0) width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : 0;
    if (height <= 0) height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : 0;
    const win::IconImageResource* img = Pick(*icon, width > 0 ? width : 32, height > 0 ? height : 32);
    if (img == nullptr) return false;
    if (width <= 0) width = img->width;
    if (height <= 0) height = img->height;
    // Comes after the handle and image checks, so a bad icon still fails, while a device with
    // nothing to draw on counts as success.
    if (!d.CanDraw()) return true;
    // The mask is ignored only when DI_IMAGE is given without DI_MASK; flags with neither bit draw
    // like DI_NORMAL.
    const bool useMask = (flags & DI_MASK) != 0 || (flags & DI_NORMAL) == 0;
    const std::size_t count = static_cast<std::size_t>(img->width * img->height);
    const RECT target = d.ToBuffer(RECT{x, y, x + width, y + height});
    gfx::PixelBuffer& pixels = d.Pixels();
    // Clipping happens before the loops, so they visit only pixels that may be written. Source
    // positions are still measured from the unclipped target, otherwise a partly hidden icon would
    // shift or be scaled wrongly.
    const gfx::Rect r = gfx::ClipToBuffer(pixels, ToGfx(d.clip), ToGfx(target));
    for (int py = r.top; py < r.bottom; ++py) {
        // For a 32-pixel image drawn 16 high, row 5 of the target reads source row 5 * 32 / 16 =
        // 10.
        const int sy = (py - target.top) * img->height / height;  // nearest-neighbour scaling
        for (int px = r.left; px < r.right; ++px) {
            const int sx = (px - target.left) * img->width / width;
            const auto i = static_cast<std::size_t>(sy * img->width + sx);
            // A mask shorter than the image leaves the pixels it does not cover opaque; missing
            // colour pixels are skipped by the next check.
            if (useMask && i < img->mask.size() && img->mask[i]) continue;
            if (i >= count || i >= img->pixels.size()) continue;
            const std::size_t index = img->pixels[i];
            const COLORREF c = index < img->palette.size() ? img->palette[index] : 0;
            pixels.Row(py)[px] = ToPixel(c);
        }
    }
    d.Touch(target);
    return true;
}

}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    // Icons are found by number only, so a name that is a real string pointer is refused before it
    // is converted to an id.
    if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
    const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    GdiState* current = TryState();
    if (current == nullptr) return nullptr;
    GdiState& state = *current;
    // Repeated loads of one id return the same handle. The two maps are filled together: iconsById
    // serves this lookup, and icons leads from the handle back to the id when drawing.
    if (const auto it = state.iconsById.find(id); it != state.iconsById.end()) return it->second;
    if (FindIconById(id) == nullptr) return nullptr;
    const HICON handle = NewIconHandle();
    state.icons.emplace(reinterpret_cast<std::uintptr_t>(handle), id);
    state.iconsById.emplace(id, handle);
    return handle;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    // Passing size 0 with DI_DEFAULTSIZE makes Draw use the system icon size.
    return Draw(hdc, x, y, icon, 0, 0, DI_NORMAL | DI_DEFAULTSIZE) ? TRUE : FALSE;
}

// Drawing goes straight onto the target, so the flicker-free brush is not needed.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH,
                UINT flags) {
    return Draw(hdc, x, y, icon, width, height, flags) ? TRUE : FALSE;
}

// Loaded icons are shared resources: destroying one leaves it usable, as for the platform's
// shared icons.
BOOL DestroyIcon(HICON icon) { return FindIcon(icon) != nullptr ? TRUE : FALSE; }

// Converts every usable image of an icon to 32-bit pixels with alpha, widest first. An unknown
// handle gives an empty list.
std::vector<host::IconImage> win::internal::IconPictures(HICON handle) {
    std::vector<host::IconImage> pictures;
    const win::IconResource* icon = FindIcon(handle);
    if (icon == nullptr) return pictures;
    for (const win::IconImageResource& img : icon->images) {
        // A negative height is raised to 0 before the conversion to an unsigned type, where it
        // would become a huge count. Both factors are widened first, so the product is not
        // computed in int.
        const auto count = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(std::max(img.height, 0));
        // Unlike Draw, which tolerates short arrays, this leaves out an image whose pixels or mask
        // do not cover its full size; the loop below relies on that.
        if (img.width <= 0 || img.pixels.size() < count || img.mask.size() < count) continue;
        host::IconImage picture{img.width, img.height, std::vector<std::uint32_t>(count, 0)};
        for (std::size_t i = 0; i < count; ++i) {
            if (img.mask[i] != 0) continue;  // transparent
            // As drawn: an index past the palette is black.
            const std::size_t index = img.pixels[i];
            // The top byte makes the pixel opaque. Masked pixels keep the initial 0 and so have
            // zero alpha.
            picture.pixels[i] = 0xFF000000u | ToPixel(index < img.palette.size() ? img.palette[index] : 0);
        }
        pictures.push_back(std::move(picture));
    }
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const host::IconImage& a, const host::IconImage& b) { return a.width > b.width; });
    return pictures;
}
