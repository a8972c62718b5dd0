#include "platform/afx/gdiobj.h"

#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/handlemap.h"
#include "platform/win/gdi.h"
#include "platform/win/metrics.h"

using afx::internal::State;

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {
// A temporary wrapper of the class that fits the handle's kind.
std::unique_ptr<CGdiObject> MakeTemporary(HGDIOBJ h) {
    std::unique_ptr<CGdiObject> made;
    switch (::GetObjectType(h)) {
    case OBJ_PEN: made = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: made = std::make_unique<CBrush>(); break;
    case OBJ_FONT: made = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: made = std::make_unique<CBitmap>(); break;
    case OBJ_REGION: made = std::make_unique<CRgn>(); break;
    default: made = std::make_unique<CGdiObject>(); break;
    }
    made->m_hObject = h;
    return made;
}
}  // namespace

namespace afx::detail {
CFont* FontFromHandle(HFONT hfont) { return CFont::FromHandle(hfont); }
}  // namespace afx::detail

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    auto* state = State();
    if (hObject == nullptr || state == nullptr) {
        return nullptr;
    }
    return state->gdiObjects.FromHandle(hObject, MakeTemporary);
}

void CGdiObject::DeleteTempMap() {
    if (auto* state = State()) {
        state->gdiObjects.DeleteTemporaries([](CGdiObject& o) { o.m_hObject = nullptr; });
    }
}

namespace {
// Stock objects are shared by the whole program and never deleted.
bool IsStockHandle(HGDIOBJ h) {
    for (int index = WHITE_BRUSH; index <= DEFAULT_GUI_FONT; ++index) {
        if (::GetStockObject(index) == h) return true;
    }
    return false;
}
}  // namespace

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    auto* state = State();
    if (hObject == nullptr || m_hObject != nullptr || state == nullptr) {
        return FALSE;
    }
    if (state->gdiObjects.Permanent(hObject) != nullptr) {
        // A handle has one owning wrapper; a stock object can be held by any number of them
        // (every control holding the stock fixed font), the first one standing for it in
        // the handle map.
        if (!IsStockHandle(hObject)) return FALSE;
        m_hObject = hObject;
        return TRUE;
    }
    m_hObject = hObject;
    state->gdiObjects.SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h != nullptr) {
        if (auto* state = State()) {
            state->gdiObjects.RemovePermanent(h, this);
        }
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) {
        return FALSE;
    }
    const bool desktop = State() != nullptr;
    HGDIOBJ h = Detach();
    // Without a desktop the object went with it; only the handle is forgotten.
    return desktop ? ::DeleteObject(h) : FALSE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return m_hObject != nullptr ? ::GetObjectA(m_hObject, nCount, lpObject) : 0;
}

UINT CGdiObject::GetObjectType() const {
    return m_hObject != nullptr ? static_cast<UINT>(::GetObjectType(m_hObject)) : 0;
}

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (!CreatePen(nPenStyle, nWidth, crColor)) {
        AfxThrowResourceException();
    }
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
CPen* CPen::FromHandle(HPEN hPen) { return dynamic_cast<CPen*>(CGdiObject::FromHandle(hPen)); }

CBrush::CBrush(COLORREF crColor) {
    if (!CreateSolidBrush(crColor)) {
        AfxThrowResourceException();
    }
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return dynamic_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return Attach(::CreateFontIndirectA(lpLogFont));
}
int CFont::GetLogFont(LOGFONT* pLogFont) const {
    return GetObject(static_cast<int>(sizeof(LOGFONT)), pLogFont);
}
CFont* CFont::FromHandle(HFONT hFont) { return dynamic_cast<CFont*>(CGdiObject::FromHandle(hFont)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC != nullptr ? pDC->m_hDC : nullptr, nWidth, nHeight));
}
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    return GetObject(static_cast<int>(sizeof(BITMAP)), pBitMap);
}
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return dynamic_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
CRgn* CRgn::FromHandle(HRGN hRgn) { return dynamic_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
