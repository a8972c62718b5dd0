// CStatusBar: the frame's status bar over the window system's status-bar control. Pane 0
// (ID_SEPARATOR) stretches and shows command prompts and the idle text; the indicator panes
// (ID_INDICATOR_CAPS, _NUM, _SCRL, ...) show their text while their command is enabled, which
// the frame does while the lock key is on, and nothing while it is disabled. The text is the
// id's string-table text until an update handler gives the pane one of its own (SetText);
// the table's text also sets the pane's width.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/appcore.h"

// Control-bar styles: alignment and borders (kept by the bar, not window-style bits).
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

class CFrameWnd;
namespace afx {
class CStatusCmdUI;
}

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; an indicator's width fits its string-table text.
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;

    // The height the frame gives the bar.
    int CalcHeight() const;
    // Brings the indicator panes up to date through the commands of `target`.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

    DWORD GetBarStyle() const { return barStyle; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    friend class afx::CStatusCmdUI;
    struct Pane {
        UINT id = 0;
        int width = 0;       // for indicators; the separator takes what is left
        std::string text;    // shown now
        std::string indicatorText;  // shown while enabled: the string table's, or the handler's
    };
    void ApplyParts();

    std::vector<Pane> panes;
    DWORD barStyle = 0;
};
