// Small pieces the program's own dialogs share.
#pragma once

#include "platform/afx/wnd.h"

// Selects all the text of edit field `id`, so that the first key typed replaces it. Done when
// the dialog opens: the field is its first tab stop and takes the focus once the dialog shows,
// keeping the selection.
inline void SelectWholeField(CWnd& dialog, int id) { dialog.SendDlgItemMessage(id, EM_SETSEL, 0, -1); }
