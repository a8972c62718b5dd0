// CWnd: a C++ object attached to a window handle.
//
// Handle map. Every attached object is in the framework's permanent map: FromHandle gives
// the object attached to a handle, or, for a window no object is attached to, a temporary
// CWnd that the framework deletes at the next idle time (AfxDeleteTempMaps); never keep a
// temporary pointer. FromHandlePermanent never makes a temporary.
//
// Window procedure. A window created through Create/CreateEx, or taken over with
// SubclassWindow, has AfxWndProc as its procedure; the window's previous procedure (its
// class's, for a created window) is kept and becomes what DefWindowProc and Default call.
// AfxWndProc finds the object in the map and calls WindowProc, which dispatches through the
// message maps (OnWndMsg) and falls back to DefWindowProc.
//
// Destruction. On WM_NCDESTROY the framework gives the window its previous procedure back,
// detaches the object and then calls PostNcDestroy, so that PostNcDestroy sees m_hWnd null
// and the handle no longer maps to the object; an object that owns itself deletes itself
// there. Destroying the object of a live window destroys the window.
#pragma once

#include "platform/afx/cmdtarget.h"
#include "platform/afx/string.h"
#include "platform/afx/types.h"
#include "platform/win/constants.h"
#include "platform/win/types.h"

class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CFrameWnd;         // application framework (frame.h)
struct CCreateContext;   // application framework (doc/view creation)
class CDataExchange;     // application framework (ddx.h)

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // --- Handle map ---
    static CWnd* FromHandle(HWND hwnd);           // null for null
    static CWnd* FromHandlePermanent(HWND hwnd);  // null when no object is attached
    static void DeleteTempMap();
    // Binds the object to an existing window without changing its procedure; false when
    // hwnd is null, already attached to an object, or this object has a window.
    BOOL Attach(HWND hwnd);
    // Unbinds the object from its window (the window stays) and returns the handle.
    HWND Detach();
    // Attach, then make AfxWndProc the window's procedure, keeping the old one for Default.
    // Calls PreSubclassWindow first. False when attaching is not possible.
    BOOL SubclassWindow(HWND hwnd);
    // SubclassWindow on the child of `parent` with that id.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Gives the window its previous procedure back and detaches; returns the handle.
    HWND UnsubclassWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // --- Creation and destruction ---
    // A child window (WS_CHILD is added) of `parent` at `rect` with child id `id`; `context`
    // travels as the creation parameter (CREATESTRUCT::lpCreateParams).
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    // Fills a CREATESTRUCT, lets PreCreateWindow change it, creates the window and attaches
    // this object to it before the window's first message (WM_NCCREATE). False when
    // PreCreateWindow refused (PostNcDestroy is then called) or the window could not be
    // created (a window abandoned during WM_NCCREATE/WM_CREATE has already been destroyed
    // and PostNcDestroy called: a self-owning object is gone when this returns false).
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // Destroys the window (and its children). For a window the framework serves, WM_NCDESTROY
    // detaches the object and calls PostNcDestroy before this returns; a window that was only
    // attached is detached here.
    virtual BOOL DestroyWindow();
    // May change the creation structure; FALSE abandons the creation. CWnd's accepts.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called after WM_NCDESTROY, the window gone and the object detached. CWnd's does nothing.
    virtual void PostNcDestroy();
    // Called by SubclassWindow and by creation just before the object takes the window over.
    virtual void PreSubclassWindow();

    // --- Message processing ---
    // Dispatches through the message maps; messages no map serves go to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message-map dispatch. WM_COMMAND goes to OnCommand, WM_NOTIFY to OnNotify, other
    // messages to the first Message entry for them; TRUE with *pResult when handled.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window's previous procedure (kept by subclassing), else the system's default.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the message being handled (the innermost one, when sends nest).
    LRESULT Default();
    // The message being handled; null outside a handler.
    static const MSG* GetCurrentMessage();

    // Sees a queued message before it is translated and dispatched; TRUE swallows it.
    // CWnd's returns FALSE.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers pMsg to PreTranslateMessage of the objects of pMsg->hwnd and each parent up to
    // and including hWndStop; TRUE as soon as one swallowed it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // WM_COMMAND. From a menu or accelerator (lParam null): the command is first updated
    // through OnCmdMsg(CN_UPDATE_COMMAND_UI) and dropped (but counted as handled) when that
    // disables it; then OnCmdMsg(id, CN_COMMAND). From a control: OnCmdMsg(id, code).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: OnCmdMsg(idFrom, code) with the NMHDR as extra data. CWnd's routes nothing
    // (no notifying control exists) and returns FALSE.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends to every child (bDeep: every descendant); bOnlyPerm: only to those with objects.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);

    // --- Styles and identity ---
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes then adds style bits; TRUE when the style changed. nFlags nonzero also calls
    // SetWindowPos(nFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);

    // --- Hierarchy ---
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetDlgItem(int nID) const;  // the child with that id, or null
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopWindow() const;
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    static CWnd* WindowFromPoint(POINT point);
    static CWnd* GetDesktopWindow();
    // The nearest frame among the parents (skipping this window); defined with CFrameWnd.
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;

    // --- Focus, capture, activation ---
    CWnd* SetFocus();          // the window that had the focus
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();

    // --- Geometry ---
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    // Centres the window over pAlternateOwner, else its parent or owner, else the desktop.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // --- Visibility, enabling, painting ---
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    // A device context for the client area (GetDC) or the whole window (GetWindowDC), as a
    // temporary object; give it back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // --- Scroll bars (SB_HORZ, SB_VERT) ---
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // Fills the fields nMask selects (lpScrollInfo->fMask is set to nMask).
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    // The scroll-bar control that serves nBar in place of the window's own bar; none here.
    CScrollBar* GetScrollBarCtrl(int nBar) const;

    // --- Timers ---
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // --- Text and font ---
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);  // WM_SETFONT
    CFont* GetFont() const;                           // WM_GETFONT, as a temporary object

    // --- Menus ---
    CMenu* GetMenu() const;  // temporary object for the window's menu bar, or null
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // --- Dialog items ---
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Dialog data exchange hook; CWnd's does nothing. UpdateData lives with CDialog.
    virtual void DoDataExchange(CDataExchange* pDX);

    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);
    // Files dropped on the window from other programs arrive as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL OpenClipboard();

protected:
    // The window's procedure before the framework took it over; null for none.
    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

    // Default handlers: each passes its message on to Default() (OnNcDestroy also detaches
    // and calls PostNcDestroy). Derived handlers call them for default processing.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

private:
    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend void AfxAttachCreatingWindow(HWND hwnd);
    // Makes AfxWndProc the window's procedure and keeps the previous one.
    void HookProcedure();
    // Gives back the previous procedure when AfxWndProc is still the window's.
    void UnhookProcedure();
};

// A scroll-bar control (no such control class exists here; the type is what WM_VSCROLL and
// WM_HSCROLL handlers receive, always null for a window's own scroll bars).
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};

// The framework's window procedure: serves every window that has an object attached.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs pWnd->WindowProc with the message recorded for Default, catching exceptions (see
// AfxSetWndProcExceptionHandler) and finishing WM_NCDESTROY (detach, PostNcDestroy).
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creation of a window for an object outside CreateEx (dialogs): between the two calls, the
// next window created is attached to pWnd before its first message. Unhook returns false
// when no window was attached.
void AfxHookWindowCreate(CWnd* pWnd);
bool AfxUnhookWindowCreate();

// What happens to an exception that escapes a message handler: the handler reports it (the
// default shows the exception's message through AfxShowMessageBox) and returns the message's
// result (the default gives -1 for WM_CREATE, validates the window for WM_PAINT, else 0).
// std::bad_alloc arrives as CMemoryException; other exceptions as CException with their
// what() text.
class CException;
using AfxWndProcExceptionHandler = LRESULT (*)(CWnd* pWnd, const MSG& msg, CException& e);
void AfxSetWndProcExceptionHandler(AfxWndProcExceptionHandler handler);  // null: default
LRESULT AfxDefaultWndProcException(CWnd* pWnd, const MSG& msg, CException& e);
