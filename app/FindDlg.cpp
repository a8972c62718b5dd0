#include "app/FindDlg.h"

#include "app/dialog_fields.h"
#include "control/byte_search.h"
#include "platform/afx/ddx.h"
#include "resources/resource_ids.h"

CFindDlg::CFindDlg(CWnd* parent) : CDialog(IDD_FIND, parent) {}

void CFindDlg::DoDataExchange(CDataExchange* dx) {
    // The check box first, so that the pattern is judged with the case it will be used with.
    DDX_Check(dx, IDC_FIND_MATCH_CASE, matchCase);
    const bool exactCase =
        dx->m_bSaveAndValidate ? IsDlgButtonChecked(IDC_FIND_MATCH_CASE) == BST_CHECKED : matchCase != 0;
    DDX_Text(dx, IDC_FIND_PATTERN, pattern, [exactCase](const std::string& text) {
        std::string error;
        return corvane::CBytePattern::Parse(text, exactCase, error) ? std::string() : error;
    });
}

BOOL CFindDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SelectWholeField(*this, IDC_FIND_PATTERN);
    return TRUE;
}
