// A host without a display: surfaces are pixel buffers in memory, the clock is virtual and
// moves only when told to, input comes from a queue that tests and scripts fill, the clipboard
// lives in the process and file dialogs answer from a scripted list.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host {

class HeadlessHost final : public IHost {
public:
    struct SurfaceRecord {
        SurfaceParams params;
        bool visible = false;
        int width = 0;   // of the last presented picture
        int height = 0;
        std::vector<std::uint32_t> pixels;  // last presented picture, 0x00RRGGBB, rows `width` apart
        int presentCount = 0;
        Rect lastDirty;
    };

    explicit HeadlessHost(Rect screen = Rect{0, 0, 1024, 768});

    // IHost.
    SurfaceId CreateSurface(const SurfaceParams& params) override;
    void DestroySurface(SurfaceId surface) override;
    void SetTitle(SurfaceId surface, const std::string& title) override;
    void SetRect(SurfaceId surface, const Rect& screenRect) override;
    void Show(SurfaceId surface, bool visible) override;
    void Activate(SurfaceId surface) override;
    void Present(SurfaceId surface, const PixelView& pixels, const Rect& dirty) override;
    Rect ScreenRect() const override { return screen_; }
    void SetCursorShape(SurfaceId surface, CursorShape shape) override { cursors_[surface] = shape; }
    // Never blocks and never moves the clock: the next queued event, or nothing (idle).
    std::optional<Event> WaitEvent(std::optional<std::uint64_t> deadlineMs) override;
    std::optional<Event> PollEvent() override;
    std::uint64_t NowMs() const override { return now_; }
    std::uint32_t FrameIntervalMs() const override { return frameIntervalMs_; }
    void SetClipboard(std::vector<ClipboardItem> items) override;
    std::vector<std::string> ClipboardFormats() override;
    std::optional<SharedBytes> ReadClipboard(const std::string& format) override;
    std::optional<ClipboardItem> ReadClipboardItem(const std::string& format) override;
    std::unique_ptr<ClipboardReader> OpenClipboardReader(const std::string& format) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;

    // The clock.
    void AdvanceTime(std::uint64_t ms) { now_ += ms; }
    // For tests: a display that shows a picture at most every `ms` (0, the default: every one).
    void SetFrameIntervalMs(std::uint32_t ms) { frameIntervalMs_ = ms; }

    // Input. Events are stamped with the current time; the modifier and lock-key state of the
    // keyboard helpers is carried into every later event, as a real keyboard would. A surface
    // of NO_SURFACE means the active surface. Pointer events given that way are placed as on a
    // screen: their point (in the active surface's pixels) goes, when it is read, to the
    // topmost visible surface there (a popup or dialog over the window), or while a button is
    // held to the surface where it went down.
    void PushEvent(Event event);
    bool HasPendingEvents() const { return nextEvent_ < events_.size(); }
    void KeyDown(int virtualKey, std::uint8_t character = 0, SurfaceId surface = NO_SURFACE);
    void KeyUp(int virtualKey, SurfaceId surface = NO_SURFACE);
    // Down and up; Shift, Control and Alt in `modifiers` are pressed around it.
    void PressKey(int virtualKey, std::uint8_t character = 0, KeyModifiers modifiers = {},
                  SurfaceId surface = NO_SURFACE);
    // Each character as the key that produces it (Shift for capitals and shifted symbols).
    void TypeText(const std::string& text, SurfaceId surface = NO_SURFACE);
    void MouseMove(int x, int y, SurfaceId surface = NO_SURFACE);
    void ButtonDown(MouseButton button, int x, int y, SurfaceId surface = NO_SURFACE);
    void ButtonUp(MouseButton button, int x, int y, SurfaceId surface = NO_SURFACE);
    void Click(int x, int y, MouseButton button = MouseButton::Left, SurfaceId surface = NO_SURFACE);
    // Press at the start, `steps` moves to the end, release there.
    void Drag(int x0, int y0, int x1, int y1, int steps = 4, SurfaceId surface = NO_SURFACE);
    void Wheel(int delta, int x, int y, SurfaceId surface = NO_SURFACE);
    // Files dragged from another program and dropped at the point.
    void DropFiles(int x, int y, std::vector<std::string> files, SurfaceId surface = NO_SURFACE);
    void RequestClose(SurfaceId surface = NO_SURFACE);
    // Another program destroys the surface's window: it leaves the screen, and the window
    // system hears of it as from a display.
    void DestroyFromOutside(SurfaceId surface = NO_SURFACE);
    void ResizeBy(int width, int height, SurfaceId surface = NO_SURFACE);  // as the user would
    void FocusSurface(SurfaceId surface, bool in);
    void RequestQuit();
    const KeyModifiers& Modifiers() const { return modifiers_; }

    // Surfaces as a test sees them.
    const SurfaceRecord* Surface(SurfaceId surface) const;
    std::vector<SurfaceId> Surfaces() const;
    SurfaceId ActiveSurface() const { return active_; }
    // Visible surfaces from the bottom of the stack to the top: a surface rises when it is
    // shown or activated, a surface with an owner stays above the owner, popups above all.
    std::vector<SurfaceId> Stacking() const;
    // The topmost visible surface whose rectangle holds a screen point, or NO_SURFACE.
    SurfaceId SurfaceAt(int screenX, int screenY) const;
    // The pixel the screen shows at a point: that of the topmost surface there (0 for none).
    std::uint32_t ScreenPixelAt(int screenX, int screenY) const;
    // The pointer shape last asked for over a surface (Arrow when never asked).
    CursorShape CursorOver(SurfaceId surface) const {
        const auto it = cursors_.find(surface);
        return it != cursors_.end() ? it->second : CursorShape::Arrow;
    }
    // The presented pixel (0x00RRGGBB); 0 outside the picture.
    std::uint32_t PixelAt(SurfaceId surface, int x, int y) const;

    // The clipboard as another program sees it (an item's bytes may be made only as they are
    // read: ClipboardItem::ReadAll).
    const std::vector<ClipboardItem>& ClipboardItems() const { return clipboard_; }
    // From now on a format read as it arrives stops after `bytes` bytes, as when the program
    // sending it goes away (the reader then reports the transfer broken off); none: whole.
    void BreakClipboardReadsAfter(std::optional<std::uint64_t> bytes) { breakReadsAfter_ = bytes; }

    // File dialogs: answers are used in order; no answer left means cancel.
    void QueueFileAnswer(std::optional<std::string> path) { fileAnswers_.push_back(std::move(path)); }
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }

private:
    struct Pending {
        Event event;
        bool atPoint = false;  // a pointer event to place on the screen when read
    };

    SurfaceId Resolve(SurfaceId surface) const { return surface == NO_SURFACE ? active_ : surface; }
    Event Make(Event::Type type, SurfaceId surface) const;
    // A mouse event; one given for NO_SURFACE is placed on the screen when it is read.
    void PushPointer(Event::Type type, MouseButton button, int x, int y, SurfaceId surface, int wheelDelta = 0);
    void PlaceOnScreen(Event& event);
    void Raise(SurfaceId surface);
    void UpdateModifiersFor(int virtualKey, bool down);

    Rect screen_;
    std::uint64_t now_ = 0;
    std::uint32_t frameIntervalMs_ = 0;
    SurfaceId nextSurface_ = 1;
    SurfaceId active_ = NO_SURFACE;
    std::map<SurfaceId, SurfaceRecord> surfaces_;
    std::map<SurfaceId, CursorShape> cursors_;
    // Events in order; those before nextEvent_ are delivered. Emptied when all are, so that
    // queueing reuses the storage instead of making blocks as a deque does.
    std::vector<Pending> events_;
    std::size_t nextEvent_ = 0;
    std::vector<SurfaceId> stack_;  // bottom first; shown surfaces only
    SurfaceId grab_ = NO_SURFACE;   // where the held buttons went down
    int buttonsHeld_ = 0;
    KeyModifiers modifiers_;
    std::vector<ClipboardItem> clipboard_;
    std::optional<std::uint64_t> breakReadsAfter_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<FileDialogRequest> fileRequests_;
};

}  // namespace host
