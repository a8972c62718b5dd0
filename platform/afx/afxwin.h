// The whole framework for users that name the classic include: the core (afx.h) and the
// application framework (application, documents and views, frames, status bar, dialogs and
// data exchange, command line).
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/app.h"
#include "platform/afx/cmdline.h"
#include "platform/afx/ddx.h"
#include "platform/afx/dialog.h"
#include "platform/afx/doc.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/frame.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/view.h"
