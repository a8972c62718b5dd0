#include "app/HighlightDlg.h"

#include "control/CorvaneBase.h"
#include "platform/afx/ddx.h"
#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CHighlightDlg, CDialog)
END_MESSAGE_MAP()

CHighlightDlg::CHighlightDlg(CWnd* parent) : CDialog(IDD_HIGHLIGHT, parent) {}

CHighlightDlg::~CHighlightDlg() = default;

void CHighlightDlg::DoDataExchange(CDataExchange* dx) {
    // The end field is exchanged first. The exchange stores the values only once every field
    // has been read, so an OK refused because of the start field changes neither value.
    DDX_Text(dx, IDC_END_ADDRESS, endAddress);
    DDX_Text(dx, IDC_START_ADDRESS, startAddress);
}

void EditHighlight(CCorvaneBase& control) {
    CHighlightDlg dialog;
    std::uint32_t first = CCorvaneBase::NO_ADDRESS;
    std::uint32_t last = CCorvaneBase::NO_ADDRESS;
    control.GetHighlightRange(first, last);
    dialog.startAddress = first;
    dialog.endAddress = last;
    dialog.DoModal();  // OK or Cancel: the fields are applied either way
    if (dialog.startAddress == CCorvaneBase::NO_ADDRESS ||
        dialog.endAddress == CCorvaneBase::NO_ADDRESS) {
        control.HighlightRange(CCorvaneBase::NO_ADDRESS, CCorvaneBase::NO_ADDRESS, true, true);
    } else {
        control.HighlightRange(dialog.startAddress, dialog.endAddress, true, true);
    }
}
