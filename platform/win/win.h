// The whole window-system interface in one include.
#pragma once

#include "platform/win/clipboard.h"
#include "platform/win/constants.h"
#include "platform/win/dialog.h"
#include "platform/win/filedlg.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/menu.h"
#include "platform/win/memory.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/resource.h"
#include "platform/win/scrollbar.h"
#include "platform/win/shell.h"
#include "platform/win/types.h"
#include "platform/win/window.h"
