// A scratch folder for tests about files: removed at the end, on a file system that keeps
// user extended attributes and access control lists when one is at hand (the system's
// temporary folder may be a tmpfs without them; the build folder is tried next). Tests that
// need them check AttributesWork() and fail, never skip, when no such folder was found.
// Also what such tests look at: a file's status, its access list, how much of it the page
// cache holds.
#pragma once

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>
#include <limits.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace afxtest {

// The status of a path itself (a link, not what it points to); zeros when there is nothing.
inline struct stat StatOf(const std::filesystem::path& p) {
    struct stat info {};
    ::lstat(p.c_str(), &info);
    return info;
}

// The access list of a file in its short numeric text form; empty when it has none beyond
// its mode bits.
inline std::string AclText(const std::filesystem::path& p) {
    if (acl_extended_file_nofollow(p.c_str()) != 1) return {};
    acl_t acl = acl_get_file(p.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return "(unreadable)";
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    std::string result = text != nullptr ? text : "(unreadable)";
    if (text != nullptr) acl_free(text);
    acl_free(acl);
    return result;
}

// How many bytes of the file the page cache holds now, in whole pages.
inline std::uint64_t CachedBytes(const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Mapped, never touched: mincore tells which pages are in the cache without bringing any in.
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapping == MAP_FAILED) return 0;
    std::vector<unsigned char> pages((size + page - 1) / page);
    std::uint64_t cached = 0;
    if (::mincore(mapping, size, pages.data()) == 0) {
        for (const unsigned char inCache : pages) cached += (inCache & 1) != 0 ? page : 0;
    }
    ::munmap(mapping, size);
    return cached;
}

// Whether the file system of `folder` takes writes straight from memory to the disk, as it
// says through statx (a tmpfs, which keeps files in the page cache, says nothing).
inline bool TakesDirectWrites(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool direct = false;
#ifdef STATX_DIOALIGN
    struct statx info {};
    direct = ::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &info) == 0 && (info.stx_mask & STATX_DIOALIGN) != 0 &&
             info.stx_dio_mem_align != 0;
#endif
    ::close(fd);
    return direct;
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label) {
        std::vector<std::filesystem::path> roots{std::filesystem::temp_directory_path()};
#ifdef CORVANE_BINARY_DIR
        roots.emplace_back(std::filesystem::path(CORVANE_BINARY_DIR) / "scratch");
#endif
        for (const auto& root : roots) {
            const auto candidate = root / (label + "-" + std::to_string(::getpid()));
            std::error_code ec;
            std::filesystem::remove_all(candidate, ec);
            if (!std::filesystem::create_directories(candidate, ec)) continue;
            if (path.empty()) path = candidate;
            std::string why;
            if (Probe(candidate, why)) {
                if (candidate != path) std::filesystem::remove_all(path, ec);
                path = candidate;
                attributes = true;
                problem.clear();
                break;
            }
            problem += candidate.string() + ": " + why + "; ";
            if (candidate != path) std::filesystem::remove_all(candidate, ec);
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Whether user attributes and access lists can be set here; otherwise why not.
    bool AttributesWork() const { return attributes; }
    const std::string& Problem() const { return problem; }

    std::filesystem::path path;

private:
    static bool Probe(const std::filesystem::path& folder, std::string& why) {
        const auto probe = folder / "probe";
        { std::ofstream(probe) << "x"; }
        bool ok = ::setxattr(probe.c_str(), "user.corvane-probe", "1", 1, 0) == 0;
        if (!ok) why = std::string("user attributes: ") + std::strerror(errno);
        if (ok) {
            acl_t acl = acl_from_text("u::rw-,g::r--,g:0:rw-,m::rw-,o::---");
            ok = acl != nullptr && acl_set_file(probe.c_str(), ACL_TYPE_ACCESS, acl) == 0;
            if (!ok) why = std::string("access lists: ") + std::strerror(errno);
            if (acl != nullptr) acl_free(acl);
        }
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        return ok;
    }

    bool attributes = false;
    std::string problem;
};

// Folders of 200-byte names inside `base`, nested until the path from `base` to a file in
// the deepest one passes PATH_MAX. Made and removed through descriptors, as nothing else can
// reach them.
class DeepFolder {
public:
    explicit DeepFolder(const std::filesystem::path& base) {
        folders.push_back(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        while (relative.size() <= PATH_MAX && folders.back() >= 0) {
            const std::string part(200, static_cast<char>('a' + parts.size() % 26));
            if (::mkdirat(folders.back(), part.c_str(), 0755) != 0) break;
            folders.push_back(::openat(folders.back(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            parts.push_back(part);
            relative += part + "/";
        }
    }
    ~DeepFolder() {
        for (const std::string& name : files) ::unlinkat(Deepest(), name.c_str(), 0);
        for (std::size_t i = parts.size(); i-- > 0;) ::unlinkat(folders[i], parts[i].c_str(), AT_REMOVEDIR);
        for (const int fd : folders) {
            if (fd >= 0) ::close(fd);
        }
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool Made() const { return relative.size() > PATH_MAX && folders.back() >= 0; }
    int Deepest() const { return folders.back(); }
    // Puts a file with `bytes` in the deepest folder; its path relative to `base`.
    std::string AddFile(const std::string& name, const std::string& bytes) {
        const int fd = ::openat(Deepest(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            files.push_back(name);
            if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) files.back() += "?";
            ::close(fd);
        }
        return relative + name;
    }
    // What a file in the deepest folder holds.
    std::string Read(const std::string& name) const {
        std::string bytes;
        const int fd = ::openat(Deepest(), name.c_str(), O_RDONLY | O_CLOEXEC);
        char chunk[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
        if (fd >= 0) ::close(fd);
        return bytes;
    }

private:
    std::vector<int> folders;
    std::vector<std::string> parts;
    std::vector<std::string> files;
    std::string relative;
};

}  // namespace afxtest
