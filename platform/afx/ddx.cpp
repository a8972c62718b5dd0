/*
 * Moves values between dialog controls and variables, in the direction set by m_bSaveAndValidate.
 * When filling, the DDX_Text and DDX_Check functions write to the control at once. When saving,
 * they read the control and queue a store, which CommitStores runs after the whole exchange has
 * passed. A refused field shows its message and calls Fail, whose exception ends the exchange
 * before any store runs. The queued stores hold references, so the variables must outlive the
 * CommitStores call.
 */
#include "platform/afx/ddx.h"

#include <string>

#include "platform/afx/prompt.h"

namespace {

constexpr const char* UINT_PROMPT = "Please enter a whole number from 0 to 4294967295.";

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    // One extra byte for the terminator, which GetWindowTextA counts in the buffer size; the
    // resize below drops it again.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace

namespace afx {

// Leaves value untouched when it returns false.
bool ParseUnsigned32(std::string_view text, UINT& value) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    std::uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit result cannot wrap however long the text is: it
        // peaks at 4294967295 * 10 + 9.
        if (result > 0xFFFFFFFFull) return false;
    }
    value = static_cast<UINT>(result);
    return true;
}

}  // namespace afx

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    lastControl = control;
    lastIsEdit = false;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Must follow PrepareCtrl, which resets the flag to false.
    lastIsEdit = true;
    return control;
}

void CDataExchange::Fail() {
    stores.clear();
    if (lastControl && m_bSaveAndValidate) {
        ::SetFocus(lastControl);
        // The range 0 to -1 selects the whole text, so typing replaces the refused entry.
        if (lastIsEdit) ::SendMessageA(lastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void CDataExchange::DeferStore(std::function<void()> store) { stores.push_back(std::move(store)); }

void CDataExchange::CommitStores() {
    // Runs in the order queued: if two fields share a variable, the later one wins.
    for (auto& store : stores) store();
    stores.clear();
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(control, std::to_string(value).c_str());
        return;
    }
    UINT parsed = 0;
    if (!afx::ParseUnsigned32(WindowText(control), parsed)) {
        afx::ShowMessageBox(UINT_PROMPT, MB_OK | MB_ICONEXCLAMATION);
        // Does not return, so an unparsed number is never queued.
        dx->Fail();
    }
    // The number is captured by value because parsed is gone by the time the store runs.
    dx->DeferStore([&value, parsed] { value = parsed; });
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(control, value);
        return;
    }
    CString text(WindowText(control).c_str());
    dx->DeferStore([&value, text] { value = text; });
}

void DDX_Text(CDataExchange* dx, int id, CString& value,
              const std::function<std::string(const std::string& text)>& check) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(control, value);
        return;
    }
    const std::string text = WindowText(control);
    if (const std::string problem = check(text); !problem.empty()) {
        afx::ShowMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
    }
    dx->DeferStore([&value, text] { value = text.c_str(); });
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        ::SendMessageA(control, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    // An indeterminate box is not BST_CHECKED, so it saves as 0.
    const int checked = ::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    dx->DeferStore([&value, checked] { value = checked; });
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.GetSafeHwnd() != nullptr) return;  // attached by an earlier exchange
    HWND item = dx->PrepareCtrl(id);
    if (!item || !control.SubclassWindow(item)) AfxThrowNotSupportedException();
}
