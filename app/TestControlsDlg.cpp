/*
 * Fills the dialog's four controls from one pattern of the byte values 0 to 255: 16 bytes for the
 * single-line ones, all 256 for the multi-line ones. Data exchange binds the edit controls, while
 * the custom ones are looked up by id, so their pointers can stay null.
 */
#include "app/TestControlsDlg.h"

#include <array>
#include <cstdint>

#include "app/HighlightDlg.h"
#include "platform/afx/ddx.h"
#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CTestControlsDlg, CDialog)
    ON_BN_CLICKED(IDC_HIGHLIGHT_SINGLE, OnHighlightSingle)
    ON_BN_CLICKED(IDC_HIGHLIGHT_MULTI, OnHighlightMulti)
END_MESSAGE_MAP()

CTestControlsDlg::CTestControlsDlg(CWnd* parent) : CDialog(IDD_TESTCONTROLS, parent) {}

CTestControlsDlg::~CTestControlsDlg() = default;

void CTestControlsDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_EDIT_SINGLE, editSingle);
    DDX_Control(dx, IDC_EDIT_MULTI, editMulti);
}

BOOL CTestControlsDlg::OnInitDialog() {
    // The base call runs the data exchange that attaches editSingle and editMulti to their
    // windows, so it comes before any call on them.
    CDialog::OnInitDialog();

    // The cast gives null for a window of another class, hence the checks before each use.
    customSingle = AfxDynamicDownCast<CCorvaneBase>(GetDlgItem(IDC_CUSTOM_SINGLE));
    customMulti = AfxDynamicDownCast<CCorvaneBase>(GetDlgItem(IDC_CUSTOM_MULTI));

    std::array<std::uint8_t, 256> testPattern{};
    for (std::size_t i = 0; i < testPattern.size(); ++i) {
        testPattern[i] = static_cast<std::uint8_t>(i);
    }

    editSingle.SetDataCopy(testPattern.data(), 16, true);

    editMulti.SetAddressDigits(3, false);
    editMulti.ShowAddressColumn(true, false);
    editMulti.SetRowWidth(8, true, false);
    editMulti.SetDataCopy(testPattern.data(), 256, true);

    // A custom control that is not ours (the class was not registered) is skipped.
    if (customSingle != nullptr) {
        customSingle->SetDataCopy(testPattern.data(), 16, true);
    }
    if (customMulti != nullptr) {
        customMulti->SetRowWidth(8, true, false);
        customMulti->SetDataCopy(testPattern.data(), 256, true);
    }
    return TRUE;
}

void CTestControlsDlg::OnHighlightSingle() { EditHighlight(editSingle); }

void CTestControlsDlg::OnHighlightMulti() {
    if (customMulti != nullptr) {
        EditHighlight(*customMulti);
    }
}
