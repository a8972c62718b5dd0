/*
 * Resolves a path to an open folder and a name in it, and describes files by their stat data.
 * LocateFile opens the folders one component at a time and, if asked, starts again with the target
 * of a final symbolic link. IdentityOfPath and OpenPath use the plain system call for paths under
 * PATH_MAX and fall back on LocateFile for longer ones, which the kernel refuses.
 */
#include "platform/afx/file_location.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace afx {

namespace {

// As the kernel allows before it gives up with ELOOP.
constexpr int MAX_LINKS_FOLLOWED = 40;

// "/a//b/./c" gives a, b, c. ".." is kept: after a symbolic link, only the opened folder knows its
// parent, not the text.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > at) {
            std::string part = path.substr(at, end - at);
            if (part != ".") parts.push_back(std::move(part));
        }
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return parts;
}

// The folder part of a path as text: everything before its last component.
std::string FolderText(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ReadLink(int folder, const std::string& name, int& error) {
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (n < 0) {
            error = errno;
            return {};
        }
        // readlinkat cuts a long target silently, so only a count below the buffer's size proves
        // it whole.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity id;
    id.exists = true;
    id.device = static_cast<std::uint64_t>(info.st_dev);
    id.inode = static_cast<std::uint64_t>(info.st_ino);
    id.size = static_cast<std::uint64_t>(info.st_size);
    id.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    id.changedNs = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return id;
}

FileIdentity IdentityOfDescriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return {};
    return IdentityOf(info);
}

FileIdentity IdentityOfPath(const std::string& path) {
    struct stat info {};
    if (path.size() < PATH_MAX) {
        if (::stat(path.c_str(), &info) != 0) return {};
        return IdentityOf(info);
    }
    FileLocation location;
    int error = 0;
    if (!LocateFile(path, true, location, error) ||
        ::fstatat(location.folder.Get(), location.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return IdentityOf(info);
}

bool LocateFile(const std::string& path, bool followLinks, FileLocation& location, int& error) {
    // After a failure `location` keeps what was found so far: CFileReplacer reads `throughLink`
    // then to recognise a dangling link.
    location = FileLocation{};
    std::string current = path;
    // Where a relative path starts: the working folder, then the folder of each link.
    UniqueFd base(::openat(AT_FDCWD, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string baseText;
    if (!base) {
        error = errno;
        return false;
    }
    for (int linksFollowed = 0;;) {
        if (current.empty()) {
            error = ENOENT;
            return false;
        }
        std::vector<std::string> parts = Components(current);
        if (parts.empty() || current.back() == '/' || parts.back() == "..") {
            error = EISDIR;
            return false;
        }
        const bool absolute = current.front() == '/';
        UniqueFd folder(absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                 : ::openat(base.Get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        // Each folder is opened relative to the one before, so no call sees the whole path. Links
        // among them are followed by openat and not counted in linksFollowed.
        for (std::size_t i = 0; folder && i + 1 < parts.size(); ++i) {
            folder.Reset(::openat(folder.Get(), parts[i].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        if (!folder) {
            error = errno;
            return false;
        }
        std::string text = FolderText(current);
        // If "docs/cur" links to "v2/f.txt", baseText is "docs" and text "v2", giving "docs/v2"; a
        // target of plain "f.txt" gives "docs".
        if (!absolute && !baseText.empty()) text = text == "." ? baseText : baseText + "/" + text;
        location.folder = std::move(folder);
        location.folderPath = std::move(text);
        location.name = parts.back();

        struct stat info {};
        // A name that does not exist also ends the walk with success, so a caller can create it.
        if (!followLinks ||
            ::fstatat(location.folder.Get(), location.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(info.st_mode))
            break;
        // Forty links pass and the 41st gives ELOOP, which also ends a circle of links.
        if (++linksFollowed > MAX_LINKS_FOLLOWED) {
            error = ELOOP;
            return false;
        }
        std::string target = ReadLink(location.folder.Get(), location.name, error);
        if (target.empty()) {
            if (error == 0) error = ENOENT;
            return false;
        }
        location.throughLink = true;
        // A relative target counts from the folder holding the link, so that folder becomes the
        // base; an absolute one ignores it.
        base = std::move(location.folder);
        baseText = location.folderPath;
        current = std::move(target);
    }
    // Read access lets the folder be synced once a name in it has changed.
    if (const int readable = ::openat(location.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        readable >= 0) {
        // Without read permission the O_PATH descriptor stays: names can still be opened through
        // it, but it cannot be synced.
        location.folder.Reset(readable);
        location.folderReadable = true;
    }
    return true;
}

int OpenPath(const std::string& path, int flags, mode_t mode) {
    if (path.size() < PATH_MAX) return ::open(path.c_str(), flags, mode);
    FileLocation location;
    int error = 0;
    // A final link is not followed here, so `flags` such as O_NOFOLLOW decide about it, as in
    // open.
    if (!LocateFile(path, false, location, error)) {
        errno = error;
        return -1;
    }
    return ::openat(location.folder.Get(), location.name.c_str(), flags, mode);
}

}  // namespace afx
