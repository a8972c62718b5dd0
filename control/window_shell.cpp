// CCorvaneBase as a window: its run-time class, the message map that joins the handlers of
// every concern, the two window classes, the self-owning custom-control instances, creation,
// and the small child-control messages (dialog code, background, font).
#include <cstring>
#include <memory>

#include "control/CorvaneBase.h"
#include "platform/afx/ids.h"
#include "platform/afx/module.h"

IMPLEMENT_DYNCREATE(CCorvaneBase, CWnd)

BEGIN_MESSAGE_MAP(CCorvaneBase, CWnd)
    ON_MESSAGE(WM_REFRESH_SCROLLBARS, OnRefreshScrollBars)
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_GETDLGCODE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_EDIT_COPY, CmdCopy)
    ON_COMMAND(ID_EDIT_PASTE, CmdPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, CmdSelectAll)
    ON_COMMAND(ID_EDIT_UNDO, CmdUndo)
    ON_COMMAND(ID_EDIT_REDO, CmdRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateRedo)
END_MESSAGE_MAP()

void CCorvaneBase::RegisterWindowClasses() {
    struct WindowClassEntry {
        LPCSTR name;
        WNDPROC procedure;
    };
    const WindowClassEntry classes[] = {
        {CLASS_NAME, ::DefWindowProcA},
        {CUSTOM_CLASS_NAME, &CCorvaneBase::CustomControlWndProc},
    };
    HINSTANCE instance = AfxGetInstanceHandle();
    for (const WindowClassEntry& entry : classes) {
        WNDCLASSA existing;
        if (::GetClassInfoA(instance, entry.name, &existing)) {
            continue;
        }
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.style = CLASS_STYLE;
        wc.lpfnWndProc = entry.procedure;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorA(nullptr, IDC_IBEAM);
        wc.lpszClassName = entry.name;
        if (!AfxRegisterClass(&wc)) {
            AfxThrowResourceException();
        }
    }
}

LRESULT CCorvaneBase::CustomControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_NCCREATE) {
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // A control placed by a dialog template owns itself: made here, deleted by PostNcDestroy.
    std::unique_ptr<CCorvaneBase> control;
    try {
        control = std::make_unique<CCorvaneBase>();
    } catch (...) {
        return 0;  // the window is not created; no object is left behind
    }
    control->deleteOnDestroy = true;
    if (!control->SubclassWindow(hwnd)) {
        control->deleteOnDestroy = false;
        return 0;
    }
    control.release();  // from here on the window owns the object
    return 1;
}

BOOL CCorvaneBase::CreateChildWindow(LPCSTR windowName, DWORD style, const RECT& rect,
                                     CWnd* parent, UINT id, CCreateContext* context) {
    return CWnd::Create(CLASS_NAME, windowName, style, rect, parent, id, context);
}

BOOL CCorvaneBase::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, CCreateContext* context) {
    return CWnd::Create(className, windowName, style, rect, parent, id, context) ? TRUE : FALSE;
}

BOOL CCorvaneBase::PreCreateWindow(CREATESTRUCT& cs) {
    return CWnd::PreCreateWindow(cs);
}

void CCorvaneBase::PostNcDestroy() {
    if (deleteOnDestroy) {
        deleteOnDestroy = false;
        delete this;  // the self-owning custom-control instance ends with its window
    }
}

void CCorvaneBase::OnDestroy() {
    CWnd::OnDestroy();
}

UINT CCorvaneBase::OnGetDlgCode() {
    return DLGC_WANTALLKEYS;
}

BOOL CCorvaneBase::OnEraseBkgnd(CDC* /*dc*/) {
    return TRUE;  // painting covers every pixel off-screen; erasing would only flicker
}

LRESULT CCorvaneBase::OnSetFont(WPARAM wParam, LPARAM lParam) {
    auto* handle = reinterpret_cast<HFONT>(wParam);
    if (handle != nullptr && CGdiObject::FromHandle(handle) != nullptr) {
        // The description is read before anything is deleted, so the control's own current
        // handle passed back in is copied, not lost.
        LOGFONTA description;
        std::memset(&description, 0, sizeof description);
        if (::GetObjectA(handle, sizeof description, &description) != 0 &&
            (description.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
            if (font.GetSafeHandle() != nullptr) {
                font.DeleteObject();
            }
            font.Attach(::CreateFontIndirectA(&description));
        }
    }
    if (font.GetSafeHandle() == nullptr) {
        font.Attach(static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT)));
    }
    layoutDirty = true;
    if (lParam != 0 && GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
    }
    return 0;
}

LRESULT CCorvaneBase::OnGetFont(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return reinterpret_cast<LRESULT>(font.GetSafeHandle());
}
