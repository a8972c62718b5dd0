/*
 * Keeps a list of panes that mirrors the parts of the native status-bar control. SetIndicators
 * builds the list and measures the texts, and ApplyParts turns the widths into part edges and
 * sends the texts, again at each resize. In a command update OnUpdateCmdUI passes a CStatusCmdUI
 * for each indicator to the target, and the outcome comes back through SetPaneText. Create has to
 * succeed before SetIndicators, which needs the window for its font.
 */
#include "platform/afx/statusbar.h"

#include "platform/afx/frame.h"
#include "platform/win/controls.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Room around an indicator's text, and the bar's room above and below its text.
constexpr int PANE_PADDING = 8;
constexpr int BAR_VERTICAL_ROOM = 8;

}  // namespace

namespace afx {

// The update of one indicator pane: enabled shows the pane's text, disabled nothing. A text
// given by the handler becomes the pane's text, shown now or once the pane is enabled again.
// Only a change reaches the control, so an idle update that finds everything as it was
// repaints nothing.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;

    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        enabled = on != FALSE;
        Show();
    }
    void SetCheck(int /*check*/) override {}
    void SetRadio(BOOL /*on*/) override {}
    void SetText(LPCSTR text) override {
        Pane().indicatorText = text ? text : "";
        Show();
    }

private:
    // Valid only after OnUpdateCmdUI has set `bar` and m_nIndex, which it does before DoUpdate.
    CStatusBar::Pane& Pane() { return bar->panes[m_nIndex]; }
    void Show() {
        const CString text = enabled ? Pane().indicatorText.c_str() : "";
        if (bar->GetPaneText(static_cast<int>(m_nIndex)) != text) bar->SetPaneText(static_cast<int>(m_nIndex), text);
    }

    bool enabled = true;
};

}  // namespace afx

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    EnsureStandardControls();
    // CBRS_BOTTOM is 0x8200, so the low half holds the bar's own bits and the WS_ bits lie above
    // it.
    barStyle = style & 0xFFFF;
    // The alignment and border bits belong to the bar; only window-style bits go further.
    const DWORD windowStyle = (style & 0xFFFF0000u) | WS_CHILD;
    CRect rect(0, 0, 0, 0);
    return CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle, rect, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    if (!m_hWnd || count < 0 || (count > 0 && !ids)) return FALSE;
    panes.clear();
    BOOL ok = TRUE;
    CClientDC dc(this);
    // A new device context starts with the system font, so the control's font is selected to
    // measure the text as it will be drawn.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        if (pane.id != ID_SEPARATOR) {
            CString text;
            // A missing string makes the result FALSE, but the pane is still added, only
            // PANE_PADDING wide, so that pane indexes keep matching `ids`.
            if (!text.LoadString(pane.id)) ok = FALSE;
            // Only indicatorText is set: the pane stays blank until an update finds its command
            // enabled.
            pane.indicatorText = text.str();
            SIZE extent{0, 0};
            ::GetTextExtentPoint32A(dc.GetSafeHdc(), text, text.GetLength(), &extent);
            pane.width = extent.cx + PANE_PADDING;
        }
        panes.push_back(std::move(pane));
    }
    // The font belongs to the control, so it is taken out before `dc` gives up its device context.
    if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);
    // The first separator pane starts with the idle text.
    if (!panes.empty() && panes.front().id == ID_SEPARATOR) {
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        panes.front().text = idle.str();
    }
    ApplyParts();
    return ok;
}

UINT CStatusBar::GetItemID(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return panes[static_cast<std::size_t>(index)].id;
}

int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (panes[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL /*update*/) {
    if (index < 0 || index >= GetCount()) return FALSE;
    // The text is kept here as well as in the control because ApplyParts sends it again and
    // GetPaneText reads it.
    panes[static_cast<std::size_t>(index)].text = text ? text : "";
    if (m_hWnd) ::SendMessageA(m_hWnd, SB_SETTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : ""));
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return CString(panes[static_cast<std::size_t>(index)].text);
}

int CStatusBar::CalcHeight() const {
    if (!m_hWnd) return 0;
    CClientDC dc(const_cast<CStatusBar*>(this));
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.GetSafeHdc(), &metrics);
    if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);
    return metrics.tmHeight + BAR_VERTICAL_ROOM;
}

// Shares the width left by the indicators among the separators. With a client width of 600 and
// panes of separator, 40 and 40, the share is 520 and the right edges are 520, 560 and 600, the
// last then replaced by -1. Without panes it returns early, since edges.back() needs an element.
void CStatusBar::ApplyParts() {
    if (!m_hWnd || panes.empty()) return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    int stretching = 0;
    for (const Pane& p : panes) {
        if (p.id == ID_SEPARATOR) ++stretching;
        fixed += p.width;
    }
    const int room = client.Width() - fixed;
    // When the indicators alone are wider than the bar, the separators shrink to nothing instead
    // of getting a negative width.
    const int share = stretching > 0 && room > 0 ? room / stretching : 0;
    std::vector<int> edges;
    int x = 0;
    for (const Pane& p : panes) {
        x += p.id == ID_SEPARATOR ? share : p.width;
        edges.push_back(x);
    }
    // An edge of -1 makes the last part reach the right end of the bar, which also takes up the
    // remainder of the division.
    edges.back() = -1;
    ::SendMessageA(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // SetIndicators changes only the list, so this is where its texts reach the control.
    for (std::size_t i = 0; i < panes.size(); ++i) {
        ::SendMessageA(m_hWnd, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(panes[i].text.c_str()));
    }
}

void CStatusBar::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    ApplyParts();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = panes[static_cast<std::size_t>(i)];
        if (pane.id == ID_SEPARATOR) continue;
        afx::CStatusCmdUI state;
        state.bar = this;
        state.m_nID = pane.id;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        state.m_pOther = this;
        state.DoUpdate(target, disableIfNoHandler);
    }
}
