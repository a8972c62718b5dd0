// Graphic objects and device contexts behind their handles. Handles are table keys, never
// pointers: a stale or foreign handle simply fails to resolve. Stock objects live outside
// the tables and are never deleted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/fonts/font_data.h"
#include "platform/gfx/glyphs.h"
#include "platform/win/recycling_allocator.h"
#include "platform/win/types.h"

namespace win::gdi {

struct BrushObject {
    bool hollow = false;
    COLORREF color = 0;
};

struct PenObject {
    bool hollow = false;
    COLORREF color = 0;
    int width = 1;
};

struct FontObject {
    const gfx::fonts::Face* face = nullptr;
    LOGFONTA logFont{};  // the face's own description, as GetObjectA reports it
};

// The pixels and display list of a bitmap (gfx::Bitmap): fills and text are recorded, a copy
// out of the bitmap plays them into the copy, any other call works on the pixels.
struct BitmapObject {
    gfx::Bitmap bitmap;
    int bitsPixel = 32;
};

struct RegionObject {
    RECT rect{0, 0, 0, 0};  // empty when left == right
};

using GdiObject = std::variant<BrushObject, PenObject, FontObject, BitmapObject, RegionObject>;

// The attributes of a device context, saved and restored as a whole by SaveDC/RestoreDC.
struct DcAttributes {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory contexts only
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    POINT position{0, 0};
    POINT viewportOrg{0, 0};
    std::optional<RECT> clip;  // device coordinates
};

// What a lookup found for a handle, kept for the next one: drawing calls ask for the same
// context, font and bitmap again and again. Valid while no object or context of the desktop has
// been deleted since (`generation`: GdiState::deletions then); handles are never reused.
template <class T>
struct FoundObject {
    std::uintptr_t handle = 0;
    std::uint64_t generation = 0;
    T* object = nullptr;
};

struct DcObject {
    bool memory = true;
    HWND hwnd = nullptr;           // window contexts
    bool clientArea = true;        // window contexts: client area or whole window
    std::optional<RECT> paintClip; // window contexts: the update rectangle of BeginPaint
    DcAttributes attributes;
    std::vector<DcAttributes> saved;
    mutable FoundObject<const FontObject> font;
    mutable FoundObject<BitmapObject> bitmap;
};

// Per-desktop tables of live objects and device contexts (the desktop's module state, so a
// fresh desktop starts with none).
struct GdiState {
    GdiState();
    // The pre-coloured glyph cells that text on this desktop is drawn from. Declared before
    // the objects: bitmaps play their lists with them.
    gfx::GlyphCells cells;
    // Handles are numbered from a base of the desktop's own, drawn at random, so that a handle
    // of another desktop does not resolve here.
    std::uintptr_t nextSerial = 0;
    // Objects and contexts deleted so far, from 1: a FoundObject from before the latest may
    // point at what is gone.
    std::uint64_t deletions = 1;
    // A paint makes and deletes several of each: their nodes are recycled.
    template <class T>
    using Table = std::map<std::uintptr_t, T, std::less<std::uintptr_t>, RecyclingAllocator<std::pair<const std::uintptr_t, T>>>;
    Table<GdiObject> objects;
    Table<DcObject> dcs;
    FoundObject<DcObject> dc;  // FindDc's last find
    // The last bitmap deleted, for the next one made of its size: every paint of a control
    // draws into an off-screen bitmap of the same size and deletes it.
    std::optional<gfx::Bitmap> spareBitmap;
    // Shared icons, one handle per resource id. The resource itself is looked up at each
    // use, so a replaced resource table never leaves a handle pointing at freed data.
    std::map<std::uintptr_t, UINT> icons;
    std::map<UINT, HICON> iconsById;
};
GdiState& State();
// Gives back the last deleted bitmap kept for the next one of its size.
void ReleaseSpareBitmap();
// The current desktop's tables, or null when there is no desktop: then every object call
// fails instead of throwing.
GdiState* TryState();

// Handle kinds, kept in the low bits of every handle value so GetObjectType needs no lookup
// beyond validation.
enum class Kind : std::uint8_t { Pen = 1, Brush = 2, Dc = 3, Font = 6, Bitmap = 7, Region = 8, Icon = 9 };

HGDIOBJ AddObject(GdiObject object);
HDC AddDc(DcObject dc);
HICON NewIconHandle();
// The live object of a handle (stock or created), or null.
const GdiObject* FindObject(HGDIOBJ handle);
GdiObject* FindMutableObject(HGDIOBJ handle);  // created objects only
DcObject* FindDc(HDC dc);
// Deletes a created object or a context from its table.
void EraseObject(HGDIOBJ handle);
void EraseDc(HDC dc);
bool IsStock(HGDIOBJ handle);
std::optional<Kind> KindOf(HGDIOBJ handle);

// What a device context has selected, falling back to the defaults when a selected handle
// has gone away.
const BrushObject& SelectedBrush(const DcObject& dc);
const PenObject& SelectedPen(const DcObject& dc);
const FontObject& SelectedFont(const DcObject& dc);
BitmapObject* SelectedBitmap(const DcObject& dc);

// The stock 1x1 bitmap a new memory context starts with.
HGDIOBJ DefaultBitmap();

// The description GetObjectA reports for a face.
LOGFONTA DescribeFace(const gfx::fonts::Face& face);

}  // namespace win::gdi
