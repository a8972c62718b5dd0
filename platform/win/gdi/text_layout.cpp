/*
 * Turns a string into measured lines in a fixed order: cut into paragraphs, strip the prefix
 * marks, expand tabs, measure, then wrap what is too wide. Each step works on the text the
 * previous one produced, so the underline indexes are recomputed whenever characters are dropped,
 * added or sliced. Widths are taken last because marks and tabs change them.
 */
#include "platform/win/gdi/text_layout.h"

#include <algorithm>
#include <cstdint>

#include "platform/win/constants.h"

namespace win::gdi {

namespace {

// Removes prefix marks from one paragraph, remembering which characters they marked.
TextLine StripPrefixes(std::string_view text, bool prefixes) {
    TextLine line;
    if (!prefixes || text.find('&') == std::string_view::npos) {
        line.text.assign(text);
        return line;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 >= text.size()) break;  // a trailing mark marks nothing
            ++i;
            // The index is the position in the stripped text: "&File" gives "File" with 0
            // underlined, while "a&&b" gives "a&b" with nothing underlined.
            if (text[i] != '&') line.underlined.push_back(line.text.size());
        }
        line.text.push_back(text[i]);
    }
    return line;
}

void ExpandTabs(const gfx::fonts::Face& face, TextLine& line) {
    const int tab = 8 * (face.aveCharWidth > 0 ? face.aveCharWidth : 8);
    const int space = face.glyphs[static_cast<unsigned char>(' ')].advance;
    std::string out;
    std::vector<std::size_t> marks;
    std::size_t mark = 0;
    int x = 0;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        while (mark < line.underlined.size() && line.underlined[mark] < i) ++mark;
        // A marked tab passes its mark to the first blank that replaces it.
        if (mark < line.underlined.size() && line.underlined[mark] == i) marks.push_back(out.size());
        const char c = line.text[i];
        // A blank without width would never reach the tab stop, so the tab is then kept as a
        // character.
        if (c == '\t' && space > 0) {
            // Stops are in pixels and blanks may overshoot them: with a stop every 48 and blanks
            // of 6, a tab at 20 adds five blanks and ends at 50.
            const int next = (x / tab + 1) * tab;
            do {
                out.push_back(' ');
                x += space;
            } while (x < next);
        } else {
            out.push_back(c);
            x += face.glyphs[static_cast<unsigned char>(c)].advance;
        }
    }
    line.text = std::move(out);
    line.underlined = std::move(marks);
}

TextLine Slice(const TextLine& line, std::size_t from, std::size_t to, const gfx::fonts::Face& face) {
    TextLine out;
    out.text = line.text.substr(from, to - from);
    for (std::size_t u : line.underlined)
        if (u >= from && u < to) out.underlined.push_back(u - from);
    out.width = TextWidth(face, out.text);
    return out;
}

// Wraps one paragraph at blanks; the blanks at a break are dropped.
void Wrap(const gfx::fonts::Face& face, const TextLine& para, int maxWidth, std::vector<TextLine>& out) {
    const std::string& t = para.text;
    std::size_t start = 0;
    while (true) {
        // Greedily take words while the line still fits.
        std::size_t end = start;
        std::size_t fitEnd = std::string::npos;
        while (end < t.size()) {
            std::size_t wordEnd = end;
            while (wordEnd < t.size() && t[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < t.size() && t[wordEnd] != ' ') ++wordEnd;
            // The first word is taken even when too wide, so each pass moves forward. With 10
            // pixels a character and a limit of 50, "aa bb cc" gives "aa bb" and "cc".
            if (TextWidth(face, std::string_view(t).substr(start, wordEnd - start)) > maxWidth &&
                fitEnd != std::string::npos)
                break;
            fitEnd = wordEnd;
            end = wordEnd;
        }
        // Only an empty paragraph gets here without a fit; it still yields one line.
        if (fitEnd == std::string::npos) fitEnd = t.size();
        std::size_t lineEnd = fitEnd;
        while (lineEnd > start && t[lineEnd - 1] == ' ') --lineEnd;
        out.push_back(Slice(para, start, lineEnd, face));
        std::size_t next = fitEnd;
        while (next < t.size() && t[next] == ' ') ++next;
        if (next >= t.size()) break;
        start = next;
    }
}

}  // namespace

std::vector<TextLine> LayoutText(const gfx::fonts::Face& face, std::string_view text, UINT format,
                                 int maxWidth) {
    std::vector<std::string_view> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::size_t start = 0;
        // Running one step past the end emits the last paragraph too, so "a\n" gives two lines and
        // empty text gives one.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                std::string_view p = text.substr(start, i - start);
                if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
                paragraphs.push_back(p);
                start = i + 1;
            }
        }
    }
    std::vector<TextLine> lines;
    for (std::string_view p : paragraphs) {
        TextLine line = StripPrefixes(p, (format & DT_NOPREFIX) == 0);
        if (format & DT_EXPANDTABS) ExpandTabs(face, line);
        line.width = TextWidth(face, line.text);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && line.width > maxWidth)
            Wrap(face, line, maxWidth, lines);
        else
            lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace win::gdi
