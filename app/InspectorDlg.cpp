/*
 * Shows the bytes at a control's caret as a column of values in a window that is created once and
 * then only hidden and shown. The owner calls CreateBeside first and ShowValuesOf repeatedly; each
 * call takes a snapshot of its input and stops early if nothing differs from the last one. The
 * byte order is kept in the profile.
 */
#include "app/InspectorDlg.h"

#include <algorithm>
#include <cstring>

#include "app/status_text.h"
#include "control/CorvaneBase.h"
#include "platform/afx/app.h"
#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CInspectorDlg, CDialog)
    ON_COMMAND(IDC_INSPECTOR_BIG_ENDIAN, OnByteOrder)
END_MESSAGE_MAP()

CInspectorDlg::CInspectorDlg() : CDialog(IDD_INSPECTOR) {}

BOOL CInspectorDlg::CreateBeside(CWnd* owner) {
    // Read before Create, because OnInitDialog sets the check box from it.
    if (CWinApp* app = AfxGetApp()) bigEndian = app->GetProfileInt(PROFILE_SECTION, BIG_ENDIAN_ENTRY, 0) != 0;
    if (!Create(IDD_INSPECTOR, owner)) return FALSE;
    CRect main;
    CRect own;
    owner->GetWindowRect(&main);
    GetWindowRect(&own);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // On a screen 1920 wide, with the main window from 300 to 1900 and an inspector 250 wide, 1908
    // + 250 does not fit, so x becomes 300 - 8 - 250 = 42. With the main window's left edge at 100
    // that would be -158, so x becomes 1900 - 250 = 1650.
    int x = main.right + GAP;
    if (x + own.Width() > screenWidth) x = main.left - GAP - own.Width();
    if (x < 0) x = std::max<int>(0, main.right - own.Width());
    SetWindowPos(nullptr, x, main.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CInspectorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_INSPECTOR_BIG_ENDIAN, bigEndian ? BST_CHECKED : BST_UNCHECKED);
    return FALSE;  // no focus taken: the keys stay with the data
}

bool CInspectorDlg::IsShown() const { return m_hWnd != nullptr && IsWindowVisible(); }

// Enter means nothing here; Escape and the close box hide the window, which stays made.
void CInspectorDlg::OnOK() {}
void CInspectorDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CInspectorDlg::OnByteOrder() {
    // Only the flag changes here; it is part of the snapshot, so the next ShowValuesOf sees a
    // difference and rewrites the values.
    bigEndian = IsDlgButtonChecked(IDC_INSPECTOR_BIG_ENDIAN) == BST_CHECKED;
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(PROFILE_SECTION, BIG_ENDIAN_ENTRY, bigEndian ? 1 : 0);
}

void CInspectorDlg::SetItemText(int id, const std::string& text, std::string& shown) {
    if (text == shown) return;
    shown = text;
    SetDlgItemText(id, text.c_str());
}

void CInspectorDlg::ShowValuesOf(const CCorvaneBase& control) {
    if (!m_hWnd) return;
    Source now;
    now.data = control.GetData();
    now.length = control.GetDataLength();
    now.address = control.GetCaretAddress();
    now.bigEndian = bigEndian;
    now.set = now.data != nullptr && now.address < now.length;
    // Near the end fewer than 8 bytes are copied (length 100, address 97: 3 bytes) and the rest
    // stay zero. Keeping the bytes themselves lets an edit under a resting caret be noticed, when
    // pointer, length and address are all unchanged.
    if (now.set) {
        std::memcpy(now.bytes.data(), now.data + now.address, std::min<std::size_t>(8, now.length - now.address));
    }
    if (now == source) return;
    source = now;
    SetItemText(IDC_INSPECTOR_OFFSET, now.set ? corvane::CaretPaneText(now.address) : std::string(), offsetText);
    const corvane::InspectorTexts values = corvane::InspectBytes(now.data, now.length, now.address, now.bigEndian);
    // The value fields need consecutive ids from IDC_INSPECTOR_VALUE on, in the order of the rows
    // InspectBytes returns.
    for (std::size_t row = 0; row < values.size(); ++row) {
        SetItemText(IDC_INSPECTOR_VALUE + static_cast<int>(row), values[row], texts[row]);
    }
}
