// A scratch folder for tests about files: removed at the end, on a file system that keeps
// user extended attributes and access control lists when one is at hand (the system's
// temporary folder may be a tmpfs without them; the build folder is tried next). Tests that
// need them check AttributesWork() and fail, never skip, when no such folder was found.
#pragma once

#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace afxtest {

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

}  // namespace afxtest
