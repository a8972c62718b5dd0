/*
 * Runs modal dialogs on the application fixture and checks the exchange between their fields and
 * member variables. The dialog classes mostly drive themselves: OnInitDialog records what it sees,
 * then types texts, posts commands or ends the dialog, so that DoModal returns without a user. The
 * tests read the recorded members afterwards, when the window is already gone.
 * CDialog::OnInitDialog has to run first in those overrides, since it fills the fields that are
 * then inspected. Ownership, nesting, keys and the parser for unsigned numbers are covered as
 * well.
 */
#include "platform/afx/ddx.h"
#include "tests/platform/afx/app_fixture.h"

namespace afxtest {
namespace {

// Differs from the values in the cases below (0, 42, 123, 4294967295) and from the end text 5, so
// finding it after DoModal proves that nothing was written to the member.
constexpr UINT UNSET = 777;

// The numbers dialog: two UINT fields exchanged end first, as a range dialog does. When
// texts are given it types them into the fields and presses OK, then Cancel (which only
// matters when OK was refused).
class CNumbersDlg : public CDialog {
public:
    CNumbersDlg() : CDialog(IDD_NUMBERS) {}

    // Serves both directions: values go to the fields when the dialog opens and come back on OK.
    // With the end field first, a bad start text is found only after a good end text was read,
    // which lets the refusal test check that nothing is stored by halves.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_END, endValue);
        DDX_Text(dx, IDC_START, startValue);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        shownStart = Text(IDC_START);
        shownEnd = Text(IDC_END);
        // False also when there is no main window, so the result says something about disabling
        // only in a test that called Start().
        ownerEnabledDuringDialog = AfxGetMainWnd() && AfxGetMainWnd()->IsWindowEnabled();
        owner = ::GetWindow(m_hWnd, GW_OWNER);
        if (typeStart) SetDlgItemText(IDC_START, typeStart->c_str());
        if (typeEnd) SetDlgItemText(IDC_END, typeEnd->c_str());
        if (typeStart || typeEnd) {
            // Posted, not sent, so both commands wait until this function has returned and the
            // modal loop runs. OK then reads the texts typed above, and Cancel comes after it.
            PostMessage(WM_COMMAND, IDOK);
            PostMessage(WM_COMMAND, IDCANCEL);
        }
        return TRUE;
    }
    void OnCancel() override {
        // Read before the base class ends the dialog, while the window and its controls still
        // exist.
        focusAtCancel = ::GetFocus();
        focusIdAtCancel = ::GetDlgCtrlID(focusAtCancel);
        CDialog::OnCancel();
    }
    std::string Text(int id) const {
        CString s;
        GetDlgItemText(id, s);
        return s.str();
    }

    UINT startValue = 0;
    UINT endValue = 0;
    std::optional<std::string> typeStart;
    std::optional<std::string> typeEnd;
    std::string shownStart;
    std::string shownEnd;
    HWND focusAtCancel = nullptr;
    int focusIdAtCancel = 0;
    // Starts as true, so the expected false can only come from OnInitDialog.
    bool ownerEnabledDuringDialog = true;
    HWND owner = nullptr;
};

using DialogTest = AppTest;

TEST_F(DialogTest, OpeningShowsTheValuesAsUnsignedDecimals) {
    CNumbersDlg dlg;
    dlg.startValue = 12;
    // The largest 32-bit value; a conversion through a signed int would show it as -1.
    dlg.endValue = 4294967295u;
    dlg.typeStart = "12";  // unchanged, so that the dialog closes by itself
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.shownStart, "12");
    EXPECT_EQ(dlg.shownEnd, "4294967295");
    EXPECT_TRUE(messages.empty());
}

struct UintCase {
    std::string text;
    bool valid;
    UINT value;
};

class DdxUintTest : public AppTest, public ::testing::WithParamInterface<UintCase> {};

TEST_P(DdxUintTest, ReadsBackOnOkOrRefusesAndStaysOpen) {
    const UintCase& c = GetParam();
    CNumbersDlg dlg;
    // Both members start at the marker, so a refused text such as "4294967296", one above the
    // maximum, has to leave 777 in both.
    dlg.startValue = UNSET;
    dlg.endValue = UNSET;
    dlg.typeStart = c.text;
    dlg.typeEnd = "5";
    const INT_PTR result = dlg.DoModal();
    if (c.valid) {
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.startValue, c.value);
        EXPECT_EQ(dlg.endValue, 5u);
        EXPECT_TRUE(messages.empty());
    } else {
        // Refused: a message, the dialog stayed open (Cancel closed it), nothing stored,
        // not even the valid end field that was read first.
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Please enter a whole number from 0 to 4294967295.");
        EXPECT_EQ(dlg.startValue, UNSET);
        EXPECT_EQ(dlg.endValue, UNSET);
        EXPECT_NE(dlg.focusAtCancel, nullptr);
        EXPECT_EQ(dlg.focusIdAtCancel, IDC_START) << "the faulty field gets the focus";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DdxUintTest,
                         ::testing::Values(UintCase{"0", true, 0}, UintCase{"123", true, 123},
                                           UintCase{"4294967295", true, 4294967295u},
                                           UintCase{" 42 ", true, 42}, UintCase{"", false, 0},
                                           UintCase{"abc", false, 0}, UintCase{"12a", false, 0},
                                           UintCase{"-1", false, 0},
                                           UintCase{"4294967296", false, 0},
                                           UintCase{"99999999999999999999", false, 0}));

TEST_F(DialogTest, CancelReadsNothing) {
    CNumbersDlg dlg;
    dlg.startValue = 3;
    dlg.endValue = 4;
    // The texts are typed but only Cancel arrives.
    struct Cancelling : CNumbersDlg {
        // Calls CDialog directly and skips CNumbersDlg::OnInitDialog, so no OK is posted. Cancel
        // is the sole command, and the typed 100 must not replace the 3.
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            SetDlgItemText(IDC_START, "100");
            PostMessage(WM_COMMAND, IDCANCEL);
            return TRUE;
        }
    } cancelling;
    cancelling.startValue = 3;
    EXPECT_EQ(cancelling.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelling.startValue, 3u);
}

TEST_F(DialogTest, WithoutAParentTheMainWindowOwnsItAndIsDisabledMeanwhile) {
    ASSERT_TRUE(Start());
    CNumbersDlg dlg;
    // Any typed text makes the dialog post its own OK; the end field keeps its initial 0, which is
    // valid too.
    dlg.typeStart = "1";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.ownerEnabledDuringDialog);
    EXPECT_EQ(dlg.owner, Frame()->GetSafeHwnd());
    EXPECT_TRUE(Frame()->IsWindowEnabled());
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the window is gone after DoModal";
}

// An edit control taken over by a member object on the first exchange only.
class CCountingEdit : public CWnd {
public:
    void PreSubclassWindow() override {
        // Counts how often a window is attached to this object by subclassing, which shows whether
        // later exchanges attach it again.
        ++subclassings;
        CWnd::PreSubclassWindow();
    }
    int subclassings = 0;
};

class CControlDlg : public CDialog {
public:
    CControlDlg() : CDialog(IDD_NUMBERS) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_START, edit); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        attachedAtInit = edit.GetSafeHwnd();
        itemHandle = ::GetDlgItem(m_hWnd, IDC_START);
        mapsToMember = CWnd::FromHandlePermanent(itemHandle) == &edit;
        // CDialog::OnInitDialog already made the first exchange. These two run DoDataExchange
        // again and must leave the attachment alone, so the count stays at 1.
        UpdateData(TRUE);
        UpdateData(TRUE);
        attachedLater = edit.GetSafeHwnd();
        edit.SetWindowText("typed");
        // Reads through the dialog and the item ID instead of the member, to show that the text
        // set through edit reached the real control.
        textThroughMember = [&] {
            CString s;
            GetDlgItemText(IDC_START, s);
            return s.str();
        }();
        // Ended during initialisation, so DoModal returns IDOK without a posted command.
        EndDialog(IDOK);
        return TRUE;
    }
    CCountingEdit edit;
    HWND attachedAtInit = nullptr;
    HWND attachedLater = nullptr;
    HWND itemHandle = nullptr;
    bool mapsToMember = false;
    std::string textThroughMember;
};

TEST_F(DialogTest, DdxControlSubclassesItsItemOnTheFirstExchangeOnly) {
    CControlDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(dlg.itemHandle, nullptr);
    EXPECT_EQ(dlg.attachedAtInit, dlg.itemHandle);
    EXPECT_TRUE(dlg.mapsToMember);
    EXPECT_EQ(dlg.attachedLater, dlg.itemHandle);
    EXPECT_EQ(dlg.edit.subclassings, 1);
    EXPECT_EQ(dlg.textThroughMember, "typed") << "the edit control still works under the member";
    EXPECT_EQ(dlg.edit.GetSafeHwnd(), nullptr) << "detached when the dialog went";
}

TEST(ParseUnsigned32, AcceptsOnlyDecimalsThatFit) {
    UINT v = 0;
    EXPECT_TRUE(afx::ParseUnsigned32("4294967295", v));
    EXPECT_EQ(v, 4294967295u);
    // Longer than the largest value, yet accepted: leading zeros do not matter, since the result 1
    // fits.
    EXPECT_TRUE(afx::ParseUnsigned32("0000000000000000000001", v));
    EXPECT_EQ(v, 1u);
    EXPECT_FALSE(afx::ParseUnsigned32("4294967296", v));
    EXPECT_FALSE(afx::ParseUnsigned32("+1", v));
    EXPECT_FALSE(afx::ParseUnsigned32("0x10", v));
    EXPECT_FALSE(afx::ParseUnsigned32("   ", v));
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

// Keys reach the dialog manager through the dialog's PreTranslateMessage: Enter presses the
// default button (OK, which reads the fields), Escape cancels.
TEST_F(DialogTest, EnterPressesOkAndEscapeCancelsThroughTheDialogManager) {
    ASSERT_TRUE(Start());
    {
        CNumbersDlg dlg;
        dlg.startValue = 5;
        dlg.endValue = 6;
        // Queued before DoModal, which blocks until the dialog ends. No text is typed, so no
        // command is posted and the key alone has to close it.
        host.PressKey(VK_RETURN);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.startValue, 5u);
        EXPECT_EQ(dlg.endValue, 6u);
    }
    {
        CNumbersDlg dlg;
        host.PressKey(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_NE(dlg.focusAtCancel, nullptr);
    }
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

class CTextDlg : public CDialog {
public:
    CTextDlg() : CDialog(IDD_NUMBERS) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_START, text); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CString shown;
        GetDlgItemText(IDC_START, shown);
        shownText = shown.str();
        // The ampersand has to come back unchanged and not be taken as a mnemonic mark.
        SetDlgItemText(IDC_START, "changed & more");
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    CString text;
    std::string shownText;
};

TEST_F(DialogTest, TextFieldsShowAndReadBackStrings) {
    CTextDlg dlg;
    dlg.text = "initial";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.shownText, "initial");
    EXPECT_EQ(dlg.text.str(), "changed & more");
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

constexpr UINT ID_OPEN_NESTED = 1234;

// A dialog opened from another one without a parent belongs to it: the outer dialog is
// disabled while the inner one runs and enabled again afterwards.
class CInnerDlg : public CDialog {
public:
    // The outer handle is kept for observation only. CDialog receives just the template ID, so the
    // owner has to be found without help from the caller.
    explicit CInnerDlg(HWND outerWindow) : CDialog(IDD_NUMBERS), outer(outerWindow) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        outerEnabled = ::IsWindowEnabled(outer) != FALSE;
        owner = ::GetWindow(m_hWnd, GW_OWNER);
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    HWND outer;
    bool outerEnabled = true;
    HWND owner = nullptr;
};

class COuterDlg : public CDialog {
public:
    COuterDlg() : CDialog(IDD_NUMBERS) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Posted so that the inner dialog opens from the running modal loop of the outer one, not
        // while that is still being initialised.
        PostMessage(WM_COMMAND, ID_OPEN_NESTED);
        return TRUE;
    }
    void OnOpenNested() {
        CInnerDlg inner(m_hWnd);
        innerResult = inner.DoModal();
        // The inner dialog is a local object, so its findings are copied out before it goes. The
        // outer handle is saved as well, while the window still exists, for comparison after
        // DoModal.
        innerSawOuterEnabled = inner.outerEnabled;
        innerOwner = inner.owner;
        outerEnabledAfter = IsWindowEnabled() != FALSE;
        self = m_hWnd;
        EndDialog(IDOK);
    }
    INT_PTR innerResult = 0;
    bool innerSawOuterEnabled = true;
    bool outerEnabledAfter = false;
    HWND innerOwner = nullptr;
    HWND self = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
    ON_COMMAND(ID_OPEN_NESTED, OnOpenNested)
END_MESSAGE_MAP()

TEST_F(DialogTest, ADialogOpenedFromADialogBelongsToIt) {
    // With a main frame present there are two candidates for the owner; the inner dialog has to
    // take the outer dialog, not the frame.
    ASSERT_TRUE(Start());
    COuterDlg outer;
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(outer.innerResult, IDOK);
    EXPECT_FALSE(outer.innerSawOuterEnabled);
    EXPECT_EQ(outer.innerOwner, outer.self);
    EXPECT_TRUE(outer.outerEnabledAfter);
    EXPECT_TRUE(Frame()->IsWindowEnabled());
}

}  // namespace
}  // namespace afxtest
