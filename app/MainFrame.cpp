/*
 * Turns menu commands into calls on the active view's control and shows that control's state in
 * the menu and status bar. The settings live in the control: a command passes it a new value, and
 * the update handlers read the value back, so the frame keeps no copy that could disagree.
 * ActiveControl is the one way to the control and may give null, which its callers check. The
 * frame also owns the inspector, made on first use and refreshed at idle time while it is shown.
 */
#include "app/MainFrame.h"

#include <algorithm>
#include <iterator>

#include "app/CorvaneCtrlView.h"
#include "app/HighlightDlg.h"
#include "app/InspectorDlg.h"
#include "app/TestControlsDlg.h"
#include "app/status_text.h"
#include "platform/afx/ids.h"
#include "platform/afx/menu.h"
#include "resources/resource_ids.h"

// The document template creates the frame through its runtime class, which needs this macro and a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_VIEW_HIGHLIGHT, OnViewHighlight)
    ON_COMMAND(ID_VIEW_READONLY, OnViewReadOnly)
    ON_COMMAND(ID_VIEW_ADDRESS_1_BYTE, OnViewAddress1)
    ON_COMMAND(ID_VIEW_ADDRESS_2_BYTES, OnViewAddress2)
    ON_COMMAND(ID_VIEW_ADDRESS_3_BYTES, OnViewAddress3)
    ON_COMMAND(ID_VIEW_ADDRESS_4_BYTES, OnViewAddress4)
    ON_COMMAND(ID_VIEW_ROW_128, OnViewRow128)
    ON_COMMAND(ID_VIEW_ROW_16, OnViewRow16)
    ON_COMMAND(ID_VIEW_ROW_32, OnViewRow32)
    ON_COMMAND(ID_VIEW_ROW_4, OnViewRow4)
    ON_COMMAND(ID_VIEW_ROW_64, OnViewRow64)
    ON_COMMAND(ID_VIEW_ROW_8, OnViewRow8)
    ON_COMMAND(ID_VIEW_ROW_AUTO, OnViewRowAuto)
    ON_COMMAND(ID_VIEW_SHOW_ADDRESS, OnViewShowAddress)
    ON_COMMAND(ID_VIEW_SHOW_ASCII, OnViewShowAscii)
    ON_COMMAND(ID_TEST_CONTROLS, OnTestControls)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_ADDRESS, OnUpdateShowAddress)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_ASCII, OnUpdateShowAscii)
    ON_UPDATE_COMMAND_UI(ID_VIEW_READONLY, OnUpdateReadOnly)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ADDRESS_1_BYTE, ID_VIEW_ADDRESS_4_BYTES, OnUpdateAddressLength)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ROW_4, ID_VIEW_ROW_AUTO, OnUpdateBytesPerRow)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CARET, OnUpdateCaretPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SELECTION, OnUpdateSelectionPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_READONLY, OnUpdateReadOnlyPane)
    ON_COMMAND(ID_VIEW_INSPECTOR, OnViewInspector)
    ON_UPDATE_COMMAND_UI(ID_VIEW_INSPECTOR, OnUpdateViewInspector)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The status bar's panes: prompts, where the caret is, then the three lock-key indicators.
constexpr UINT indicators[] = {ID_SEPARATOR,         ID_INDICATOR_CARET, ID_INDICATOR_SELECTION,
                               ID_INDICATOR_READONLY, ID_INDICATOR_CAPS,  ID_INDICATOR_NUM,
                               ID_INDICATOR_SCRL};

// The order does not matter to CheckInGroup, but the number of entries must agree with the count
// that SetAddressBytes passes.
constexpr UINT addressGroup[] = {ID_VIEW_ADDRESS_1_BYTE, ID_VIEW_ADDRESS_2_BYTES,
                                 ID_VIEW_ADDRESS_3_BYTES, ID_VIEW_ADDRESS_4_BYTES};

// SetBytesPerRow passes the number of entries as a literal, so an item added here must be counted
// there, and it needs a case in RowBytesOf as well.
constexpr UINT rowGroup[] = {ID_VIEW_ROW_128, ID_VIEW_ROW_64, ID_VIEW_ROW_32, ID_VIEW_ROW_16,
                             ID_VIEW_ROW_8,   ID_VIEW_ROW_4,  ID_VIEW_ROW_AUTO};

// Address digits of an item of the address-length group: two per byte.
std::uint8_t AddressDigitsOf(UINT id) {
    // Relies on the four ids being consecutive: the 3-byte item is 2 above the first, so it gives
    // 2 * (2 + 1) = 6 digits.
    return static_cast<std::uint8_t>(2 * (id - ID_VIEW_ADDRESS_1_BYTE + 1));
}

// Bytes per row of an item of the bytes-per-line group; "Auto" fits the row to the window and
// keeps 8 as the width asked for.
std::uint32_t RowBytesOf(UINT id) {
    switch (id) {
    case ID_VIEW_ROW_4: return 4;
    case ID_VIEW_ROW_16: return 16;
    case ID_VIEW_ROW_32: return 32;
    case ID_VIEW_ROW_64: return 64;
    case ID_VIEW_ROW_128: return 128;
    default: return 8;  // ID_VIEW_ROW_8, ID_VIEW_ROW_AUTO
    }
}

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnDestroy() {
    // The tool window goes with the frame that owns it.
    inspector.reset();
    CFrameWnd::OnDestroy();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    // The base class goes first, and -1 from any step makes the creation of the window fail.
    if (CFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) {
        return -1;
    }
    if (!statusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators)))) {
        return -1;
    }
    return 0;
}

// Null when there is no active view or it is of another class. The control is a member of the
// view, so the pointer is fetched anew for each use and not kept.
CCorvaneBase* CMainFrame::ActiveControl() {
    auto* view = AfxDynamicDownCast<CCorvaneCtrlView>(GetActiveView());
    return view != nullptr ? &view->hexControl : nullptr;
}

// Hands back the state it was given, so that a caller can set the mark and pass the same value to
// the control in one expression. The state is returned even when the window has no menu.
bool CMainFrame::SetToggle(UINT id, bool on) {
    if (CMenu* menu = CMenu::FromHandle(::GetMenu(m_hWnd))) {
        menu->CheckMenuItem(id, on ? MF_CHECKED : MF_UNCHECKED);
    }
    return on;
}

void CMainFrame::CheckInGroup(const UINT* group, int count, UINT chosen) {
    CMenu* menu = CMenu::FromHandle(::GetMenu(m_hWnd));
    // Without a menu only the marks are skipped; the caller still changes the control.
    if (menu == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Every item is set, not just the chosen one, because the mark of the earlier choice has
        // to be cleared.
        menu->CheckMenuItem(group[i], group[i] == chosen ? MF_CHECKED : MF_UNCHECKED);
    }
}

void CMainFrame::SetAddressBytes(UINT id) {
    CCorvaneBase* control = ActiveControl();
    // Checked before the marks are touched, so that the menu does not show a choice that no
    // control received.
    if (control == nullptr) {
        return;
    }
    CheckInGroup(addressGroup, 4, id);
    control->SetAddressDigits(AddressDigitsOf(id), true);
}

void CMainFrame::SetBytesPerRow(UINT id) {
    CCorvaneBase* control = ActiveControl();
    if (control == nullptr) {
        return;
    }
    CheckInGroup(rowGroup, 7, id);
    // Auto passes 8 as the width with the automatic flag on; the other items pass their own width
    // with the flag off, which ends an automatic fit.
    control->SetRowWidth(RowBytesOf(id), id == ID_VIEW_ROW_AUTO, true);
}

// Each toggle switches the control's own setting, which its mark shows.
void CMainFrame::OnViewShowAddress() {
    if (CCorvaneBase* control = ActiveControl()) {
        // The new state is the opposite of what the control reports, not of the menu mark, so a
        // mark that is out of date cannot turn the switch the wrong way.
        control->ShowAddressColumn(SetToggle(ID_VIEW_SHOW_ADDRESS, !control->IsAddressColumnShown()),
                                   true);
    }
}

void CMainFrame::OnViewShowAscii() {
    if (CCorvaneBase* control = ActiveControl()) {
        control->ShowAsciiColumn(SetToggle(ID_VIEW_SHOW_ASCII, !control->IsAsciiColumnShown()), true);
    }
}

void CMainFrame::OnViewReadOnly() {
    if (CCorvaneBase* control = ActiveControl()) {
        control->SetReadOnlyMode(SetToggle(ID_VIEW_READONLY, !control->IsReadOnly()), true);
    }
}

// Shared by the update handlers of the settings: the item is greyed and unmarked without a
// control, and marked is called only when there is one. It is a plain function pointer, so the
// lambdas passed in cannot capture anything and get the item's id as an argument.
void CMainFrame::MarkForControl(CCmdUI* cmdUI, bool (*marked)(const CCorvaneBase&, UINT id)) {
    const CCorvaneBase* control = ActiveControl();
    cmdUI->Enable(control != nullptr);
    cmdUI->SetCheck(control != nullptr && marked(*control, cmdUI->m_nID) ? 1 : 0);
}

void CMainFrame::OnUpdateShowAddress(CCmdUI* cmdUI) {
    MarkForControl(cmdUI, [](const CCorvaneBase& c, UINT) { return c.IsAddressColumnShown(); });
}

void CMainFrame::OnUpdateShowAscii(CCmdUI* cmdUI) {
    MarkForControl(cmdUI, [](const CCorvaneBase& c, UINT) { return c.IsAsciiColumnShown(); });
}

void CMainFrame::OnUpdateReadOnly(CCmdUI* cmdUI) {
    MarkForControl(cmdUI, [](const CCorvaneBase& c, UINT) { return c.IsReadOnly(); });
}

void CMainFrame::OnUpdateAddressLength(CCmdUI* cmdUI) {
    MarkForControl(cmdUI, [](const CCorvaneBase& c, UINT id) {
        // The range handler runs for each of the four items in turn; with 6 digits set, only the
        // 3-byte item compares equal.
        return c.GetAddressDigits() == AddressDigitsOf(id);
    });
}

void CMainFrame::OnUpdateBytesPerRow(CCmdUI* cmdUI) {
    MarkForControl(cmdUI, [](const CCorvaneBase& c, UINT id) {
        std::uint32_t rowBytes = 0;
        bool automatic = false;
        c.GetRowWidth(rowBytes, automatic);
        // A fixed width is marked only while the fit is off. If the control reports 8 bytes with
        // automatic on, Auto is marked and the 8 item is not, so the group shows a single choice.
        return id == ID_VIEW_ROW_AUTO ? automatic : !automatic && rowBytes == RowBytesOf(id);
    });
}

void CMainFrame::OnViewAddress1() { SetAddressBytes(ID_VIEW_ADDRESS_1_BYTE); }
void CMainFrame::OnViewAddress2() { SetAddressBytes(ID_VIEW_ADDRESS_2_BYTES); }
void CMainFrame::OnViewAddress3() { SetAddressBytes(ID_VIEW_ADDRESS_3_BYTES); }
void CMainFrame::OnViewAddress4() { SetAddressBytes(ID_VIEW_ADDRESS_4_BYTES); }

void CMainFrame::OnViewRow4() { SetBytesPerRow(ID_VIEW_ROW_4); }
void CMainFrame::OnViewRow8() { SetBytesPerRow(ID_VIEW_ROW_8); }
void CMainFrame::OnViewRow16() { SetBytesPerRow(ID_VIEW_ROW_16); }
void CMainFrame::OnViewRow32() { SetBytesPerRow(ID_VIEW_ROW_32); }
void CMainFrame::OnViewRow64() { SetBytesPerRow(ID_VIEW_ROW_64); }
void CMainFrame::OnViewRow128() { SetBytesPerRow(ID_VIEW_ROW_128); }
void CMainFrame::OnViewRowAuto() { SetBytesPerRow(ID_VIEW_ROW_AUTO); }

void CMainFrame::OnViewHighlight() {
    if (CCorvaneBase* control = ActiveControl()) {
        EditHighlight(*control);
    }
}

void CMainFrame::OnTestControls() {
    CTestControlsDlg dialog;
    dialog.DoModal();
}

// The caret panes are read from the control at idle time, after every message that may have
// moved the caret; a pane whose text stays the same is not repainted, nor is anything else.
void CMainFrame::OnUpdateCaretPane(CCmdUI* cmdUI) {
    const CCorvaneBase* control = ActiveControl();
    // Empty data has no byte at the caret, so the pane is disabled instead of showing an address.
    const bool shown = control != nullptr && control->GetDataLength() > 0;
    cmdUI->Enable(shown ? TRUE : FALSE);
    if (shown) cmdUI->SetText(corvane::CaretPaneText(control->GetCaretAddress()).c_str());
}

void CMainFrame::OnUpdateSelectionPane(CCmdUI* cmdUI) {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    const CCorvaneBase* control = ActiveControl();
    const bool shown = control != nullptr && control->GetSelectionRange(begin, end);
    cmdUI->Enable(shown ? TRUE : FALSE);
    if (shown) {
        // Both ends belong to the selection and may come in either order: 9 and 4 give 9 - 4 + 1 =
        // 6 bytes. The sum is done in 64 bits because a selection from 0 to 4294967295 has
        // 4294967296 bytes, which would wrap to 0 in 32.
        cmdUI->SetText(corvane::SelectionPaneText(std::uint64_t{std::max(begin, end)} - std::min(begin, end) + 1).c_str());
    }
}

void CMainFrame::OnUpdateReadOnlyPane(CCmdUI* cmdUI) {
    const CCorvaneBase* control = ActiveControl();
    // The pane's text is not set here; enabling or disabling the pane is what shows the mode.
    cmdUI->Enable(control != nullptr && control->IsReadOnly() ? TRUE : FALSE);
}

void CMainFrame::OnViewInspector() {
    // The command is a toggle, and hiding keeps the window, its place and its texts for the next
    // time.
    if (inspector && inspector->IsShown()) {
        inspector->ShowWindow(SW_HIDE);
        return;
    }
    if (!inspector) {
        auto made = std::make_unique<CInspectorDlg>();
        // The member is set only after the window exists. If creation fails, the new object is
        // dropped and the next use of the command tries again.
        if (!made->CreateBeside(this)) return;
        inspector = std::move(made);
    }
    // Filled before it is shown, because a hidden inspector is not refreshed at idle time and may
    // still hold the values of an earlier caret position.
    if (const CCorvaneBase* control = ActiveControl()) inspector->ShowValuesOf(*control);
    // SW_SHOWNA shows the window without activating it.
    inspector->ShowWindow(SW_SHOWNA);
    // The tool window only shows: the keys stay with the data.
    if (CCorvaneBase* control = ActiveControl()) control->SetFocus();
}

void CMainFrame::OnUpdateViewInspector(CCmdUI* cmdUI) {
    cmdUI->Enable(TRUE);
    // The mark follows the window's real visibility, so it also clears after the inspector was
    // closed with Escape or its close box.
    cmdUI->SetCheck(inspector && inspector->IsShown() ? 1 : 0);
}

void CMainFrame::OnIdleUpdateCmdUI() {
    CFrameWnd::OnIdleUpdateCmdUI();
    // A hidden inspector is passed over, and without an active control a visible one keeps its
    // last values. Calling this at every idle pass is cheap, since ShowValuesOf returns early when
    // its snapshot is unchanged.
    if (inspector && inspector->IsShown()) {
        if (const CCorvaneBase* control = ActiveControl()) inspector->ShowValuesOf(*control);
    }
}
