// Messages and questions the framework puts to the user: a message box owned by the active
// modal window or the main window, captioned with the application's name. Tests answer them
// through a hook instead of the screen.
#pragma once

#include <functional>
#include <string>

#include "platform/win/types.h"

namespace afx {

// Receives the text and the MB_* type and returns the button chosen (IDOK, IDYES, ...).
using MessageBoxHook = std::function<int(const std::string& text, UINT type)>;

// Installs a hook for the current scope; the previous one comes back when it ends.
class ScopedMessageBoxHook {
public:
    explicit ScopedMessageBoxHook(MessageBoxHook hook);
    ~ScopedMessageBoxHook();
    ScopedMessageBoxHook(const ScopedMessageBoxHook&) = delete;
    ScopedMessageBoxHook& operator=(const ScopedMessageBoxHook&) = delete;

private:
    MessageBoxHook previous;
};

int ShowMessageBox(const std::string& text, UINT type);

}  // namespace afx
