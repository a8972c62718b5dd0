// The "EDIT" class: single-line and multi-line text fields with a caret, selection by mouse
// and Shift+keys, clipboard text, ES_NUMBER, ES_AUTOHSCROLL, ES_READONLY, ES_PASSWORD, and
// EN_CHANGE to the parent after every change the user makes.
#include <algorithm>
#include <cstring>

#include "platform/win/clipboard.h"
#include "platform/win/controls/control_classes.h"
#include "platform/win/controls/edit_text.h"
#include "platform/win/controls/edit_view.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/internal/extension.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::controls {
namespace {

using namespace win::controls::edit;

// Keeps an editable text for each window and turns keys, mouse and messages into changes to it.
// Typed and pasted text and EM_REPLACESEL pass through InsertText, which applies the style rules
// and the length limit; deletions call SaveUndo and edit the text directly. Both end in Changed,
// which refreshes the view and tells the parent. There is a single undo state, so SaveUndo has to
// run before the text is altered. Selection changes go straight to Refresh, without a
// notification.
void SaveUndo(EditData& d) {
    d.undoText = d.text.Text();
    d.undoAnchor = d.text.Anchor();
    d.undoCaret = d.text.Caret();
    d.canUndo = true;
}

// Inserts what the user typed or pasted, within the field's rules; false when refused.
bool InsertText(HWND hwnd, EditData& d, std::string s) {
    // Everything is tried on s and on a copy of the text, so a refusal leaves the text, selection
    // and undo state as they were.
    const DWORD style = StyleOf(hwnd);
    if (style & ES_READONLY) return false;
    if (!(style & ES_MULTILINE)) {
        // A single line keeps only what comes before the first line break.
        const auto br = s.find_first_of("\r\n");
        // Cut before the digit test, so pasting "12\r\nab" into a single-line number field inserts
        // "12".
        if (br != std::string::npos) s.resize(br);
    }
    // One character that is not a digit refuses the whole insertion; "1a2" is not filtered down to
    // "12".
    if ((style & ES_NUMBER) && std::any_of(s.begin(), s.end(), [](char c) { return c < '0' || c > '9'; })) return false;
    // The selection is replaced, so its length is taken off first. With 10 characters, 3 of them
    // selected, and 5 new ones the result is 10 - 3 + 5 = 12; under a limit of 10 the room is 10 -
    // 7 = 3 and s is cut to 3.
    const int resulting = static_cast<int>(d.text.Text().size()) - (d.text.SelEnd() - d.text.SelStart()) + static_cast<int>(s.size());
    if (resulting > d.limit) {
        const int room = d.limit - (static_cast<int>(d.text.Text().size()) - (d.text.SelEnd() - d.text.SelStart()));
        if (room <= 0) return false;
        s.resize(static_cast<std::size_t>(room));
    }
    // An empty string still counts as an edit when there is a selection to remove.
    if (s.empty() && !d.text.HasSelection()) return false;
    EditText candidate = d.text;
    candidate.ReplaceSelection(s);
    if (!(style & (ES_AUTOHSCROLL | ES_MULTILINE))) {
        // Without horizontal scrolling the text must fit the field.
        FontDc dc(hwnd, d.font);
        const RECT f = FormatRect(hwnd, dc.LineHeight());
        std::string shown = (style & ES_PASSWORD) ? std::string(candidate.Text().size(), '*') : candidate.Text();
        // Text that is too wide is refused as a whole, unlike text over the limit, which is
        // shortened.
        if (dc.Width(shown, 0, static_cast<int>(shown.size())) > f.right - f.left) return false;
    }
    // Saved only when nothing can refuse any more, so a rejected key does not overwrite the undo
    // state.
    SaveUndo(d);
    d.text = candidate;
    return true;
}

void Changed(HWND hwnd, EditData& d) {
    // The flag and the view are brought up to date before the parent hears of the change, since
    // its handler may read or set the text at once.
    d.modified = true;
    Refresh(hwnd, d);
    NotifyParent(hwnd, EN_CHANGE);
}

void Copy(HWND hwnd, const EditData& d) {
    if (!d.text.HasSelection() || (StyleOf(hwnd) & ES_PASSWORD)) return;
    const std::string s = d.text.SelectedText();
    if (!OpenClipboard(hwnd)) return;
    // Emptying also makes this window the clipboard owner, and must come before SetClipboardData.
    EmptyClipboard();
    // The extra byte is already zero through GMEM_ZEROINIT and ends the text; the copy below does
    // not write it.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, s.size() + 1)) {
        if (void* p = GlobalLock(block)) {
            std::memcpy(p, s.data(), s.size());
            GlobalUnlock(block);
            // Once the clipboard accepts the block it owns it, so only the branch that never hands
            // it over frees it.
            SetClipboardData(CF_TEXT, block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

std::string ClipboardText(HWND hwnd) {
    std::string s;
    if (!OpenClipboard(hwnd)) return s;
    // The block belongs to the clipboard: its text is copied out while the clipboard is open, and
    // the block is unlocked but not freed.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        const SIZE_T size = GlobalSize(block);
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            // The text ends at its zero byte, and never beyond the block.
            s.assign(p, strnlen(p, size));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return s;
}

void Paste(HWND hwnd, EditData& d) {
    const std::string s = ClipboardText(hwnd);
    // Without this test an empty clipboard would delete the selection, as InsertText treats an
    // empty string as a removal.
    if (s.empty()) return;
    if (InsertText(hwnd, d, s)) Changed(hwnd, d);
    else MessageBeep(0);
}

void Cut(HWND hwnd, EditData& d) {
    // A password field refuses here, not just in Copy; otherwise the selection would be removed
    // without reaching the clipboard.
    if (!d.text.HasSelection() || (StyleOf(hwnd) & (ES_READONLY | ES_PASSWORD))) return;
    Copy(hwnd, d);
    SaveUndo(d);
    d.text.ReplaceSelection("");
    Changed(hwnd, d);
}

void Undo(HWND hwnd, EditData& d) {
    if (!d.canUndo || (StyleOf(hwnd) & ES_READONLY)) return;
    // Swaps the current and the saved state, so a second undo brings the change back: after typing
    // "d" behind "abc", undo gives "abc" and another undo "abcd".
    const std::string redo = d.text.Text();
    const int a = d.text.Anchor(), c = d.text.Caret();
    d.text.SetText(d.undoText);
    // The saved positions belong to the restored text, so they are set after it.
    d.text.SetSelection(d.undoAnchor, d.undoCaret);
    d.undoText = redo;
    d.undoAnchor = a;
    d.undoCaret = c;
    Changed(hwnd, d);
}

void OnKeyDown(HWND hwnd, EditData& d, int vk) {
    // GetKeyState sets the high bit for a key that is down, which makes the result negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool multi = IsMulti(hwnd);
    EditText& t = d.text;
    // With Shift the caret moves and the anchor stays, which extends the selection; without it the
    // selection collapses.
    auto move = [&](int pos) {
        t.MoveTo(pos, shift);
        Refresh(hwnd, d);
    };
    const int caret = t.Caret();
    switch (vk) {
    case VK_LEFT:
        // A plain arrow key with a selection goes to its edge instead of one character on: with 2
        // to 5 selected, Left puts the caret at 2 and Right at 5.
        if (!shift && !ctrl && t.HasSelection()) move(t.SelStart());
        else move(ctrl ? t.WordLeft(caret) : t.CharLeft(caret));
        break;
    case VK_RIGHT:
        if (!shift && !ctrl && t.HasSelection()) move(t.SelEnd());
        else move(ctrl ? t.WordRight(caret) : t.CharRight(caret));
        break;
    case VK_HOME:
        // Ctrl+Home, or Home in a single-line field, goes to the start of the text; otherwise to
        // the start of the caret's line. End mirrors this.
        move(ctrl || !multi ? 0 : t.LineStarts()[static_cast<std::size_t>(t.LineOf(caret))]);
        break;
    case VK_END:
        move(ctrl || !multi ? static_cast<int>(t.Text().size()) : t.LineEnd(t.LineOf(caret)));
        break;
    case VK_UP:
    case VK_DOWN: {
        if (!multi) {
            move(vk == VK_UP ? t.CharLeft(caret) : t.CharRight(caret));
            break;
        }
        const int line = t.LineOf(caret) + (vk == VK_UP ? -1 : 1);
        // On the first or last line there is nowhere to go, and the caret stays.
        if (line < 0 || line >= static_cast<int>(t.LineStarts().size())) break;
        // Step one line, keeping the caret's x.
        if (line < d.firstLine) d.firstLine = line;
        FontDc dc(hwnd, d.font);
        POINT p = PositionOf(hwnd, d, dc, caret);
        p.y = FormatRect(hwnd, dc.LineHeight()).top + (line - d.firstLine) * dc.LineHeight() + 1;
        move(IndexAt(hwnd, d, dc, p));
        break;
    }
    case VK_DELETE:
        if (shift) Cut(hwnd, d);
        else if (!(StyleOf(hwnd) & ES_READONLY)) {
            SaveUndo(d);
            if (t.Delete(false)) Changed(hwnd, d);
        }
        break;
    case VK_INSERT:
        if (ctrl) Copy(hwnd, d);
        else if (shift) Paste(hwnd, d);
        break;
    default:
        // These are virtual key codes, so the letters are upper case whatever Shift does. The
        // control characters that the same keys also produce are dropped in OnChar.
        if (!ctrl) break;
        if (vk == 'A') {
            t.SetSelection(0, static_cast<int>(t.Text().size()));
            Refresh(hwnd, d);
        } else if (vk == 'C') {
            Copy(hwnd, d);
        } else if (vk == 'X') {
            Cut(hwnd, d);
        } else if (vk == 'V') {
            Paste(hwnd, d);
        } else if (vk == 'Z') {
            Undo(hwnd, d);
        }
        break;
    }
}

void OnChar(HWND hwnd, EditData& d, unsigned char ch) {
    const DWORD style = StyleOf(hwnd);
    // Backspace is handled as a character and Delete as a key in OnKeyDown, so each acts once per
    // press.
    if (ch == '\b') {
        if (style & ES_READONLY) return;
        SaveUndo(d);
        if (d.text.Delete(true)) Changed(hwnd, d);
        return;
    }
    std::string s;
    if (ch == '\r') {
        if (!(style & ES_MULTILINE)) return;
        // Enter is stored as two characters, and both count towards the limit.
        s = "\r\n";
    } else if (ch == '\t') {
        if (!(style & ES_MULTILINE)) return;
        s = "\t";
    } else if (ch < 0x20 || ch == 0x7F) {
        return;  // control characters of Ctrl+letter shortcuts
    } else {
        s.assign(1, static_cast<char>(ch));
        if (style & ES_UPPERCASE) s[0] = static_cast<char>(std::toupper(ch));
        if (style & ES_LOWERCASE) s[0] = static_cast<char>(std::tolower(ch));
    }
    // A key the field refuses gives a beep and no EN_CHANGE.
    if (InsertText(hwnd, d, s)) Changed(hwnd, d);
    else MessageBeep(0);
}

// The field's own context menu: Undo, Cut, Copy, Paste, Delete and Select All, each enabled
// only when it can act. `screen` is (-1, -1) when asked for from the keyboard.
void ContextMenu(HWND hwnd, EditData& d, POINT screen) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (screen.x == -1 && screen.y == -1) {
        FontDc dc(hwnd, d.font);
        // Opens the menu one line height below the caret's position, converted from client to
        // screen coordinates.
        screen = PositionOf(hwnd, d, dc, d.text.Caret());
        screen.y += dc.LineHeight();
        ClientToScreen(hwnd, &screen);
    }
    const DWORD style = StyleOf(hwnd);
    const bool readOnly = (style & ES_READONLY) != 0;
    const bool hidden = (style & ES_PASSWORD) != 0;
    const bool selection = d.text.HasSelection();
    auto flags = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    // The item ids are the message numbers themselves, so the choice can be sent to the control as
    // it is.
    AppendMenuA(menu, flags(d.canUndo && !readOnly), WM_UNDO, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, flags(selection && !readOnly && !hidden), WM_CUT, "Cu&t");
    AppendMenuA(menu, flags(selection && !hidden), WM_COPY, "&Copy");
    AppendMenuA(menu, flags(!readOnly && IsClipboardFormatAvailable(CF_TEXT)), WM_PASTE, "&Paste");
    AppendMenuA(menu, flags(selection && !readOnly), WM_CLEAR, "&Delete");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, flags(!d.text.Text().empty()), EM_SETSEL, "Select &All");
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; 0 means the
    // menu was dismissed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // Select All needs the parameters 0 and -1; the other messages take none.
    if (chosen == EM_SETSEL) SendMessageA(hwnd, EM_SETSEL, 0, -1);
    else if (chosen != 0) SendMessageA(hwnd, chosen, 0, 0);
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditData* d = win::internal::WindowData<EditData>(hwnd);
    if (d == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name whose high bits are all zero is a resource id and not a pointer, so it must not
        // be read as text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) d->text.SetText(cs->lpszName);
        // A bordered field is drawn sunken, as in the three-dimensional look.
        const DWORD style = StyleOf(hwnd);
        // Done in WM_NCCREATE, before the window's frame is first measured, so the client area
        // already allows for the sunken edge.
        if (style & WS_BORDER) {
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style & ~WS_BORDER));
            SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_CLIENTEDGE));
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE: {
        // Asks the dialog to leave characters and arrow keys to the field; the arrows would
        // otherwise move the focus.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        // A multi-line field takes Enter when it wants returns.
        if (IsMulti(hwnd) && m && m->message == WM_KEYDOWN && m->wParam == static_cast<WPARAM>(VK_RETURN) &&
            (StyleOf(hwnd) & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        // The caret exists only while the field has the focus, and its height follows the font, so
        // it is made anew.
        if (d->focused) {
            FontDc dc(hwnd, d->font);
            CreateCaret(hwnd, nullptr, 1, dc.LineHeight());
            ShowCaret(hwnd);
        }
        if (lParam) Refresh(hwnd, *d);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        // A null pointer or a resource id gives an empty text. Scrolling, the modified flag and
        // undo start afresh, as they belonged to the old text.
        d->text.SetText(s && !IS_INTRESOURCE(s) ? s : "");
        d->scrollX = 0;
        d->firstLine = 0;
        d->modified = false;
        d->canUndo = false;
        DefWindowProcA(hwnd, msg, wParam, lParam);
        // Fetched again because the window's data may be gone after the default handling.
        d = win::internal::WindowData<EditData>(hwnd);
        if (d == nullptr) return TRUE;
        Refresh(hwnd, *d);
        if (!IsMulti(hwnd)) NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // wParam counts the closing zero: a buffer of 5 gets at most 4 characters. The test for 0
        // above keeps the subtraction from wrapping round.
        const std::size_t n = std::min(static_cast<std::size_t>(wParam) - 1, d->text.Text().size());
        std::memcpy(buffer, d->text.Text().data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(d->text.Text().size());
    case EM_GETSEL: {
        const DWORD s = static_cast<DWORD>(d->text.SelStart()), e = static_cast<DWORD>(d->text.SelEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = e;
        // The result has 16 bits for each end, so larger positions are capped: 70000 is returned
        // as 65535, while the pointers receive the full values.
        return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(s, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(e, 0xFFFF)));
    }
    case EM_SETSEL: {
        const int n = static_cast<int>(d->text.Text().size());
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        if (start < 0) {
            // -1 removes the selection, leaving the caret where it is.
            d->text.MoveTo(d->text.Caret(), false);
        } else {
            // An end of -1 means the end of the text, so 0 and -1 select everything; in a text of
            // 10 characters, 3 and 50 become 3 and 10.
            if (end < 0 || end > n) end = n;
            start = std::min(start, n);
            d->text.SetSelection(start, end);
        }
        Refresh(hwnd, *d);
        return 0;
    }
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        // Bound by the same rules as typing, including read-only and the limit. A null pointer
        // counts as empty and removes the selection.
        if (InsertText(hwnd, *d, s ? s : "")) Changed(hwnd, *d);
        return 0;
    }
    case EM_LIMITTEXT:
        // 0 asks for the largest limit. Only InsertText checks it, so text already there is not
        // cut and WM_SETTEXT may exceed it.
        d->limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = StyleOf(hwnd);
        // Read-only is kept in the window style alone, where the editing paths look it up on each
        // use.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case WM_CUT: Cut(hwnd, *d); return 0;
    case WM_COPY: Copy(hwnd, *d); return 0;
    case WM_PASTE: Paste(hwnd, *d); return 0;
    case WM_CLEAR:
        // Unlike Cut, this works in a password field too, since nothing goes to the clipboard.
        if (d->text.HasSelection() && !(StyleOf(hwnd) & ES_READONLY)) {
            SaveUndo(*d);
            d->text.ReplaceSelection("");
            Changed(hwnd, *d);
        }
        return 0;
    case WM_UNDO: Undo(hwnd, *d); return TRUE;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, *d, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(hwnd, *d, static_cast<unsigned char>(wParam));
        return 0;
    case WM_SETFOCUS: {
        d->focused = true;
        FontDc dc(hwnd, d->font);
        // A new caret is hidden, so it is placed first and shown afterwards.
        CreateCaret(hwnd, nullptr, 1, dc.LineHeight());
        UpdateCaret(hwnd, *d);
        ShowCaret(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        if (const HWND dialog = win::dialog::OwningDialog(GetParent(hwnd))) win::dialog::UpdateDefaultLook(dialog, hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        d->focused = false;
        // Ends a drag selection, so later mouse moves leave the text alone.
        d->selecting = false;
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // SetFocus runs the WM_SETFOCUS handler and with it the parent's EN_SETFOCUS handler,
        // which may destroy this field, so the data is fetched again.
        d = win::internal::WindowData<EditData>(hwnd);
        if (d == nullptr) return 0;
        FontDc dc(hwnd, d->font);
        const int index = IndexAt(hwnd, *d, dc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Shift+click extends the selection from the anchor; a plain click starts a new one there.
        d->text.MoveTo(index, (wParam & MK_SHIFT) != 0);
        d->selecting = true;
        SetCapture(hwnd);
        Refresh(hwnd, *d);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        FontDc dc(hwnd, d->font);
        int first = 0, last = 0;
        // Selects the word under the pointer. Selecting stays off, so moving the mouse afterwards
        // does not change it.
        d->text.WordAt(IndexAt(hwnd, *d, dc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), first, last);
        d->text.SetSelection(first, last);
        Refresh(hwnd, *d);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d->selecting && GetCapture() == hwnd) {
            FontDc dc(hwnd, d->font);
            d->text.MoveTo(IndexAt(hwnd, *d, dc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
            Refresh(hwnd, *d);
        }
        return 0;
    case WM_LBUTTONUP:
        if (d->selecting) {
            d->selecting = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        d->selecting = false;
        return 0;
    case WM_CONTEXTMENU:
        // The signed macros turn the keyboard's lParam of -1 into (-1, -1), which ContextMenu
        // checks for.
        ContextMenu(hwnd, *d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SIZE:
        Refresh(hwnd, *d);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return HandlePaint(hwnd, [&](HDC dc) { Paint(hwnd, dc, *d); });
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, on which selecting a word depends.
void RegisterEditClass() { RegisterControlClass("EDIT", EditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace win::controls
