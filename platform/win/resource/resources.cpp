// The module's resource table and its lookups by id. Resources belong to the program's module,
// not to a desktop, so the table is registered once for the whole process.
#include "platform/win/resource.h"

#include <algorithm>
#include <cstring>

namespace win {
namespace {

// Holds a single pointer to the registered table and answers lookups from it. The Find functions
// read that pointer and search the matching list through FindById, giving null when no table is
// registered or no id matches. Nothing is copied, so results point into the table itself.
// ResourceIdFromName turns a name into an id, and LoadStringA copies a found string into the
// caller's buffer.
const ResourceTable*& CurrentTable() {
    static const ResourceTable* table = nullptr;
    return table;
}

template <typename T>
const T* FindById(const std::vector<T>& list, UINT id) {
    // A linear search in table order: of two entries with the same id, the first wins.
    const auto it = std::find_if(list.begin(), list.end(), [id](const T& r) { return r.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void RegisterResources(const ResourceTable* table) { CurrentTable() = table; }
const ResourceTable* RegisteredResources() { return CurrentTable(); }

const StringResource* FindStringResource(UINT id) {
    const ResourceTable* t = CurrentTable();
    return t ? FindById(t->strings, id) : nullptr;
}
const MenuResource* FindMenuResource(UINT id) {
    const ResourceTable* t = CurrentTable();
    return t ? FindById(t->menus, id) : nullptr;
}
const AcceleratorResource* FindAcceleratorResource(UINT id) {
    const ResourceTable* t = CurrentTable();
    return t ? FindById(t->accelerators, id) : nullptr;
}
const DialogResource* FindDialogResource(UINT id) {
    const ResourceTable* t = CurrentTable();
    return t ? FindById(t->dialogs, id) : nullptr;
}
const IconResource* FindIconResource(UINT id) {
    const ResourceTable* t = CurrentTable();
    return t ? FindById(t->icons, id) : nullptr;
}

bool ResourceIdFromName(LPCSTR name, UINT& id) {
    if (name == nullptr) return false;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
        // Id 0 counts as no name, although id has already been overwritten here.
        return id != 0;
    }
    // "#128" names an integer resource by its decimal id.
    if (name[0] != '#' || name[1] == '\0') return false;
    UINT value = 0;
    for (const char* p = name + 1; *p; ++p) {
        // Testing value before it grows keeps it from overflowing on long digit strings: it is at
        // most 65535 when multiplied.
        if (*p < '0' || *p > '9' || value > 0xFFFF) return false;
        value = value * 10 + static_cast<UINT>(*p - '0');
    }
    if (value == 0 || value > 0xFFFF) return false;
    id = value;
    return true;
}

}  // namespace win

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferSize) {
    const win::StringResource* s = win::FindStringResource(id);
    if (s == nullptr || buffer == nullptr || bufferSize <= 0) return 0;
    // One byte is kept for the terminator: "Close" with bufferSize 4 becomes "Clo" and returns 3.
    const int n = std::min(static_cast<int>(s->text.size()), bufferSize - 1);
    std::memcpy(buffer, s->text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}
