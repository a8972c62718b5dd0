// Device-context wrappers. CDC owns the context it created (CreateCompatibleDC) or was given
// with Attach and deletes it on destruction; CPaintDC begins painting on construction and
// ends it on destruction; CClientDC and CWindowDC get and release a window's context. Each
// raises CResourceException when the context cannot be obtained.
#pragma once

#include "platform/afx/gdiobj.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/afx/types.h"
#include "platform/win/types.h"

class CWnd;

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;  // the same context as m_hDC (no separate attribute context)

    CDC() = default;
    ~CDC() override;  // deletes an owned context
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* FromHandle(HDC hDC);  // the attached object or a temporary one; null for null
    static void DeleteTempMap();
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // A memory context compatible with pDC (the screen for null), owned by this object.
    BOOL CreateCompatibleDC(CDC* pDC);
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // --- Objects: each selection returns the previously selected object (a temporary
    // wrapper when it has none of its own) so that it can be selected back, or null on
    // failure ---
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // A region is selected as the clipping region (a copy); returns the region type.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectStockObject(int nIndex);
    static CGdiObject* SelectGdiObject(HDC hDC, HGDIOBJ h);

    // --- Attributes ---
    COLORREF SetTextColor(COLORREF crColor);  // previous colour
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);  // OPAQUE or TRANSPARENT; previous mode
    int GetBkMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;

    // --- Clipping ---
    int SelectClipRgn(CRgn* pRgn);  // null removes the clip
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int GetClipBox(LPRECT lpRect) const;

    // --- Drawing ---
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    CPoint MoveTo(int x, int y);  // the previous position
    CPoint MoveTo(POINT point);
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL DrawIcon(int x, int y, HICON hIcon);

    // --- Text ---
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    // nCount -1: up to the terminator. Returns the text height (0 on failure).
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, INT* lpBuffer) const;
    int GetTextFace(int nCount, LPSTR lpszFacename) const;
};

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);  // BeginPaint
    ~CPaintDC() override;           // EndPaint
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);  // GetDC (null: the screen)
    ~CClientDC() override;           // ReleaseDC

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);  // GetWindowDC
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
