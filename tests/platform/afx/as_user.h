// Running part of a test as a user without privileges: a child process drops to ids no
// account on the system has (setgroups, setresgid, setresuid) and runs the part there, so
// that a test about permissions runs, and means the same, when the suite runs as root.
//
// The child must not touch the window system's painting (the picture threads of the parent
// do not exist in it) and ends with _exit, never through the test framework.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace afxtest {

struct UserIds {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;  // supplementary groups
};

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// A user id (and the same for groups) that no account or group has, from `from` on.
inline uid_t UnusedUserId(uid_t from = 61000) {
    uid_t id = from;
    while (::getpwuid(id) != nullptr) ++id;
    return id;
}
inline gid_t UnusedGroupId(gid_t from = 61000) {
    gid_t id = from;
    while (::getgrgid(id) != nullptr) ++id;
    return id;
}

// Ids for a test's users without privileges: as root, unused ones (the first user, the
// second, ..., each with a primary group of its own); otherwise the running user's, who has
// none to drop.
inline UserIds SomeUser(unsigned index = 0) {
    UserIds ids;
    if (!RunningAsRoot()) {
        ids.uid = ::geteuid();
        ids.gid = ::getegid();
        return ids;
    }
    ids.uid = UnusedUserId(61000 + index * 10);
    ids.gid = UnusedGroupId(61000 + index * 10);
    return ids;
}

// Runs `body` in a child process as `who` and returns what it returned: empty for success,
// otherwise what went wrong. How the child ended is told when it did not end normally.
inline std::string RunAs(const UserIds& who, const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) return std::string("fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result;
        if (!RunningAsRoot()) {
            if (who.uid != ::geteuid()) result = "only root can run a part as another user";
        } else if (::setgroups(who.groups.size(), who.groups.data()) != 0 ||
                   ::setresgid(who.gid, who.gid, who.gid) != 0 || ::setresuid(who.uid, who.uid, who.uid) != 0) {
            result = std::string("cannot drop privileges: ") + std::strerror(errno);
        } else if (::geteuid() == 0) {
            result = "still root after dropping privileges";
        }
        if (result.empty()) {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            } catch (...) {
                result = "unknown exception";
            }
        }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return result + " (the child was ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return result + " (the child failed)";
    return result;
}

}  // namespace afxtest
