// The control as a window: its classes and run-time class, creation, the child-control
// messages, fonts, and the three ways of placing it (by code, as a custom control of a
// dialog template that owns itself, and over a subclassed edit field).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/afx/ddx.h"
#include "platform/afx/dialog.h"
#include "platform/afx/module.h"
#include "platform/afx/object.h"
#include "platform/win/controls.h"
#include "platform/win/resource.h"
#include "tests/control/control_probe.h"

namespace controltest {
namespace {

HFONT MakeFont(LONG height, LONG width, BYTE pitchAndFamily, const char* face) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return ::CreateFontIndirectA(&lf);
}

win::DialogItemResource DialogItem(const char* className, int id, short y, short cy, DWORD style) {
    win::DialogItemResource item;
    item.className = className;
    item.id = id;
    item.x = 5;
    item.y = y;
    item.cx = 150;
    item.cy = cy;
    item.style = style;
    return item;
}

bool IsLiveObject(HGDIOBJ object) { return object != nullptr && ::GetObjectType(object) != 0; }

class ShellTest : public ControlTest {
protected:
    HFONT GetFont() const {
        return reinterpret_cast<HFONT>(::SendMessageA(ControlHwnd(), WM_GETFONT, 0, 0));
    }
    bool HasUpdate() const {
        RECT r;
        return ::GetUpdateRect(ControlHwnd(), &r, FALSE) != 0;
    }
    void Validate() { ::ValidateRect(ControlHwnd(), nullptr); }
};

TEST_F(ShellTest, BothWindowClassesAreRegisteredOnce) {
    CreateControl();
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA plain{};
    WNDCLASSA custom{};
    ASSERT_TRUE(::GetClassInfoA(instance, "CCorvaneBase", &plain));
    ASSERT_TRUE(::GetClassInfoA(instance, "CCorvaneBase_SC", &custom));
    EXPECT_EQ(plain.style, 0xBu);
    EXPECT_EQ(custom.style, 0xBu);
    EXPECT_EQ(plain.lpfnWndProc, &::DefWindowProcA);
    EXPECT_EQ(custom.lpfnWndProc, &CCorvaneBase::CustomControlWndProc);
    EXPECT_EQ(plain.hCursor, ::LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(plain.hbrBackground, nullptr);
    EXPECT_EQ(custom.hbrBackground, nullptr);
    EXPECT_EQ(plain.cbWndExtra, 0);
    // A second object registers nothing new.
    CCorvaneBase second;
    WNDCLASSA again{};
    ASSERT_TRUE(::GetClassInfoA(instance, "CCorvaneBase", &again));
    EXPECT_EQ(again.lpfnWndProc, plain.lpfnWndProc);
    char name[64] = {};
    ::GetClassNameA(ControlHwnd(), name, sizeof name);
    EXPECT_STREQ(name, "CCorvaneBase");
}

TEST_F(ShellTest, RunTimeClassCreatesControls) {
    const CRuntimeClass* cls = RUNTIME_CLASS(CCorvaneBase);
    EXPECT_STREQ(cls->m_lpszClassName, "CCorvaneBase");
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CWnd));
    EXPECT_EQ(cls->m_wSchema, 0xFFFFu);
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(AfxDynamicDownCast<CCorvaneBase>(made.get()), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CCorvaneBase"), cls);
    CWnd plain;
    EXPECT_EQ(AfxDynamicDownCast<CCorvaneBase>(&plain), nullptr);
}

TEST_F(ShellTest, CreateChildWindowMakesAMultiLineChild) {
    CreateControl(MULTI_LINE, 200, 100);
    ASSERT_TRUE(::IsWindow(ControlHwnd()));
    EXPECT_EQ(::GetParent(ControlHwnd()), parent);
    EXPECT_EQ(::GetDlgCtrlID(ControlHwnd()), static_cast<int>(CONTROL_ID));
    EXPECT_EQ(CWnd::FromHandlePermanent(ControlHwnd()), control.get());
    EXPECT_FALSE(control->deleteOnDestroy);
    // The first WM_SIZE laid it out.
    EXPECT_FALSE(control->layoutDirty);
    EXPECT_EQ(control->textRect.left, 5);
    // The object outlives a destroyed window and can be destroyed afterwards.
    ::DestroyWindow(ControlHwnd());
    EXPECT_EQ(control->GetSafeHwnd(), nullptr);
}

TEST_F(ShellTest, CreateForwardsAndReportsFailure) {
    control = std::make_unique<CCorvaneBaseProbe>();
    const RECT rect = {0, 0, 50, 50};
    EXPECT_EQ(control->Create("NoSuchWindowClass", nullptr, WS_CHILD, rect, CWnd::FromHandle(parent), 7), FALSE);
    EXPECT_EQ(control->Create("CCorvaneBase", "name", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(parent), 7), TRUE);
    char text[16] = {};
    ::GetWindowTextA(control->GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "name");
}

TEST_F(ShellTest, DialogCodeAndBackgroundErase) {
    CreateControl(MULTI_LINE, 200, 100);
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    // Erasing draws nothing: a marker pixel survives.
    HDC dc = ::GetDC(ControlHwnd());
    ::SetPixel(dc, 10, 10, RGB(1, 2, 3));
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(1, 2, 3));
    ::ReleaseDC(ControlHwnd(), dc);
}

TEST_F(ShellTest, VariablePitchFontIsRefusedButRelaysOut) {
    CreateControl(MULTI_LINE, 200, 100);
    const HFONT before = GetFont();
    EXPECT_EQ(before, ::GetStockObject(ANSI_FIXED_FONT));
    const HFONT sans = MakeFont(13, 0, VARIABLE_PITCH | FF_SWISS, "sans");
    Validate();
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(sans), 0), 0);
    EXPECT_EQ(GetFont(), before);
    EXPECT_TRUE(control->layoutDirty);
    EXPECT_FALSE(HasUpdate());  // no redraw asked for
    ::SendMessageA(ControlHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(sans), 1);
    EXPECT_TRUE(HasUpdate());
    EXPECT_TRUE(IsLiveObject(sans));  // the caller's font is never deleted
    ::DeleteObject(sans);
}

TEST_F(ShellTest, ASecondLiveControlAlsoHasTheStockFont) {
    // Every control starts with the one stock font; a second control alive at the same time
    // (a view's control and the custom controls of a dialog) must have it too, and keep it
    // when it refuses a dialog's proportional font.
    CreateControl(MULTI_LINE, 200, 100);
    CCorvaneBaseProbe second;
    const RECT rect = {0, 120, 300, 220};
    ASSERT_TRUE(second.CreateChildWindow(nullptr, MULTI_LINE, rect, CWnd::FromHandle(parent), 77));
    const HGDIOBJ stock = ::GetStockObject(ANSI_FIXED_FONT);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(::SendMessageA(second.GetSafeHwnd(), WM_GETFONT, 0, 0)), stock);
    const HFONT sans = MakeFont(13, 0, VARIABLE_PITCH | FF_SWISS, "sans");
    ::SendMessageA(second.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(sans), 0);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(::SendMessageA(second.GetSafeHwnd(), WM_GETFONT, 0, 0)), stock);
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    second.SetDataCopy(bytes, 4, true);
    ::UpdateWindow(second.GetSafeHwnd());
    EXPECT_EQ(second.charWidth, 8u);
    EXPECT_EQ(second.lineHeight, 13u);
    // The first control still has the font after the second is gone.
    second.DestroyWindow();
    EXPECT_EQ(GetFont(), stock);
    ::DeleteObject(sans);
}

TEST_F(ShellTest, FixedPitchFontIsCopiedAndMeasuredAtTheNextPaint) {
    CreateControl(MULTI_LINE, 300, 200);
    BindOwnAddresses(32);
    const HFONT large = MakeFont(20, 10, FIXED_PITCH | FF_MODERN, "fixed");
    Validate();
    ::SendMessageA(ControlHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(large), 1);
    const HFONT copy = GetFont();
    EXPECT_NE(copy, large);
    EXPECT_NE(copy, ::GetStockObject(ANSI_FIXED_FONT));
    EXPECT_TRUE(IsLiveObject(copy));
    EXPECT_TRUE(HasUpdate());
    EXPECT_TRUE(control->layoutDirty);
    ::UpdateWindow(ControlHwnd());
    EXPECT_FALSE(control->layoutDirty);
    EXPECT_EQ(control->charWidth, 10u);
    EXPECT_EQ(control->lineHeight, 20u);
    // Passing the copy back replaces it with an equal new copy; the old one is deleted.
    ::SendMessageA(ControlHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(copy), 0);
    const HFONT second = GetFont();
    EXPECT_TRUE(IsLiveObject(second));
    LOGFONTA lf{};
    ASSERT_NE(::GetObjectA(second, sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_TRUE(IsLiveObject(large));
    ::DeleteObject(large);
}

TEST_F(ShellTest, NullFontKeepsTheFontAndRepaints) {
    CreateControl(MULTI_LINE, 200, 100);
    const HFONT before = GetFont();
    Validate();
    ::SendMessageA(ControlHwnd(), WM_SETFONT, 0, 1);
    EXPECT_EQ(GetFont(), before);
    EXPECT_TRUE(control->layoutDirty);
    EXPECT_TRUE(HasUpdate());
}

// A dialog built from a template in memory, with one custom control of the self-owning
// class and one edit field.
class DialogPlacementTest : public ControlTest {
protected:
    static constexpr int CUSTOM_ID = 100;
    static constexpr int EDIT_ID = 101;

    static INT_PTR DialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

    HWND MakeDialog() {
        ::EnsureStandardControls();
        CCorvaneBase::RegisterWindowClasses();
        // With a dialog font: the dialog manager offers it to every control it makes.
        dialogTemplate.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
        dialogTemplate.pointSize = 8;
        dialogTemplate.faceName = "MS Sans Serif";
        dialogTemplate.cx = 200;
        dialogTemplate.cy = 120;
        dialogTemplate.caption = "placements";
        const win::DialogItemResource custom =
            DialogItem("CCorvaneBase_SC", CUSTOM_ID, 5, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE);
        const win::DialogItemResource edit =
            DialogItem("EDIT", EDIT_ID, 60, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
        dialogTemplate.items = {custom, edit};
        return ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), &dialogTemplate, parent,
                                            &DialogProc, 0);
    }

    win::DialogResource dialogTemplate{};
};

TEST_F(DialogPlacementTest, CustomControlOwnsItselfAndGoesWithItsDialog) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    HWND item = ::GetDlgItem(dialog, CUSTOM_ID);
    ASSERT_NE(item, nullptr);
    CWnd* wnd = CWnd::FromHandle(item);
    auto* custom = AfxDynamicDownCast<CCorvaneBase>(wnd);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(item), custom);
    EXPECT_TRUE(CCorvaneBaseProbe::DeleteOnDestroyOf(*custom));
    EXPECT_EQ(::SendMessageA(item, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    // The proportional dialog font was refused: the control keeps its own fixed font, and
    // the refused font's relayout settles at the next paint.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(::SendMessageA(item, WM_GETFONT, 0, 0)),
              ::GetStockObject(ANSI_FIXED_FONT));
    Pump();
    ::UpdateWindow(item);
    EXPECT_FALSE(static_cast<bool>(::GetUpdateRect(item, nullptr, FALSE)));
    // It is a working control.
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    custom->SetDataCopy(bytes, 4, true);
    custom->SelectRange(0, 3, false, true);
    EXPECT_TRUE(custom->HasSelection());
    // Give it a font copy of its own: its deletion with the object shows that it is gone.
    const HFONT fixed = MakeFont(20, 10, FIXED_PITCH | FF_MODERN, "fixed");
    ::SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), 0);
    const HFONT copy = reinterpret_cast<HFONT>(::SendMessageA(item, WM_GETFONT, 0, 0));
    ASSERT_TRUE(IsLiveObject(copy));
    ::DestroyWindow(dialog);
    Pump();
    EXPECT_FALSE(::IsWindow(item));
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
    EXPECT_FALSE(IsLiveObject(copy));  // the object's destructor released its font
    EXPECT_TRUE(IsLiveObject(fixed));
    ::DeleteObject(fixed);
}

TEST_F(DialogPlacementTest, SubclassedEditFieldKeepsItsOwnProcedureBehind) {
    HWND dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    HWND edit = ::GetDlgItem(dialog, EDIT_ID);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextA(edit, "before");
    auto member = std::make_unique<CCorvaneBaseProbe>();
    ASSERT_TRUE(member->SubclassWindow(edit));  // what data exchange does with DDX_Control
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), member.get());
    // Messages the control does not handle reach the edit field's procedure.
    ::SetWindowTextA(edit, "kept by the edit field");
    char text[64] = {};
    ::GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "kept by the edit field");
    // Those it handles do not.
    EXPECT_EQ(::SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_EQ(::SendMessageA(edit, WM_CHAR, 'x', 0), 1);
    ::GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "kept by the edit field");
    // Without ES_MULTILINE the edit field makes a single-line control.
    const std::uint8_t bytes[8] = {};
    member->SetDataCopy(bytes, 8, true);
    ::UpdateWindow(edit);
    EXPECT_EQ(member->bytesPerRow, 8u);
    EXPECT_EQ(member->textRect.left, 0);
    ::DestroyWindow(dialog);
    EXPECT_EQ(member->GetSafeHwnd(), nullptr);  // detached with its window; the dialog's member lives on
}

}  // namespace
}  // namespace controltest

namespace controltest {
namespace {

// The placements inside a modal framework dialog: an edit field connected by data exchange
// to a member control, and a self-owning custom control reached through GetDlgItem.
class PlacementDialog : public CDialog {
public:
    static constexpr UINT TEMPLATE_ID = 931;
    static constexpr int CUSTOM_ID = 100;
    static constexpr int EDIT_ID = 101;

    explicit PlacementDialog(CWnd* parent) : CDialog(TEMPLATE_ID, parent) {}

    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, EDIT_ID, member);
    }

    CCorvaneBaseProbe member;
};

TEST_F(ControlTest, DataExchangeAndCustomControlInAModalDialog) {
    static win::ResourceTable table;
    win::DialogResource dialog;
    dialog.id = PlacementDialog::TEMPLATE_ID;
    dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    dialog.cx = 200;
    dialog.cy = 120;
    dialog.caption = "Test";
    const win::DialogItemResource custom =
        DialogItem("CCorvaneBase_SC", PlacementDialog::CUSTOM_ID, 5, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    const win::DialogItemResource edit = DialogItem(
        "EDIT", PlacementDialog::EDIT_ID, 60, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE);
    dialog.items = {custom, edit};
    table.dialogs = {dialog};
    const win::ResourceTable* previous = win::RegisteredResources();
    win::RegisterResources(&table);
    ::EnsureStandardControls();
    CCorvaneBase::RegisterWindowClasses();

    PlacementDialog dlg(CWnd::FromHandle(parent));
    bool checked = false;
    HFONT customFont = nullptr;
    const HFONT fixed = MakeFont(20, 10, FIXED_PITCH | FF_MODERN, "fixed");
    int idleCalls = 0;
    desktop->SetIdleHandler([&]() {
        // Never wait forever: with nothing more to come the loop gets WM_QUIT.
        if (++idleCalls > 50) return false;
        if (!checked && dlg.GetSafeHwnd() != nullptr) {
            checked = true;
            HWND editHwnd = ::GetDlgItem(dlg.GetSafeHwnd(), PlacementDialog::EDIT_ID);
            EXPECT_EQ(CWnd::FromHandlePermanent(editHwnd), &dlg.member);
            EXPECT_EQ(::SendMessageA(editHwnd, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
            // The edit field's ES_MULTILINE makes a multi-line control.
            EXPECT_EQ(dlg.member.textRect.left, CCorvaneBase::TEXT_INSET);
            auto* other = AfxDynamicDownCast<CCorvaneBase>(dlg.GetDlgItem(PlacementDialog::CUSTOM_ID));
            EXPECT_NE(other, nullptr);
            if (other != nullptr) {
                ::SendMessageA(other->GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(fixed), 0);
                customFont = reinterpret_cast<HFONT>(::SendMessageA(other->GetSafeHwnd(), WM_GETFONT, 0, 0));
            }
            dlg.EndDialog(IDOK);
            // Wakes the dialog's loop, which is waiting inside GetMessage.
            ::PostMessageA(dlg.GetSafeHwnd(), WM_NULL, 0, 0);
        }
        return true;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    desktop->SetIdleHandler(nullptr);
    MSG quit;
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_TRUE(checked);
    EXPECT_LE(idleCalls, 50);
    EXPECT_EQ(dlg.member.GetSafeHwnd(), nullptr);
    ASSERT_NE(customFont, nullptr);
    EXPECT_FALSE(IsLiveObject(customFont));  // the custom control's object is gone
    ::DeleteObject(fixed);
    win::RegisterResources(previous);
}

}  // namespace
}  // namespace controltest
