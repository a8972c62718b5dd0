// Drawing text: TextOutA and DrawTextA with the selected font, colours and background mode.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/gfx/raster.h"
#include "platform/win/gdi/text_layout.h"

using namespace win::gdi;
namespace raster = win::raster;

namespace {

// The glyph masks of a face by character code, worked out once per face. A glyph that sets
// no pixel at all (a blank) has no bits: its cell is skipped, or only filled with the
// background. Tables are never dropped: recorded lines of text point into them.
const std::array<raster::BitMask, 256>& GlyphMasks(const win::fonts::Face& face) {
    // A paint draws line after line in one face: the last table found is asked first,
    // without taking the lock.
    thread_local const win::fonts::Face* lastFace = nullptr;
    thread_local const std::array<raster::BitMask, 256>* lastMasks = nullptr;
    if (&face == lastFace) return *lastMasks;
    static std::mutex guard;
    static std::map<const win::fonts::Face*, std::array<raster::BitMask, 256>> known;
    const std::lock_guard lock(guard);
    auto [it, added] = known.try_emplace(&face);
    if (added) {
        for (int c = 0; c < 256; ++c) {
            const auto ch = static_cast<std::uint8_t>(c);
            const std::uint8_t* bits = face.Bits(ch);
            const std::size_t size = static_cast<std::size_t>(face.Stride(ch)) * static_cast<std::size_t>(face.height);
            const bool blank = std::all_of(bits, bits + size, [](std::uint8_t b) { return b == 0; });
            it->second[static_cast<std::size_t>(c)] =
                raster::BitMask{blank ? nullptr : bits, face.glyphs[ch].advance, face.height, face.Stride(ch)};
        }
    }
    lastFace = &face;
    lastMasks = &it->second;
    return it->second;
}

// A line as it is drawn: its characters, their width, and the indexes of those underlined.
struct LineView {
    std::string_view text;
    int width = 0;
    std::span<const std::size_t> underlined;
};

LineView ViewOf(const TextLine& line) { return LineView{line.text, line.width, line.underlined}; }

// Draws one line with its top-left at (x, y) in buffer coordinates, within `clip`. OPAQUE
// paints the character cells' background in the same pass as the glyphs. On a bitmap with
// pending drawing a plain line is recorded: opaque, or over what is still to be written
// there (colours, or the same glyphs), which then becomes its background.
void DrawLine(const Device& d, const FontObject& font, int x, int y, const LineView& line, const RECT& clip) {
    const win::fonts::Face& face = *font.face;
    const DcAttributes& a = d.dc->attributes;
    const RECT cells{x, y, x + line.width, y + face.height};
    const raster::Pixel paper = raster::ToPixel(a.bkColor);
    const TextRun run{x,
                      y,
                      face.height,
                      line.text,
                      &GlyphMasks(face),
                      raster::ToPixel(a.textColor),
                      face.pitch == win::fonts::Pitch::Fixed ? face.aveCharWidth : 0};
    const int advance = line.width;
    const bool opaque = a.bkMode == OPAQUE;
    const bool underlineAll = font.logFont.lfUnderline != 0;
    const bool lined = underlineAll || !line.underlined.empty() || font.logFont.lfStrikeOut;
    const RECT painted = raster::Intersect(RECT{x, y, x + advance, y + face.height}, clip);
    if (!lined && !raster::IsEmpty(painted) && d.TextPending(painted, run, opaque ? &paper : nullptr)) {
        d.Touch(cells);
        return;
    }
    // Glyphs, background and lines stay in the cells.
    d.Reveal(raster::Intersect(cells, clip));
    raster::BlitGlyphRun(*d.buffer, clip, x, y, face.height, run.codes, *run.glyphs, run.ink,
                         opaque ? &paper : nullptr);
    const raster::Pixel ink = run.ink;
    if (lined) {
        const int underlineY = y + std::min(face.ascent + 1, face.height - 1);
        const int strikeY = y + face.ascent - face.ascent / 3;
        int px = x;
        std::size_t mark = 0;
        for (std::size_t i = 0; i < run.codes.size(); ++i) {
            const int cell = run.Mask(i).width;
            while (mark < line.underlined.size() && line.underlined[mark] < i) ++mark;
            const bool marked = mark < line.underlined.size() && line.underlined[mark] == i;
            if (marked || underlineAll)
                raster::FillRect(*d.buffer, clip, RECT{px, underlineY, px + cell, underlineY + 1}, ink);
            if (font.logFont.lfStrikeOut)
                raster::FillRect(*d.buffer, clip, RECT{px, strikeY, px + cell, strikeY + 1}, ink);
            px += cell;
        }
    }
    d.Touch(cells);
}

std::string_view TextOf(LPCSTR text, int length) {
    if (text == nullptr) return {};
    if (length < 0) return std::string_view(text);
    return std::string_view(text, static_cast<std::size_t>(length));
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    Device d;
    if (!OpenDevice(hdc, d, Access::Bounded) || length < 0 || (text == nullptr && length > 0)) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const FontObject& font = SelectedFont(*d.dc);
    const std::string_view chars = TextOf(text, length);
    const POINT p = d.ToBuffer(x, y);
    DrawLine(d, font, p.x, p.y, LineView{chars, TextWidth(*font.face, chars)}, d.clip);
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    Device d;
    if (!OpenDevice(hdc, d, Access::Bounded) || rect == nullptr) return 0;
    const FontObject& font = SelectedFont(*d.dc);
    const win::fonts::Face& face = *font.face;
    const std::string_view chars = TextOf(text, length);
    // One line with nothing to lay out (no breaks, marks or tabs) is drawn from the caller's
    // characters as they are.
    const bool plain = (format & DT_SINGLELINE) && (format & DT_NOPREFIX) && !(format & DT_EXPANDTABS);
    const std::vector<TextLine> laidOut =
        plain ? std::vector<TextLine>{} : LayoutText(face, chars, format, rect->right - rect->left);
    const LineView single{chars, plain ? TextWidth(face, chars) : 0};
    const std::size_t count = plain ? 1 : laidOut.size();
    const auto lineAt = [&](std::size_t i) { return plain ? single : ViewOf(laidOut[i]); };
    const int lineHeight = face.height;
    const int height = static_cast<int>(count) * lineHeight;
    if (format & DT_CALCRECT) {
        int width = 0;
        for (std::size_t i = 0; i < count; ++i) width = std::max(width, lineAt(i).width);
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
    }
    if (d.CanDraw()) {
        RECT clip = d.clip;
        if (!(format & DT_NOCLIP)) clip = raster::Intersect(clip, d.ToBuffer(*rect));
        int y = top;
        for (std::size_t i = 0; i < count; ++i) {
            const LineView line = lineAt(i);
            int x = rect->left;
            if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
            else if (format & DT_RIGHT) x = rect->right - line.width;
            const POINT p = d.ToBuffer(x, y);
            if (!raster::IsEmpty(clip)) DrawLine(d, font, p.x, p.y, line, clip);
            y += lineHeight;
        }
    }
    // With vertical alignment the result is the offset of the text's bottom from the top.
    if (format & (DT_VCENTER | DT_BOTTOM)) return top - rect->top + height;
    return height;
}
