// Drawing text: TextOutA and DrawTextA with the selected font, colours and background mode.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/glyphs.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/win/gdi/text_layout.h"

using namespace win::gdi;

namespace {

// A line as it is drawn: its characters, their width, and the indexes of those underlined.
struct LineView {
    std::string_view text;
    int width = 0;
    std::span<const std::size_t> underlined;
};

LineView ViewOf(const TextLine& line) { return LineView{line.text, line.width, line.underlined}; }

// Draws one line with its top-left at (x, y) in buffer coordinates, within `clip`. OPAQUE
// paints the character cells' background in the same pass as the glyphs; underlines and
// strike-outs are drawn over them as fills.
void DrawLine(const Device& d, const FontObject& font, int x, int y, const LineView& line, const RECT& clip) {
    const gfx::fonts::Face& face = *font.face;
    const DcAttributes& a = d.dc->attributes;
    const RECT cells{x, y, x + line.width, y + face.height};
    const gfx::Pixel ink = ToPixel(a.textColor);
    const gfx::GlyphRun run{&face, gfx::Point{x, y}, line.text, ink,
                            a.bkMode == OPAQUE ? std::optional<gfx::Pixel>(ToPixel(a.bkColor)) : std::nullopt};
    d.Text(run, clip);
    const bool underlineAll = font.logFont.lfUnderline != 0;
    if (underlineAll || !line.underlined.empty() || font.logFont.lfStrikeOut) {
        const int underlineY = y + std::min(face.ascent + 1, face.height - 1);
        const int strikeY = y + face.ascent - face.ascent / 3;
        const auto mark = [&](int left, int cell, int lineY) {
            d.Fill(Intersect(clip, RECT{left, lineY, left + cell, lineY + 1}), ink);
        };
        int px = x;
        std::size_t next = 0;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const int cell = face.glyphs[static_cast<unsigned char>(line.text[i])].advance;
            while (next < line.underlined.size() && line.underlined[next] < i) ++next;
            const bool marked = next < line.underlined.size() && line.underlined[next] == i;
            if (marked || underlineAll) mark(px, cell, underlineY);
            if (font.logFont.lfStrikeOut) mark(px, cell, strikeY);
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
    if (!OpenDevice(hdc, d) || length < 0 || (text == nullptr && length > 0)) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const FontObject& font = SelectedFont(*d.dc);
    const std::string_view chars = TextOf(text, length);
    const POINT p = d.ToBuffer(x, y);
    DrawLine(d, font, p.x, p.y, LineView{chars, TextWidth(*font.face, chars)}, d.clip);
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return 0;
    const FontObject& font = SelectedFont(*d.dc);
    const gfx::fonts::Face& face = *font.face;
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
        if (!(format & DT_NOCLIP)) clip = Intersect(clip, d.ToBuffer(*rect));
        int y = top;
        for (std::size_t i = 0; i < count; ++i) {
            const LineView line = lineAt(i);
            int x = rect->left;
            if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
            else if (format & DT_RIGHT) x = rect->right - line.width;
            const POINT p = d.ToBuffer(x, y);
            if (!IsEmpty(clip)) DrawLine(d, font, p.x, p.y, line, clip);
            y += lineHeight;
        }
    }
    // With vertical alignment the result is the offset of the text's bottom from the top.
    if (format & (DT_VCENTER | DT_BOTTOM)) return top - rect->top + height;
    return height;
}
