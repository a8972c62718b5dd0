// Message maps: static tables of entries, one table per class, each chained to its base
// class's table. A class puts DECLARE_MESSAGE_MAP() in its body and
//
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_PAINT()
//         ON_MESSAGE(WM_MY_PRIVATE, OnMyPrivate)
//         ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
//     END_MESSAGE_MAP()
//
// in one source file. Every entry holds a thunk generated from the handler's member pointer:
// it checks the handler's signature at compile time (a mismatch is a compile error naming the
// entry), cracks wParam/lParam into the handler's parameters and turns its result into the
// message's LRESULT. Handlers are found in the most derived table first, then in each base
// table; a message no table names goes to CWnd::DefWindowProc (the window's previous
// procedure). A handler that wants default processing calls Default() or the base class's
// handler (CWnd::OnSize and so on, which call Default()).
//
// Cracked parameters (as the framework documents them):
//   ON_WM_CREATE         int OnCreate(LPCREATESTRUCT)           result: 0 go on, -1 abandon
//   ON_WM_NCCREATE       BOOL OnNcCreate(LPCREATESTRUCT)
//   ON_WM_DESTROY, ON_WM_NCDESTROY, ON_WM_CLOSE, ON_WM_PAINT, ON_WM_SYSCOLORCHANGE
//                        void OnXxx()
//   ON_WM_SIZE           void OnSize(UINT nType, int cx, int cy)
//   ON_WM_MOVE           void OnMove(int x, int y)
//   ON_WM_SHOWWINDOW     void OnShowWindow(BOOL bShow, UINT nStatus)
//   ON_WM_CHAR, ON_WM_KEYDOWN, ON_WM_KEYUP, ON_WM_SYSKEYDOWN, ON_WM_SYSKEYUP, ON_WM_SYSCHAR
//                        void OnXxx(UINT nChar, UINT nRepCnt, UINT nFlags)
//                        (nRepCnt = LOWORD(lParam), nFlags = HIWORD(lParam))
//   ON_WM_LBUTTONDOWN/UP/DBLCLK, ON_WM_RBUTTONDOWN/UP/DBLCLK, ON_WM_MBUTTONDOWN/UP,
//   ON_WM_MOUSEMOVE      void OnXxx(UINT nFlags, CPoint point)   (client coordinates)
//   ON_WM_MOUSEWHEEL     BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
//                        (nFlags = LOWORD(wParam), zDelta = HIWORD(wParam), pt on screen)
//   ON_WM_TIMER          void OnTimer(UINT_PTR nIDEvent)
//   ON_WM_DROPFILES      void OnDropFiles(HDROP hDropInfo)
//   ON_WM_SETFOCUS, ON_WM_KILLFOCUS
//                        void OnXxx(CWnd* pOtherWnd)  (the window losing / gaining focus,
//                        a temporary object for a window without one, null for none)
//   ON_WM_VSCROLL, ON_WM_HSCROLL
//                        void OnXxx(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
//                        (nPos = HIWORD(wParam), only 16 bits: read 32-bit positions with
//                        GetScrollInfo; pScrollBar null for the window's own scroll bars)
//   ON_WM_ERASEBKGND     BOOL OnEraseBkgnd(CDC* pDC)
//   ON_WM_GETDLGCODE     UINT OnGetDlgCode()
//   ON_WM_CONTEXTMENU    void OnContextMenu(CWnd* pWnd, CPoint pos)  (screen; (-1,-1) from
//                        the keyboard)
//   ON_WM_SETCURSOR      BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
//   ON_WM_ACTIVATE       void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
//   ON_WM_ACTIVATEAPP    void OnActivateApp(BOOL bActive, DWORD dwThreadID)
//   ON_WM_INITMENU       void OnInitMenu(CMenu* pMenu)
//   ON_WM_INITMENUPOPUP  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
//   ON_WM_MENUSELECT     void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
//   ON_WM_SYSCOMMAND     void OnSysCommand(UINT nID, LPARAM lParam)
//   ON_WM_SETFONT        void OnSetFont(CFont* pFont, BOOL bRedraw)
//   ON_WM_GETFONT        HFONT OnGetFont()
//   ON_MESSAGE(msg, fn), ON_REGISTERED_MESSAGE(idVariable, fn)
//                        LRESULT fn(WPARAM, LPARAM)   (raw parameters and result)
//   ON_COMMAND(id, fn)   void fn()          a menu item, accelerator or control with that id
//   ON_COMMAND_RANGE(first, last, fn)       void fn(UINT nID)
//   ON_COMMAND_EX(id, fn)                   BOOL fn(UINT nID); FALSE routes on
//   ON_UPDATE_COMMAND_UI(id, fn)            void fn(CCmdUI* pCmdUI)
//   ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)
//   ON_CONTROL(code, id, fn)                void fn()   WM_COMMAND from a child control
//   ON_CONTROL_RANGE(code, first, last, fn) void fn(UINT nID)
//   ON_EN_CHANGE(id, fn), ON_EN_SETFOCUS, ON_EN_KILLFOCUS, ON_EN_UPDATE,
//   ON_BN_CLICKED(id, fn), ON_BN_DOUBLECLICKED
//                        void fn()
#pragma once

#include <type_traits>

#include "platform/afx/types.h"
#include "platform/win/constants.h"
#include "platform/win/types.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CFont;
class CScrollBar;

// Notification codes of command routing (CCmdTarget::OnCmdMsg's nCode) besides the
// control notification codes themselves.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// One call through a message map: the message and its parameters in, the result out. For
// command entries nID and nCode are the routed id and code, pExtra the CCmdUI* of an update.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    int nCode = 0;
    void* pExtra = nullptr;
    LRESULT result = 0;
};

// A thunk calls the handler on `target` (an object of the map's class). It returns false only
// when the handler declined the call (ON_COMMAND_EX returning FALSE) and routing goes on.
using AFX_PMSG = bool (*)(CCmdTarget* target, AFX_MSGCALL& call);

enum class AfxEntryKind : UINT { End = 0, Message, Command };

struct AFX_MSGMAP_ENTRY {
    AfxEntryKind kind;
    UINT nMessage;  // window message (Message entries); WM_COMMAND for Command entries
    UINT nCode;     // notification code for Command entries (CN_UPDATE_COMMAND_UI as UINT)
    UINT nID;       // first command id
    UINT nLastID;   // last command id (inclusive)
    AFX_PMSG pfn;
    const UINT* pRegisteredMessage;  // ON_REGISTERED_MESSAGE: the variable holding the id
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root table (CCmdTarget's)
    const AFX_MSGMAP_ENTRY* lpEntries;     // ends with an entry of kind End
};

// Filled by CCmdTarget::OnCmdMsg instead of calling the handler, to ask whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

#ifndef afx_msg
#define afx_msg
#endif

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();        \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
        using ThisClass [[maybe_unused]] = theClass; /* unused by an empty map */       \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                                \
    {::AfxEntryKind::End, 0, 0, 0, 0, nullptr, nullptr}                                  \
    }                                                                                    \
    ;                                                                                    \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]};\
    return &messageMap;                                                                  \
    }

namespace afx::detail {

// Object lookups the crackers need; defined with the classes they return.
CWnd* WndFromHandle(HWND hwnd);
CDC* DCFromHandle(HDC hdc);
CMenu* MenuFromHandle(HMENU hmenu);
CFont* FontFromHandle(HFONT hfont);
CScrollBar* ScrollBarFromHandle(HWND hwnd);

template <class F>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Sig = R(A...);
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) noexcept> {
    using Class = C;
    using Sig = R(A...);
};

template <class T, auto Fn, class Expected>
constexpr void CheckHandler() {
    using M = MemberFn<decltype(Fn)>;
    static_assert(std::is_same_v<typename M::Sig, Expected>,
                  "the handler's signature does not match its message-map entry");
    static_assert(std::is_base_of_v<typename M::Class, T>,
                  "the handler is not a member of the message map's class or its bases");
}

template <class T>
T* Target(CCmdTarget* target) {
    return static_cast<T*>(target);
}

inline CPoint PointOf(LPARAM lp) { return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }

// --- Thunks, one per handler signature ---------------------------------------------------

template <class T, auto Fn>
bool VoidNoArgs(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void()>();
    (Target<T>(t)->*Fn)();
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool Create(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, int(LPCREATESTRUCT)>();
    c.result = (Target<T>(t)->*Fn)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
    return true;
}

template <class T, auto Fn>
bool NcCreate(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, BOOL(LPCREATESTRUCT)>();
    c.result = (Target<T>(t)->*Fn)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
    return true;
}

template <class T, auto Fn>
bool Size(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, int, int)>();
    (Target<T>(t)->*Fn)(static_cast<UINT>(c.wParam), LOWORD(static_cast<std::uintptr_t>(c.lParam)),
                        HIWORD(static_cast<std::uintptr_t>(c.lParam)));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool Move(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(int, int)>();
    (Target<T>(t)->*Fn)(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool ShowWindow(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(BOOL, UINT)>();
    (Target<T>(t)->*Fn)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool Key(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, UINT, UINT)>();
    const auto lp = static_cast<std::uintptr_t>(c.lParam);
    (Target<T>(t)->*Fn)(static_cast<UINT>(c.wParam), LOWORD(lp), HIWORD(lp));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool Mouse(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, CPoint)>();
    (Target<T>(t)->*Fn)(static_cast<UINT>(c.wParam), PointOf(c.lParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool MouseWheel(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, BOOL(UINT, short, CPoint)>();
    c.result = (Target<T>(t)->*Fn)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)),
                                   PointOf(c.lParam));
    return true;
}

template <class T, auto Fn>
bool Timer(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT_PTR)>();
    (Target<T>(t)->*Fn)(static_cast<UINT_PTR>(c.wParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool DropFiles(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(HDROP)>();
    (Target<T>(t)->*Fn)(reinterpret_cast<HDROP>(c.wParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool Focus(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(CWnd*)>();
    (Target<T>(t)->*Fn)(WndFromHandle(reinterpret_cast<HWND>(c.wParam)));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool Scroll(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, UINT, CScrollBar*)>();
    (Target<T>(t)->*Fn)(LOWORD(c.wParam), HIWORD(c.wParam),
                        ScrollBarFromHandle(reinterpret_cast<HWND>(c.lParam)));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool EraseBkgnd(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, BOOL(CDC*)>();
    c.result = (Target<T>(t)->*Fn)(DCFromHandle(reinterpret_cast<HDC>(c.wParam)));
    return true;
}

template <class T, auto Fn>
bool GetDlgCode(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, UINT()>();
    c.result = static_cast<LRESULT>((Target<T>(t)->*Fn)());
    return true;
}

template <class T, auto Fn>
bool ContextMenu(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(CWnd*, CPoint)>();
    (Target<T>(t)->*Fn)(WndFromHandle(reinterpret_cast<HWND>(c.wParam)), PointOf(c.lParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool SetCursor(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, BOOL(CWnd*, UINT, UINT)>();
    const auto lp = static_cast<std::uintptr_t>(c.lParam);
    c.result = (Target<T>(t)->*Fn)(WndFromHandle(reinterpret_cast<HWND>(c.wParam)),
                                   static_cast<UINT>(static_cast<SHORT>(LOWORD(lp))), HIWORD(lp));
    return true;
}

template <class T, auto Fn>
bool Activate(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, CWnd*, BOOL)>();
    (Target<T>(t)->*Fn)(LOWORD(c.wParam), WndFromHandle(reinterpret_cast<HWND>(c.lParam)),
                        HIWORD(c.wParam) != 0);
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool ActivateApp(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(BOOL, DWORD)>();
    (Target<T>(t)->*Fn)(c.wParam != 0 ? TRUE : FALSE, static_cast<DWORD>(c.lParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool InitMenu(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(CMenu*)>();
    (Target<T>(t)->*Fn)(MenuFromHandle(reinterpret_cast<HMENU>(c.wParam)));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool InitMenuPopup(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(CMenu*, UINT, BOOL)>();
    const auto lp = static_cast<std::uintptr_t>(c.lParam);
    (Target<T>(t)->*Fn)(MenuFromHandle(reinterpret_cast<HMENU>(c.wParam)), LOWORD(lp),
                        HIWORD(lp) != 0);
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool MenuSelect(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, UINT, HMENU)>();
    (Target<T>(t)->*Fn)(LOWORD(c.wParam), HIWORD(c.wParam), reinterpret_cast<HMENU>(c.lParam));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool SysCommand(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT, LPARAM)>();
    (Target<T>(t)->*Fn)(static_cast<UINT>(c.wParam), c.lParam);
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool SetFont(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(CFont*, BOOL)>();
    (Target<T>(t)->*Fn)(FontFromHandle(reinterpret_cast<HFONT>(c.wParam)),
                        static_cast<BOOL>(LOWORD(static_cast<std::uintptr_t>(c.lParam))));
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool GetFont(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, HFONT()>();
    c.result = reinterpret_cast<LRESULT>((Target<T>(t)->*Fn)());
    return true;
}

template <class T, auto Fn>
bool Raw(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, LRESULT(WPARAM, LPARAM)>();
    c.result = (Target<T>(t)->*Fn)(c.wParam, c.lParam);
    return true;
}

template <class T, auto Fn>
bool CommandRange(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(UINT)>();
    (Target<T>(t)->*Fn)(c.nID);
    c.result = 0;
    return true;
}

template <class T, auto Fn>
bool CommandEx(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, BOOL(UINT)>();
    c.result = 0;
    return (Target<T>(t)->*Fn)(c.nID) != FALSE;
}

template <class T, auto Fn>
bool UpdateUI(CCmdTarget* t, AFX_MSGCALL& c) {
    CheckHandler<T, Fn, void(CCmdUI*)>();
    (Target<T>(t)->*Fn)(static_cast<CCmdUI*>(c.pExtra));
    c.result = 0;
    return true;
}

}  // namespace afx::detail

// --- Entry macros ----------------------------------------------------------------------------

#define AFX_MSG_ENTRY(msg, thunk, fn) \
    {::AfxEntryKind::Message, msg, 0, 0, 0, &::afx::detail::thunk<ThisClass, &ThisClass::fn>, nullptr},
#define AFX_CMD_ENTRY(code, first, last, thunk, fn)                                        \
    {::AfxEntryKind::Command, WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), \
     static_cast<UINT>(last), &::afx::detail::thunk<ThisClass, &ThisClass::fn>, nullptr},

#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, Create, OnCreate)
#define ON_WM_NCCREATE() AFX_MSG_ENTRY(WM_NCCREATE, NcCreate, OnNcCreate)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, VoidNoArgs, OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, VoidNoArgs, OnNcDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, VoidNoArgs, OnClose)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, VoidNoArgs, OnPaint)
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, VoidNoArgs, OnSysColorChange)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, Size, OnSize)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, Move, OnMove)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, Key, OnChar)
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_MSG_ENTRY(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_MSG_ENTRY(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_MSG_ENTRY(WM_SYSCHAR, Key, OnSysChar)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MSG_ENTRY(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MSG_ENTRY(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_MOUSEWHEEL() AFX_MSG_ENTRY(WM_MOUSEWHEEL, MouseWheel, OnMouseWheel)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, Timer, OnTimer)
#define ON_WM_DROPFILES() AFX_MSG_ENTRY(WM_DROPFILES, DropFiles, OnDropFiles)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_VSCROLL() AFX_MSG_ENTRY(WM_VSCROLL, Scroll, OnVScroll)
#define ON_WM_HSCROLL() AFX_MSG_ENTRY(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, GetDlgCode, OnGetDlgCode)
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_SETCURSOR() AFX_MSG_ENTRY(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_MSG_ENTRY(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_INITMENU() AFX_MSG_ENTRY(WM_INITMENU, InitMenu, OnInitMenu)
#define ON_WM_INITMENUPOPUP() AFX_MSG_ENTRY(WM_INITMENUPOPUP, InitMenuPopup, OnInitMenuPopup)
#define ON_WM_MENUSELECT() AFX_MSG_ENTRY(WM_MENUSELECT, MenuSelect, OnMenuSelect)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_SETFONT() AFX_MSG_ENTRY(WM_SETFONT, SetFont, OnSetFont)
#define ON_WM_GETFONT() AFX_MSG_ENTRY(WM_GETFONT, GetFont, OnGetFont)

#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, Raw, memberFxn)
#define ON_REGISTERED_MESSAGE(idVariable, memberFxn)                                          \
    {::AfxEntryKind::Message, 0, 0, 0, 0, &::afx::detail::Raw<ThisClass, &ThisClass::memberFxn>, \
     &(idVariable)},

#define ON_COMMAND(id, memberFxn) AFX_CMD_ENTRY(CN_COMMAND, id, id, VoidNoArgs, memberFxn)
#define ON_COMMAND_RANGE(first, last, memberFxn) \
    AFX_CMD_ENTRY(CN_COMMAND, first, last, CommandRange, memberFxn)
#define ON_COMMAND_EX(id, memberFxn) AFX_CMD_ENTRY(CN_COMMAND, id, id, CommandEx, memberFxn)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, id, id, UpdateUI, memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, memberFxn) \
    AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, first, last, UpdateUI, memberFxn)
#define ON_CONTROL(code, id, memberFxn) AFX_CMD_ENTRY(code, id, id, VoidNoArgs, memberFxn)
#define ON_CONTROL_RANGE(code, first, last, memberFxn) \
    AFX_CMD_ENTRY(code, first, last, CommandRange, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
