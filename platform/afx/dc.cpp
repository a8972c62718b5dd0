/*
 * Wraps device-context handles in CDC objects and forwards drawing, text and attribute calls to
 * the platform functions of the same names. A handle enters through Attach, which records the
 * object in the shared State() as the handle's permanent wrapper, and leaves through Detach, which
 * removes that record. FromHandle instead hands out temporary wrappers that DeleteTempMap later
 * discards. A plain CDC deletes the handle it holds when destroyed, whereas the paint, client and
 * window contexts detach first and give the handle back to the window with the matching call.
 */
#include "platform/afx/dc.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/handlemap.h"
#include "platform/afx/wnd.h"
#include "platform/win/gdi.h"
#include "platform/win/message.h"

using afx::internal::State;

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace afx::detail {
CDC* DCFromHandle(HDC hdc) { return CDC::FromHandle(hdc); }
}  // namespace afx::detail

// Deletes whatever handle is still attached. Derived classes that must release their handle
// another way detach it in their own destructors, which run first, so m_hDC is null by the time
// this runs. Without a State() the handle is dropped without a platform call.
CDC::~CDC() {
    if (m_hDC != nullptr) {
        // Sampled before Detach, which itself copes with a missing State().
        const bool desktop = State() != nullptr;
        HDC h = Detach();
        if (desktop) {
            ::DeleteDC(h);
        }
    }
}

CDC* CDC::FromHandle(HDC hDC) {
    auto* state = State();
    if (hDC == nullptr || state == nullptr) {
        return nullptr;
    }
    // The lambda builds a wrapper for a handle that needs a temporary one. It fills in the handles
    // directly rather than through Attach, so the wrapper is not recorded as permanent.
    return state->dcs.FromHandle(hDC, [](HDC h) {
        auto temporary = std::make_unique<CDC>();
        temporary->m_hDC = temporary->m_hAttribDC = h;
        return temporary;
    });
}

void CDC::DeleteTempMap() {
    if (auto* state = State()) {
        // Temporary wrappers do not own their handles. Both fields are nulled before the objects
        // go, or ~CDC would delete contexts that belong to someone else.
        state->dcs.DeleteTemporaries([](CDC& dc) { dc.m_hDC = dc.m_hAttribDC = nullptr; });
    }
}

// Refuses a null handle, an object that already holds one, and a handle that already has a
// permanent wrapper. This keeps one owner per handle, so no two destructors delete the same
// context. On FALSE the caller still owns hDC.
BOOL CDC::Attach(HDC hDC) {
    auto* state = State();
    if (hDC == nullptr || m_hDC != nullptr || state == nullptr || state->dcs.Permanent(hDC) != nullptr) {
        return FALSE;
    }
    m_hDC = m_hAttribDC = hDC;
    state->dcs.SetPermanent(hDC, this);
    return TRUE;
}

// Passes ownership of the handle to the caller and leaves the object empty and ready for another
// Attach. Returns null when nothing was attached.
HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h != nullptr) {
        if (auto* state = State()) {
            state->dcs.RemovePermanent(h, this);
        }
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) {
        return FALSE;
    }
    // Detach runs first, so the map entry is gone before the handle becomes invalid. The object
    // ends up empty even if the platform call fails.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    if (m_hDC != nullptr) {
        return FALSE;
    }
    // A null pDC passes a null handle, which asks for a memory context compatible with the screen.
    HDC h = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    if (h == nullptr) {
        return FALSE;
    }
    // Until Attach succeeds nothing owns the new handle, so the failure path has to delete it
    // here.
    if (!Attach(h)) {
        ::DeleteDC(h);
        return FALSE;
    }
    return TRUE;
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

// --- Objects ---

CGdiObject* CDC::SelectGdiObject(HDC hDC, HGDIOBJ h) {
    if (hDC == nullptr || h == nullptr) {
        return nullptr;
    }
    // SelectObject returns the handle that was selected before, and the caller gets that object
    // back so that it can be reselected after drawing.
    return CGdiObject::FromHandle(::SelectObject(hDC, h));
}

CPen* CDC::SelectObject(CPen* pPen) {
    // The typed overloads cast the previous object to the kind being selected. Null comes back for
    // a null argument, a failed selection or a previous wrapper of another class.
    return pPen != nullptr ? dynamic_cast<CPen*>(SelectGdiObject(m_hDC, pPen->m_hObject)) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return pBrush != nullptr ? dynamic_cast<CBrush*>(SelectGdiObject(m_hDC, pBrush->m_hObject)) : nullptr;
}
CFont* CDC::SelectObject(CFont* pFont) {
    return pFont != nullptr ? dynamic_cast<CFont*>(SelectGdiObject(m_hDC, pFont->m_hObject)) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return pBitmap != nullptr ? dynamic_cast<CBitmap*>(SelectGdiObject(m_hDC, pBitmap->m_hObject))
                              : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return pObject != nullptr ? SelectGdiObject(m_hDC, pObject->m_hObject) : nullptr;
}
// A region becomes the clip region, so the result is the int from SelectClipRgn and not a previous
// object to restore.
int CDC::SelectObject(CRgn* pRgn) { return SelectClipRgn(pRgn); }
CGdiObject* CDC::SelectStockObject(int nIndex) {
    return SelectGdiObject(m_hDC, ::GetStockObject(nIndex));
}

// --- Attributes ---

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
CPoint CDC::SetViewportOrg(int x, int y) {
    // Starts at the origin so that a failed call returns (0, 0) rather than indeterminate values.
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}
CPoint CDC::GetViewportOrg() const {
    POINT origin{0, 0};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

// --- Clipping ---

int CDC::SelectClipRgn(CRgn* pRgn) {
    // A null region is passed on as a null handle, which removes the clip region.
    return ::SelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

// --- Drawing ---

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    // The brush lives for this one call and is deleted below. If it cannot be created, nothing is
    // painted.
    HBRUSH brush = ::CreateSolidBrush(clr);
    if (brush == nullptr) {
        return;
    }
    ::FillRect(m_hDC, lpRect, brush);
    ::DeleteObject(brush);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Turns a size into edges: x = 10 with cx = 30 gives right = 40, and since FillRect leaves out
    // the right and bottom edges, columns 10 to 39 are painted.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FrameRect(m_hDC, lpRect, pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
CPoint CDC::MoveTo(int x, int y) {
    POINT previous{0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc,
                    ySrc, dwRop);
}
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

// --- Text ---

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, INT* lpBuffer) const {
    return ::GetCharWidthA(m_hDC, nFirstChar, nLastChar, lpBuffer);
}
int CDC::GetTextFace(int nCount, LPSTR lpszFacename) const {
    return ::GetTextFaceA(m_hDC, nCount, lpszFacename);
}

// --- Window contexts ---

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
    // BeginPaint fills m_ps, which must be kept unchanged until the matching EndPaint in the
    // destructor.
    HDC h = ::BeginPaint(m_hWnd, &m_ps);
    if (h == nullptr) {
        AfxThrowResourceException();
    }
    // A constructor that throws never gets its own destructor run, so the paint has to be ended
    // here before the exception leaves.
    if (!Attach(h)) {
        ::EndPaint(m_hWnd, &m_ps);
        AfxThrowResourceException();
    }
}

CPaintDC::~CPaintDC() {
    // The handle is not needed again because EndPaint works from m_ps. Detaching keeps ~CDC from
    // calling DeleteDC on a context that BeginPaint supplied.
    Detach();
    if (State() != nullptr) {
        ::EndPaint(m_hWnd, &m_ps);
    }
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
    // A null pWnd gives a null window handle, for which GetDC supplies the context of the whole
    // screen.
    HDC h = ::GetDC(m_hWnd);
    if (h == nullptr) {
        AfxThrowResourceException();
    }
    if (!Attach(h)) {
        ::ReleaseDC(m_hWnd, h);
        AfxThrowResourceException();
    }
}

CClientDC::~CClientDC() {
    // Unlike EndPaint, ReleaseDC needs the handle itself, so the result of Detach is kept. The
    // same holds for CWindowDC.
    HDC h = Detach();
    if (State() != nullptr) {
        ::ReleaseDC(m_hWnd, h);
    }
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
    // GetWindowDC covers the whole window, including its title bar and borders, where GetDC covers
    // only the client area. Both are given back through ReleaseDC.
    HDC h = ::GetWindowDC(m_hWnd);
    if (h == nullptr) {
        AfxThrowResourceException();
    }
    if (!Attach(h)) {
        ::ReleaseDC(m_hWnd, h);
        AfxThrowResourceException();
    }
}

CWindowDC::~CWindowDC() {
    HDC h = Detach();
    if (State() != nullptr) {
        ::ReleaseDC(m_hWnd, h);
    }
}
