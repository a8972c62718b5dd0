/*
 * Runs between the slices of a long operation and links it to the main frame. The owner calls
 * Continue after each slice, which handles waiting messages, looks for Esc and writes the
 * percentage; the destructor then replaces whatever text was left on the status bar.
 */
#include "platform/afx/sliced_work.h"

#include <cstdio>

#include "platform/afx/app.h"
#include "platform/afx/frame.h"
#include "platform/win/desktop.h"

namespace afx {

namespace {

CFrameWnd* MainFrame() { return AfxDynamicDownCast<CFrameWnd>(AfxGetMainWnd()); }

}  // namespace

CSlicedWork::CSlicedWork(std::string what) : verb(std::move(what)), startMs(::GetTickCount()) {}

CSlicedWork::~CSlicedWork() {
    // Work that ended before any progress was due never touched the status bar, so its text is
    // left alone.
    if (!ShowedProgress() && !stopped) return;
    if (CFrameWnd* frame = MainFrame(); frame && frame->GetSafeHwnd()) {
        if (stopped) {
            frame->SetMessageText((verb + " stopped").c_str());
        } else {
            frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        }
    }
}

bool CSlicedWork::Continue(std::uint64_t done, std::uint64_t total) {
    if (stopped) return false;
    const std::optional<MSG> escape = win::PumpWhileBusy(
        // Without a focus window (a dialog just closed) the key comes as a system key.
        [](const MSG& m) { return (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE; });
    if (escape) {
        stopped = true;
        return false;
    }
    // The unsigned difference stays right when the tick count wraps to zero.
    if (::GetTickCount() - startMs >= PROGRESS_AFTER_MS) {
        // An empty file counts as 100, which avoids dividing by zero; 3 of 8 bytes gives 37.
        const int percent = total == 0 ? 100 : static_cast<int>(100.0 * static_cast<double>(done) /
                                                                static_cast<double>(total));
        if (percent != percentShown) {
            percentShown = percent;
            char text[96];
            std::snprintf(text, sizeof text, "%s %d%%, Esc stops", verb.c_str(), percent);
            if (CFrameWnd* frame = MainFrame(); frame && frame->GetSafeHwnd()) frame->SetMessageText(text);
        }
    }
    return true;
}

}  // namespace afx
