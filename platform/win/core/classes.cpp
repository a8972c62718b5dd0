// Window classes: registration and lookup by name (case-insensitive) or atom.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/win/internal/extension.h"
#include "platform/win/internal/state.h"
#include "platform/win/window.h"

namespace win::internal {

// Keeps the desktop's window classes in a list whose index gives the atom, 0xC000 for the first
// slot, and the current cursor shape beside them. Registration, removal and queries all go through
// FindClass, which first has the system classes registered. The done flag is set before that work
// starts, because RegisterClassA itself calls FindClass and would otherwise come back here without
// end.
void EnsureSystemClasses() {
    DesktopState& s = State();
    if (!s.systemClassesDone) {
        s.systemClassesDone = true;
        RegisterSystemClasses();
    }
}

std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    EnsureSystemClasses();
    auto& classes = State().classes;
    // A name that is really a small integer is an atom: 0xC002 picks slot 2. The slot may be empty
    // after UnregisterClassA, and then the answer is null.
    if (IS_INTRESOURCE(name)) {
        const auto atom = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(name));
        if (atom >= 0xC000 && atom - 0xC000 < classes.size()) {
            return classes[atom - 0xC000];
        }
        return nullptr;
    }
    for (const auto& cls : classes) {
        if (cls && strcasecmp(cls->name.c_str(), name) == 0) {
            return cls;
        }
    }
    return nullptr;
}

}  // namespace win::internal

using namespace win::internal;

// Returns 0 for a missing, empty or integer name and for a name already taken in any letter case.
// The strings are copied into the class, so the caller need not keep them.
ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpszClassName[0] == '\0' || FindClass(wc->lpszClassName)) {
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->info = *wc;
    cls->info.lpszClassName = nullptr;  // answered from `name`
    // An integer menu name stays in `info` as it is; only a real string is copied, and
    // GetClassInfoA puts it back.
    if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) {
        cls->menuName = wc->lpszMenuName;
        cls->info.lpszMenuName = nullptr;
    }
    cls->classExtra.assign(static_cast<std::size_t>(std::max(wc->cbClsExtra, 0)), 0);
    auto& classes = State().classes;
    // A slot freed by UnregisterClassA keeps its atom unused.
    classes.push_back(std::move(cls));
    return static_cast<ATOM>(0xC000 + classes.size() - 1);
}

// Refuses while a window still uses the class. Otherwise the slot is emptied but not removed,
// since erasing it would shift the later classes and change their atoms.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    std::shared_ptr<WindowClass> cls = FindClass(className);
    if (!cls) {
        return FALSE;
    }
    for (const auto& [key, w] : State().windows) {
        if (w->cls == cls) {
            return FALSE;  // windows of the class still exist
        }
    }
    for (auto& slot : State().classes) {
        if (slot == cls) {
            slot.reset();
        }
    }
    return TRUE;
}

// The strings in `out` point into the class itself, so they must not be used once the class is
// gone. A null `out` only asks whether the class exists.
BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
    std::shared_ptr<WindowClass> cls = FindClass(className);
    if (!cls) {
        return FALSE;
    }
    if (out != nullptr) {
        *out = cls->info;
        out->lpszClassName = cls->name.c_str();
        if (!cls->menuName.empty()) {
            out->lpszMenuName = cls->menuName.c_str();
        }
    }
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int bufferSize) {
    const Window* w = Find(hwnd);
    if (w == nullptr || !w->cls || buffer == nullptr || bufferSize <= 0) {
        return 0;
    }
    // Room is kept for the terminating zero: "BUTTON" into 4 bytes gives "BUT" and returns 3.
    const int n = std::min<int>(static_cast<int>(w->cls->name.size()), bufferSize - 1);
    std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Cursors have no pixels of their own here: the host shows its pointer. A cursor handle is the
// system cursor's id, so that classes and WM_SETCURSOR handlers can still tell them apart.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // Just the three system cursors are known; a named cursor or another id gives null.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    if (id != IDC_ARROW_ID && id != IDC_IBEAM_ID && id != IDC_WAIT_ID) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    DesktopState& s = State();
    HCURSOR previous = s.cursorShape;
    s.cursorShape = cursor;
    // The shape is remembered even when no surface has the pointer. The host is told only of a
    // real change, and any handle other than the I-beam or wait cursor, null included, shows as
    // the arrow.
    if (cursor != previous && s.cursorSurface != host::NO_SURFACE) {
        const auto id = reinterpret_cast<std::uintptr_t>(cursor);
        const host::CursorShape shape = id == IDC_IBEAM_ID  ? host::CursorShape::IBeam
                                        : id == IDC_WAIT_ID ? host::CursorShape::Wait
                                                            : host::CursorShape::Arrow;
        s.host->SetCursorShape(s.cursorSurface, shape);
    }
    return previous;
}

HINSTANCE GetModuleHandleA(LPCSTR) {
    // The one module of the program; any non-null value would do.
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
}
