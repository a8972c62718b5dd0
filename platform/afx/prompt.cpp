#include "platform/afx/prompt.h"

#include <utility>

#include "platform/afx/app.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace afx {

namespace {
MessageBoxHook& CurrentHook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

ScopedMessageBoxHook::ScopedMessageBoxHook(MessageBoxHook hook)
    : previous(std::exchange(CurrentHook(), std::move(hook))) {}

ScopedMessageBoxHook::~ScopedMessageBoxHook() { CurrentHook() = std::move(previous); }

int ShowMessageBox(const std::string& text, UINT type) {
    if (CurrentHook()) return CurrentHook()(text, type);
    // The owner is the window the user is working in: a modal dialog when one is up.
    HWND owner = GetActiveWindow();
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd()) owner = main->GetSafeHwnd();
    }
    const CWinApp* app = AfxGetApp();
    const char* caption = app && app->m_pszAppName ? app->m_pszAppName : "";
    return MessageBoxA(owner, text.c_str(), caption, type);
}

}  // namespace afx
