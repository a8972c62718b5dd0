/*
 * Maintains a most-recent-first list of file paths, loads and stores it as numbered profile
 * entries, and shows it as a run of menu commands. The index of a path ties the three together: it
 * gives the entry name, the menu number and the command ID as an offset from baseId. UpdateMenu
 * finds its place by those IDs and always puts at least one item back, so the next call can find
 * the place again.
 */
#include "platform/afx/recentfiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/afx/ids.h"
#include "platform/afx/profile.h"
#include "platform/win/menu.h"

namespace {

// Menus may hold at most the sixteen recent-file commands.
constexpr int MAX_MRU_ENTRIES = static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);

// Works on the text of the path, so "/a/b/../c" becomes "/a/c" and symbolic links are not
// resolved. If the path cannot be made absolute it is used as given.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    return absolute.lexically_normal().string();
}

// Tests the full command range and not the list's own size.
bool IsListItem(UINT id, UINT baseId) {
    return id >= baseId && id < baseId + static_cast<UINT>(MAX_MRU_ENTRIES);
}

// The popup holding an item of the list, and that item's position.
bool FindListPlace(HMENU menu, UINT baseId, HMENU& popup, int& position) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Submenus are searched depth first, before later items of this menu. An item that opens a
        // submenu has no command ID of its own to test.
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (FindListPlace(sub, baseId, popup, position)) return true;
        } else if (IsListItem(GetMenuItemID(menu, i), baseId)) {
            popup = menu;
            position = i;
            return true;
        }
    }
    return false;
}

}  // namespace

CRecentFileList::CRecentFileList(UINT base, std::string sectionName, std::string format,
                                 int size)
    : baseId(base),
      section(std::move(sectionName)),
      entryFormat(std::move(format)),
      maxSize(std::clamp(size, 0, MAX_MRU_ENTRIES)) {}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty() || maxSize == 0) return;
    const std::string absolute = AbsolutePath(path);
    // Erasing first moves a known path to the front without duplicating it: with a limit of 3,
    // adding b to a, b, c gives b, a, c, and adding d to a, b, c gives d, a, b.
    std::erase(paths, absolute);
    paths.insert(paths.begin(), absolute);
    if (paths.size() > static_cast<std::size_t>(maxSize)) paths.resize(static_cast<std::size_t>(maxSize));
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= GetCount()) return;
    paths.erase(paths.begin() + index);
}

std::string CRecentFileList::EntryName(int index) const {
    char name[128];
    // The format must take one int. Numbers start at 1, so "File%d" gives "File1" for index 0.
    std::snprintf(name, sizeof name, entryFormat.c_str(), index + 1);
    return name;
}

void CRecentFileList::ReadList(const afx::ProfileStore& profile) {
    paths.clear();
    for (int i = 0; i < maxSize; ++i) {
        const std::string path = profile.GetString(section, EntryName(i), "");
        // Gaps and duplicates are skipped, so the remaining paths close up.
        if (path.empty() || std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
        paths.push_back(path);
    }
}

void CRecentFileList::WriteList(afx::ProfileStore& profile) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < GetCount(); ++i) entries.emplace_back(EntryName(i), paths[static_cast<std::size_t>(i)]);
    // Replacing the section removes entries left from a longer list and writes the file once.
    profile.ReplaceSection(section, entries);
}

std::string CRecentFileList::MenuText(int index) const {
    std::string text;
    const int number = index + 1;
    if (number < 10) {
        text = "&" + std::to_string(number);
    } else {
        // The last digit becomes the access key: 10 gives "1&0" and 12 gives "1&2".
        text = std::to_string(number / 10) + "&" + std::to_string(number % 10);
    }
    text += ' ';
    for (char c : paths[static_cast<std::size_t>(index)]) {
        // A single '&' would mark an access key, so one in a path is doubled to show as itself.
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

bool CRecentFileList::UpdateMenu(HMENU menu) {
    HMENU popup = nullptr;
    int position = 0;
    if (!menu || !FindListPlace(menu, baseId, popup, position)) return false;
    // The placeholder keeps its resource text for the next time the list is empty.
    if (GetMenuItemID(popup, position) == baseId) {
        char text[256] = {};
        if (GetMenuStringA(popup, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION) > 0 &&
            text[0] != '&')
            placeholderText = text;
    }
    // Goes backwards because each deletion shifts the items after it. The insert position stays
    // valid, since it is that of the first list item.
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
        if (!GetSubMenu(popup, i) && IsListItem(GetMenuItemID(popup, i), baseId))
            DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
    }
    if (paths.empty()) {
        InsertMenuA(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | MF_GRAYED,
                    baseId, placeholderText.c_str());
        return true;
    }
    for (int i = 0; i < GetCount(); ++i) {
        InsertMenuA(popup, static_cast<UINT>(position + i), MF_BYPOSITION | MF_STRING,
                    baseId + static_cast<UINT>(i), MenuText(i).c_str());
    }
    return true;
}
