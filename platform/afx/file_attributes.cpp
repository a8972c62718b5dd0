/*
 * Gives a replacement file the owner, group and extended attributes of the original, working on
 * open descriptors. CarryAttributes lists both files' attributes, removes the replacement's
 * extras, then copies the original's through libattr, whose callbacks pick the names and record
 * the first error. CarryOwner should run first: Linux drops a file's capabilities, themselves an
 * extended attribute, when its owner changes.
 */
#include "platform/afx/file_attributes.h"

#include <attr/error_context.h>
#include <attr/libattr.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace afx {

namespace {

// libattr reports through a context; the first report, with the system's reason, is kept.
struct CopyReport : error_context {
    std::string text;
};

void RecordCopyError(error_context* context, const char* format, ...) {
    // The cast holds because CarryAttributes passes a CopyReport as the context. errno is saved
    // next, before the formatting can change it.
    auto* report = static_cast<CopyReport*>(context);
    const int why = errno;
    if (!report->text.empty()) return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    report->text = buffer;
    if (why != 0) report->text += std::string(": ") + std::strerror(why);
}

// The attributes that travel with a file: all but those the configuration skips.
int Travels(const char* name, error_context* context) {
    return attr_copy_action(name, context) != ATTR_ACTION_SKIP ? 1 : 0;
}

// The names of a file's extended attributes; empty for a file system without them.
bool ListAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        // The extra byte keeps the buffer from being empty: with size 0, the second call would
        // again only ask for the length.
        buffer.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue;  // grew in between
        if (got < 0) return false;
        // The names lie back to back, each ended by a zero byte: for "user.a" and "user.bc" (15
        // bytes), `at` goes 0, 7, 15.
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::string name(buffer.data() + at);
            at += name.size() + 1;
            if (!name.empty()) names.push_back(name);
        }
        return true;
    }
}

}  // namespace

bool CarryOwner(const struct stat& original, int replacement) {
    struct stat now {};
    if (::fstat(replacement, &now) != 0) return false;
    if (now.st_uid == original.st_uid && now.st_gid == original.st_gid) return true;
    return ::fchown(replacement, original.st_uid, original.st_gid) == 0;
}

bool CarryAttributes(int original, int replacement, std::string& reason) {
    std::vector<std::string> theirs;
    std::vector<std::string> ours;
    if (!ListAttributes(original, theirs) || !ListAttributes(replacement, ours)) {
        reason = std::string("The file's extended attributes cannot be read: ") + std::strerror(errno);
        return false;
    }
    for (const std::string& name : ours) {
        // Names the original also has are left for the copy to overwrite; names the configuration
        // skips stay as they are.
        if (std::find(theirs.begin(), theirs.end(), name) != theirs.end() || !Travels(name.c_str(), nullptr))
            continue;
        if (::fremovexattr(replacement, name.c_str()) != 0 && errno != ENODATA) {
            reason = "The attribute " + name + " cannot be removed: " + std::strerror(errno);
            return false;
        }
    }
    if (theirs.empty()) return true;
    CopyReport report{};
    report.error = RecordCopyError;
    // Cleared so that RecordCopyError does not append the reason of an earlier call, such as
    // ENODATA from the loop above.
    errno = 0;
    if (attr_copy_fd("the file", original, "its replacement", replacement, Travels, &report) != 0) {
        reason = report.text.empty() ? std::string("Its extended attributes cannot be copied.") : report.text;
        return false;
    }
    return true;
}

}  // namespace afx
