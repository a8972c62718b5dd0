// CWnd's thin members over the window system: styles, hierarchy, focus, geometry, painting,
// scroll bars, timers, text, menus and dialog items.
#include <algorithm>
#include <vector>

#include "platform/afx/dc.h"
#include "platform/afx/gdiobj.h"
#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"
#include "platform/win/win.h"

// Forwards calls on a CWnd to the window system through the handle in m_hWnd, and wraps the
// handles that come back in CWnd, CDC, CMenu or CFont objects with their FromHandle functions.
// Arguments go the other way: where an object pointer may be null, a null handle is passed in its
// place. Styles, text, scroll positions and focus are read from the window system at each call
// rather than kept here, so the answers depend on m_hWnd naming a live window. The message
// handlers at the end hand their message to Default(), so a derived class needs to override just
// those it cares about.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

// Returns once the message is queued, before it is handled. A pointer in wParam or lParam must
// therefore stay valid after this call, which rules out the caller's local variables.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

// Walks the tree depth first: a child gets the message before its own children do. bOnlyPerm
// limits who receives the message, not where the walk goes, so the children of a skipped window
// are still visited when bDeep is set.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
    // The children are collected first: a handler may create or destroy windows.
    std::vector<HWND> children;
    // Siblings come in Z order, topmost first, and that order is fixed here even if a handler
    // rearranges the windows later.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    for (HWND child : children) {
        // The message sent to an earlier sibling may have destroyed this one since the list was
        // made.
        if (!::IsWindow(child)) {
            continue;
        }
        if (!bOnlyPerm || FromHandlePermanent(child) != nullptr) {
            ::SendMessageA(child, message, wParam, lParam);
        }
        // Tested a second time because the message just sent may have destroyed the child itself.
        if (bDeep && ::IsWindow(child)) {
            CWnd* wnd = FromHandle(child);
            wnd->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
        }
    }
}

// --- Styles and identity ---

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

namespace {
// Shared by ModifyStyle and ModifyStyleEx, which differ only in the index. The result tells
// whether the style word changed: TRUE after a write, FALSE when it already had the wanted value.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hwnd, index));
    // Removal comes before addition, so a bit named in both ends up set. With style 0x50000000,
    // remove 0x10000000 and add 0x00800000 the result is 0x40800000.
    const DWORD changed = (style & ~remove) | add;
    // An unchanged style also skips the SetWindowPos call below, even when the caller passed flags
    // such as SWP_FRAMECHANGED.
    if (style == changed) {
        return FALSE;
    }
    ::SetWindowLongA(hwnd, index, static_cast<LONG>(changed));
    // The caller's flags are joined with the ones that hold size, place, Z order and activation
    // still, so the zeros passed as position and size are ignored. What remains is the effect of
    // flags such as SWP_FRAMECHANGED.
    if (flags != 0) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}
}  // namespace

// With nFlags of 0 only the style word is written. A change to the border or caption needs
// SWP_FRAMECHANGED here, or the window keeps its old frame until something else recalculates it.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the previous identifier, not the new one.
int CWnd::SetDlgCtrlID(int nID) {
    return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID));
}

// --- Hierarchy ---

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// A null pWndNewParent makes the desktop the parent. The window returned is the former parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestorTopLevel(m_hWnd)); }
// Answers FALSE for a null pWnd. Any depth of descendant counts, not just direct children.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}
// The point is in this window's client coordinates, unlike the screen coordinates that
// WindowFromPoint takes.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

// --- Focus, capture, activation ---

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
// Returns the window that held the capture before, which may be none, so a caller can give it
// back.
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// --- Geometry ---

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
// Turns edges into a size: a rectangle of left 10, top 20, right 110, bottom 70 becomes position
// 10, 20 with width 100 and height 50. lpRect is read without a test and must not be null.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}
// A null pWndInsertAfter has the value of HWND_TOP, so the window moves to the top of the Z order
// unless nFlags holds SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr,
                          x, y, cx, cy, nFlags);
}
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// The four fields of a RECT lie in memory as two points, left-top and right-bottom, hence the cast
// and the count of 2. The null handle stands for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    // For a child window GetParent gives the parent; for a popup it gives the owner.
    HWND over = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
    // An overlapped window can have an owner that GetParent does not report, so the owner is asked
    // for separately. A child has no owner to look for.
    if (over == nullptr && (GetStyle() & WS_CHILD) == 0) {
        over = ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT area{};
    // A hidden owner is no use as a reference, so the window is centered on the screen instead.
    if (over != nullptr && ::IsWindowVisible(over)) {
        ::GetWindowRect(over, &area);
    } else {
        area = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    RECT self{};
    ::GetWindowRect(m_hWnd, &self);
    const int w = self.right - self.left;
    const int h = self.bottom - self.top;
    // Half of the spare room goes on each side: for an area from 100 to 500 and a width of 200,
    // the left edge is 100 + (400 - 200) / 2 = 200. A window wider than the area overhangs it
    // equally on both sides; a width of 600 gives 0.
    POINT topLeft{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    // The rectangles above are in screen coordinates, but a child is positioned in its parent's
    // client coordinates.
    if ((GetStyle() & WS_CHILD) != 0) {
        ::ScreenToClient(::GetParent(m_hWnd), &topLeft);
    }
    ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Visibility, enabling, painting ---

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// The result is the earlier state: nonzero if the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
// Paints at once when part of the window is invalid, rather than waiting for the message loop to
// reach WM_PAINT.
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// Each context obtained here or from GetWindowDC has to go back through ReleaseDC on the same
// window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) {
    return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

// --- Scroll bars ---

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    // Filled in here so callers need not do it. They still have to set fMask, which selects the
    // fields to apply.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // The system call returns the position of the scroll box, which can rightly be 0, so it is not
    // passed on as a success flag.
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // Overwrites whatever the caller had in fMask; nMask alone selects the fields that are filled.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}
int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}
// No scroll bar control is reported for any bar. The scroll members above do not consult this;
// they pass nBar along with the window's own handle.
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// --- Timers ---

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    // With a null lpfnTimer the ticks arrive as WM_TIMER messages. Reusing an nIDEvent that is
    // still running on this window replaces that timer.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// --- Text and font ---

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
// nMaxCount includes the terminating null, so a buffer of 10 holds 9 characters and longer text is
// cut.
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    // The buffer has room for length characters plus the terminator, which is why the next call
    // may pass length + 1.
    char* buffer = rString.GetBufferSetLength(length);
    const int copied = ::GetWindowTextA(m_hWnd, buffer, length + 1);
    // The reported length can be larger than the text really is, so the string is cut to what was
    // copied. The lower bound of 0 keeps a negative count from reaching ReleaseBuffer, where -1
    // means searching for the terminator.
    rString.ReleaseBuffer(std::max(copied, 0));
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
// The window does not take ownership: the font must outlive its use there. A null pFont selects
// the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessageA(m_hWnd, WM_SETFONT,
                   reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// --- Menus ---

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null pMenu takes the menu bar away. The menu that was there before is not destroyed by this.
BOOL CWnd::SetMenu(CMenu* pMenu) {
    return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr);
}
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// --- Dialog items ---

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first so that a missing item leaves an empty string rather than the caller's old
    // text.
    rString.Empty();
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item == nullptr) {
        return 0;
    }
    // Goes through the CString overload, which sizes its own buffer, so no limit on the length has
    // to be chosen here.
    FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
// The value 0 can be a real number or a failed conversion; only lpTrans tells the two apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}
void CWnd::DoDataExchange(CDataExchange*) {}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}
// The clipboard stays closed to other windows until the caller closes it again.
BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }

// --- Default handlers: the message goes on to the window's previous procedure ---

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// A FALSE result stops the creation of the window.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
// An override must validate the update region, usually through BeginPaint, or call this one;
// otherwise WM_PAINT keeps coming.
void CWnd::OnPaint() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
// Default() receives none of the parameters, so an override that alters its arguments before
// calling this does not alter what the previous procedure sees.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
// A nonzero result says the background has been erased.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
// Moving, sizing, minimizing and closing from the system menu are done by the default handling, so
// an override has to pass on the commands it does not handle.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
