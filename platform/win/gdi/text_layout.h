// Text measurement and the line breaking of DrawTextA, independent of any device context.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/fonts/font_data.h"
#include "platform/gfx/glyphs.h"
#include "platform/win/types.h"

namespace win::gdi {

using gfx::TextWidth;

// One output line of DrawTextA: the characters to draw (prefix marks already removed) and
// the indexes of the characters to underline.
struct TextLine {
    std::string text;
    std::vector<std::size_t> underlined;
    int width = 0;
};

// Splits text into lines by the DT_* format: "\n" breaks unless DT_SINGLELINE, "&" marks
// the next character unless DT_NOPREFIX ("&&" is one "&"), DT_WORDBREAK wraps at blanks
// so that lines fit `maxWidth` (a word wider than that stays whole on its own line),
// DT_EXPANDTABS turns tabs into blanks up to the next multiple of eight average widths.
std::vector<TextLine> LayoutText(const gfx::fonts::Face& face, std::string_view text, UINT format,
                                 int maxWidth);

}  // namespace win::gdi
