// The recent-file list: the most recently opened or saved paths, newest first, at most a
// given number of them. It is kept in the profile and shown in the File menu in place of the
// "Recent File" placeholder as "&1 path", "&2 path", ... with the commands
// ID_FILE_MRU_FILE1 onward.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace afx {
class ProfileStore;
}

class CRecentFileList {
public:
    // baseId is the command of the first entry (and of the placeholder item); entries are
    // stored in `section` under names made from entryFormat ("File%d", numbered from 1).
    CRecentFileList(UINT baseId, std::string section, std::string entryFormat, int maxSize);

    int GetSize() const { return maxSize; }
    int GetCount() const { return static_cast<int>(paths.size()); }
    const std::string& operator[](int index) const { return paths[static_cast<std::size_t>(index)]; }
    UINT GetBaseId() const { return baseId; }

    // Puts a path first (as an absolute path), dropping an older entry for the same file and
    // the oldest entry beyond the maximum size.
    void Add(const std::string& path);
    void Remove(int index);

    void ReadList(const afx::ProfileStore& profile);
    void WriteList(afx::ProfileStore& profile) const;

    // Rewrites the menu that holds the placeholder or the entries: the entries, or while the
    // list is empty the placeholder, grayed. Searches popups at any depth; false when the menu
    // has no place for the list.
    bool UpdateMenu(HMENU menu);

    // The menu text of entry `index`: "&1 path", '&' in the path doubled.
    std::string MenuText(int index) const;

private:
    std::string EntryName(int index) const;

    UINT baseId;
    std::string section;
    std::string entryFormat;
    int maxSize;
    std::vector<std::string> paths;
    std::string placeholderText = "Recent File";
};
