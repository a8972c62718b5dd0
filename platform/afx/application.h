// The application framework in one include: the application object and its message loop,
// command lines, documents, views, frames, document templates, the status bar, dialogs with
// data exchange, and the profile with the recent-file list.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/app.h"
#include "platform/afx/cmdline.h"
#include "platform/afx/ddx.h"
#include "platform/afx/dialog.h"
#include "platform/afx/doc.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/frame.h"
#include "platform/afx/prompt.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/view.h"
