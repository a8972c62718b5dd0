// CFrameWnd: the main window of a document. LoadFrame builds it from one resource id (menu,
// accelerators, icon, and the title from the document string), its client area holds the
// view and optionally a status bar, it routes commands frame -> active view -> document ->
// application, grays menu items that nobody on that route handles, shows command prompts in
// the status bar, keeps its title "<document> - <application>" and asks to save a modified
// document before it closes.
#pragma once

#include <string>

#include "platform/afx/appcore.h"

class CDocument;
class CView;
class CStatusBar;
struct CCreateContext;

// Frame styles: the document's title goes into the frame's caption.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();

    // Creates a view from the context's run-time class as child `id` of the frame.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);

    // Status bar along the bottom, the view filling the rest.
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void ActivateFrame(int cmdShow = -1);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    // Pane 0 of the status bar: the text, or the prompt of a command (the part of its
    // string before "\n"), or "Ready" for 0.
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    CStatusBar* GetStatusBar() const;
    // Idle-time update of the status bar's indicators and the menu bar's own command items.
    virtual void OnIdleUpdateCmdUI();

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    // The program became the active one again: the active document looks at its file on
    // disk once the activation is over (WM_CHECKDISKCHANGES).
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg LRESULT OnCheckDiskChanges(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnableFrame(WPARAM enable, LPARAM lParam);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    afx_msg LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* cmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* cmdUI);
    // Files dropped on the frame (once it accepts them): the frame comes to the front and the
    // first file is opened as File Open opens a file, with the same questions.
    afx_msg void OnDropFiles(HDROP drop);

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;

protected:
    DECLARE_MESSAGE_MAP()
    // Frames belong to their window: the object is deleted once the window is gone.
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    UINT m_nIDHelp = 0;

private:
    // Runs CCmdUI updates over the items of `menu` (one level).
    void UpdateMenuItems(HMENU menu, bool menuBarOnly);

    DWORD frameStyle = 0;
    bool destroying = false;
    bool inMenu = false;
    bool diskCheckPending = false;  // asked for while a modal window was up

public:
    // True from WM_DESTROY on: the window is going and must not be destroyed again.
    bool IsDestroying() const { return destroying; }
    // Whether a command prompt is shown because a menu is open.
    bool IsTrackingMenu() const { return inMenu; }
};

namespace afx {
// Whether a frame object still exists (a frame that fails to load may delete itself).
bool IsLiveFrame(const CFrameWnd* frame);
}  // namespace afx

// Sent by a view to its frame to show a prompt (wParam: string id, or lParam: text).
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;
// Posted by a frame to itself when the program is activated again.
constexpr UINT WM_CHECKDISKCHANGES = 0x0366;
