// CHighlightDlg: "Set Highlighting Addresses", where the user types the first and last
// address of a control's highlighted section as decimal numbers (4294967295 removes it).
#pragma once

#include <cstdint>

#include "platform/afx/dialog.h"

class CCorvaneBase;

class CHighlightDlg : public CDialog {
public:
    explicit CHighlightDlg(CWnd* parent = nullptr);
    ~CHighlightDlg() override;

    std::uint32_t endAddress = 0;
    std::uint32_t startAddress = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()
};

// The highlight-editing sequence shared by the main frame and the test dialog: opens the
// dialog on the control's current section and applies the pair the fields hold afterwards
// (the current pair again after Cancel, which the control ignores as unchanged).
void EditHighlight(CCorvaneBase& control);
