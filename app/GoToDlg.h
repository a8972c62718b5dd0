// CGoToDlg: "Go To", one field for an address or a move from the caret. OK is refused, with a
// message naming the valid range, until the field names one of the bytes.
#pragma once

#include <cstdint>

#include "platform/afx/dialog.h"

class CGoToDlg : public CDialog {
public:
    // The field starts with the caret's address, selected, so that typing replaces it.
    CGoToDlg(std::uint32_t caret, std::uint32_t length, CWnd* parent = nullptr);

    // After OK: the address to go to.
    std::uint32_t address = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    std::uint32_t caret;
    std::uint32_t length;
    CString text;
};
