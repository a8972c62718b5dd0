// The headless host: everything in memory, nothing moves by itself.
#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cctype>

#include "platform/win/constants.h"

namespace host {

HeadlessHost::HeadlessHost(Rect screen) : screen_(screen) {}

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
    std::erase_if(events_, [surface](const Event& e) { return e.surface == surface; });
}

void HeadlessHost::SetTitle(SurfaceId surface, const std::string& title) {
    if (auto it = surfaces_.find(surface); it != surfaces_.end()) {
        it->second.params.title = title;
    }
}

void HeadlessHost::SetRect(SurfaceId surface, const Rect& screenRect) {
    if (auto it = surfaces_.find(surface); it != surfaces_.end()) {
        it->second.params.screenRect = screenRect;
    }
}

void HeadlessHost::Show(SurfaceId surface, bool visible) {
    if (auto it = surfaces_.find(surface); it != surfaces_.end()) {
        it->second.visible = visible;
    }
}

void HeadlessHost::Activate(SurfaceId surface) {
    if (surfaces_.count(surface) != 0) {
        active_ = surface;
    }
}

void HeadlessHost::Present(SurfaceId surface, const PixelView& view, const Rect& dirty) {
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end() || view.pixels == nullptr) {
        return;
    }
    SurfaceRecord& r = it->second;
    if (r.width != view.width || r.height != view.height) {
        r.width = view.width;
        r.height = view.height;
        r.pixels.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
    }
    const int left = std::clamp(dirty.left, 0, r.width);
    const int right = std::clamp(dirty.right, 0, r.width);
    const int top = std::clamp(dirty.top, 0, r.height);
    const int bottom = std::clamp(dirty.bottom, 0, r.height);
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* src = view.pixels + static_cast<std::size_t>(y) * view.stride;
        std::copy(src + left, src + right, r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * r.width + left);
    }
    r.presentCount++;
    r.lastDirty = Rect{left, top, right, bottom};
}

std::optional<Event> HeadlessHost::WaitEvent(std::optional<std::uint64_t>) { return PollEvent(); }

std::optional<Event> HeadlessHost::PollEvent() {
    if (events_.empty()) {
        return std::nullopt;
    }
    Event e = events_.front();
    events_.pop_front();
    return e;
}

void HeadlessHost::SetClipboard(std::vector<ClipboardItem> items) { clipboard_ = std::move(items); }

std::vector<std::string> HeadlessHost::ClipboardFormats() {
    std::vector<std::string> names;
    for (const ClipboardItem& item : clipboard_) {
        names.push_back(item.format);
    }
    return names;
}

std::optional<std::vector<std::uint8_t>> HeadlessHost::ReadClipboard(const std::string& format) {
    for (const ClipboardItem& item : clipboard_) {
        if (item.format == format) {
            return item.bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::string> HeadlessHost::ChooseFile(const FileDialogRequest& request) {
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

Event HeadlessHost::Make(Event::Type type, SurfaceId surface) const {
    Event e;
    e.type = type;
    e.surface = Resolve(surface);
    e.modifiers = modifiers_;
    e.timeMs = now_;
    return e;
}

void HeadlessHost::PushEvent(Event event) {
    if (event.timeMs == 0) {
        event.timeMs = now_;
    }
    events_.push_back(event);
}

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
    events_.push_back(e);
    UpdateModifiersFor(virtualKey, true);
}

void HeadlessHost::KeyUp(int virtualKey, SurfaceId surface) {
    Event e = Make(Event::Type::KeyUp, surface);
    e.virtualKey = virtualKey;
    events_.push_back(e);
    UpdateModifiersFor(virtualKey, false);
}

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
    static const char* const unshifted = "`-=[]\\;',./";
    static const char* const shifted = "~_+{}|:\"<>?";
    static const char* const digitsShifted = ")!@#$%^&*(";
    static const int oemKeys[] = {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    for (int i = 0; unshifted[i] != 0; ++i) {
        if (unshifted[i] == c) return {oemKeys[i], false};
        if (shifted[i] == c) return {oemKeys[i], true};
    }
    for (int i = 0; digitsShifted[i] != 0; ++i) {
        if (digitsShifted[i] == c) return {'0' + i, true};
    }
    return {0, false};
}
}  // namespace

void HeadlessHost::TypeText(const std::string& text, SurfaceId surface) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const KeyFor key = KeyForCharacter(c);
        std::uint8_t produced = c == '\n' ? '\r' : c;
        KeyModifiers mods;
        mods.shift = key.shift;
        PressKey(key.vk, produced, mods, surface);
    }
}

void HeadlessHost::MouseMove(int x, int y, SurfaceId surface) {
    Event e = Make(Event::Type::MouseMove, surface);
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

void HeadlessHost::ButtonDown(MouseButton button, int x, int y, SurfaceId surface) {
    Event e = Make(Event::Type::ButtonDown, surface);
    e.button = button;
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

void HeadlessHost::ButtonUp(MouseButton button, int x, int y, SurfaceId surface) {
    Event e = Make(Event::Type::ButtonUp, surface);
    e.button = button;
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

void HeadlessHost::Click(int x, int y, MouseButton button, SurfaceId surface) {
    MouseMove(x, y, surface);
    ButtonDown(button, x, y, surface);
    ButtonUp(button, x, y, surface);
}

void HeadlessHost::Drag(int x0, int y0, int x1, int y1, int steps, SurfaceId surface) {
    MouseMove(x0, y0, surface);
    ButtonDown(MouseButton::Left, x0, y0, surface);
    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        MouseMove(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, surface);
    }
    ButtonUp(MouseButton::Left, x1, y1, surface);
}

void HeadlessHost::Wheel(int delta, int x, int y, SurfaceId surface) {
    Event e = Make(Event::Type::Wheel, surface);
    e.wheelDelta = delta;
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

void HeadlessHost::RequestClose(SurfaceId surface) { events_.push_back(Make(Event::Type::CloseRequest, surface)); }

void HeadlessHost::ResizeBy(int width, int height, SurfaceId surface) {
    Event e = Make(Event::Type::Resized, surface);
    e.width = width;
    e.height = height;
    events_.push_back(e);
}

void HeadlessHost::FocusSurface(SurfaceId surface, bool in) {
    events_.push_back(Make(in ? Event::Type::FocusIn : Event::Type::FocusOut, surface));
    if (in) {
        active_ = surface;
    }
}

void HeadlessHost::RequestQuit() { events_.push_back(Make(Event::Type::Quit, NO_SURFACE)); }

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
    if (r == nullptr || x < 0 || y < 0 || x >= r->width || y >= r->height) {
        return 0;
    }
    return r->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r->width) + static_cast<std::size_t>(x)];
}

}  // namespace host
