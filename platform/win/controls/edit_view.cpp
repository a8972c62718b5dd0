// The edit field's geometry and painting.
#include "platform/win/controls/edit_view.h"

#include <algorithm>
#include <vector>

#include "platform/win/controls/control_classes.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::controls::edit {

// Turns text indices into pixels and back, and paints the field from the same measurements. FontDc
// supplies text widths and the line height, FormatRect the area for the text, and the scroll
// offsets in EditData shift both drawing and hit testing, so these must use the offsets alike.
// After a change Refresh scrolls to the caret, asks for a repaint and places the system caret.
// Nothing measured is kept: each call works it out again from the text, font and window style.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool IsMulti(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

// own_ records whether the DC was fetched here, since a DC passed in belongs to the caller and
// must not be released by the destructor.
FontDc::FontDc(HWND hwnd, HFONT font, HDC dc) : hwnd_(hwnd), dc_(dc ? dc : GetDC(hwnd)), own_(dc == nullptr) {
    if (dc_ && font) old_ = SelectObject(dc_, font);
}

FontDc::~FontDc() {
    // The old font goes back before the release, so that the DC is not handed back with the
    // field's font still selected.
    if (dc_ && old_) SelectObject(dc_, old_);
    if (dc_ && own_) ReleaseDC(hwnd_, dc_);
}

int FontDc::Width(const std::string& s, int from, int to) const {
    if (!dc_ || to <= from) return 0;
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc_, s.c_str() + from, to - from, &size);
    return size.cx;
}

int FontDc::LineHeight() const {
    TEXTMETRICA tm{};
    return dc_ && GetTextMetricsA(dc_, &tm) ? static_cast<int>(tm.tmHeight) : 13;
}

std::string Shown(HWND hwnd, const EditData& d) {
    // One star for each char keeps the length equal to the text's, so text indices can be used
    // unchanged for measuring and drawing the stars.
    if (StyleOf(hwnd) & ES_PASSWORD) return std::string(d.text.Text().size(), '*');
    return d.text.Text();
}

RECT FormatRect(HWND hwnd, int lineHeight) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    RECT f{rc.left + MARGIN, rc.top + 1, rc.right - MARGIN, rc.bottom - 1};
    if (!IsMulti(hwnd)) {
        // A single line stands in the middle of the field.
        f.top = rc.top + std::max(0, (static_cast<int>(rc.bottom - rc.top) - lineHeight) / 2);
        // With a client height of 24 and a line height of 16 the line runs from 4 to 20. A field
        // lower than the line starts at its top and is cut at its bottom.
        f.bottom = std::min(static_cast<int>(rc.bottom), static_cast<int>(f.top) + lineHeight);
    }
    return f;
}

POINT PositionOf(HWND hwnd, const EditData& d, const FontDc& dc, int index) {
    const int lh = dc.LineHeight();
    const RECT f = FormatRect(hwnd, lh);
    const std::string shown = Shown(hwnd, d);
    const int line = d.text.LineOf(index);
    const std::vector<int> starts = d.text.LineStarts();
    const int start = starts[static_cast<std::size_t>(std::min<int>(line, static_cast<int>(starts.size()) - 1))];
    return POINT{f.left + dc.Width(shown, start, index) - d.scrollX, f.top + (line - d.firstLine) * lh};
}

int IndexAt(HWND hwnd, const EditData& d, const FontDc& dc, POINT p) {
    const int lh = dc.LineHeight();
    const RECT f = FormatRect(hwnd, lh);
    const std::string shown = Shown(hwnd, d);
    const std::vector<int> starts = d.text.LineStarts();
    int line = IsMulti(hwnd) ? d.firstLine + (p.y - f.top) / std::max(1, lh) : 0;
    // Integer division rounds toward zero, so a point 3 pixels above the text would still count as
    // the first visible line. Choosing the line before it lets a point above the field reach text
    // scrolled out at the top.
    if (p.y < f.top && IsMulti(hwnd)) line = d.firstLine - 1;
    line = std::max(0, std::min(line, static_cast<int>(starts.size()) - 1));
    const int start = starts[static_cast<std::size_t>(line)];
    const int end = d.text.LineEnd(line);
    const int x = p.x - f.left + d.scrollX;
    int best = start;
    for (int i = start; i <= end; ++i) {
        // Widths grow with i, so the first boundary right of x ends the search. With boundaries at
        // 0, 8 and 16, x = 11 gives index 1 and x = 13 gives index 2; the midpoint 12 goes to the
        // right one.
        const int w = dc.Width(shown, start, i);
        if (w > x) {
            // Nearer boundary: this one or the one before.
            const int prev = dc.Width(shown, start, std::max(start, i - 1));
            return (x - prev < w - x) ? std::max(start, i - 1) : i;
        }
        best = i;
    }
    return best;
}

void UpdateCaret(HWND hwnd, EditData& d) {
    // The system caret is shared by the windows of a thread, so a field without the focus must not
    // move it.
    if (!d.focused) return;
    FontDc dc(hwnd, d.font);
    const POINT p = PositionOf(hwnd, d, dc, d.text.Caret());
    SetCaretPos(p.x, p.y);
}

void ScrollToCaret(HWND hwnd, EditData& d) {
    FontDc dc(hwnd, d.font);
    const int lh = dc.LineHeight();
    const RECT f = FormatRect(hwnd, lh);
    const int width = std::max(1, static_cast<int>(f.right - f.left));
    if (IsMulti(hwnd)) {
        const int visible = std::max(1, static_cast<int>(f.bottom - f.top) / std::max(1, lh));
        const int line = d.text.LineOf(d.text.Caret());
        if (line < d.firstLine) d.firstLine = line;
        if (line >= d.firstLine + visible) d.firstLine = line - visible + 1;
    }
    const std::string shown = Shown(hwnd, d);
    const std::vector<int> starts = d.text.LineStarts();
    const int line = d.text.LineOf(d.text.Caret());
    const int x = dc.Width(shown, starts[static_cast<std::size_t>(line)], d.text.Caret());
    // The view jumps by a third of its width, so that typing does not scroll at every key.
    if (x < d.scrollX) d.scrollX = std::max(0, x - width / 3);
    // With a width of 90 and no scrolling, a caret at 100 gives scrollX 40 and then stands at 60,
    // leaving 30 pixels to type into.
    if (x >= d.scrollX + width) d.scrollX = x - width + width / 3;
}

void Refresh(HWND hwnd, EditData& d) {
    // Scrolling comes first, because the caret's position depends on scrollX and firstLine. The
    // repaint needs no erasing, as Paint fills the whole client area.
    ScrollToCaret(hwnd, d);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateCaret(hwnd, d);
}

void Paint(HWND hwnd, HDC hdc, EditData& d) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const DWORD style = StyleOf(hwnd);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const bool grayBack = !enabled || (style & ES_READONLY);
    FillRect(hdc, &rc, grayBack ? GetSysColorBrush(COLOR_BTNFACE)
                                : ControlBrush(hwnd, hdc, WM_CTLCOLOREDIT, COLOR_WINDOW));
    FontDc dc(hwnd, d.font, hdc);
    const int lh = dc.LineHeight();
    const RECT f = FormatRect(hwnd, lh);
    // Set after the background is filled, so the margins get their colour but text scrolled
    // sideways cannot run into them.
    IntersectClipRect(hdc, f.left, rc.top, f.right, rc.bottom);
    SetBkMode(hdc, TRANSPARENT);
    const std::string shown = Shown(hwnd, d);
    const std::vector<int> starts = d.text.LineStarts();
    const bool showSelection = d.text.HasSelection() && (d.focused || (style & ES_NOHIDESEL));
    for (int line = IsMulti(hwnd) ? d.firstLine : 0; line < static_cast<int>(starts.size()); ++line) {
        const int y = f.top + (line - (IsMulti(hwnd) ? d.firstLine : 0)) * lh;
        if (y >= rc.bottom) break;
        const int start = starts[static_cast<std::size_t>(line)];
        const int end = d.text.LineEnd(line);
        const int x0 = f.left - d.scrollX;
        // Set again for each line, because drawing a selected part leaves the highlight colour in
        // the DC.
        SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        TextOutA(hdc, x0, y, shown.c_str() + start, end - start);
        if (!showSelection) continue;
        // The selection is cut to this line's characters, then drawn a second time over a
        // highlight band. Line breaks lie outside start..end, so an empty line inside a selection
        // shows no band.
        const int s = std::max(start, d.text.SelStart());
        const int e = std::min(end, d.text.SelEnd());
        if (s >= e) continue;
        const RECT band{x0 + dc.Width(shown, start, s), y, x0 + dc.Width(shown, start, e), y + lh};
        FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(hdc, band.left, y, shown.c_str() + s, e - s);
    }
}

}  // namespace win::controls::edit
