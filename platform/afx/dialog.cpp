#include "platform/afx/dialog.h"

#include "platform/afx/app.h"
#include "platform/afx/ddx.h"
#include "platform/afx/module.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    if (m_hWnd) DestroyWindow();
}

INT_PTR CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM /*wParam*/, LPARAM lParam) {
    // The dialog object normally takes the window over before its first message; should it
    // not have, it does so here, when the initialisation parameter brings it.
    if (msg == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        if (!dialog || dialog->initialised) return FALSE;
        if (CWnd::FromHandlePermanent(hwnd) == nullptr && !dialog->SubclassWindow(hwnd)) return FALSE;
        dialog->initialised = true;
        return dialog->OnInitDialog();
    }
    return FALSE;
}

LRESULT CDialog::OnInitDialogMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (initialised) return FALSE;
    initialised = true;
    return OnInitDialog();
}

INT_PTR CDialog::DoModal() {
    // Without a parent the dialog belongs to the main window, which is disabled meanwhile.
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd()) owner = main->GetSafeHwnd();
    }
    if (owner) owner = ::GetAncestorTopLevel(owner);
    // While another modal dialog runs, its owner is disabled and the dialog itself is the
    // window the user works in: a dialog opened from it belongs to it.
    if (owner && !::IsWindowEnabled(owner)) {
        HWND active = ::GetActiveWindow();
        if (active && active != owner && ::IsWindowEnabled(active)) owner = active;
    }
    const bool reenableOwner = owner && ::IsWindowEnabled(owner);
    HWND focusBefore = ::GetFocus();

    modalResult = -1;
    inModalLoop = true;
    initialised = false;
    // The owner is disabled before the dialog exists, as the dialog's initialisation expects.
    if (reenableOwner) ::EnableWindow(owner, FALSE);
    AfxHookWindowCreate(this);
    HWND dialog = ::CreateDialogParamA(AfxGetResourceHandle(),
                                       MAKEINTRESOURCEA(static_cast<WORD>(m_nIDTemplate)), owner,
                                       &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    if (!dialog) {
        inModalLoop = false;
        if (reenableOwner) ::EnableWindow(owner, TRUE);
        return -1;
    }
    if (inModalLoop && ::IsWindow(dialog)) {
        ::ShowWindow(dialog, SW_SHOW);
        ::UpdateWindow(dialog);
    }

    MSG msg{};
    while (inModalLoop && ::IsWindow(dialog)) {
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is ending: the dialog gives up and the quit goes on to the main loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            if (modalResult == -1) modalResult = IDCANCEL;
            break;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    inModalLoop = false;

    // The owner comes back before the dialog goes, so that activation returns to it.
    if (reenableOwner) ::EnableWindow(owner, TRUE);
    if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    if (focusBefore && ::IsWindow(focusBefore)) ::SetFocus(focusBefore);
    return modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) return FALSE;
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd()) owner = main->GetSafeHwnd();
    }
    initialised = false;
    AfxHookWindowCreate(this);
    HWND dialog = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(templateId)), owner,
                                       &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    return dialog != nullptr && m_hWnd == dialog ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
    modalResult = result;
    inModalLoop = false;
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { OnCancel(); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;  // already reported; no value was stored
    }
    exchange.CommitStores();
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd &&
        ::IsDialogMessageA(m_hWnd, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    // Commands (not control notifications) that the dialog does not serve go to the
    // application.
    if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || id >= 0xF000) return FALSE;
    if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(id, code, extra, handlerInfo);
    return FALSE;
}
