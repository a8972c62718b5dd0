// CFindDlg: "Find", one field for the pattern (hexadecimal bytes, ?? for any byte, "text" in
// double quotes) and "Match case" for the text. OK is refused, with a message naming the
// mistake, until the field holds a pattern.
#pragma once

#include "platform/afx/dialog.h"

class CFindDlg : public CDialog {
public:
    explicit CFindDlg(CWnd* parent = nullptr);

    // In: the last pattern, selected in the field. Out after OK: the pattern to look for.
    CString pattern;
    int matchCase = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};
