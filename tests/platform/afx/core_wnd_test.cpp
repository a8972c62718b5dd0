// CWnd and the handle map: temporaries for foreign handles, creation with the object attached
// from the first message, subclassing during WM_NCCREATE, PostNcDestroy after the window is
// gone, self-owning objects, and destruction from either side.
#include <string>
#include <vector>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;
using afxtest::PLAIN_PING;
using afxtest::PLAIN_PONG;

// Checks how window objects and window handles are tied together and parted. CLifeWnd writes its
// callbacks into a Lifecycle record kept outside the object, so a test can still read it after the
// object has deleted itself. The tests create, attach or subclass windows, destroy them through
// the object, the handle, the parent or the desktop, and then compare the recorded order and the
// handle map. Windows of the plain class count the messages they receive in the fixture, which
// shows what reached the procedure behind an object.
struct Lifecycle {
    std::vector<std::string> events;
    bool ncCreateSawHandle = false;
    LPVOID createParam = nullptr;
    bool postNcDestroyDetached = false;
    bool postNcDestroyUnmapped = false;
    int destructed = 0;
};

// Records its creation and destruction callbacks, and can be told to add a style, refuse creation
// or fail in OnCreate. The settings must be made before the window is created. The Lifecycle is
// held by reference and has to outlive the object, because even the destructor writes to it.
class CLifeWnd : public CWnd {
public:
    explicit CLifeWnd(Lifecycle& life, bool ownsItself = false) : life(life), ownsItself(ownsItself) {}
    ~CLifeWnd() override { ++life.destructed; }

    int createResult = 0;
    DWORD addStyle = 0;
    bool refuseCreation = false;
    // Copied in OnDestroy, since m_hWnd is already null when PostNcDestroy wants to look the old
    // handle up.
    HWND handleSeenAtDestroy = nullptr;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        life.events.push_back("PreCreateWindow");
        cs.style |= static_cast<LONG>(addStyle);
        // A refusal returns before the base class is asked; the style change above is made either
        // way.
        return refuseCreation ? FALSE : CWnd::PreCreateWindow(cs);
    }

protected:
    void PostNcDestroy() override {
        life.events.push_back("PostNcDestroy");
        life.postNcDestroyDetached = m_hWnd == nullptr;
        // Looks up the old handle to show that the map has let go of it as well, not only the
        // object of its handle. If creation was refused, OnDestroy never ran and the handle looked
        // up is null.
        life.postNcDestroyUnmapped = CWnd::FromHandlePermanent(handleSeenAtDestroy) == nullptr;
        if (ownsItself) {
            // Must stay the last step: no member may be touched once the object is gone. Only an
            // object made with new may have ownsItself set.
            delete this;
        }
    }
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs) {
        life.events.push_back("OnNcCreate");
        // Both halves matter: the object knows its handle, and the permanent map leads from that
        // handle back to this very object.
        life.ncCreateSawHandle = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
        return CWnd::OnNcCreate(cs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        life.events.push_back("OnCreate");
        life.createParam = cs->lpCreateParams;
        // A failure in the base class takes precedence; otherwise createResult decides, where -1
        // abandons the window.
        if (CWnd::OnCreate(cs) == -1) return -1;
        return createResult;
    }
    afx_msg void OnDestroy() {
        life.events.push_back("OnDestroy");
        // This is the last callback here in which the handle is still set.
        handleSeenAtDestroy = m_hWnd;
        CWnd::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()

private:
    Lifecycle& life;
    bool ownsItself;
};

BEGIN_MESSAGE_MAP(CLifeWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(AfxCoreTest, ForeignHandleGetsOneTemporaryObject) {
    HWND h = MakePlainTop();
    CWnd* temp = CWnd::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, h);
    EXPECT_EQ(CWnd::FromHandle(h), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    // A temporary serves messages only through the window's own procedure.
    EXPECT_EQ(temp->SendMessage(PLAIN_PING), PLAIN_PONG);
    // Frees the temporary, so temp must not be used after this.
    AfxDeleteTempMaps();
    EXPECT_TRUE(IsWindow(h));  // deleting the temporary leaves the window alone
    DestroyWindow(h);
}

TEST_F(AfxCoreTest, AttachedObjectIsWhatTheHandleYields) {
    HWND h = MakePlainTop();
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(h));
    EXPECT_EQ(CWnd::FromHandle(h), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &wnd);
    CWnd second;
    EXPECT_FALSE(second.Attach(h));  // one object per handle
    EXPECT_FALSE(wnd.Attach(MakePlainTop()));  // one handle per object
    // Only attached: the window keeps its own procedure.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(h, GWLP_WNDPROC)), &afxtest::PlainProc);
    // Gives the handle back and removes the map entry; without this the wnd object would still
    // hold the window when it goes out of scope.
    EXPECT_EQ(wnd.Detach(), h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_TRUE(IsWindow(h));
    DestroyWindow(h);
}

TEST_F(AfxCoreTest, CreateAttachesBeforeTheFirstMessageAndPassesTheContext) {
    Lifecycle life;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr));
    CLifeWnd child(life);
    int context = 0;
    // The context is only an address to recognise: it should come out unchanged as lpCreateParams
    // in OnCreate.
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(CS_DBLCLKS), "child", WS_VISIBLE, RECT{5, 6, 105, 56},
                             &parent, 256, reinterpret_cast<CCreateContext*>(&context)));
    EXPECT_TRUE(life.ncCreateSawHandle);
    EXPECT_EQ(life.createParam, &context);
    const std::vector<std::string> expected{"PreCreateWindow", "OnNcCreate", "OnCreate"};
    EXPECT_EQ(life.events, expected);
    EXPECT_EQ(child.GetDlgCtrlID(), 256);
    EXPECT_NE(child.GetStyle() & WS_CHILD, 0u);  // Create makes a child window
    // The lookup must yield the object itself and not a temporary wrapped around the same handle.
    EXPECT_EQ(parent.GetDlgItem(256), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    CRect rect;
    child.GetClientRect(&rect);
    // Client coordinates start at zero: 105 - 5 = 100 wide and 56 - 6 = 50 high.
    EXPECT_EQ(rect, CRect(0, 0, 100, 50));
    parent.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr);  // destroyed with its parent
}

TEST_F(AfxCoreTest, PreCreateWindowChangesOrRefusesTheCreation) {
    Lifecycle life;
    CLifeWnd styled(life);
    styled.addStyle = WS_VSCROLL;
    ASSERT_TRUE(styled.CreateEx(0, AfxRegisterWndClass(0), "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_NE(styled.GetStyle() & WS_VSCROLL, 0u);
    styled.DestroyWindow();

    Lifecycle refusedLife;
    CLifeWnd refused(refusedLife);
    refused.refuseCreation = true;
    EXPECT_FALSE(refused.CreateEx(0, AfxRegisterWndClass(0), "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(refused.m_hWnd, nullptr);
    // No window ever existed, so there is no OnNcCreate or OnDestroy, yet PostNcDestroy is still
    // called. A self-owning object can therefore clean itself up after a refused creation too.
    const std::vector<std::string> expected{"PreCreateWindow", "PostNcDestroy"};
    EXPECT_EQ(refusedLife.events, expected);
}

TEST_F(AfxCoreTest, OnCreateFailureAbandonsTheWindowAndDetaches) {
    Lifecycle life;
    CLifeWnd wnd(life);
    wnd.createResult = -1;
    EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // Only the last event is fixed here; what comes between OnCreate and the end is left open.
    EXPECT_EQ(life.events.back(), "PostNcDestroy");
    EXPECT_TRUE(life.postNcDestroyDetached);
}

TEST_F(AfxCoreTest, PostNcDestroyRunsAfterTheWindowIsGoneAndDetached) {
    Lifecycle life;
    HWND h = MakePlainTop();
    CLifeWnd wnd(life);
    ASSERT_TRUE(wnd.SubclassWindow(h));
    // Drops what the window received up to now, so the counts below cover the destruction alone.
    plain.seen.clear();
    EXPECT_TRUE(wnd.DestroyWindow());
    // SubclassWindow takes over an existing window, so none of the creation callbacks appear.
    const std::vector<std::string> expected{"OnDestroy", "PostNcDestroy"};
    EXPECT_EQ(life.events, expected);
    EXPECT_TRUE(life.postNcDestroyDetached);
    EXPECT_TRUE(life.postNcDestroyUnmapped);
    // The old procedure saw the end of its window before PostNcDestroy ran.
    EXPECT_EQ(plain.Count(h, WM_DESTROY), 1);
    EXPECT_EQ(plain.Count(h, WM_NCDESTROY), 1);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(AfxCoreTest, SelfOwningObjectDeletesItselfInPostNcDestroy) {
    Lifecycle life;
    HWND h = MakePlainTop();
    auto* wnd = new CLifeWnd(life, true);
    ASSERT_TRUE(wnd->SubclassWindow(h));
    DestroyWindow(h);  // destroyed from outside, not through the object
    // The pointer wnd dangles from here on; the count in life is the only way left to see what
    // happened.
    EXPECT_EQ(life.destructed, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(AfxCoreTest, SelfOwningObjectGoesWithTheDesktopThatEnds) {
    // Declared outside the block because the object writes to it while the desktop is being torn
    // down.
    Lifecycle life;
    {
        host::HeadlessHost otherHost;
        // Declared after its host and so destroyed first, while the host it was given still
        // exists.
        win::Desktop other(otherHost);
        HWND h = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr,
                                 AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(h, nullptr);
        // Nothing in the test deletes this object or destroys its window; the end of the desktop
        // has to do both.
        auto* wnd = new CLifeWnd(life, true);
        ASSERT_TRUE(wnd->SubclassWindow(h));
        HWND loose = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr,
                                     AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(CWnd::FromHandle(loose), nullptr);  // a temporary left for the desktop's end
    }
    EXPECT_EQ(life.destructed, 1);
    EXPECT_TRUE(life.postNcDestroyDetached);
}

TEST_F(AfxCoreTest, DestroyingTheObjectDestroysItsWindow) {
    HWND h = nullptr;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
        // Kept apart from the object, which is gone when the handle is checked.
        h = wnd.m_hWnd;
        ASSERT_TRUE(IsWindow(h));
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(AfxCoreTest, CreateWithAForeignClassAttachesFirstAndKeepsItsProcedureForDefault) {
    Lifecycle life;
    CLifeWnd wnd(life);
    ASSERT_TRUE(wnd.CreateEx(0, PLAIN_CLASS, "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    const std::vector<std::string> expected{"PreCreateWindow", "OnNcCreate", "OnCreate"};
    EXPECT_EQ(life.events, expected);
    EXPECT_TRUE(life.ncCreateSawHandle);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    // The window now runs the framework's procedure, although its class was registered with
    // another one.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC)), &AfxWndProc);
    // The creation messages went on to the class's procedure as well.
    EXPECT_EQ(plain.Count(wnd.m_hWnd, WM_NCCREATE), 1);
    EXPECT_EQ(plain.Count(wnd.m_hWnd, WM_CREATE), 1);
    // The object has no map entry for this message, so the answer can only come from the class's
    // own procedure.
    EXPECT_EQ(wnd.SendMessage(PLAIN_PING), PLAIN_PONG);
    wnd.DestroyWindow();
}

// Creates a second window while its own creation is still under way. Attaching must already be
// finished for the outer window by then, or the inner one could be taken for the window being
// created.
class CMakesAChild : public CWnd {
public:
    HWND child = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        child = CreateWindowExA(0, "AfxCorePlain", "c", WS_CHILD, 0, 0, 10, 10, m_hWnd,
                                nullptr, AfxGetInstanceHandle(), nullptr);
        return CWnd::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMakesAChild, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(AfxCoreTest, OnlyTheFirstWindowOfACreationIsAttached) {
    CMakesAChild parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPED, 0, 0, 90, 90, nullptr, nullptr));
    ASSERT_NE(parent.child, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
    // The child made during the parent's creation stays without an object.
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.child), nullptr);
    // The inner window also keeps its class procedure, so it was not subclassed by mistake.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent.child, GWLP_WNDPROC)), &afxtest::PlainProc);
    parent.DestroyWindow();
}

TEST_F(AfxCoreTest, SubclassDlgItemAndTheTextMembers) {
    HWND parent = MakePlainTop();
    HWND item = MakePlainChild(parent, 1001);
    CWnd* parentWnd = CWnd::FromHandle(parent);
    CWnd control;
    // The failed attempt must leave control without a handle, since the same object is used for
    // the next one.
    EXPECT_FALSE(control.SubclassDlgItem(1234, parentWnd));  // no such item
    ASSERT_TRUE(control.SubclassDlgItem(1001, parentWnd));
    EXPECT_EQ(control.m_hWnd, item);
    EXPECT_EQ(parentWnd->GetDlgItem(1001), &control);
    control.SetWindowText("first text");
    CString text;
    control.GetWindowText(text);
    EXPECT_STREQ(text, "first text");
    EXPECT_EQ(control.GetWindowTextLength(), 10);
    // Returns the number of characters copied: "first text" has 10.
    EXPECT_EQ(parentWnd->GetDlgItemText(1001, text), 10);
    EXPECT_STREQ(text, "first text");
    // Emptying the text through the parent also shows that GetWindowText clears the earlier
    // contents of the string.
    parentWnd->SetDlgItemText(1001, "");
    control.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    DestroyWindow(parent);
    // The item was destroyed along with its parent, and the object let go of the handle without
    // being asked.
    EXPECT_EQ(control.m_hWnd, nullptr);
}

TEST_F(AfxCoreTest, MessageToDescendantsReachesChildrenOrTheWholeTree) {
    HWND top = MakePlainTop();
    HWND a = MakePlainChild(top, 1, RECT{0, 0, 80, 40});
    HWND b = MakePlainChild(top, 2);
    HWND grandchild = MakePlainChild(a, 3);
    CWnd* wnd = CWnd::FromHandle(top);
    constexpr UINT PROBE = WM_USER + 300;
    wnd->SendMessageToDescendants(PROBE, 0, 0, FALSE);
    // Not deep: the two direct children get one message each, the grandchild and the sender itself
    // none.
    EXPECT_EQ(plain.Count(a, PROBE) + plain.Count(b, PROBE), 2);
    EXPECT_EQ(plain.Count(grandchild, PROBE), 0);
    EXPECT_EQ(plain.Count(top, PROBE), 0);
    wnd->SendMessageToDescendants(PROBE, 0, 0, TRUE);
    EXPECT_EQ(plain.Count(grandchild, PROBE), 1);
    CWnd permanent;
    ASSERT_TRUE(permanent.Attach(b));
    wnd->SendMessageToDescendants(PROBE, 0, 0, TRUE, TRUE);  // only windows with objects
    // One from the shallow call, one from the deep call and one from this call make 3 for b. For a
    // it stays at 2, because no permanent object is attached to it.
    EXPECT_EQ(plain.Count(b, PROBE), 3);
    EXPECT_EQ(plain.Count(a, PROBE), 2);
    // Releases b before the tree is destroyed, so the object has no window left when it goes out
    // of scope.
    permanent.Detach();
    DestroyWindow(top);
}

// The pattern of a custom-control class: its procedure makes an object at WM_NCCREATE and
// subclasses the window with it; the object then serves every later message.
Lifecycle* customLife = nullptr;

LRESULT CustomProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE, and later ones the object passes on, are answered
    // by the plain procedure.
    if (msg != WM_NCCREATE) {
        return afxtest::PlainProc(hwnd, msg, wParam, lParam);
    }
    // Made self-owning because no pointer to it is kept: PostNcDestroy frees it when the window
    // ends.
    auto* wnd = new CLifeWnd(*customLife, true);
    if (!wnd->SubclassWindow(hwnd)) {
        // Without a window attached, no destruction message would ever free the object. Returning
        // 0 then makes the creation fail.
        delete wnd;
        return 0;
    }
    // A nonzero answer to WM_NCCREATE lets the creation go on.
    return 1;
}

TEST_F(AfxCoreTest, SubclassingDuringNcCreateServesTheWindowFromItsNextMessage) {
    Lifecycle life;
    // Must be set before the window is created, since the class procedure dereferences it during
    // WM_NCCREATE.
    customLife = &life;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &CustomProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "AfxCoreCustom";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    EXPECT_TRUE(AfxRegisterClass(&wc));  // already registered: still fine

    HWND parent = MakePlainTop();
    HWND h = MakePlainChild(parent, 1002);
    DestroyWindow(h);
    h = CreateWindowExA(0, "AfxCoreCustom", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1005)), AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(h, nullptr);
    CWnd* item = CWnd::FromHandle(parent)->GetDlgItem(1005);
    auto* control = dynamic_cast<CLifeWnd*>(item);
    ASSERT_NE(control, nullptr);  // the object the class procedure made, not a temporary
    // OnNcCreate is missing from the record because that message was already being handled by the
    // class procedure when the object took over.
    EXPECT_EQ(life.events.front(), "OnCreate");  // WM_CREATE already went through the map
    // Unmapped messages still reach the class procedure behind the object.
    plain.seen.clear();
    EXPECT_EQ(control->SendMessage(PLAIN_PING), PLAIN_PONG);
    DestroyWindow(parent);
    EXPECT_EQ(life.destructed, 1);
    // The record is local to this test, so the global pointer must not outlast it.
    customLife = nullptr;
}

}  // namespace
