// The headless host: everything in memory, nothing moves by itself.
#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cctype>

#include "platform/gfx/pixel_rows.h"
#include "platform/host/keys.h"

namespace host {

HeadlessHost::HeadlessHost(Rect screen) : screen_(screen) {}

// Ids count upwards and are not reused. The new surface enters stack_ only when Show or Activate
// raises it, so until then SurfaceAt cannot find it.
SurfaceId HeadlessHost::CreateSurface(const SurfaceParams& params) {
    const SurfaceId id = nextSurface_++;
    SurfaceRecord& record = surfaces_[id];
    record.params = params;
    return id;
}

void HeadlessHost::DestroySurface(SurfaceId surface) {
    surfaces_.erase(surface);
    if (active_ == surface) {
        active_ = NO_SURFACE;
    }
    // Events for a surface that is gone can no longer be delivered.
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(nextEvent_));
    // The delivered entries had to go first: erase_if shifts what remains, and nextEvent_ would
    // then point at the wrong event.
    nextEvent_ = 0;
    std::erase_if(events_, [surface](const Pending& p) { return p.event.surface == surface; });
    // Every id in stack_ must have a record, since Raise and SurfaceAt look it up with at(), which
    // throws for an unknown one.
    std::erase(stack_, surface);
    // buttonsHeld_ keeps its count, so until the buttons are released pointer events go to
    // whatever lies under them.
    if (grab_ == surface) {
        grab_ = NO_SURFACE;
    }
}

void HeadlessHost::SetTitle(SurfaceId surface, const std::string& title) {
    if (auto it = surfaces_.find(surface); it != surfaces_.end()) {
        it->second.params.title = title;
    }
}

// Queues no event and leaves the presented picture alone; only Present changes the record's width
// and height.
void HeadlessHost::SetRect(SurfaceId surface, const Rect& screenRect) {
    if (auto it = surfaces_.find(surface); it != surfaces_.end()) {
        it->second.params.screenRect = screenRect;
    }
}

void HeadlessHost::Show(SurfaceId surface, bool visible) {
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end()) {
        return;
    }
    // Showing a surface that is already visible must not change its place among the others.
    const bool wasVisible = it->second.visible;
    it->second.visible = visible;
    if (!visible) {
        std::erase(stack_, surface);
    } else if (!wasVisible) {
        Raise(surface);  // a window appears on top of the others
    }
}

void HeadlessHost::Activate(SurfaceId surface) {
    const auto it = surfaces_.find(surface);
    if (it == surfaces_.end()) {
        return;
    }
    // A hidden surface can become the active one too; it just is not put into the stack.
    active_ = surface;
    // As a window manager does, an activated window comes to the front; popups never take
    // part in activation.
    if (it->second.visible && it->second.params.kind != SurfaceKind::Popup) {
        Raise(surface);
    }
}

// Moves the surface to the back of stack_, which is the top of the screen, then does the same for
// what it owns, to any depth. With 2 owned by 1, raising 1 in [1, 2, 3] gives [2, 3, 1] and then
// [3, 1, 2]. Owners must not form a cycle, or the recursion would not end.
void HeadlessHost::Raise(SurfaceId surface) {
    std::erase(stack_, surface);
    stack_.push_back(surface);
    // Windows owned by it (its dialogs, its menus) stay above it.
    const std::vector<SurfaceId> order = stack_;
    // The loop runs over a copy because each nested Raise reorders stack_. Hidden owned surfaces
    // are not in it and so stay hidden.
    for (SurfaceId id : order) {
        if (id != surface && surfaces_.at(id).params.owner == surface) {
            Raise(id);
        }
    }
    // Popups end up above all other kinds, whichever window was raised; the stable partition keeps
    // the order within both groups.
    std::stable_partition(stack_.begin(), stack_.end(),
                          [this](SurfaceId id) { return surfaces_.at(id).params.kind != SurfaceKind::Popup; });
}

std::vector<SurfaceId> HeadlessHost::Stacking() const { return stack_; }

SurfaceId HeadlessHost::SurfaceAt(int screenX, int screenY) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const Rect& r = surfaces_.at(*it).params.screenRect;
        // Right and bottom are exclusive, so of two windows that share an edge only one contains
        // the point.
        if (screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom) {
            return *it;
        }
    }
    return NO_SURFACE;
}

std::uint32_t HeadlessHost::ScreenPixelAt(int screenX, int screenY) const {
    const SurfaceId id = SurfaceAt(screenX, screenY);
    if (id == NO_SURFACE) {
        return 0;
    }
    // From screen to surface coordinates; a spot the surface has not presented yet reads as 0,
    // like a spot over no window.
    const Rect& r = surfaces_.at(id).params.screenRect;
    return PixelAt(id, screenX - r.left, screenY - r.top);
}

// Copies the dirty part of the view into the surface's own pixels, which are kept without gaps
// between rows. Both pictures share one origin, so the same left and top index into each.
void HeadlessHost::Present(SurfaceId surface, const PixelView& view, const Rect& dirty) {
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end() || view.pixels == nullptr) {
        return;
    }
    SurfaceRecord& r = it->second;
    // Clamping keeps the copy inside the view; a dirty rectangle wholly outside it shrinks to an
    // empty one.
    const int left = std::clamp(dirty.left, 0, view.width);
    const int right = std::clamp(dirty.right, 0, view.width);
    const int top = std::clamp(dirty.top, 0, view.height);
    const int bottom = std::clamp(dirty.bottom, 0, view.height);
    bool copied = false;
    if (r.width != view.width || r.height != view.height) {
        r.width = view.width;
        r.height = view.height;
        const std::size_t count = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
        if (left == 0 && top == 0 && right == r.width && bottom == r.height) {
            // Every pixel is presented (a new or resized surface's first picture): taken from
            // the view as it is, not zeroed first.
            r.pixels.clear();
            // Clearing before reserving means that a larger buffer is allocated without carrying
            // over the old pixels, and the row inserts below then never reallocate.
            r.pixels.reserve(count);
            for (int y = 0; y < r.height; ++y) {
                const gfx::Pixel* row = view.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(view.stride);
                r.pixels.insert(r.pixels.end(), row, row + r.width);
            }
            copied = true;
        } else {
            // The old picture has another row length and cannot be kept, so pixels outside the
            // dirty part read 0 until they are presented.
            r.pixels.assign(count, 0);
        }
    }
    if (!copied && left < right && top < bottom) {
        const auto stride = static_cast<std::size_t>(r.width);
        gfx::CopyPixelRows(r.pixels.data() + static_cast<std::size_t>(top) * stride + left, stride,
                            view.pixels + static_cast<std::size_t>(top) * view.stride + left,
                            static_cast<std::size_t>(view.stride), static_cast<std::size_t>(right - left),
                            static_cast<std::size_t>(bottom - top));
    }
    // An empty dirty rectangle still counts as a present.
    r.presentCount++;
    r.lastDirty = Rect{left, top, right, bottom};
}

// The timeout is ignored: waiting could bring nothing new, so an empty queue answers at once.
std::optional<Event> HeadlessHost::WaitEvent(std::optional<std::uint64_t>) { return PollEvent(); }

std::optional<Event> HeadlessHost::PollEvent() {
    if (nextEvent_ == events_.size()) {
        return std::nullopt;
    }
    Pending next = std::move(events_[nextEvent_++]);
    // Delivered entries stay in front of nextEvent_ and are removed in bulk. Waiting until they
    // make up at least half keeps this cheap: with 1024 delivered of 2000, the erase moves only
    // 976.
    if (nextEvent_ == events_.size()) {
        events_.clear();
        nextEvent_ = 0;
    } else if (nextEvent_ >= 1024 && 2 * nextEvent_ >= events_.size()) {
        // Read as fast as it is filled, it never empties: what was delivered goes now and then.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(nextEvent_));
        nextEvent_ = 0;
    }
    Event& e = next.event;
    // The target is looked up at delivery, not when the event was queued, so it reflects what the
    // handling of earlier events did to the windows. It must come before the grab code below,
    // which stores the final surface and, on the last release, ends the grab that this release
    // still needs.
    if (next.atPoint) {
        PlaceOnScreen(e);
    }
    if (e.type == Event::Type::ButtonDown) {
        // Only the first button pressed sets the grab, and only the last one released ends it:
        // left down, right down, left up leaves it in place.
        if (buttonsHeld_++ == 0) {
            grab_ = e.surface;
        }
    } else if (e.type == Event::Type::ButtonUp && buttonsHeld_ > 0 && --buttonsHeld_ == 0) {
        grab_ = NO_SURFACE;
    }
    return e;
}

// Gives an event to the window under its point. With the first surface at left 100, x 30 is screen
// column 130; if a popup at left 120 lies there, the event goes to it with x 10.
void HeadlessHost::PlaceOnScreen(Event& e) {
    const SurfaceRecord* from = Surface(e.surface);
    if (from == nullptr) {
        return;
    }
    const int x = from->params.screenRect.left + e.x;
    const int y = from->params.screenRect.top + e.y;
    // While a button is held the grabbing surface gets the event even when the pointer is outside
    // it, so the resulting coordinates may be negative or beyond its size.
    SurfaceId target = buttonsHeld_ > 0 && Surface(grab_) != nullptr ? grab_ : SurfaceAt(x, y);
    if (target == NO_SURFACE) {
        return;  // over no window: the pointer still belongs to the surface it was given for
    }
    const Rect& r = Surface(target)->params.screenRect;
    e.surface = target;
    e.x = x - r.left;
    e.y = y - r.top;
}

void HeadlessHost::PushPointer(Event::Type type, MouseButton button, int x, int y, SurfaceId surface, int wheelDelta) {
    Event e = Make(type, surface);
    e.button = button;
    e.x = x;
    e.y = y;
    e.wheelDelta = wheelDelta;
    // A surface named by the caller gets the event whatever lies above it; without one,
    // PlaceOnScreen picks the target at delivery.
    events_.push_back(Pending{e, surface == NO_SURFACE});
}

void HeadlessHost::SetClipboard(std::vector<ClipboardItem> items) { clipboard_ = std::move(items); }

std::vector<std::string> HeadlessHost::ClipboardFormats() {
    std::vector<std::string> names;
    for (const ClipboardItem& item : clipboard_) {
        names.push_back(item.format);
    }
    return names;
}

std::optional<SharedBytes> HeadlessHost::ReadClipboard(const std::string& format) {
    std::optional<ClipboardItem> item = ReadClipboardItem(format);
    if (!item) return std::nullopt;
    return item->ReadAll();
}

namespace {

// A reader whose transfer breaks off after a number of bytes.
class BreakingReader final : public ClipboardReader {
public:
    BreakingReader(std::unique_ptr<ClipboardReader> reader, std::uint64_t left) : reader_(std::move(reader)), left_(left) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override {
        // Never asks the inner reader for more than the bytes left before the break.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, left_));
        const std::size_t got = reader_->Read(out, n);
        left_ -= got;
        // The break shows only when a read wants more than is left. With 10 bytes left and reads
        // of 4, the third returns 2 and fails. If the source itself ends earlier, got is below n
        // and the read is an ordinary end.
        broken_ = broken_ || (got == n && n < size);
        return got;
    }
    bool Failed() const override { return broken_; }

private:
    std::unique_ptr<ClipboardReader> reader_;
    std::uint64_t left_;
    bool broken_ = false;
};

}  // namespace

std::unique_ptr<ClipboardReader> HeadlessHost::OpenClipboardReader(const std::string& format) {
    std::unique_ptr<ClipboardReader> reader = IHost::OpenClipboardReader(format);
    // The limit is optional, so a limit of 0 is a real one: the first read that asks for bytes
    // fails.
    if (reader && breakReadsAfter_) return std::make_unique<BreakingReader>(std::move(reader), *breakReadsAfter_);
    return reader;
}

// Returns a copy and leaves the clipboard as it is; if a format is listed twice, the first item
// wins.
std::optional<ClipboardItem> HeadlessHost::ReadClipboardItem(const std::string& format) {
    for (const ClipboardItem& item : clipboard_) {
        if (item.format == format) {
            return item;
        }
    }
    return std::nullopt;
}

// Each call uses up one prepared answer, oldest first. The request is recorded even when no answer
// is left and the result is empty.
std::optional<std::string> HeadlessHost::ChooseFile(const FileDialogRequest& request) {
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

// Surface, modifiers and time are fixed here, when the event is queued, and not when it is
// delivered.
Event HeadlessHost::Make(Event::Type type, SurfaceId surface) const {
    Event e;
    e.type = type;
    e.surface = Resolve(surface);
    e.modifiers = modifiers_;
    e.timeMs = now_;
    return e;
}

void HeadlessHost::PushEvent(Event event) {
    // A time of 0 counts as not set.
    if (event.timeMs == 0) {
        event.timeMs = now_;
    }
    events_.push_back(Pending{event});
}

// Shift, Control and Alt follow the key, with one flag for the left, right and general codes. The
// lock keys flip on each press and ignore the release.
void HeadlessHost::UpdateModifiersFor(int vk, bool down) {
    switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: modifiers_.shift = down; break;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: modifiers_.control = down; break;
    case VK_MENU: case VK_LMENU: case VK_RMENU: modifiers_.alt = down; break;
    case VK_CAPITAL: if (down) modifiers_.capsLock = !modifiers_.capsLock; break;
    case VK_NUMLOCK: if (down) modifiers_.numLock = !modifiers_.numLock; break;
    case VK_SCROLL: if (down) modifiers_.scrollLock = !modifiers_.scrollLock; break;
    default: break;
    }
}

void HeadlessHost::KeyDown(int virtualKey, std::uint8_t character, SurfaceId surface) {
    // The event carries the state before the key, as a display server reports it.
    Event e = Make(Event::Type::KeyDown, surface);
    e.virtualKey = virtualKey;
    e.character = character;
    events_.push_back(Pending{e});
    UpdateModifiersFor(virtualKey, true);
}

void HeadlessHost::KeyUp(int virtualKey, SurfaceId surface) {
    Event e = Make(Event::Type::KeyUp, surface);
    e.virtualKey = virtualKey;
    events_.push_back(Pending{e});
    // Updated after queuing, so the release of Shift still carries shift as set.
    UpdateModifiersFor(virtualKey, false);
}

// Presses only the modifiers that are not yet down and releases just those, in reverse order, so a
// key the caller holds stays held. Modifiers that are down but not in mods are not lifted, and the
// lock flags in mods have no effect.
void HeadlessHost::PressKey(int virtualKey, std::uint8_t character, KeyModifiers mods, SurfaceId surface) {
    const bool shift = mods.shift && !modifiers_.shift;
    const bool control = mods.control && !modifiers_.control;
    const bool alt = mods.alt && !modifiers_.alt;
    if (shift) KeyDown(VK_SHIFT, 0, surface);
    if (control) KeyDown(VK_CONTROL, 0, surface);
    if (alt) KeyDown(VK_MENU, 0, surface);
    KeyDown(virtualKey, character, surface);
    KeyUp(virtualKey, surface);
    if (alt) KeyUp(VK_MENU, surface);
    if (control) KeyUp(VK_CONTROL, surface);
    if (shift) KeyUp(VK_SHIFT, surface);
}

namespace {
struct KeyFor {
    int vk = 0;
    bool shift = false;
};

// The key of a US keyboard that types a character.
KeyFor KeyForCharacter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    switch (c) {
    case ' ': return {VK_SPACE, false};
    case '\n': case '\r': return {VK_RETURN, false};
    case '\t': return {VK_TAB, false};
    case '\b': return {VK_BACK, false};
    case 0x1B: return {VK_ESCAPE, false};
    default: break;
    }
    // The first two strings and oemKeys run in parallel and must keep equal lengths, since the
    // loop stops at the end of unshifted. An underscore is found at index 1 of shifted and gives
    // the second code with Shift.
    static const char* const unshifted = "`-=[]\\;',./";
    static const char* const shifted = "~_+{}|:\"<>?";
    static const char* const digitsShifted = ")!@#$%^&*(";
    static const int oemKeys[] = {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    for (int i = 0; unshifted[i] != 0; ++i) {
        if (unshifted[i] == c) return {oemKeys[i], false};
        if (shifted[i] == c) return {oemKeys[i], true};
    }
    // The position is the digit: '!' stands at index 1 and so gives '1' with Shift.
    for (int i = 0; digitsShifted[i] != 0; ++i) {
        if (digitsShifted[i] == c) return {'0' + i, true};
    }
    return {0, false};
}
}  // namespace

void HeadlessHost::TypeText(const std::string& text, SurfaceId surface) {
    for (const char ch : text) {
        // Through unsigned char, so that bytes from 0x80 up stay positive. They have no key here
        // and are sent with virtual key 0 and their character.
        const auto c = static_cast<unsigned char>(ch);
        const KeyFor key = KeyForCharacter(c);
        std::uint8_t produced = c == '\n' ? '\r' : c;
        KeyModifiers mods;
        mods.shift = key.shift;
        // Shift goes down and up again for each character that needs it: "AB" makes eight events.
        PressKey(key.vk, produced, mods, surface);
    }
}

void HeadlessHost::MouseMove(int x, int y, SurfaceId surface) {
    PushPointer(Event::Type::MouseMove, MouseButton::Left, x, y, surface);
}

void HeadlessHost::ButtonDown(MouseButton button, int x, int y, SurfaceId surface) {
    PushPointer(Event::Type::ButtonDown, button, x, y, surface);
}

void HeadlessHost::ButtonUp(MouseButton button, int x, int y, SurfaceId surface) {
    PushPointer(Event::Type::ButtonUp, button, x, y, surface);
}

void HeadlessHost::Click(int x, int y, MouseButton button, SurfaceId surface) {
    MouseMove(x, y, surface);
    ButtonDown(button, x, y, surface);
    ButtonUp(button, x, y, surface);
}

void HeadlessHost::Drag(int x0, int y0, int x1, int y1, int steps, SurfaceId surface) {
    MouseMove(x0, y0, surface);
    ButtonDown(MouseButton::Left, x0, y0, surface);
    // Fewer than one step counts as one, which also avoids a division by zero.
    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        // Multiplying before dividing makes the last move land exactly on the end point: from 0 to
        // 10 in 4 steps gives 2, 5, 7, 10.
        MouseMove(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, surface);
    }
    ButtonUp(MouseButton::Left, x1, y1, surface);
}

void HeadlessHost::Wheel(int delta, int x, int y, SurfaceId surface) {
    PushPointer(Event::Type::Wheel, MouseButton::Left, x, y, surface, delta);
}

void HeadlessHost::DropFiles(int x, int y, std::vector<std::string> files, SurfaceId surface) {
    Event e = Make(Event::Type::FilesDropped, surface);
    e.x = x;
    e.y = y;
    e.files = std::move(files);
    // Without a named surface, a drop is placed at delivery as pointer events are, a held button's
    // grab included.
    events_.push_back(Pending{std::move(e), surface == NO_SURFACE});
}

void HeadlessHost::RequestClose(SurfaceId surface) { events_.push_back(Pending{Make(Event::Type::CloseRequest, surface)}); }

void HeadlessHost::DestroyFromOutside(SurfaceId surface) {
    const SurfaceId id = Resolve(surface);
    const auto it = surfaces_.find(id);
    if (it == surfaces_.end()) {
        return;
    }
    // Gone from the screen at once; the record stays until the window system lets it go.
    it->second.visible = false;
    std::erase(stack_, id);
    // DestroySurface would have removed this surface's queued events, this one among them, so it
    // cannot be used here.
    events_.push_back(Pending{Make(Event::Type::Destroyed, id)});
}

// Only reports the given width and height as they are; the surface's rectangle and picture do not
// change.
void HeadlessHost::ResizeBy(int width, int height, SurfaceId surface) {
    Event e = Make(Event::Type::Resized, surface);
    e.width = width;
    e.height = height;
    events_.push_back(Pending{e});
}

void HeadlessHost::FocusSurface(SurfaceId surface, bool in) {
    events_.push_back(Pending{Make(in ? Event::Type::FocusIn : Event::Type::FocusOut, surface)});
    // The active surface changes at once, before the event is delivered; losing focus leaves it as
    // it was.
    if (in) {
        active_ = surface;
    }
}

void HeadlessHost::RequestQuit() { events_.push_back(Pending{Make(Event::Type::Quit, NO_SURFACE)}); }

const HeadlessHost::SurfaceRecord* HeadlessHost::Surface(SurfaceId surface) const {
    const auto it = surfaces_.find(surface);
    return it != surfaces_.end() ? &it->second : nullptr;
}

std::vector<SurfaceId> HeadlessHost::Surfaces() const {
    std::vector<SurfaceId> ids;
    for (const auto& [id, record] : surfaces_) {
        ids.push_back(id);
    }
    return ids;
}

std::uint32_t HeadlessHost::PixelAt(SurfaceId surface, int x, int y) const {
    const SurfaceRecord* r = Surface(surface);
    // The bounds are those of the last presented picture, not of the surface's rectangle, so
    // before the first present there is nothing to index.
    if (r == nullptr || x < 0 || y < 0 || x >= r->width || y >= r->height) {
        return 0;
    }
    return r->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r->width) + static_cast<std::size_t>(x)];
}

}  // namespace host
