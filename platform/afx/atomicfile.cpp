/*
 * Writes a file's new contents beside the target and then swaps them in with a rename.
 * WriteFileAtomically drives the sequence: constructing a TempFileBeside reserves the temporary
 * name, the bytes are written through that path, and Commit syncs the file, sets its mode and
 * renames it. Any early return leaves the committed flag false, so the destructor deletes the
 * temporary file.
 */
#include "platform/afx/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace afx {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int f) : fd(f) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

mode_t NewFileMode() {
    // The process umask can only be read by setting it, so it is put back at once. A mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TempFileBeside::TempFileBeside(const std::filesystem::path& target) : targetPath(target) {
    // Saving through a symbolic link replaces the file it points to, not the link.
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::canonical(target, ec);
        if (!ec) targetPath = resolved;
    }
    std::filesystem::path folder = targetPath.parent_path();
    if (folder.empty()) folder = ".";
    // Staying in the target's folder keeps the rename within one directory. For "notes.txt" the
    // pattern is ".notes.txt.save-XXXXXX", and mkstemp overwrites the six X's in place, hence the
    // writable, NUL-terminated copy.
    std::string pattern = (folder / ("." + targetPath.filename().string() + ".save-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = Reason(errno);
        return;
    }
    ::close(fd);
    tempPath = name.data();
}

TempFileBeside::~TempFileBeside() {
    if (!committed && !tempPath.empty()) ::unlink(tempPath.c_str());
}

bool TempFileBeside::Commit() {
    if (tempPath.empty()) return false;
    {
        FileDescriptor file(::open(tempPath.c_str(), O_RDWR | O_CLOEXEC));
        if (file.fd < 0) {
            error = Reason(errno);
            return false;
        }
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on incomplete contents.
        if (::fsync(file.fd) != 0) {
            error = Reason(errno);
            return false;
        }
        struct stat existing {};
        // mkstemp creates the file readable by its owner only, so the mode has to be set
        // explicitly. The mask 07777 drops the file-type bits: 0100644 becomes 0644.
        const mode_t mode = ::stat(targetPath.c_str(), &existing) == 0
                                ? (existing.st_mode & 07777)
                                : NewFileMode();
        if (::fchmod(file.fd, mode) != 0) {
            error = Reason(errno);
            return false;
        }
    }
    if (::rename(tempPath.c_str(), targetPath.c_str()) != 0) {
        error = Reason(errno);
        return false;
    }
    committed = true;
    // Make the rename itself durable; the new contents are already in place if this fails.
    std::filesystem::path folder = targetPath.parent_path();
    if (folder.empty()) folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::string& error) {
    TempFileBeside temp(target);
    if (temp.Path().empty()) {
        error = temp.Error();
        return false;
    }
    {
        FileDescriptor file(::open(temp.Path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (file.fd < 0) {
            error = Reason(errno);
            return false;
        }
        std::size_t done = 0;
        // write may accept fewer bytes than asked, so each pass resumes at done. Empty input skips
        // the loop and yields an empty file.
        while (done < bytes.size()) {
            const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = Reason(errno);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // Closed by hand because close can report a delayed write error. Setting fd to -1 stops
        // the destructor closing it again.
        if (::close(file.fd) != 0) {
            file.fd = -1;
            error = Reason(errno);
            return false;
        }
        file.fd = -1;
    }
    if (!temp.Commit()) {
        error = temp.Error();
        return false;
    }
    return true;
}

}  // namespace afx
