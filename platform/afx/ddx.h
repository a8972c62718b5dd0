// Dialog data exchange: moving values between a dialog's member variables and its controls.
// When a dialog opens, the values fill the controls; on OK every field is read and checked,
// and the values are stored only when all of them were valid, so a refused OK changes no
// member and the dialog stays open with the faulty field focused.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/afx/appcore.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    // The control with the given id, remembered as the one to focus when a check fails.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange after a refused field: focuses (and for an edit field selects) the
    // last prepared control and raises CUserException.
    [[noreturn]] void Fail();

    // Saving: a store to run once every field has been read and checked.
    void DeferStore(std::function<void()> store);
    void CommitStores();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    HWND lastControl = nullptr;
    bool lastIsEdit = false;
    std::vector<std::function<void()>> stores;
};

// An unsigned 32-bit decimal number: digits only, surrounding blanks allowed; false for an
// empty text, any other character or a value above 4294967295.
namespace afx {
bool ParseUnsigned32(std::string_view text, UINT& value);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A text field that `check` judges when the values are saved: a message back refuses the
// field, shown to the user as the number fields' is; an empty one accepts the text.
void DDX_Text(CDataExchange* dx, int id, CString& value,
              const std::function<std::string(const std::string& text)>& check);
// A check box: 0 unchecked, 1 checked.
void DDX_Check(CDataExchange* dx, int id, int& value);
// Attaches `control` to dialog item `id` by subclassing it, on the first exchange only.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
