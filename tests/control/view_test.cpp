// The control view: one control as its only child, always the size of the view.
#include <gtest/gtest.h>

#include <string>

#include "control/CorvaneBaseView.h"
#include "platform/afx/ids.h"
#include "platform/afx/module.h"
#include "tests/control/control_probe.h"

namespace controltest {
namespace {

// A derived view that sets its control up before any window exists, as applications do.
class ConfiguredView : public CCorvaneBaseView {
public:
    // The control has no window yet when these calls run, so it must hold on to the settings until
    // one is created. The row width of 4 shows up later as the line breaks of the copied text.
    ConfiguredView() {
        hexControl.SetRowWidth(4, false, false);
        hexControl.ShowAddressColumn(true, false);
    }
};

class ViewTest : public ControlTest {
protected:
    // The view deletes itself when its window is destroyed.
    template <class View = CCorvaneBaseView>
    View* MakeView(int width, int height) {
        // Not deleted on either path, because the view goes with its window. A test ends by
        // destroying that window and must not use the pointer afterwards.
        auto* view = new View;
        const RECT rect = {0, 0, width, height};
        if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(parent),
                          AFX_IDW_PANE_FIRST, nullptr)) {
            return nullptr;
        }
        // Handles the messages still waiting after creation, so that tests look at a settled
        // window.
        Pump();
        return view;
    }

    // GetWindowRect answers in screen coordinates, so both corners are mapped into the parent's
    // client area. A child that fills its parent then gives 0, 0 and the parent's client size.
    static RECT ChildRect(HWND child) {
        RECT r;
        ::GetWindowRect(child, &r);
        POINT topLeft{r.left, r.top};
        POINT bottomRight{r.right, r.bottom};
        ::ScreenToClient(::GetParent(child), &topLeft);
        ::ScreenToClient(::GetParent(child), &bottomRight);
        return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
};

TEST_F(ViewTest, RunTimeClass) {
    const CRuntimeClass* cls = RUNTIME_CLASS(CCorvaneBaseView);
    EXPECT_STREQ(cls->m_lpszClassName, "CCorvaneBaseView");
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CView));
    // 0xFFFF is the schema MFC gives a class that can be created at run time but is not declared
    // serializable.
    EXPECT_EQ(cls->m_wSchema, 0xFFFFu);
    ASSERT_NE(cls->m_pfnCreateObject, nullptr);
    // No window is ever created for this object, so nothing else deletes it and the pointer may
    // own it.
    std::unique_ptr<CObject> made(cls->CreateObject());
    EXPECT_NE(AfxDynamicDownCast<CCorvaneBaseView>(made.get()), nullptr);
}

TEST_F(ViewTest, ControlIsTheOnlyChildAndFillsTheView) {
    CCorvaneBaseView* view = MakeView(320, 200);
    ASSERT_NE(view, nullptr);
    HWND control = view->hexControl.GetSafeHwnd();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(::GetParent(control), view->GetSafeHwnd());
    EXPECT_EQ(::GetDlgCtrlID(control), 256);
    EXPECT_EQ(CCorvaneBaseView::VIEW_CONTROL_ID, 256u);
    // The expected value is WS_CHILD 0x40000000, WS_VISIBLE 0x10000000 and ES_MULTILINE 4 added
    // up; other style bits are masked out.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE)) &
                  (WS_CHILD | WS_VISIBLE | ES_MULTILINE),
              0x50000004u);
    // No sibling after the control, and the control as the view's first child: only both together
    // prove that it is the only one.
    EXPECT_EQ(::GetWindow(control, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(::GetWindow(view->GetSafeHwnd(), GW_CHILD), control);
    RECT client;
    ::GetClientRect(view->GetSafeHwnd(), &client);
    const RECT r = ChildRect(control);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    ::DestroyWindow(view->GetSafeHwnd());
}

TEST_F(ViewTest, EverySizeChangeResizesTheControl) {
    CCorvaneBaseView* view = MakeView(320, 200);
    ASSERT_NE(view, nullptr);
    // Grows, shrinks, collapses to nothing and grows again, so a control that cannot recover from
    // an empty size is caught. The comparison is with the client area the view really got, not the
    // size asked for.
    for (const SIZE size : {SIZE{500, 300}, SIZE{40, 30}, SIZE{0, 0}, SIZE{260, 410}}) {
        ::MoveWindow(view->GetSafeHwnd(), 0, 0, size.cx, size.cy, TRUE);
        Pump();
        RECT client;
        ::GetClientRect(view->GetSafeHwnd(), &client);
        const RECT r = ChildRect(view->hexControl.GetSafeHwnd());
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, client.right) << size.cx;
        EXPECT_EQ(r.bottom, client.bottom) << size.cy;
    }
    ::DestroyWindow(view->GetSafeHwnd());
}

TEST_F(ViewTest, ZeroSizedViewGetsItsSizeOnTheFirstResize) {
    CCorvaneBaseView* view = MakeView(0, 0);
    ASSERT_NE(view, nullptr);
    // The control's window must exist even in an empty view, since the resize below only moves it
    // and does not create it.
    ASSERT_NE(view->hexControl.GetSafeHwnd(), nullptr);
    ::MoveWindow(view->GetSafeHwnd(), 0, 0, 200, 100, TRUE);
    Pump();
    const RECT r = ChildRect(view->hexControl.GetSafeHwnd());
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    ::DestroyWindow(view->GetSafeHwnd());
}

TEST_F(ViewTest, EraseBackgroundLeavesTheScreenUntouched) {
    CCorvaneBaseView* view = MakeView(100, 100);
    ASSERT_NE(view, nullptr);
    HDC dc = ::GetDC(view->GetSafeHwnd());
    // A nonzero answer tells the system that the background is dealt with.
    EXPECT_NE(::SendMessageA(view->GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    ::ReleaseDC(view->GetSafeHwnd(), dc);
    // The control paints the view: its window colour shows, nothing of an erase.
    HDC controlDc = ::GetDC(view->hexControl.GetSafeHwnd());
    ::UpdateWindow(view->hexControl.GetSafeHwnd());
    // UpdateWindow has made any pending paint happen by now, so the pixel is what the control
    // drew. The point lies in the middle of the 100 by 100 view.
    EXPECT_EQ(::GetPixel(controlDc, 50, 50), 0xD2D2D2u);
    ::ReleaseDC(view->hexControl.GetSafeHwnd(), controlDc);
    ::DestroyWindow(view->GetSafeHwnd());
}

TEST_F(ViewTest, SettingsMadeBeforeTheWindowAreInForce) {
    ConfiguredView* view = MakeView<ConfiguredView>(400, 300);
    ASSERT_NE(view, nullptr);
    std::uint8_t bytes[12];
    for (int i = 0; i < 12; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    // The control works on this array itself, so the array has to outlive the view.
    view->hexControl.SetDataPointer(bytes, 12, true);
    // The end is included: 0 to 5 are six bytes, which give one full row of four and a second row
    // of two.
    view->hexControl.SelectRange(0, 5, false, false);
    view->hexControl.CmdCopy();  // the dump follows the display rows: 4 bytes per row
    const auto& items = host.ClipboardItems();
    ASSERT_EQ(items.size(), 2u);
    const host::SharedBytes text = items[1].ReadAll();
    EXPECT_EQ(std::string(text.begin(), text.end()), "00 01 02 03\n04 05\n");
    ::DestroyWindow(view->GetSafeHwnd());
}

TEST_F(ViewTest, ViewIsNotMadeWhenItsControlCannotBe) {
    auto* view = new CCorvaneBaseView;  // its control registered the window classes
    // Must come after the view is constructed, as a control built later would register the class
    // again. With the class gone the control's window cannot be created, and that has to make the
    // view's own Create fail.
    ASSERT_TRUE(::UnregisterClassA("CCorvaneBase", AfxGetInstanceHandle()));
    const RECT rect = {0, 0, 100, 100};
    // The abandoned view window takes its self-owned object with it.
    EXPECT_FALSE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(parent),
                              AFX_IDW_PANE_FIRST, nullptr));
    // The failed creation must leave no half-made view window behind in the parent.
    EXPECT_EQ(::GetWindow(parent, GW_CHILD), nullptr);
}

TEST_F(ViewTest, NotificationsOfTheControlReachTheView) {
    // The view passes EN_CHANGE on unhandled; a derived view sees it with id 256.
    struct CountingView : public CCorvaneBaseView {
        int changes = 0;
        // The low word of wParam is the id of the child and the high word its notification code.
        // The message still goes on to the base class, so counting does not change how it is
        // handled.
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            if (LOWORD(wParam) == VIEW_CONTROL_ID && HIWORD(wParam) == EN_CHANGE) ++changes;
            return CCorvaneBaseView::OnCommand(wParam, lParam);
        }
    };
    CountingView* view = MakeView<CountingView>(300, 200);
    ASSERT_NE(view, nullptr);
    std::uint8_t bytes[4] = {};
    view->hexControl.SetDataPointer(bytes, 4, true);
    ::SendMessageA(view->hexControl.GetSafeHwnd(), WM_CHAR, '7', 0);
    // The first digit goes into the high nibble of a zero byte, so '7' gives 0x70. One digit is
    // already a change of its own and notifies once, without waiting for the second.
    EXPECT_EQ(bytes[0], 0x70);
    EXPECT_EQ(view->changes, 1);
    ::DestroyWindow(view->GetSafeHwnd());
}

}  // namespace
}  // namespace controltest
