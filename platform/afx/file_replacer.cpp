#include "platform/afx/file_replacer.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/afx/file_attributes.h"

namespace afx {

namespace {

constexpr int MAX_NAME_ATTEMPTS = 100;
constexpr const char* NEW_ROLE = "save";
constexpr const char* OLD_ROLE = "old";

constexpr const char* DANGLING_LINK =
    "It is a link to a file that does not exist; the link was left as it is.";
constexpr const char* CHANGED_ON_DISK = "It was changed on disk by another program; it was left as it is.";

std::uint64_t RandomValue() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        // Unpredictability only makes collisions rare: O_EXCL and EEXIST keep them safe.
        value = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&value));
    }
    return value;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` is the file open as `fd`.
bool NamesFile(int folder, const std::string& name, int fd) {
    struct stat atName {};
    struct stat open {};
    return ::fstatat(folder, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           SameFile(atName, open);
}

// Copies `length` bytes at `fromOffset` of one open file to `toOffset` of the other, in the
// kernel where it can (a file system may share the blocks).
bool CopyBytes(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t length) {
    loff_t in = static_cast<loff_t>(fromOffset);
    loff_t out = static_cast<loff_t>(toOffset);
    std::uint64_t left = length;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::min<std::uint64_t>(left, 1u << 30), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) break;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;  // the file is shorter than it said
            return false;
        }
        left -= static_cast<std::uint64_t>(n);
    }
    std::vector<std::uint8_t> chunk(left > 0 ? std::size_t{1} << 20 : 0);
    while (left > 0) {
        const ssize_t n = ::pread(from, chunk.data(), std::min<std::uint64_t>(left, chunk.size()), in);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        if (!WriteAll(to, static_cast<std::uint64_t>(out), chunk.data(), static_cast<std::size_t>(n)))
            return false;
        in += n;
        out += n;
        left -= static_cast<std::uint64_t>(n);
    }
    return true;
}

bool WriteText(int fd, std::uint64_t offset, const std::string& text) {
    return WriteAll(fd, offset, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A path on one line of the patch file's header.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\\') line += "\\\\";
        else if (c == '\n') line += "\\n";
        else line += c;
    }
    return line;
}

// The top of a patch file of the old bytes of `file`, `length` bytes long.
std::string PatchHeader(const std::string& file, std::uint64_t length) {
    const std::string len = std::to_string(length);
    return "CorvaneCtrl old bytes\n"
           "file: " + OnOneLine(file) + "\n"
           "length: " + len + "\n"
           "While a save wrote into the file named above, the bytes it overwrote were kept here.\n"
           "If this file is left, the save did not finish and the file may be incomplete. Each\n"
           "record below gives an offset in the file and a count, and where in this file its\n"
           "bytes are; the bytes follow on the next line. Writing each record's bytes at its\n"
           "offset, then setting the file's length to " + len + " bytes, gives it back as it was.\n"
           "For a record \"at O, N bytes, from byte P of this file:\" that is\n"
           "  dd if=THIS-FILE of=THE-FILE bs=1M conv=notrunc iflag=skip_bytes,count_bytes \\\n"
           "     oflag=seek_bytes skip=P seek=O count=N\n"
           "and, after all the records,\n"
           "  truncate -s " + len + " THE-FILE\n"
           "end of header\n";
}

}  // namespace

std::filesystem::path CacheDirectory() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".cache";
    return {};
}

namespace {

bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::string Reason(int error) {
    return std::strerror(error);
}

}  // namespace

// While a replacement is under way, the requests to end the program are held and acted on,
// with whatever disposition they had, once it is done or undone. Process-wide, as signal
// dispositions are.
class CFileReplacer::SignalDeferral {
public:
    SignalDeferral() {
        if (depth++ > 0) return;
        held = 0;
        for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
            installed[i] = false;
            if (::sigaction(SIGNALS[i], nullptr, &saved[i]) != 0) continue;
            if ((saved[i].sa_flags & SA_SIGINFO) == 0 && saved[i].sa_handler == SIG_IGN) continue;
            struct sigaction hold {};
            hold.sa_handler = Hold;
            sigemptyset(&hold.sa_mask);
            hold.sa_flags = SA_RESTART;
            installed[i] = ::sigaction(SIGNALS[i], &hold, nullptr) == 0;
        }
    }
    ~SignalDeferral() {
        if (--depth > 0) return;
        for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
            if (installed[i]) ::sigaction(SIGNALS[i], &saved[i], nullptr);
        }
        if (const int signal = held; signal != 0) {
            held = 0;
            ::raise(signal);
        }
    }
    SignalDeferral(const SignalDeferral&) = delete;
    SignalDeferral& operator=(const SignalDeferral&) = delete;

private:
    static void Hold(int signal) {
        if (held == 0) held = signal;
    }

    static constexpr std::array<int, 4> SIGNALS{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    static inline volatile std::sig_atomic_t held = 0;
    static inline int depth = 0;
    static inline std::array<struct sigaction, 4> saved{};
    static inline std::array<bool, 4> installed{};
};

std::string TemporaryName(const std::string& name, const std::string& role, std::uint64_t value) {
    static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 12; ++i) {
        suffix += DIGITS[value % 36];
        value /= 36;
    }
    constexpr std::size_t NAME_LIMIT = NAME_MAX;
    const std::size_t overhead = 1 + 1 + role.size() + 1 + suffix.size();
    std::size_t keep = std::min(name.size(), NAME_LIMIT > overhead ? NAME_LIMIT - overhead : 0);
    // Never cut a character of a multi-byte (UTF-8) name in two.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return "." + name.substr(0, keep) + "." + role + "-" + suffix;
}

CFileReplacer::CFileReplacer(std::string targetName) : targetPath(std::move(targetName)) {}

CFileReplacer::CFileReplacer(std::string targetName, Options opts)
    : targetPath(std::move(targetName)), options(std::move(opts)) {}

CFileReplacer::~CFileReplacer() {
    Abandon();
}

bool CFileReplacer::Fail(const std::string& reason, int number) {
    if (error.empty()) {
        error = reason;
        errorNumber = number;
    }
    return false;
}

bool CFileReplacer::FailErrno(const std::string& what) {
    const int number = errno;
    return Fail(what.empty() ? Reason(number) : what + ": " + Reason(number), number);
}

std::string CFileReplacer::NextName(const std::string& role) {
    return TemporaryName(location.name, role, options.nameSource ? options.nameSource() : RandomValue());
}

bool CFileReplacer::Begin() {
    if (way != ReplaceWay::None || done) return Fail("The save was already begun.", EINVAL);
    deferral = std::make_unique<SignalDeferral>();
    if (Prepare()) return true;
    Abandon();  // whatever was made on the way goes
    return false;
}

bool CFileReplacer::Prepare() {
    int failure = 0;
    if (!LocateFile(targetPath, true, location, failure)) {
        if (failure == EISDIR) return Fail("It is a folder, not a file.", EISDIR);
        if (failure == ENOENT && location.throughLink) return Fail(DANGLING_LINK, ENOENT);
        return Fail(Reason(failure), failure);
    }
    struct stat info {};
    if (::fstatat(location.folder.Get(), location.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return FailErrno("");
        if (location.throughLink) return Fail(DANGLING_LINK, ENOENT);
        if (options.expected && options.expected->exists) return Fail(CHANGED_ON_DISK, EAGAIN);
        return BeginReplace(false);
    }
    if (S_ISDIR(info.st_mode)) return Fail("It is a folder, not a file.", EISDIR);
    if (S_ISLNK(info.st_mode)) {  // a link appeared since the path was followed
        return Fail(CHANGED_ON_DISK, EAGAIN);
    }
    if (!S_ISREG(info.st_mode)) {
        if (options.nonRegular == NonRegularTarget::WriteInto) return BeginIntoDevice();
        return Fail("It is not a regular file (a device, pipe or socket), so it is not replaced.", EINVAL);
    }
    target.Reset(::openat(location.folder.Get(), location.name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target) {
        if (errno == ELOOP) return Fail(CHANGED_ON_DISK, EAGAIN);
        if (errno == EACCES)
            return Fail("It cannot be read, so its content could not be kept safe while it is replaced.",
                        EACCES);
        return FailErrno("");
    }
    if (::fstat(target.Get(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode) ||
        !SameFile(info, targetInfo))
        return Fail(CHANGED_ON_DISK, EAGAIN);
    targetExists = true;
    oldLength = static_cast<std::uint64_t>(targetInfo.st_size);
    if (options.expected && !(IdentityOf(targetInfo) == *options.expected))
        return Fail(CHANGED_ON_DISK, EAGAIN);
    // Replacing the file would detach its other names from the new content.
    if (targetInfo.st_nlink > 1) return BeginInPlace();
    return BeginReplace(true);
}

bool CFileReplacer::CreateNewFile(mode_t mode, int& failure) {
    const int folder = location.folder.Get();
    if (options.unnamedFiles) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0) {
            output.Reset(fd);
            return true;
        }
        // Without unnamed files (an old kernel, some file systems) a named one is made below.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            failure = errno;
            return false;
        }
    }
    output.Reset(CreateNamed(folder, NEW_ROLE, mode, newName, failure));
    return output.IsOpen();
}

int CFileReplacer::CreateNamed(int folder, const char* role, mode_t mode, std::string& name, int& failure) {
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        name = NextName(role);
        const int fd =
            ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    failure = errno;
    name.clear();
    return -1;
}

bool CFileReplacer::BeginReplace(bool exists) {
    int failure = 0;
    // A new file is made as the system makes new files (the umask, a folder's default access
    // list); a replacement is private until it has the old file's owner and mode.
    if (!CreateNewFile(exists ? 0600 : 0666, failure)) {
        if (exists && FolderRefusesNewFiles(failure)) return BeginInPlace();
        return Fail(Reason(failure), failure);
    }
    if (exists) {
        std::string why;
        if (!CarryOwner(targetInfo, output.Get()) || !CarryAttributes(target.Get(), output.Get(), why)) {
            // What the file is cannot be given to a new file: its own bytes are written.
            RemoveNamedNewFile();
            output.Reset();
            return BeginInPlace();
        }
    }
    // The old file's cached pages are of no more use once the document holds its bytes; left
    // in the cache beside the new file's (where its writes cannot go to the disk directly),
    // they would double what the save costs the system.
    if (exists) ::posix_fadvise(target.Get(), 0, 0, POSIX_FADV_DONTNEED);
    directWriter.emplace(output.Get(), options.directWriteError);
    way = ReplaceWay::Replace;
    return true;
}

bool CFileReplacer::StartFromOldContent() {
    if (way == ReplaceWay::InPlace) {
        // The file holds the old bytes: from now on only those about to be overwritten are kept.
        if (keeping == Keeping::Nothing) keeping = Keeping::Ranges;
        return true;
    }
    if (way != ReplaceWay::Replace || !targetExists || wroteNew) return false;
    return ::ioctl(output.Get(), FICLONE, target.Get()) == 0;
}

bool CFileReplacer::BeginInPlace() {
    // The very file already open, for writing: through the process's view of its own
    // descriptors, or (without /proc) by name, checked to be the same file.
    const std::string self = "/proc/self/fd/" + std::to_string(target.Get());
    output.Reset(::open(self.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!output && errno == ENOENT) output.Reset(OpenNamedForWriting());
    struct stat info {};
    if (!output) return FailErrno("");
    if (::fstat(output.Get(), &info) != 0 || !SameFile(info, targetInfo))
        return Fail(CHANGED_ON_DISK, EAGAIN);
    if (!CreateBackup()) return false;
    way = ReplaceWay::InPlace;
    return true;
}

bool CFileReplacer::CreateBackup() {
    // Beside the file, where it is looked for first; else in the backup folder.
    auto createIn = [this](int folder, const std::string& folderText, int& failure) {
        backup.Reset(CreateNamed(folder, OLD_ROLE, 0600, backupName, failure));
        if (backup) backupPath = (std::filesystem::path(folderText) / backupName).string();
        return backup.IsOpen();
    };
    int failure = 0;
    if (createIn(location.folder.Get(), location.folderPath, failure)) {
        backupFolderFd.Reset(::dup(location.folder.Get()));
    } else {
        if (!FolderRefusesNewFiles(failure))
            return Fail("Its old content cannot be kept safe while it is overwritten: " + Reason(failure),
                        failure);
        const std::filesystem::path folder =
            options.backupFolder.empty() ? CacheDirectory() : options.backupFolder;
        std::error_code ec;
        if (folder.empty())
            return Fail("Its folder is read-only and there is no folder to keep its old content in.",
                        failure);
        if (std::filesystem::create_directories(folder, ec)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        }
        backupFolderFd.Reset(OpenPath(folder.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!backupFolderFd || !createIn(backupFolderFd.Get(), folder.string(), failure)) {
            const int why = backupFolderFd ? failure : errno;
            return Fail("Its folder is read-only and its old content cannot be kept in " + folder.string() +
                            ": " + Reason(why),
                        why);
        }
    }
    return true;
}

bool CFileReplacer::SyncBackup() {
    constexpr const char* CANNOT_KEEP = "Its old content cannot be kept safe while it is overwritten";
    if (::fsync(backup.Get()) != 0) return FailErrno(CANNOT_KEEP);
    // The backup's name reaches the disk with its folder, once (one opened only as a place
    // cannot be synced, and some file systems sync no folders).
    if (!backupSynced && ::fsync(backupFolderFd.Get()) != 0 && errno != EBADF && errno != EINVAL)
        return FailErrno(CANNOT_KEEP);
    backupSynced = true;
    return true;
}

bool CFileReplacer::KeepWholeOldFile() {
    keeping = Keeping::WholeFile;
    if (!CopyBytes(target.Get(), 0, backup.Get(), 0, oldLength))
        return FailErrno("Its old content cannot be kept safe while it is overwritten");
    oldBytesKept = oldLength;
    return SyncBackup();
}

bool CFileReplacer::KeepOldRanges(const std::vector<ByteRange>& ranges) {
    // The parts of the ranges whose old bytes are not kept yet: none past the old end.
    std::vector<ByteRange> fresh;
    for (const ByteRange& r : ranges) {
        const std::uint64_t end = std::min(r.end, oldLength);
        std::uint64_t at = r.first;
        if (const auto it = keptRanges.upper_bound(at); it != keptRanges.begin())
            at = std::max(at, std::prev(it)->second.end);
        while (at < end) {
            const auto next = keptRanges.lower_bound(at);
            const std::uint64_t pieceEnd = next == keptRanges.end() ? end : std::min(end, next->first);
            if (at < pieceEnd) fresh.push_back({at, pieceEnd});
            if (next == keptRanges.end()) break;
            at = std::max(at, next->second.end);
        }
    }
    if (fresh.empty()) return true;
    constexpr const char* CANNOT_KEEP = "Its old content cannot be kept safe while it is overwritten";
    if (backupLength == 0) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::path(location.folderPath) / location.name;
        const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        const std::string header = PatchHeader((ec ? file : absolute).string(), oldLength);
        if (!WriteText(backup.Get(), 0, header)) return FailErrno(CANNOT_KEEP);
        backupLength = header.size();
    }
    for (const ByteRange& r : fresh) {
        const std::uint64_t count = r.end - r.first;
        const std::string head = "at " + std::to_string(r.first) + ", " + std::to_string(count) + " bytes, from byte ";
        const std::string tail = " of this file:\n";
        // The bytes start right after the line, whose length counts the position's own digits.
        const std::uint64_t base = backupLength + head.size() + tail.size();
        std::size_t digits = 1;
        while (std::to_string(base + digits).size() != digits) ++digits;
        const std::uint64_t position = base + digits;
        const std::string line = head + std::to_string(position) + tail;
        if (!WriteText(backup.Get(), backupLength, line) ||
            !CopyBytes(target.Get(), r.first, backup.Get(), position, count) ||
            !WriteText(backup.Get(), position + count, "\n"))
            return FailErrno(CANNOT_KEEP);
        keptRanges[r.first] = {r.end, position};
        backupLength = position + count + 1;
        oldBytesKept += count;
    }
    return SyncBackup();
}

bool CFileReplacer::AnnounceWrites(const std::vector<ByteRange>& ranges) {
    if (done || way == ReplaceWay::None) return Fail("The save was not begun.", EINVAL);
    return way != ReplaceWay::InPlace || keeping != Keeping::Ranges || KeepOldRanges(ranges);
}

int CFileReplacer::OpenNamedForWriting() const {
    // Never through a link, never waiting for a pipe's reader, never becoming a terminal's.
    return ::openat(location.folder.Get(), location.name.c_str(),
                    O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool CFileReplacer::BeginIntoDevice() {
    output.Reset(OpenNamedForWriting());
    struct stat info {};
    if (!output) return FailErrno("");
    if (::fstat(output.Get(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return Fail(CHANGED_ON_DISK, EAGAIN);
    way = ReplaceWay::IntoDevice;
    return true;
}

bool CFileReplacer::Write(std::uint64_t offset, const void* bytes, std::size_t count) {
    if (done || way == ReplaceWay::None) return Fail("The save was not begun.", EINVAL);
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    if (way == ReplaceWay::IntoDevice) {
        // A device takes its bytes in order.
        if (offset != devicePosition) return Fail(Reason(ESPIPE), ESPIPE);
        for (std::size_t written = 0; written < count;) {
            const ssize_t n = ::write(output.Get(), from + written, count - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n == 0 ? Fail(Reason(ENOSPC), ENOSPC) : FailErrno("");
            written += static_cast<std::size_t>(n);
        }
        devicePosition += count;
        return true;
    }
    if (way == ReplaceWay::InPlace) {
        // Nothing of the file is overwritten before its old value is on disk elsewhere.
        if (keeping == Keeping::Nothing && !KeepWholeOldFile()) return false;
        if (keeping == Keeping::Ranges && !KeepOldRanges({{offset, offset + count}})) return false;
        wroteInPlace = true;
    }
    wroteNew = true;
    if (directWriter) return directWriter->Write(offset, from, count) || FailErrno("");
    return WriteAll(output.Get(), offset, from, count) || FailErrno("");
}

bool CFileReplacer::Commit(std::uint64_t length) {
    if (done || way == ReplaceWay::None) return Fail("The save was not begun.", EINVAL);
    bool ok = true;
    switch (way) {
        case ReplaceWay::Replace:
            ok = CommitReplace(length);
            break;
        case ReplaceWay::InPlace:
            ok = CommitInPlace(length);
            break;
        case ReplaceWay::IntoDevice:
            ::fsync(output.Get());  // devices and pipes need not take it
            committed = IdentityOfDescriptor(output.Get());
            break;
        case ReplaceWay::None:
            break;
    }
    if (!ok) {
        Abandon();
        return false;
    }
    done = true;
    directWriter.reset();
    output.Reset();
    deferral.reset();
    return true;
}

bool CFileReplacer::CommitReplace(std::uint64_t length) {
    struct stat info {};
    if (::fstat(output.Get(), &info) != 0) return FailErrno("");
    if (static_cast<std::uint64_t>(info.st_size) != length &&
        ::ftruncate(output.Get(), static_cast<off_t>(length)) != 0)
        return FailErrno("");
    if (targetExists) {
        // Set-user-ID and set-group-ID bits only on a file whose owner and group are the old
        // ones: never on a file handed to someone else.
        mode_t mode = targetInfo.st_mode & 07777;
        if (info.st_uid != targetInfo.st_uid || info.st_gid != targetInfo.st_gid)
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        if (::fchmod(output.Get(), mode) != 0) return FailErrno("");
    }
    if (::fsync(output.Get()) != 0) return FailErrno("");
    if (options.beforeCommit) options.beforeCommit();
    if (!LinkNewFile()) return false;
    const int folder = location.folder.Get();
    if (targetExists) {
        struct stat now {};
        if (::fstatat(folder, location.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !(IdentityOf(now) == IdentityOf(targetInfo)))
            return Fail(CHANGED_ON_DISK, EAGAIN);
        if (::renameat(folder, newName.c_str(), folder, location.name.c_str()) != 0) return FailErrno("");
    } else if (::renameat2(folder, newName.c_str(), folder, location.name.c_str(), RENAME_NOREPLACE) != 0) {
        // A file that appeared meanwhile is not overwritten unasked.
        if (errno == EEXIST) return Fail(CHANGED_ON_DISK, EAGAIN);
        if (errno != EINVAL || ::renameat(folder, newName.c_str(), folder, location.name.c_str()) != 0)
            return FailErrno("");
    }
    newName.clear();
    targetTouched = true;
    if (!NamesFile(folder, location.name, output.Get())) {
        return Fail("Another program replaced the file while it was being saved.", EAGAIN);
    }
    committed = IdentityOfDescriptor(output.Get());
    // The rename itself reaches the disk with the folder. The new content is in place either
    // way; what could not be made sure of is said.
    if (location.folderReadable && ::fsync(folder) != 0 && errno != EINVAL && errno != EROFS) {
        warning = std::string("The file's folder could not be written to disk (") + Reason(errno) +
                  "); should the system stop now, the old file may come back.";
    }
    return true;
}

bool CFileReplacer::LinkNewFile() {
    const int folder = location.folder.Get();
    if (!newName.empty()) {
        // The named file must still be the one written; another left there is not ours.
        if (NamesFile(folder, newName, output.Get())) return true;
        newName.clear();
        return Fail("The new file was replaced by another program while it was being saved.", EAGAIN);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(output.Get());
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        const std::string name = NextName(NEW_ROLE);
        int linked = ::linkat(output.Get(), "", folder, name.c_str(), AT_EMPTY_PATH);
        // Linking a descriptor directly needs a privilege; its /proc name does not.
        if (linked != 0 && (errno == ENOENT || errno == EPERM)) {
            linked = ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked == 0) {
            newName = name;
            return true;
        }
        if (errno != EEXIST) return FailErrno("");
    }
    return Fail(Reason(EEXIST), EEXIST);
}

bool CFileReplacer::CommitInPlace(std::uint64_t length) {
    struct stat info {};
    if (options.beforeCommit) options.beforeCommit();
    if (::fstat(output.Get(), &info) != 0) return FailErrno("");
    if (static_cast<std::uint64_t>(info.st_size) != length) {
        // A shorter file loses its old tail: that too is kept first.
        if (length < oldLength) {
            if (keeping == Keeping::Nothing && !KeepWholeOldFile()) return false;
            if (keeping == Keeping::Ranges && !KeepOldRanges({{length, oldLength}})) return false;
        }
        wroteInPlace = true;
        if (::ftruncate(output.Get(), static_cast<off_t>(length)) != 0) return FailErrno("");
    }
    if (const int injected = options.inPlaceSyncError ? options.inPlaceSyncError() : 0; injected != 0)
        return Fail(Reason(injected), injected);
    if (::fsync(output.Get()) != 0) return FailErrno("");
    committed = IdentityOfDescriptor(output.Get());
    RemoveBackup();
    return true;
}

bool CFileReplacer::PutOldBytesBack() {
    if (keeping == Keeping::WholeFile && !CopyBytes(backup.Get(), 0, output.Get(), 0, oldLength)) return false;
    for (const auto& [first, kept] : keptRanges) {
        if (!CopyBytes(backup.Get(), kept.position, output.Get(), first, kept.end - first)) return false;
    }
    return ::ftruncate(output.Get(), static_cast<off_t>(oldLength)) == 0 && ::fsync(output.Get()) == 0;
}

std::string CFileReplacer::OldContentKeptMessage() const {
    if (keptAt.empty()) return "";
    if (keeping != Keeping::Ranges) return "Its old content is kept in \"" + keptAt + "\".";
    return "The bytes it had where they were overwritten, and its old length, are kept in \"" + keptAt +
           "\"; the lines at the top of that file tell how to put them back.";
}

void CFileReplacer::Abandon() {
    if (done) return;
    done = true;
    switch (way) {
        case ReplaceWay::Replace:
            RemoveNamedNewFile();
            break;
        case ReplaceWay::InPlace:
            if (!wroteInPlace) {
                RemoveBackup();
            } else if (PutOldBytesBack()) {
                // The same bytes, and to programs that go by it the same modification time.
                const struct timespec times[2] = {{0, UTIME_OMIT}, targetInfo.st_mtim};
                ::futimens(output.Get(), times);
                restored = IdentityOfDescriptor(output.Get());
                RemoveBackup();
            } else {
                keptAt = backupPath;
                targetTouched = true;
            }
            break;
        case ReplaceWay::None:  // begun in vain: whatever was made on the way
            RemoveNamedNewFile();
            RemoveBackup();
            break;
        case ReplaceWay::IntoDevice:
            break;
    }
    directWriter.reset();
    output.Reset();
    deferral.reset();
}

void CFileReplacer::RemoveNamedNewFile() {
    if (!newName.empty() && output && NamesFile(location.folder.Get(), newName, output.Get())) {
        ::unlinkat(location.folder.Get(), newName.c_str(), 0);
    }
    newName.clear();
}

void CFileReplacer::RemoveBackup() {
    if (!backupName.empty() && backup && NamesFile(backupFolderFd.Get(), backupName, backup.Get())) {
        ::unlinkat(backupFolderFd.Get(), backupName.c_str(), 0);
    }
    backupName.clear();
    backup.Reset();
}

bool ReplaceFileContent(const std::string& target, const std::string& bytes,
                        const CFileReplacer::Options& options, std::string& error) {
    CFileReplacer replacer(target, options);
    if (!replacer.Begin() || !replacer.Write(0, bytes.data(), bytes.size()) ||
        !replacer.Commit(bytes.size())) {
        error = replacer.Error();
        if (!replacer.OldContentKeptAt().empty()) error += " " + replacer.OldContentKeptMessage();
        return false;
    }
    return true;
}

}  // namespace afx
