/*
 * Runs a frame window: it loads the window's resources, creates the view, lays out the pane and
 * status bar, keeps title, menus and prompts current, and routes commands. LoadFrame sets off
 * creation, which reaches OnCreate, OnCreateClient and CreateView before it returns;
 * InitialUpdateFrame then fills the views and shows the window. The active view is the state most
 * of this leans on: the active document, the focus, the title and command routing follow from it.
 * A frame deletes itself in PostNcDestroy, so code that may destroy one keeps just its handle
 * afterwards.
 */
#include "platform/afx/frame.h"

#include <set>
#include <string>

#include "platform/afx/app.h"
#include "platform/afx/doc.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/menu.h"
#include "platform/afx/module.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/view.h"
#include "platform/win/shell.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATEAPP()
    ON_MESSAGE(WM_CHECKDISKCHANGES, OnCheckDiskChanges)
    ON_MESSAGE(WM_ENABLE, OnEnableFrame)
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_EXITMENULOOP, OnExitMenuLoop)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

namespace {

// Frames whose objects exist; a frame that failed to load may already have deleted itself.
std::set<const CFrameWnd*>& LiveFrames() {
    // Built on the first call, so that a frame constructed during static initialisation already
    // finds it.
    static std::set<const CFrameWnd*> frames;
    return frames;
}

// The first line of a string-table entry: a command's prompt before its "\n" tip.
CString PromptOf(UINT id) {
    CString text;
    if (!text.LoadString(id)) return {};
    // "Open a file\nOpen" gives "Open a file"; an entry without a newline is used whole, and a
    // missing one gives an empty prompt.
    const int newline = text.Find('\n');
    return newline < 0 ? text : text.Left(newline);
}

// Command ids from here up belong to the system menu, such as SC_CLOSE (0xF060).
constexpr UINT SC_FIRST = 0xF000;

}  // namespace

namespace afx {
// Compares the address without touching the object, so it may be asked about a frame that is
// already deleted. A new frame at the same address counts as live.
bool IsLiveFrame(const CFrameWnd* frame) { return LiveFrames().count(frame) != 0; }
}  // namespace afx

CFrameWnd* CWnd::GetParentFrame() const {
    // The walk starts above this window, so a frame never finds itself here. Parents that have no
    // permanent object, or are no frame, are stepped over.
    for (HWND h = m_hWnd ? ::GetParent(m_hWnd) : nullptr; h; h = ::GetParent(h)) {
        if (auto* frame = AfxDynamicDownCast<CFrameWnd>(CWnd::FromHandlePermanent(h))) return frame;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    // A frame with no frame above it is its own top-level frame; another window outside any frame
    // gets null.
    CFrameWnd* top = AfxDynamicDownCast<CFrameWnd>(const_cast<CWnd*>(this));
    for (CFrameWnd* f = GetParentFrame(); f; f = f->GetParentFrame()) top = f;
    return top;
}

CFrameWnd::CFrameWnd() { LiveFrames().insert(this); }

CFrameWnd::~CFrameWnd() {
    LiveFrames().erase(this);
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           GetSysColorBrush(COLOR_BTNFACE));
    }
    // FWS_ADDTOTITLE is a framework flag, not a window style: it is remembered here for
    // OnUpdateFrameTitle and then cleared before Windows sees the style.
    frameStyle = static_cast<DWORD>(cs.style);
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = resourceId;
    HINSTANCE instance = AfxGetResourceHandle();
    CString docString;
    if (docString.LoadString(resourceId)) {
        // The first line of the resource string is the title; without one the application's name
        // stands in.
        const int newline = docString.Find('\n');
        m_strTitle = newline < 0 ? docString : docString.Left(newline);
    }
    if (m_strTitle.IsEmpty()) {
        if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName) m_strTitle = app->m_pszAppName;
    }
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           GetSysColorBrush(COLOR_BTNFACE), icon);
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));

    // A frame abandoned during creation has deleted itself: no member may be used after a
    // failure.
    if (!CreateEx(0, className, m_strTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent ? parent->GetSafeHwnd() : nullptr, menu, context)) {
        // The menu may have been destroyed along with a half-created window, hence the IsMenu
        // test. The accelerator table is not attached to the window, so it has to be freed here in
        // any case.
        if (menu && ::IsMenu(menu)) ::DestroyMenu(menu);
        if (accelerators) ::DestroyAcceleratorTable(accelerators);
        return FALSE;
    }
    // From here on the destructor frees the table.
    m_hAccelTable = accelerators;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    // Returning -1 makes Windows destroy the window and fail its creation, which is how a view
    // that can't be created ends as FALSE from LoadFrame.
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT /*cs*/, CCreateContext* context) {
    // A missing context or view class is no failure: the frame is created without a view.
    if (context && context->m_pNewViewClass) {
        if (!CreateView(context, AFX_IDW_PANE_FIRST)) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    // Owned here until it proves to be a window, then released before Create, because a failed
    // Create deletes the object and a second delete would follow.
    std::unique_ptr<CObject> object(context->m_pNewViewClass->CreateObject());
    auto* view = AfxDynamicDownCast<CWnd>(object.get());
    if (!view) return nullptr;
    object.release();
    // A view that fails to be created has already deleted itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0),
                      this, id, context))
        return nullptr;
    return view;
}

// The last step of a window's life. Frames must therefore come from new, and no member may be used
// after this call. Losing the main frame also ends the message loop.
void CFrameWnd::PostNcDestroy() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnDestroy() {
    destroying = true;
    // Windows sends WM_DESTROY to the parent before its children, so the pointer is dropped while
    // the view still exists and can't dangle later.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

CStatusBar* CFrameWnd::GetStatusBar() const {
    // Looked up by child id at each call, so there is no stored pointer to go stale; null when the
    // frame has no bar.
    if (!m_hWnd) return nullptr;
    return AfxDynamicDownCast<CStatusBar>(
        CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR))));
}

namespace {

// Moves a child only when its place changes, so that a layout pass repaints nothing in vain.
void PlaceChild(HWND parent, HWND child, const CRect& place) {
    // Taken in screen coordinates, then mapped to the parent's client area, which is what
    // MoveWindow expects.
    CRect current;
    ::GetWindowRect(child, &current);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&current), 2);
    if (current != place) ::MoveWindow(child, place.left, place.top, place.Width(), place.Height(), TRUE);
}

}  // namespace

// The bar takes the bottom and the pane the rest: in a client area of 800 by 600 with a bar 20
// high, the bar spans 580 to 600 and the pane 0 to 580. A hidden bar takes no room.
void CFrameWnd::RecalcLayout(BOOL /*notify*/) {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (CStatusBar* bar = GetStatusBar(); bar && (bar->GetStyle() & WS_VISIBLE)) {
        const int height = bar->CalcHeight();
        PlaceChild(m_hWnd, bar->GetSafeHwnd(),
                   CRect(client.left, client.bottom - height, client.right, client.bottom));
        // The bar control may keep a height of its own; the view gets what is left above it.
        CRect placed;
        ::GetWindowRect(bar->GetSafeHwnd(), &placed);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&placed), 2);
        client.bottom = placed.top;
        // In a client area 10 high, a bar of 20 starts at -10; the pane then gets height 0, not a
        // negative one.
        if (client.bottom < client.top) client.bottom = client.top;
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST))) PlaceChild(m_hWnd, pane, client);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised window has no useful client area, and a layout would squeeze the children to
    // nothing.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
    if (m_pViewActive && m_pViewActive->GetSafeHwnd())
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnActivateApp(BOOL active, DWORD /*threadId*/) {
    // Asked from the queue: a question shown in the middle of the activation would take the
    // activation from the window that is just getting it.
    if (active) PostMessage(WM_CHECKDISKCHANGES);
}

LRESULT CFrameWnd::OnCheckDiskChanges(WPARAM, LPARAM) {
    // Not over a dialog or a question the user is answering: once the frame is enabled again.
    if (!IsWindowEnabled()) {
        // Remembered for OnEnableFrame; several requests made meanwhile end in a single check.
        diskCheckPending = true;
        return 0;
    }
    // Cleared before the check, so that a request arriving while the check has the frame disabled
    // sets it again and isn't lost.
    diskCheckPending = false;
    if (CDocument* doc = GetActiveDocument()) doc->CheckChangesOnDisk();
    return 0;
}

LRESULT CFrameWnd::OnEnableFrame(WPARAM enable, LPARAM) {
    const LRESULT result = Default();
    // Posted, so the check runs after the call that enabled the window has returned.
    if (enable != 0 && diskCheckPending) PostMessage(WM_CHECKDISKCHANGES);
    return result;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (old == view) return;
    // Set before the views are told, so that a handler asking for the active view gets the new
    // one. Without notify the switch is silent, as InitialUpdateFrame needs, which activates the
    // view itself later.
    m_pViewActive = view;
    if (!notify) return;
    if (old) old->OnActivateView(FALSE, view, old);
    if (view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    if (cmdShow == -1) {
        CWinApp* app = AfxGetApp();
        cmdShow = app ? app->m_nCmdShow : SW_SHOW;
        // A window already on screen is just shown, so the start-up command can't change its size
        // state; a hidden or minimised one gets that command.
        if (IsWindowVisible() && !IsIconic()) cmdShow = SW_SHOW;
    }
    ShowWindow(cmdShow);
    ::SetActiveWindow(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = m_pViewActive;
    if (!view) {
        view = AfxDynamicDownCast<CView>(
            CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST))));
        if (view) SetActiveView(view, FALSE);
    }
    // Every view of the document in this frame is brought up to date with its contents.
    if (doc) {
        // Walks a copy, so that a view list changed during OnInitialUpdate doesn't upset the loop.
        // Views of the same document in other frames are left alone.
        for (CView* v : std::vector<CView*>(doc->GetViews())) {
            if (v->GetParentFrame() == this) v->OnInitialUpdate();
        }
    } else if (view) {
        view->OnInitialUpdate();
    }
    // Contents and layout come before showing, so the window doesn't first appear empty.
    RecalcLayout();
    if (makeVisible) {
        ActivateFrame();
        if (view) view->OnActivateView(TRUE, view, view);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // Without FWS_ADDTOTITLE the title stays as created. With it, a document "letter" in a frame
    // titled "Writer" gives "letter - Writer".
    if (!m_hWnd || !(frameStyle & FWS_ADDTOTITLE)) return;
    CString title = m_strTitle;
    if (CDocument* doc = GetActiveDocument(); addToTitle && doc)
        title = doc->GetTitle() + " - " + m_strTitle;
    CString current;
    GetWindowText(current);
    if (current != title) SetWindowText(title);
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    // Kept because closing the documents can delete this object; after that only the handle may be
    // used, no member.
    HWND self = m_hWnd;
    if (app && app->m_pMainWnd == this) {
        // With an active document CanCloseFrame has already been asked; without one, this is where
        // the user can still stop the close.
        if (!doc && !app->SaveAllModified()) return;
        // Closing the documents destroys their frames, this one among them.
        app->CloseAllDocuments(FALSE);
        if (::IsWindow(self)) ::DestroyWindow(self);
        return;
    }
    if (doc) {
        doc->OnCloseDocument();
        if (::IsWindow(self)) ::DestroyWindow(self);
        return;
    }
    DestroyWindow();
}

// The frame comes first, then the active view, then the application; the first to handle the
// command ends the search.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Accelerators are tried before normal dispatch, so a key that matches one doesn't also reach
    // the focused view as typing.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::UpdateMenuItems(HMENU menu, bool menuBarOnly) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Submenus are updated when they open, through OnInitMenuPopup.
        if (::GetSubMenu(menu, i)) continue;
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == 0xFFFFFFFF) continue;  // separators
        if (menuBarOnly && id >= SC_FIRST) continue;
        CCmdUI state;
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_pMenu = CMenu::FromHandle(menu);
        state.DoUpdate(this, TRUE);
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    CWnd::OnInitMenuPopup(popup, index, sysMenu);
    if (sysMenu || !popup) return;
    HMENU menu = popup->GetSafeHmenu();
    if (CWinApp* app = AfxGetApp()) {
        // Done first, because UpdateMenuItems takes the item count once, at its start, and must
        // see the finished list.
        if (CRecentFileList* recent = app->GetRecentFileList()) recent->UpdateMenu(menu);
    }
    UpdateMenuItems(menu, false);
}

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
    CWnd::OnMenuSelect(itemId, flags, menu);
    if (flags == 0xFFFF && menu == nullptr) {  // the menu closed
        inMenu = false;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
        return;
    }
    inMenu = true;
    if (flags & (MF_SEPARATOR | MF_POPUP)) {
        SetMessageText("");
    } else if (itemId >= SC_FIRST) {
        // System command ids map to a block of prompts from 0xEF00, one for each step of 16:
        // SC_CLOSE, 0xF060, gives 0x060, then 6, so 0xEF06. The low four bits are dropped, as
        // Windows uses them internally.
        SetMessageText(0xEF00u + ((itemId & 0x0FF0u) >> 4));
    } else {
        SetMessageText(itemId);
    }
}

LRESULT CFrameWnd::OnExitMenuLoop(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    inMenu = false;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    return 0;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    // A text in lParam wins over an id in wParam; id 0 stands for the idle message.
    if (lParam)
        SetMessageText(reinterpret_cast<LPCSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

void CFrameWnd::SetMessageText(LPCSTR text) {
    if (CStatusBar* bar = GetStatusBar()) bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id) {
    SetMessageText(PromptOf(id == 0 ? AFX_IDS_IDLEMESSAGE : id));
}

BOOL CFrameWnd::OnBarCheck(UINT id) {
    HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    // The command id is also the bar's child id. With no such child the command counts as
    // unhandled and routing goes on.
    if (!bar) return FALSE;
    // Reads the bar's own style bit; IsWindowVisible would also say no whenever the frame itself
    // is hidden.
    const bool shown = (::GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0;
    ::ShowWindow(bar, shown ? SW_HIDE : SW_SHOW);
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI) {
    HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(cmdUI->m_nID));
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->SetCheck((::GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUI) {
    int key = 0;
    switch (cmdUI->m_nID) {
    case ID_INDICATOR_CAPS: key = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: key = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: key = VK_SCROLL; break;
    default: cmdUI->ContinueRouting(); return;
    }
    // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key is
    // held down.
    cmdUI->Enable((::GetKeyState(key) & 1) != 0);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    if (!m_hWnd) return;
    if (CStatusBar* bar = GetStatusBar(); bar && (bar->GetStyle() & WS_VISIBLE)) {
        bar->OnUpdateCmdUI(this, TRUE);
    }
    // Commands placed directly on the menu bar get no popup of their own to be updated in.
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        // Changed items on the menu bar don't show until it is redrawn. Comparing states before
        // and after keeps idle passes from redrawing it for nothing, and one difference is enough.
        std::vector<UINT> before;
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) before.push_back(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
        UpdateMenuItems(menu, true);
        for (int i = 0; i < count; ++i) {
            if (before[static_cast<std::size_t>(i)] != ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)) {
                ::DrawMenuBar(m_hWnd);
                break;
            }
        }
    }
}

void CFrameWnd::OnDropFiles(HDROP drop) {
    ::SetActiveWindow(m_hWnd);
    std::string first;
    if (::DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0) > 0) {
        // The length comes without the terminator: for a path of 8 characters the buffer is made 9
        // long, and the second call returns 8, which trims the terminator off again.
        first.resize(::DragQueryFileA(drop, 0, nullptr, 0) + 1);
        first.resize(::DragQueryFileA(drop, 0, first.data(), static_cast<UINT>(first.size())));
    }
    ::DragFinish(drop);
    // Only the first dropped file is opened. Its path was copied, so the drop handle could be
    // released beforehand.
    if (CWinApp* app = AfxGetApp(); app && !first.empty()) app->OpenDocumentFile(first.c_str());
}
