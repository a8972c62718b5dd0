/*
 * Turns the typed address or move into a checked address for the caller. The validator parses the
 * text against the caret and the data length given at construction, and an empty error string
 * means it is accepted.
 */
#include "app/GoToDlg.h"

#include "app/goto_address.h"
#include "app/dialog_fields.h"
#include "platform/afx/ddx.h"
#include "resources/resource_ids.h"

CGoToDlg::CGoToDlg(std::uint32_t caretAddress, std::uint32_t dataLength, CWnd* parent)
    : CDialog(IDD_GOTO, parent), caret(caretAddress), length(dataLength), text(corvane::GoToText(caretAddress).c_str()) {}

void CGoToDlg::DoDataExchange(CDataExchange* dx) {
    std::uint32_t chosen = 0;
    DDX_Text(dx, IDC_GOTO_ADDRESS, text, [&](const std::string& typed) {
        std::string error;
        const auto target = corvane::ParseGoToAddress(typed, caret, length, error);
        if (target) chosen = *target;
        return target ? std::string() : error;
    });
    // The store runs later, after this function's locals are gone, so chosen is captured by value.
    if (dx->m_bSaveAndValidate) dx->DeferStore([this, chosen] { address = chosen; });
}

BOOL CGoToDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SelectWholeField(*this, IDC_GOTO_ADDRESS);
    return TRUE;
}
