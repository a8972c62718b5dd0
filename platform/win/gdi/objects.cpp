// The handle tables, the stock objects and the object calls of gdi.h.
#include "platform/win/gdi/objects.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/desktop.h"
#include "platform/win/internal/extension.h"
#include "platform/win/internal/state.h"

namespace win::gdi {
namespace {

// Keeps brushes, pens, fonts, bitmaps, regions and device contexts behind handles that are
// numbers, not pointers: a serial number with the object's kind in the low four bits. Stock
// objects sit in a fixed table built once, while created ones live in the desktop's GdiState and
// draw their serials from one shared counter. FindObject tries the stock table first and then the
// state, and creating anything without a desktop gives null. The Selected functions resolve what a
// context has selected, and remembered lookups hold until the deletion count changes, so each
// erase must raise it.
constexpr std::uintptr_t KIND_BITS = 4;
constexpr std::uintptr_t KIND_MASK = (1u << KIND_BITS) - 1;
constexpr std::uintptr_t STOCK_BASE = 0x100;   // stock handles: (STOCK_BASE + index) << 4
constexpr std::uintptr_t STOCK_LIMIT = 0x200;
constexpr int STOCK_COUNT = DEFAULT_GUI_FONT + 2;  // one past DEFAULT_GUI_FONT for the bitmap
constexpr int STOCK_DEFAULT_BITMAP = DEFAULT_GUI_FONT + 1;

// Serial 0x105 becomes 0x1050 plus the kind. The kind must fit in four bits, or it would spill
// into the serial.
std::uintptr_t Make(std::uintptr_t serial, Kind kind) {
    return (serial << KIND_BITS) | static_cast<std::uintptr_t>(kind);
}

// The cases follow the order of the alternatives in GdiObject. Reordering that variant without
// changing this switch would put the wrong kind into handles.
Kind KindOfObject(const GdiObject& o) {
    switch (o.index()) {
        case 0: return Kind::Brush;
        case 1: return Kind::Pen;
        case 2: return Kind::Font;
        case 3: return Kind::Bitmap;
        default: return Kind::Region;
    }
}

FontObject FontOf(const gfx::fonts::Face& face) { return FontObject{&face, DescribeFace(face)}; }

// The table is indexed directly by the stock constants. Slots for numbers with no object here,
// such as DEFAULT_PALETTE, stay empty, which is why the entries are optional and lookups test
// them.
struct Stock {
    std::array<std::optional<GdiObject>, STOCK_COUNT> objects;
    Stock() {
        objects[WHITE_BRUSH] = BrushObject{false, 0xFFFFFF};
        objects[LTGRAY_BRUSH] = BrushObject{false, 0xC0C0C0};
        objects[GRAY_BRUSH] = BrushObject{false, 0x808080};
        objects[DKGRAY_BRUSH] = BrushObject{false, 0x404040};
        objects[BLACK_BRUSH] = BrushObject{false, 0x000000};
        objects[NULL_BRUSH] = BrushObject{true, 0};
        objects[WHITE_PEN] = PenObject{false, 0xFFFFFF, 1};
        objects[BLACK_PEN] = PenObject{false, 0x000000, 1};
        objects[NULL_PEN] = PenObject{true, 0, 1};
        objects[OEM_FIXED_FONT] = FontOf(gfx::fonts::FixedFace8x13());
        objects[ANSI_FIXED_FONT] = FontOf(gfx::fonts::FixedFace8x13());
        objects[ANSI_VAR_FONT] = FontOf(gfx::fonts::DialogFace());
        objects[SYSTEM_FONT] = FontOf(gfx::fonts::DialogFaceBold());
        objects[DEVICE_DEFAULT_FONT] = FontOf(gfx::fonts::DialogFaceBold());
        objects[SYSTEM_FIXED_FONT] = FontOf(gfx::fonts::FixedFaceSystem());
        objects[DEFAULT_GUI_FONT] = FontOf(gfx::fonts::DialogFace());
        gfx::PixelBuffer black;
        black.Resize(1, 1);
        objects[STOCK_DEFAULT_BITMAP].emplace(BitmapObject{gfx::Bitmap(std::move(black)), 1});
    }
};

// A function-local static, built on first use and const afterwards, so stock objects are available
// even without a desktop.
const Stock& Stocks() {
    static const Stock stock;
    return stock;
}

// The slot must be filled, because it is dereferenced to get the kind. GetStockObject checks this
// first, and the default bitmap's slot is set in the Stock constructor.
HGDIOBJ StockHandle(int index) {
    const auto& o = Stocks().objects[static_cast<std::size_t>(index)];
    return reinterpret_cast<HGDIOBJ>(Make(STOCK_BASE + static_cast<std::uintptr_t>(index), KindOfObject(*o)));
}

// Accepts a value only if its serial lies in the stock range, its slot is filled and its kind bits
// match the object. A handle with the right serial but another kind is therefore not taken for a
// stock object.
const GdiObject* FindStock(std::uintptr_t value) {
    const std::uintptr_t serial = value >> KIND_BITS;
    if (serial < STOCK_BASE || serial >= STOCK_LIMIT) return nullptr;
    const std::uintptr_t index = serial - STOCK_BASE;
    if (index >= static_cast<std::uintptr_t>(STOCK_COUNT)) return nullptr;
    const auto& o = Stocks().objects[index];
    if (!o || static_cast<std::uintptr_t>(KindOfObject(*o)) != (value & KIND_MASK)) return nullptr;
    return &*o;
}

// Scans every device context of the desktop. DeleteObject depends on it to keep a context from
// being left with a handle to an erased object.
bool SelectedSomewhere(HGDIOBJ handle) {
    for (const auto& [key, dc] : State().dcs) {
        const DcAttributes& a = dc.attributes;
        if (a.pen == handle || a.brush == handle || a.font == handle || a.bitmap == handle) return true;
    }
    return false;
}

}  // namespace

// Created serials start above the stock ones, at a base of the desktop's own.
GdiState::GdiState() : nextSerial(internal::HandleBase(STOCK_LIMIT)) {}

// Does not test for a desktop itself. Code that cannot be sure of one goes through TryState.
GdiState& State() { return internal::ModuleState<GdiState>(); }

// Drops the bitmap that EraseObject set aside for CreateBitmap to reuse.
void ReleaseSpareBitmap() {
    if (GdiState* state = TryState()) state->spareBitmap.reset();
}

GdiState* TryState() { return CurrentDesktop() != nullptr ? &State() : nullptr; }

HGDIOBJ AddObject(GdiObject object) {
    GdiState* state = TryState();
    if (state == nullptr) return nullptr;
    // The kind is read here, before the object is moved into the table on the next line.
    const std::uintptr_t value = Make(state->nextSerial++, KindOfObject(object));
    state->objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

HDC AddDc(DcObject dc) {
    GdiState* state = TryState();
    if (state == nullptr) return nullptr;
    const std::uintptr_t value = Make(state->nextSerial++, Kind::Dc);
    state->dcs.emplace(value, std::move(dc));
    return reinterpret_cast<HDC>(value);
}

// Takes a serial from the counter that objects and contexts use, so the handles do not collide. No
// object is stored here; LoadIconA records what the handle stands for.
HICON NewIconHandle() {
    GdiState* state = TryState();
    return state != nullptr ? reinterpret_cast<HICON>(Make(state->nextSerial++, Kind::Icon)) : nullptr;
}

// The result is const because it may be a shared stock object. Code that wants to change an object
// uses FindMutableObject, which does not look at the stock table.
const GdiObject* FindObject(HGDIOBJ handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (const GdiObject* stock = FindStock(value)) return stock;
    return FindMutableObject(handle);
}

GdiObject* FindMutableObject(HGDIOBJ handle) {
    GdiState* state = TryState();
    if (state == nullptr) return nullptr;
    const auto it = state->objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == state->objects.end() ? nullptr : &it->second;
}

namespace {

// The object `found` holds for `handle`, or what `find` gives, which is then kept. Without a
// desktop nothing is kept.
template <class T, class Find>
T* FindKept(FoundObject<T>& found, const void* handle, Find find) {
    const GdiState* state = TryState();
    if (state == nullptr) return find();
    const auto key = reinterpret_cast<std::uintptr_t>(handle);
    // The remembered pointer is used only for the same handle and an unchanged deletion count.
    // Without the count, a pointer to an erased object could be handed out again. A failed lookup
    // is remembered too, as null.
    if (found.handle == key && found.generation == state->deletions) return found.object;
    T* object = find();
    found = FoundObject<T>{key, state->deletions, object};
    return object;
}

}  // namespace

DcObject* FindDc(HDC dc) {
    GdiState* state = TryState();
    if (state == nullptr) return nullptr;
    // The state keeps one remembered context, so a run of calls on the same HDC searches the table
    // once, until another HDC is looked up or something is erased.
    return FindKept(state->dc, dc, [&]() -> DcObject* {
        const auto it = state->dcs.find(reinterpret_cast<std::uintptr_t>(dc));
        return it == state->dcs.end() ? nullptr : &it->second;
    });
}

// Calls State directly, so a desktop must exist. DeleteObject ensures this by finding the object
// in the table first.
void EraseObject(HGDIOBJ handle) {
    GdiState& state = State();
    const auto it = state.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it != state.objects.end()) {
        // The pixels are moved out before the entry is erased, so CreateBitmap can reuse them for
        // a bitmap of the same size. Only the latest one is kept.
        if (auto* bitmap = std::get_if<BitmapObject>(&it->second)) state.spareBitmap = std::move(bitmap->bitmap);
        state.objects.erase(it);
    }
    // Makes every remembered lookup stale, since any of them might point to the erased entry.
    ++state.deletions;
}

void EraseDc(HDC dc) {
    GdiState& state = State();
    state.dcs.erase(reinterpret_cast<std::uintptr_t>(dc));
    ++state.deletions;
}

bool IsStock(HGDIOBJ handle) { return FindStock(reinterpret_cast<std::uintptr_t>(handle)) != nullptr; }

// Contexts and objects live in separate tables, so both are asked. An icon handle is in neither
// and gives no kind.
std::optional<Kind> KindOf(HGDIOBJ handle) {
    if (handle == nullptr) return std::nullopt;
    if (FindDc(static_cast<HDC>(handle))) return Kind::Dc;
    if (const GdiObject* o = FindObject(handle)) return KindOfObject(*o);
    return std::nullopt;
}

HGDIOBJ DefaultBitmap() { return StockHandle(STOCK_DEFAULT_BITMAP); }

// A missing handle, or one of another kind, falls back to the white stock brush, so callers get a
// usable reference in any case. SelectedPen does the same with the black pen.
const BrushObject& SelectedBrush(const DcObject& dc) {
    if (const GdiObject* o = FindObject(dc.attributes.brush))
        if (const auto* b = std::get_if<BrushObject>(o)) return *b;
    return std::get<BrushObject>(*Stocks().objects[WHITE_BRUSH]);
}

const PenObject& SelectedPen(const DcObject& dc) {
    if (const GdiObject* o = FindObject(dc.attributes.pen))
        if (const auto* p = std::get_if<PenObject>(o)) return *p;
    return std::get<PenObject>(*Stocks().objects[BLACK_PEN]);
}

const FontObject& SelectedFont(const DcObject& dc) {
    // The lookup is remembered inside the context itself, so text calls on several contexts do not
    // push out each other's font. Selecting another font changes the handle, which is enough to
    // force a new search.
    const FontObject* font = FindKept(dc.font, dc.attributes.font, [&]() -> const FontObject* {
        const GdiObject* o = FindObject(dc.attributes.font);
        return o != nullptr ? std::get_if<FontObject>(o) : nullptr;
    });
    return font != nullptr ? *font : std::get<FontObject>(*Stocks().objects[SYSTEM_FONT]);
}

BitmapObject* SelectedBitmap(const DcObject& dc) {
    // The stock 1x1 bitmap is never drawn into: null.
    return FindKept(dc.bitmap, dc.attributes.bitmap, [&]() -> BitmapObject* {
        // FindMutableObject leaves out the stock table, and that is how the default bitmap comes
        // out as null.
        GdiObject* o = FindMutableObject(dc.attributes.bitmap);
        return o != nullptr ? std::get_if<BitmapObject>(o) : nullptr;
    });
}

// Fixed faces report their width, variable ones 0, which leaves the width open.
LOGFONTA DescribeFace(const gfx::fonts::Face& face) {
    LOGFONTA lf{};
    lf.lfHeight = face.height;
    lf.lfWidth = face.pitch == gfx::fonts::Pitch::Fixed ? face.aveCharWidth : 0;
    lf.lfWeight = face.weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = static_cast<BYTE>(
        (face.pitch == gfx::fonts::Pitch::Fixed ? FIXED_PITCH : VARIABLE_PITCH) | face.familyBits);
    // The record starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long name
    // is cut but still terminated.
    std::strncpy(lf.lfFaceName, face.family, LF_FACESIZE - 1);
    return lf;
}

}  // namespace win::gdi

using namespace win::gdi;

HGDIOBJ GetStockObject(int index) {
    // The upper limit hides the default bitmap, which sits one slot past DEFAULT_GUI_FONT and is
    // reached through DefaultBitmap instead. Empty slots give null.
    if (index < 0 || index > DEFAULT_GUI_FONT || !Stocks().objects[static_cast<std::size_t>(index)])
        return nullptr;
    return StockHandle(index);
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return FALSE;
    if (IsStock(object)) return TRUE;  // stock objects stay; the call still counts as done
    // An object still selected in some context is refused and stays alive; it has to be deselected
    // before it can be deleted. Context handles fail here as well, because they are not in the
    // object table.
    if (!FindMutableObject(object) || SelectedSomewhere(object)) return FALSE;
    EraseObject(object);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    const auto kind = KindOf(object);
    if (!kind) return 0;
    // The second lookup cannot fail, as KindOf has just found the context. Memory contexts share
    // one Kind with the others and are told apart by their flag.
    if (*kind == Kind::Dc) return FindDc(static_cast<HDC>(object))->memory ? OBJ_MEMDC : OBJ_DC;
    return static_cast<DWORD>(*kind);
}

int GetObjectA(HGDIOBJ object, int bufferSize, LPVOID buffer) {
    const GdiObject* o = FindObject(object);
    if (o == nullptr || bufferSize < 0) return 0;
    // With no buffer this reports the size needed; otherwise it copies as much as fits and returns
    // that byte count, so a short buffer gets a truncated record.
    auto copy = [&](const auto& value) -> int {
        const int size = static_cast<int>(sizeof value);
        if (buffer == nullptr) return size;
        const int n = std::min(size, bufferSize);
        std::memcpy(buffer, &value, static_cast<std::size_t>(n));
        return n;
    };
    if (const auto* f = std::get_if<FontObject>(o)) return copy(f->logFont);
    if (const auto* b = std::get_if<BitmapObject>(o)) {
        BITMAP bm{};
        bm.bmWidth = b->bitmap.Width();
        bm.bmHeight = b->bitmap.Height();
        bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
        // Rows are rounded up to whole 16-bit words. A width of 10 gives 2 bytes at 1 bit per
        // pixel and 40 at 32.
        bm.bmWidthBytes = (bm.bmWidth * bm.bmBitsPixel + 15) / 16 * 2;
        bm.bmPlanes = 1;
        return copy(bm);
    }
    if (const auto* b = std::get_if<BrushObject>(o)) {
        LOGBRUSH lb{b->hollow ? BS_NULL : BS_SOLID, b->color, 0};
        return copy(lb);
    }
    if (const auto* r = std::get_if<RegionObject>(o)) return copy(r->rect);
    return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // The top byte is cleared, so only the three colour bytes are stored.
    return static_cast<HBRUSH>(AddObject(BrushObject{false, color & 0x00FFFFFFu}));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL && style != PS_DASH && style != PS_DOT) return nullptr;
    // Dashes and dots are drawn solid. Widths are kept within what a window could show.
    return static_cast<HPEN>(
        AddObject(PenObject{style == PS_NULL, color & 0x00FFFFFFu, std::clamp(width, 1, 256)}));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // The product is computed in long long, so large sizes are compared with the limit instead of
    // overflowing int first.
    if (width < 0 || height < 0 || planes != 1 || static_cast<long long>(width) * height > win::internal::MAX_PICTURE_PIXELS)
        return nullptr;
    // This depth is only what GetObjectA reports; the pixels are held as 32-bit values either way.
    const int bitsPixel = bitsPerPixel == 1 ? 1 : 32;
    if (bits == nullptr) {
        GdiState* state = TryState();
        // Reuse needs an exact match of both dimensions. The spare is moved out and its slot
        // emptied, so two bitmaps cannot share the same pixels.
        if (state != nullptr && state->spareBitmap && state->spareBitmap->Width() == width &&
            state->spareBitmap->Height() == height) {
            gfx::Bitmap reused = std::move(*state->spareBitmap);
            state->spareBitmap.reset();
            reused.Reset();
            return static_cast<HBITMAP>(AddObject(BitmapObject{std::move(reused), bitsPixel}));
        }
        return static_cast<HBITMAP>(AddObject(BitmapObject{gfx::Bitmap(width, height), bitsPixel}));
    }
    gfx::PixelBuffer pixels;
    pixels.Resize(width, height);
    if (bitsPerPixel == 1) {
        // Rows padded to 16 bits; set bits are white, clear bits black.
        const auto* p = static_cast<const std::uint8_t*>(bits);
        // The leftmost pixel is the highest bit of its byte. With a width of 10 the stride is 2
        // bytes, and x = 9 reads byte 1 with mask 0x40.
        const int stride = (width + 15) / 16 * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.Row(y)[x] = (p[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFu : 0u;
    } else if (bitsPerPixel == 32) {
        std::memcpy(pixels.pixels.data(), bits, pixels.pixels.size() * sizeof(std::uint32_t));
        // Clears the top byte of each copied pixel, leaving plain colour values.
        for (auto& px : pixels.pixels) px &= 0x00FFFFFFu;
    }
    return static_cast<HBITMAP>(AddObject(BitmapObject{gfx::Bitmap(std::move(pixels)), bitsPixel}));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // Corners may come in any order: left 30 and right 10 are stored as 10 and 30. A region
    // without area is then stored as all zeros, whichever dimension was empty.
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (r.left == r.right || r.top == r.bottom) r = RECT{0, 0, 0, 0};
    return static_cast<HRGN>(AddObject(RegionObject{r}));
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
    if (rect == nullptr) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    const GdiObject* o = FindObject(region);
    const auto* r = o ? std::get_if<RegionObject>(o) : nullptr;
    if (r == nullptr || rect == nullptr) return ERROR;
    *rect = r->rect;
    // Comparing left and right is enough, because CreateRectRgn turns a region that is empty only
    // in height into zeros as well.
    return (r->rect.left == r->rect.right) ? NULLREGION : SIMPLEREGION;
}
