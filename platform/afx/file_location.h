// Finding a file by its path: the folder that holds it (open, so that later steps act
// relative to it and never look the path up again), its name there, and which file it is.
// Paths of any length work: they are walked one component at a time, so a path longer than
// PATH_MAX (reached by a relative name in a deep folder) is as good as any other.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/afx/unique_fd.h"

namespace afx {

// Which file a path names, as far as a change on disk can be told: the same device and
// inode, the same size, and the same modification and status-change times (nanoseconds).
// Replacing the file, writing it, renaming another file or a link over its name, or
// changing its attributes all change it.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool SameFile(const FileIdentity& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& info);
// The identity of an open file; not existing when fstat fails.
FileIdentity IdentityOfDescriptor(int fd);
// What the path names now, following symbolic links; not existing when nothing is there or
// the path cannot be looked at.
FileIdentity IdentityOfPath(const std::string& path);

struct FileLocation {
    UniqueFd folder;              // opened for reading when allowed, else only as a place
    bool folderReadable = false;  // the folder can be synced and listed through `folder`
    std::string folderPath;       // the folder as a path, for messages
    std::string name;             // the file's name in the folder
    bool throughLink = false;     // a symbolic link was followed to get here
};

// Opens the folder of `path` and names the file in it. With followLinks, a symbolic link at
// the end is followed (to the folder and name of the file it points to, link after link) so
// that the file itself, not the link, is what the caller then works on. False with errno's
// value in `error` (ELOOP for too many links, EISDIR for a path that ends in a folder).
bool LocateFile(const std::string& path, bool followLinks, FileLocation& location, int& error);

// open(2) for a path of any length: -1 with errno set on failure.
int OpenPath(const std::string& path, int flags, mode_t mode = 0);

}  // namespace afx
