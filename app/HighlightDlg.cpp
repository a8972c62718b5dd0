#include "app/HighlightDlg.h"

#include "control/CorvaneBase.h"
#include "platform/afx/ddx.h"
#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CHighlightDlg, CDialog)
END_MESSAGE_MAP()

CHighlightDlg::CHighlightDlg(CWnd* parent) : CDialog(IDD_HIGHLIGHT, parent) {}

CHighlightDlg::~CHighlightDlg() = default;

void CHighlightDlg::DoDataExchange(CDataExchange* dx) {
    // The end field is exchanged first. Both are read into locals and stored together, so an
    // OK refused because of the start field leaves neither value changed: the pair applied
    // after a later Cancel is then still the control's own.
    UINT end = endAddress;
    UINT start = startAddress;
    DDX_Text(dx, IDC_END_ADDRESS, end);
    DDX_Text(dx, IDC_START_ADDRESS, start);
    endAddress = end;
    startAddress = start;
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
