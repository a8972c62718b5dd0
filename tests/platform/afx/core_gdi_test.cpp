// Graphic-object and device-context wrappers: they release what they own, selection gives
// back the previous object, FromHandle gives the attached wrapper or a temporary of the right
// kind, and window contexts are given back.
#include <vector>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

// The raw handles are copied out while the wrappers live, and the scope then ends all wrappers at
// once. The handles are only compared and queried afterwards, not used for drawing.
TEST_F(AfxCoreTest, WrappersDeleteTheirObjectsWhenDestroyed) {
    HGDIOBJ pen, brush, font, bitmap, region;
    HDC memory;
    {
        CPen p(PS_SOLID, 1, RGB(1, 2, 3));
        CBrush b(RGB(4, 5, 6));
        LOGFONT lf{};
        ASSERT_NE(GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof lf, &lf), 0);
        CFont f;
        ASSERT_TRUE(f.CreateFontIndirect(&lf));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bm;
        ASSERT_TRUE(bm.CreateCompatibleBitmap(&dc, 8, 8));
        CRgn r;
        const RECT rect{0, 0, 4, 4};
        ASSERT_TRUE(r.CreateRectRgnIndirect(&rect));
        pen = p.m_hObject;
        brush = b.m_hObject;
        font = f.m_hObject;
        bitmap = bm.m_hObject;
        region = r.m_hObject;
        memory = dc.m_hDC;
        EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
        EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
    }
    // GetObjectType answers 0 for a handle that names no object, which is how these tests
    // recognise a deleted one.
    for (HGDIOBJ gone : {pen, brush, font, bitmap, region, static_cast<HGDIOBJ>(memory)}) {
        EXPECT_EQ(GetObjectType(gone), 0u);
    }
}

TEST_F(AfxCoreTest, DetachedObjectOutlivesItsWrapperAndStockObjectsSurvive) {
    HGDIOBJ kept;
    {
        CBrush b(RGB(9, 9, 9));
        // Detach hands the brush to the caller and empties the wrapper, so b's destructor has
        // nothing to delete and the test must call DeleteObject itself.
        kept = b.Detach();
        EXPECT_EQ(b.m_hObject, nullptr);
    }
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
    DeleteObject(kept);
    HGDIOBJ stock = GetStockObject(SYSTEM_FIXED_FONT);
    {
        CFont f;
        ASSERT_TRUE(f.Attach(stock));
        // A wrapper that already holds a handle refuses a second Attach, even of the same handle.
        EXPECT_FALSE(f.Attach(stock));
    }
    EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_FONT));
}

TEST_F(AfxCoreTest, AStockObjectCanBeHeldByManyWrappersButAnOwnedOneByOne) {
    const HGDIOBJ stock = GetStockObject(ANSI_FIXED_FONT);
    {
        CFont first;
        CFont second;
        ASSERT_TRUE(first.Attach(stock));
        ASSERT_TRUE(second.Attach(stock));
        EXPECT_EQ(second.GetSafeHandle(), stock);
        EXPECT_EQ(CGdiObject::FromHandle(stock), &first);  // the first stands for it
        // Letting go of the stock font through the second wrapper must not remove the map entry
        // that leads from the handle to the first one.
        second.DeleteObject();
        EXPECT_EQ(CGdiObject::FromHandle(stock), &first);
    }
    LOGFONT lf{};
    EXPECT_NE(GetObjectA(stock, sizeof lf, &lf), 0);  // stock objects are never deleted
    CBrush owner(RGB(1, 2, 3));
    CBrush other;
    // Two owners would each delete the brush, so Attach refuses a handle that another wrapper
    // owns. The refused wrapper stays empty and its destructor has nothing to delete.
    EXPECT_FALSE(other.Attach(owner.m_hObject));
    EXPECT_EQ(other.GetSafeHandle(), nullptr);
}

TEST_F(AfxCoreTest, FromHandleGivesTheAttachedWrapperOrATemporaryOfTheRightKind) {
    CPen pen(PS_SOLID, 1, 0);
    EXPECT_EQ(CGdiObject::FromHandle(pen.m_hObject), &pen);
    EXPECT_EQ(CPen::FromHandle(pen), &pen);

    // No wrapper is attached to this stock font here, so FromHandle has to make a temporary, whose
    // class follows from the type of the object behind the handle.
    HFONT foreign = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    CGdiObject* temp = CGdiObject::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CFont)));
    // A second lookup gives the same temporary and not a new one, as long as the temporary maps
    // have not been cleared.
    EXPECT_EQ(CFont::FromHandle(foreign), temp);
    EXPECT_EQ(CBrush::FromHandle(reinterpret_cast<HBRUSH>(foreign)), nullptr);  // not a brush
    LOGFONT lf{};
    EXPECT_GT(temp->GetObject(sizeof lf, &lf), 0);
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    // This ends the temporary, so temp must not be used from here on; only the font behind it is
    // checked.
    AfxDeleteTempMaps();
    EXPECT_EQ(GetObjectType(foreign), static_cast<DWORD>(OBJ_FONT));  // temporaries delete nothing
}

TEST_F(AfxCoreTest, SelectObjectReturnsThePreviousObjectForReselection) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 16, 8));
    // A new memory context already has a default bitmap selected, so there is a previous object to
    // return even on the first call.
    CBitmap* original = dc.SelectObject(&bitmap);
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original, &bitmap);
    EXPECT_EQ(dc.SelectObject(original), &bitmap);  // our own wrapper comes back
    // Leaves bitmap selected, since the drawing below needs its 16 by 8 pixels.
    EXPECT_EQ(dc.SelectObject(&bitmap), original);

    CBrush red(RGB(255, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&red);
    ASSERT_NE(oldBrush, nullptr);
    EXPECT_EQ(dc.SelectObject(oldBrush), &red);

    CFont* oldFont = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT))));
    ASSERT_NE(oldFont, nullptr);
    CSize extent = dc.GetTextExtent("0", 1);
    EXPECT_EQ(extent, CSize(8, 13));
    INT width = 0;
    // The call fills one width for each character from first to last; the range '0' to '0' needs
    // just the one INT.
    EXPECT_TRUE(dc.GetCharWidth('0', '0', &width));
    EXPECT_EQ(width, 8);
    dc.SelectObject(oldFont);

    const RECT all{0, 0, 16, 8};
    dc.FillSolidRect(&all, RGB(0, 0, 255));
    // The right and bottom edges of a rectangle are exclusive, so (15, 7) is the last pixel that a
    // fill of 16 by 8 reaches.
    EXPECT_EQ(dc.GetPixel(15, 7), RGB(0, 0, 255));
    dc.FillRect(&all, &red);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    // A clip region limits drawing; removing it lifts the limit.
    CRgn clip;
    // The region covers columns 0 to 3. With it selected, the green fill changes x = 3, while x =
    // 4 keeps the red of the fill before; once the region is removed, the same fill turns x = 4
    // green too.
    const RECT left{0, 0, 4, 8};
    ASSERT_TRUE(clip.CreateRectRgnIndirect(&left));
    dc.SelectClipRgn(&clip);
    dc.FillSolidRect(&all, RGB(0, 255, 0));
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(255, 0, 0));
    dc.FillSolidRect(&all, RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(0, 255, 0));
    // Locals are destroyed in reverse order, so bitmap goes before dc. A bitmap still selected
    // into a context cannot be deleted, so the original has to go back in first.
    dc.SelectObject(original);
}

TEST_F(AfxCoreTest, AttachedContextIsDeletedWithItsWrapper) {
    HDC h = CreateCompatibleDC(nullptr);
    {
        CDC dc;
        // Attach takes ownership of a context made outside the wrapper, so the test does not call
        // DeleteDC on h.
        ASSERT_TRUE(dc.Attach(h));
        EXPECT_EQ(CDC::FromHandle(h), &dc);
    }
    EXPECT_EQ(GetObjectType(h), 0u);
}

// Counts its paints and keeps the context handle of the last one, so that a test can ask after the
// handler whether the context was given back.
class CPainter : public CWnd {
public:
    int paints = 0;
    HDC paintedOn = nullptr;

protected:
    afx_msg void OnPaint() {
        // The constructor calls BeginPaint, which validates the update region, and the destructor
        // calls EndPaint. Without this object the region would stay invalid and WM_PAINT would
        // keep coming.
        CPaintDC dc(this);
        ++paints;
        paintedOn = dc.m_hDC;
        EXPECT_EQ(dc.m_ps.hdc, dc.m_hDC);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPainter, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(AfxCoreTest, PaintContextEndsThePaintSoNoSecondPaintFollows) {
    CPainter wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
    win::PumpPending();
    // The number of paints that creation causes is not fixed, so the later checks compare with
    // this count and not with 1.
    const int first = wnd.paints;
    EXPECT_GE(first, 1);
    win::PumpPending();
    EXPECT_EQ(wnd.paints, first);  // the update region was validated
    wnd.Invalidate();
    win::PumpPending();
    // Invalidate makes the window due for painting again, and one round of pumping must give
    // exactly one more paint.
    EXPECT_EQ(wnd.paints, first + 1);
    EXPECT_EQ(GetObjectType(wnd.paintedOn), 0u);  // handed back at EndPaint
    wnd.DestroyWindow();
}

TEST_F(AfxCoreTest, ManyWindowsFontsBrushesAndContextsLeaveNothingBehind) {
    std::vector<HGDIOBJ> objects;
    std::vector<HDC> contexts;
    std::vector<HWND> windows;
    LOGFONT lf{};
    GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof lf, &lf);
    // The locals of a round are destroyed in reverse order: brush, font, memory context, client
    // context, window. The client context is thus released while its window still exists. The raw
    // handles are saved and checked after all 50 rounds.
    for (int i = 0; i < 50; ++i) {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_OVERLAPPED, 0, 0, 30, 30, nullptr, nullptr));
        windows.push_back(wnd.m_hWnd);
        CClientDC client(&wnd);
        contexts.push_back(client.m_hDC);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&client));
        contexts.push_back(memory.m_hDC);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CBrush brush(RGB(static_cast<BYTE>(i), 0, 0));
        objects.push_back(font.m_hObject);
        objects.push_back(brush.m_hObject);
        CFont* old = memory.SelectObject(&font);
        // The font is destroyed before the memory context, so it has to be deselected first;
        // otherwise it would be deleted while in use.
        memory.SelectObject(old);
    }
    AfxDeleteTempMaps();
    for (HWND h : windows) EXPECT_FALSE(IsWindow(h));
    for (HDC h : contexts) EXPECT_EQ(GetObjectType(h), 0u);
    for (HGDIOBJ h : objects) EXPECT_EQ(GetObjectType(h), 0u);
}

TEST_F(AfxCoreTest, MenuWrapperOwnsItsMenuAndFindsItemsInPopups) {
    HMENU bar;
    HMENU sub;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        CMenu popup;
        ASSERT_TRUE(popup.CreatePopupMenu());
        popup.AppendMenu(MF_STRING, 100, "&Copy");
        popup.AppendMenu(MF_STRING | MF_GRAYED | MF_DISABLED, 101, "&Paste");
        // Without Detach both the popup wrapper and the bar would destroy the same menu.
        sub = popup.Detach();  // the bar owns the popup from here on
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Edit");
        bar = menu.m_hMenu;
        EXPECT_EQ(menu.GetSubMenu(0)->m_hMenu, sub);
        EXPECT_EQ(CMenu::FromHandle(bar), &menu);
        // Item 101 lies in the popup, yet asking the bar by command finds it: the search goes down
        // into submenus.
        EXPECT_EQ(menu.GetMenuState(101, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
        // CheckMenuItem returns the state before the call, so the first check of item 100 gives
        // MF_UNCHECKED; the new state is read in the next line.
        EXPECT_EQ(menu.CheckMenuItem(100, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
        EXPECT_NE(menu.GetMenuState(100, MF_BYCOMMAND) & MF_CHECKED, 0u);
        // An unknown command gives -1, seen here as an unsigned number. Callers have to test for
        // it before testing flags, as it has every bit set.
        EXPECT_EQ(menu.GetMenuState(999, MF_BYCOMMAND), 0xFFFFFFFFu);
        CString text;
        // Positions count from 0, so 1 is the second item. The length 6 includes the ampersand of
        // "&Paste".
        EXPECT_EQ(menu.GetSubMenu(0)->GetMenuString(1, text, MF_BYPOSITION), 6);
        EXPECT_STREQ(text, "&Paste");
    }
    EXPECT_FALSE(IsMenu(bar));
    // Destroying a menu destroys the submenus attached to it, so the detached popup ends with the
    // bar.
    EXPECT_FALSE(IsMenu(sub));
}

}  // namespace
