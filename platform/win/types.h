// Basic types, handles and structures of the window system.
//
// Widths follow what the program needs on a 64-bit build: UINT and DWORD are 32-bit,
// WPARAM/LPARAM/LRESULT are pointer-sized, handles are opaque pointers that are never
// dereferenced (the desktop resolves them through its handle tables, so a stale handle is
// detected instead of touching freed memory).
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using ULONG = std::uint32_t;
using ULONGLONG = std::uint64_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using ATOM = std::uint16_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using SIZE_T = std::size_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

// BOOL is a plain int and any nonzero value counts as true, so test results against zero rather
// than comparing them with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Opaque handle types. Each is a distinct pointer type so that handles of different kinds do
// not mix silently; HGDIOBJ and HANDLE are void* and accept any of them.
#define CORVANE_DECLARE_HANDLE(name) \
    struct name##__ {                \
        int unused;                  \
    };                               \
    using name = name##__*

CORVANE_DECLARE_HANDLE(HWND);
CORVANE_DECLARE_HANDLE(HDC);
CORVANE_DECLARE_HANDLE(HFONT);
CORVANE_DECLARE_HANDLE(HBRUSH);
CORVANE_DECLARE_HANDLE(HPEN);
CORVANE_DECLARE_HANDLE(HBITMAP);
CORVANE_DECLARE_HANDLE(HRGN);
CORVANE_DECLARE_HANDLE(HMENU);
CORVANE_DECLARE_HANDLE(HICON);
CORVANE_DECLARE_HANDLE(HINSTANCE);
CORVANE_DECLARE_HANDLE(HACCEL);
CORVANE_DECLARE_HANDLE(HDROP);
#undef CORVANE_DECLARE_HANDLE

using HANDLE = void*;
using HGDIOBJ = void*;
using HGLOBAL = void*;
using HCURSOR = HICON;
using HMODULE = HINSTANCE;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Carries no hint of its coordinate system: screen, window and client points share this type, and
// converting between them is up to the caller.
struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// Right and bottom lie just outside the area, so the width is right - left without adding one. A
// client rectangle starts at 0, 0, which makes its right and bottom the size.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// For mouse messages lParam holds client coordinates, while pt is the cursor in screen coordinates
// when the message was posted.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// Size and position run cy, cx, y, x, the reverse of CreateWindowExA's parameters, so a positional
// initialiser must follow this order.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTA;
using LPCREATESTRUCT = CREATESTRUCTA*;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // By Win32 convention this may also be a system colour index plus one, cast to a brush handle.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASS = WNDCLASSA;
using LPWNDCLASS = WNDCLASSA*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The caller sets cbSize to the structure's size and fMask to the SIF_ flags of the fields that
// count. Positions are full ints here, unlike the 16 bits that fit in a scroll message.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    // Negative values ask for a character height, positive ones for a cell height that includes
    // internal leading.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminator counts, so a name has at most 31 characters.
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using LPLOGFONT = LOGFONTA*;

// tmHeight is ascent plus descent; internal leading lies within it and external leading does not.
// Ascent 13, descent 3 and external leading 2 give a height of 16 and a line spacing of 18.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    // The low bit is named TMPF_FIXED_PITCH but is set for fonts of variable pitch.
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRIC = TEXTMETRICA*;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // How this is read depends on lbStyle: a hatch style for hatched brushes, a bitmap for pattern
    // brushes, ignored for solid ones.
    std::uintptr_t lbHatch;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes from one row to the next, padding included: 5 pixels at 24 bits need 15 bytes but take
    // 16. Step through rows with this, not with the width.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct ACCEL {
    BYTE fVirt;
    // A virtual-key code when fVirt contains FVIRTKEY, otherwise a character code.
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

// The flags decide which fields count: SWP_NOMOVE makes x and y meaningless, SWP_NOSIZE does so
// for cx and cy.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct NCCALCSIZE_PARAMS {
    // In WM_NCCALCSIZE the first rectangle comes in as the proposed window rectangle and goes back
    // as the client rectangle.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// Word and byte helpers.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31, not the top of a 64-bit value: 0x12345678 gives 0x1234.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The high word is widened before the shift; a WORD would otherwise be promoted to signed int, and
// 0x8000 shifted by 16 does not fit there.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Passing through DWORD leaves the upper half of a 64-bit LPARAM zero, so the packed value is not
// negative even when hi has its top bit set.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return static_cast<LRESULT>(MAKELONG(lo, hi)); }
// Signed client coordinates packed in an LPARAM.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp))); }
// The cast to SHORT restores the sign: 0xFFFB0010 gives x 16 and y -5, as happens when a captured
// mouse is above the client area.
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp))); }
// Coordinates survive the round trip only within -32768..32767; 40000 comes back as -25536.
constexpr LPARAM MAKEPOINTLPARAM(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}
// The sign gives the wheel's direction: a high word of 0xFF88 is -120.
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<SHORT>(HIWORD(wp)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

// Red goes into the lowest byte, so RGB(0x10, 0x20, 0x30) is 0x00302010, the reverse of the usual
// hexadecimal notation.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Integer resource ids travel as small pointer values, as the window system does it.
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// Test this before reading a name as text: id 101 travels as address 0x65, and dereferencing it
// would crash.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
