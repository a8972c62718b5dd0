// The edit field's state and geometry: where each character stands, which character a point
// falls on, the caret and scrolling, and painting. Shared by the field's message handling.
#pragma once

#include <string>

#include "platform/win/controls/edit_text.h"
#include "platform/win/types.h"

namespace win::controls::edit {

constexpr int MARGIN = 2;
constexpr int DEFAULT_LIMIT = 30000;

struct EditData {
    EditText text;
    HFONT font = nullptr;
    bool focused = false;
    bool selecting = false;
    bool modified = false;
    int limit = DEFAULT_LIMIT;
    int scrollX = 0;    // pixels scrolled to the left
    int firstLine = 0;  // multi-line: the top visible line
    std::string undoText;
    int undoAnchor = 0, undoCaret = 0;
    bool canUndo = false;
};

DWORD StyleOf(HWND hwnd);
bool IsMulti(HWND hwnd);

// A DC with the field's font for measuring and drawing (the window's own DC unless given).
class FontDc {
public:
    FontDc(HWND hwnd, HFONT font, HDC dc = nullptr);
    ~FontDc();
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC Get() const { return dc_; }
    int Width(const std::string& s, int from, int to) const;
    int LineHeight() const;

private:
    HWND hwnd_;
    HDC dc_;
    bool own_;
    HGDIOBJ old_ = nullptr;
};

// What is drawn for the text: stars for a password field.
std::string Shown(HWND hwnd, const EditData& d);
RECT FormatRect(HWND hwnd, int lineHeight);
// Position of a text index in client coordinates (the top-left of the caret).
POINT PositionOf(HWND hwnd, const EditData& d, const FontDc& dc, int index);
int IndexAt(HWND hwnd, const EditData& d, const FontDc& dc, POINT p);
void UpdateCaret(HWND hwnd, EditData& d);
// Scrolls so that the caret is visible.
void ScrollToCaret(HWND hwnd, EditData& d);
// After a change: scroll to the caret, repaint, move the caret.
void Refresh(HWND hwnd, EditData& d);
void Paint(HWND hwnd, HDC hdc, EditData& d);

}  // namespace win::controls::edit
