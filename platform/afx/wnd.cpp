// CWnd's handle map, creation, subclassing, destruction and message dispatch.
#include "platform/afx/wnd.h"

#include <new>

#include "platform/afx/exceptions.h"
#include "platform/afx/handlemap.h"
#include "platform/afx/module.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using afx::internal::State;

// Ties C++ objects to window handles and carries each message from the window system to the
// object's handlers. Creation parks the object in the shared state, and a hook or the window's
// first message attaches it and installs AfxWndProc. From then on AfxWndProc looks the object up
// and AfxCallWndProc runs its WindowProc, recording the current message so that Default can replay
// it. Teardown runs the other way on WM_NCDESTROY: default processing, procedure restored, object
// detached, then PostNcDestroy, after which the object may no longer exist.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// The message being handled, innermost first; Default() reprocesses it.
const MSG* currentMessage = nullptr;

AfxWndProcExceptionHandler exceptionHandler = nullptr;

// An exception that is not one of the framework's, carried with its text.
class CForeignException : public CException {
public:
    // The text is taken by value and moved in; inside the initializer's parentheses the name means
    // the parameter, not the member.
    explicit CForeignException(std::string text) : text(std::move(text)) {}

protected:
    std::string MessageText() const override { return text; }

private:
    std::string text;
};

WNDPROC ProcedureOf(HWND hwnd) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
}

// After WM_NCDESTROY: an object still attached (its handler did not pass the message to
// CWnd::OnNcDestroy) is detached and told now.
void FinishNcDestroy(HWND hwnd) {
    // The lookup goes by handle and not by the object pointer the message was dispatched to,
    // because PostNcDestroy may already have deleted that object.
    if (CWnd* still = CWnd::FromHandlePermanent(hwnd)) {
        still->UnsubclassWindow();
        still->PostNcDestroy();
    }
}

}  // namespace

namespace afx::detail {
CWnd* WndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }
// Looks only in the permanent map, so no temporary is made, and gives null when the attached
// object is not a CScrollBar.
CScrollBar* ScrollBarFromHandle(HWND hwnd) {
    return hwnd == nullptr ? nullptr : dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(hwnd));
}
}  // namespace afx::detail

// --- Handle map ------------------------------------------------------------------------------

CWnd* CWnd::FromHandle(HWND hwnd) {
    auto* state = State();
    if (hwnd == nullptr || state == nullptr) {
        return nullptr;
    }
    return state->windows.FromHandle(hwnd, [](HWND h) {
        // The temporary only carries the handle: the window's procedure is not changed, so its
        // messages do not pass through this object.
        auto temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = h;
        return temporary;
    });
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto* state = State();
    return hwnd == nullptr || state == nullptr ? nullptr : state->windows.Permanent(hwnd);
}

void CWnd::DeleteTempMap() {
    if (auto* state = State()) {
        // With m_hWnd null the destructor returns at its first test, so deleting a temporary
        // leaves the real window alone.
        state->windows.DeleteTemporaries([](CWnd& w) { w.m_hWnd = nullptr; });
    }
}

BOOL CWnd::Attach(HWND hwnd) {
    auto* state = State();
    // Keeps the pairing one to one: an object holds at most one window and a handle has at most
    // one permanent object. Attaching an object again to its own window fails too.
    if (hwnd == nullptr || m_hWnd != nullptr || state == nullptr ||
        state->windows.Permanent(hwnd) != nullptr) {
        return FALSE;
    }
    m_hWnd = hwnd;
    state->windows.SetPermanent(hwnd, this);
    return TRUE;
}

// Leaves the window's procedure as it is; UnsubclassWindow is the call that also gives the old one
// back. The handle is cleared even when there is no framework state, and an object without a
// window returns null.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd != nullptr) {
        if (auto* state = State()) {
            state->windows.RemovePermanent(hwnd, this);
        }
    }
    m_hWnd = nullptr;
    return hwnd;
}

void CWnd::HookProcedure() {
    const WNDPROC old = ProcedureOf(m_hWnd);
    // A window whose procedure is already AfxWndProc keeps m_pfnSuper null, so DefWindowProc goes
    // to the system default. Storing AfxWndProc as its own predecessor would make default
    // processing call itself without end.
    if (old != &AfxWndProc) {
        m_pfnSuper = old;
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
}

void CWnd::UnhookProcedure() {
    // The old procedure goes back only while AfxWndProc is the one installed. If other code has
    // since put its own procedure on the window, overwriting it would cut that code out.
    if (m_pfnSuper != nullptr && m_hWnd != nullptr && ProcedureOf(m_hWnd) == &AfxWndProc) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!::IsWindow(hwnd) || !Attach(hwnd)) {
        return FALSE;
    }
    // At this point m_hWnd is set and the map knows the object, but messages still go to the old
    // procedure until the hook is installed.
    PreSubclassWindow();
    HookProcedure();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (parent == nullptr) {
        return FALSE;
    }
    HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return item != nullptr && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() {
    // Must come before Detach, which clears the m_hWnd needed to restore the procedure.
    UnhookProcedure();
    return Detach();
}

// --- Creation and destruction ----------------------------------------------------------------

void AfxAttachCreatingWindow(HWND hwnd);

namespace {
// The window system's creation hook: the first window created while an object waits for one
// becomes that object's before its first message.
LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* state = State();
    if (code == HCBT_CREATEWND && state != nullptr && state->creating != nullptr) {
        AfxAttachCreatingWindow(reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(state != nullptr ? state->creationHook : nullptr, code, wParam, lParam);
}
}  // namespace

void AfxHookWindowCreate(CWnd* pWnd) {
    auto* state = State();
    if (state == nullptr) {
        return;
    }
    // A second call while the hook is installed only replaces the waiting object; the hook itself
    // is installed once.
    state->creating = pWnd;
    if (state->creationHook == nullptr) {
        state->creationHook = ::SetWindowsHookExA(WH_CBT, &CreationHook, nullptr, 0);
    }
}

bool AfxUnhookWindowCreate() {
    auto* state = State();
    if (state == nullptr) {
        return false;
    }
    if (state->creationHook != nullptr) {
        ::UnhookWindowsHookEx(state->creationHook);
        state->creationHook = nullptr;
    }
    // AfxAttachCreatingWindow clears the waiting object when a window claims it, so null here
    // means that a window came. This must be read before the next line clears it.
    const bool attached = state->creating == nullptr;
    state->creating = nullptr;
    return attached;
}

void AfxAttachCreatingWindow(HWND hwnd) {
    auto* state = State();
    if (state == nullptr || state->creating == nullptr) {
        return;
    }
    CWnd* wnd = state->creating;
    // Cleared before attaching so that one object claims one window: windows created later, such
    // as children made while handling WM_CREATE, are not taken for this object.
    state->creating = nullptr;
    if (wnd->Attach(hwnd)) {
        wnd->PreSubclassWindow();
        wnd->HookProcedure();
    }
}

CWnd::~CWnd() {
    if (m_hWnd == nullptr) {
        return;
    }
    // Only the permanent object takes its window down with it; a temporary one never does. Derived
    // parts are already destroyed here, so virtual calls made during the teardown reach CWnd's
    // versions, and a derived PostNcDestroy that deletes the object cannot run a second time.
    if (FromHandlePermanent(m_hWnd) == this && State() != nullptr && ::IsWindow(m_hWnd)) {
        // The object goes first: its window goes with it.
        DestroyWindow();
    }
    if (m_hWnd != nullptr) {
        Detach();
    }
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // The rectangle's edges become position and size: left 10 and right 110 give x 10 and width
    // 100. For a child window the menu argument carries the child id, hence the cast.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    // Refused before anything is touched, so unlike a refusal by PreCreateWindow this does not
    // call PostNcDestroy and the object lives on.
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // A self-owning object may delete itself here, so nothing of it may be used afterwards.
        PostNcDestroy();
        return FALSE;
    }

    auto* state = State();
    // Creations can nest: another object may be waiting for its window when this one is created.
    // It is remembered here and put back after the unhook, which would otherwise drop it along
    // with the hook.
    CWnd* const outer = state != nullptr ? state->creating : nullptr;
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                                  cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                  cs.lpCreateParams);
    const bool attached = AfxUnhookWindowCreate();
    if (outer != nullptr) {
        AfxHookWindowCreate(outer);
    }
    if (hwnd == nullptr) {
        // A window abandoned after attaching has already detached (and possibly deleted)
        // this object through WM_NCDESTROY.
        return FALSE;
    }
    if (!attached) {
        // No hook saw the window (the window system created it without asking): the object
        // takes it over now, after its creation messages.
        if (!SubclassWindow(hwnd)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    // The handle is copied because m_hWnd may be cleared, or the whole object deleted, by the time
    // ::DestroyWindow returns.
    HWND hwnd = m_hWnd;
    if (hwnd == nullptr) {
        return FALSE;
    }
    // When WM_NCDESTROY comes through the framework it detaches this object and may delete it
    // in PostNcDestroy; so afterwards only the map tells whether the object still needs
    // detaching (it was merely attached, or someone else's procedure swallowed the message).
    const bool permanent = FromHandlePermanent(hwnd) == this;
    const BOOL result = ::DestroyWindow(hwnd);
    if (!permanent) {
        m_hWnd = nullptr;  // a temporary object: the handle is dead
    } else if (FromHandlePermanent(hwnd) == this) {
        Detach();
    }
    return result;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PostNcDestroy() {}
void CWnd::PreSubclassWindow() {}

void CWnd::OnNcDestroy() {
    // Default processing has to run first, while m_hWnd and m_pfnSuper are still set.
    // PostNcDestroy has to be last, since it may delete the object.
    Default();
    UnsubclassWindow();
    PostNcDestroy();
}

// --- Dispatch --------------------------------------------------------------------------------

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr) {
        // The first message of a window whose class is served by the framework: it belongs
        // to the object being created.
        AfxAttachCreatingWindow(hWnd);
        wnd = CWnd::FromHandlePermanent(hWnd);
        if (wnd == nullptr) {
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        }
    }
    return AfxCallWndProc(wnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{hWnd, message, wParam, lParam, 0, {0, 0}};
    // Handlers that send messages re-enter this function, so the outer message is kept and
    // restored afterwards. The record lives on this call's stack, so a pointer from
    // GetCurrentMessage is good only while the message is being handled.
    const MSG* const outer = currentMessage;
    currentMessage = &msg;
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(message, wParam, lParam);
    } catch (CException& e) {
        result = (exceptionHandler != nullptr ? exceptionHandler : AfxDefaultWndProcException)(pWnd, msg, e);
    } catch (const std::bad_alloc&) {
        CMemoryException e;
        result = (exceptionHandler != nullptr ? exceptionHandler : AfxDefaultWndProcException)(pWnd, msg, e);
    } catch (const std::exception& ex) {
        CForeignException e(ex.what());
        result = (exceptionHandler != nullptr ? exceptionHandler : AfxDefaultWndProcException)(pWnd, msg, e);
    }
    currentMessage = outer;
    // Reached after a caught exception as well, so a WM_NCDESTROY handler that throws still leaves
    // the object detached and notified.
    if (message == WM_NCDESTROY) {
        FinishNcDestroy(hWnd);
    }
    return result;
}

void AfxSetWndProcExceptionHandler(AfxWndProcExceptionHandler handler) { exceptionHandler = handler; }

LRESULT AfxDefaultWndProcException(CWnd*, const MSG& msg, CException& e) {
    e.ReportError();
    if (msg.message == WM_CREATE) {
        return -1;  // the creation is abandoned
    }
    if (msg.message == WM_PAINT) {
        ::ValidateRect(msg.hwnd, nullptr);  // no endless repaint of a window that cannot paint
    }
    return 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    // A command or notification that its virtual handler declines is not finished: it goes on to
    // the message map lookup below, and from there to DefWindowProc.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 0;
            return TRUE;
        }
    } else if (message == WM_NOTIFY) {
        if (OnNotify(wParam, lParam, &result)) {
            *pResult = result;
            return TRUE;
        }
    }
    const AFX_MSGMAP_ENTRY* entry =
        FindMessageEntry(GetMessageMap(), AfxEntryKind::Message, message, 0, 0);
    if (entry == nullptr) {
        return FALSE;
    }
    AFX_MSGCALL call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    CallEntry(entry, call);
    *pResult = call.result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (currentMessage == nullptr) {
        return 0;
    }
    // Replays the parameters as the message arrived; changes a handler made to its own arguments
    // have no effect here.
    return DefWindowProc(currentMessage->message, currentMessage->wParam, currentMessage->lParam);
}

const MSG* CWnd::GetCurrentMessage() { return currentMessage; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // Windows without an attached object are passed over, but the walk continues through their
    // parents. The stop window is tested after its own turn, so it is included; a null hWndStop
    // lets the walk run until there is no parent.
    for (HWND hwnd = pMsg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
        if (hwnd == hWndStop) {
            break;
        }
    }
    return FALSE;
}

namespace {
// Finds out whether an update handler disables a command before it runs.
class CTestCmdUI : public CCmdUI {
public:
    // The enabled flag starts as TRUE, so a command that no update handler speaks for is let
    // through. The overrides only record or ignore, so probing a command changes no visible item.
    void Enable(BOOL bOn) override {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
    BOOL enabled = TRUE;
};
}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    // With lParam zero, the high word only tells menu from accelerator and is replaced by
    // CN_COMMAND: wParam 0x00010065 gives id 101 and drops the 1. With a control's handle in
    // lParam, the high word is the notification code and is passed on unchanged, without the
    // enabled test.
    if (lParam == 0) {
        if (nID == 0) {
            return FALSE;
        }
        // A menu item or accelerator whose command has become disabled is dropped.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.enabled) {
            // Reported as handled, so the disabled command does not go on to the message map or
            // the default procedure.
            return TRUE;
        }
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
