// Inside the framework: the handle maps that tie window-system handles to wrapper objects,
// and the rest of the framework's per-desktop state. Every desktop has its own maps, so a test
// that makes a fresh desktop starts with empty ones.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/win/recycling_allocator.h"
#include "platform/win/types.h"
#include "platform/win/window.h"

class CWnd;
class CDC;
class CGdiObject;
class CMenu;
class COleDataSource;

namespace afx::internal {

// Permanent entries are objects that attached themselves (and detach themselves); temporary
// entries are wrappers the map made for a handle with no object and deletes at idle time.
template <class Handle, class Object>
class HandleMap {
public:
    Object* Permanent(Handle h) const {
        auto it = permanent.find(h);
        return it == permanent.end() ? nullptr : it->second;
    }
    void SetPermanent(Handle h, Object* object) { permanent[h] = object; }
    void RemovePermanent(Handle h, const Object* object) {
        auto it = permanent.find(h);
        if (it != permanent.end() && it->second == object) {
            permanent.erase(it);
        }
    }
    // The permanent object, else the temporary one, else a new temporary from make(h).
    template <class Make>
    Object* FromHandle(Handle h, Make make) {
        if (Object* p = Permanent(h)) {
            return p;
        }
        auto it = temporary.find(h);
        if (it != temporary.end()) {
            return it->second.get();
        }
        std::unique_ptr<Object> made = make(h);
        Object* raw = made.get();
        temporary.emplace(h, std::move(made));
        return raw;
    }
    // Deletes every temporary after `release` has taken its handle away, so that deleting the
    // wrapper leaves the handle alone.
    template <class Release>
    void DeleteTemporaries(Release release) {
        auto doomed = std::move(temporary);
        temporary.clear();
        for (auto& entry : doomed) {
            release(*entry.second);
        }
    }
    std::size_t TemporaryCount() const { return temporary.size(); }

private:
    // Every paint attaches and detaches its device contexts and graphic objects: the maps'
    // nodes are recycled.
    template <class T>
    using Map = std::unordered_map<Handle, T, std::hash<Handle>, std::equal_to<Handle>,
                                   win::RecyclingAllocator<std::pair<const Handle, T>>>;
    Map<Object*> permanent;
    Map<std::unique_ptr<Object>> temporary;
};

struct FrameworkState {
    FrameworkState();
    ~FrameworkState();
    FrameworkState(const FrameworkState&) = delete;
    FrameworkState& operator=(const FrameworkState&) = delete;

    HandleMap<HWND, CWnd> windows;
    HandleMap<HDC, CDC> dcs;
    HandleMap<HGDIOBJ, CGdiObject> gdiObjects;
    HandleMap<HMENU, CMenu> menus;
    // The window object whose window is being created (CreateEx, AfxHookWindowCreate).
    CWnd* creating = nullptr;
    HHOOK creationHook = nullptr;
    // The data source the clipboard owns (COleDataSource::SetClipboard).
    std::unique_ptr<COleDataSource> clipboardSource;

    void DeleteAllTemporaries();
};

// The current desktop's framework state; null when there is no desktop (objects destroyed
// after their desktop then only forget their handles).
FrameworkState* State();

}  // namespace afx::internal
