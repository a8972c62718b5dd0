// Replacing a file's content without ever betraying the file. Documents and the settings
// file are saved through it.
//
// The new bytes go through one descriptor that is never looked up by name again: an unnamed
// file in the target's folder (O_TMPFILE), or, where the file system has none, a new file
// under a random name made with O_EXCL and kept open. Through that descriptor the new file is
// written, given the old file's owner, group, extended attributes (access lists, security
// labels) and mode bits, and synced; then it gets a name and is renamed over the target
// relative to the folder's descriptor, and the folder is synced. Nothing planted at a name is
// ever followed, and until the rename the old file is untouched.
//
// When replacing would change what the file is (a second hard link, an owner, group or
// attribute that cannot be carried over, a folder that takes no new files), the new bytes are
// written into the file itself instead. Before the first byte is written the old content is
// copied to a file beside it (or, when the folder is read-only, to the backup folder) and
// synced, and that copy is removed once the new bytes are on disk. A failure puts the old
// bytes back; only if that fails too, the copy stays and the error says where it is.
//
// A target that is not a regular file is refused, or, where the caller asks for it (the
// settings file as a link to /dev/null), written into and never replaced. While a replacement
// is under way, a request to end the program (SIGTERM, SIGINT, SIGHUP, SIGQUIT) waits until
// it is done or undone; with an unnamed file even SIGKILL leaves nothing behind.
//
// The content is given as writes at offsets: a whole new content is one write at 0, and the
// in-place path is built around byte ranges so that it can later be handed only the ranges
// that changed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/afx/file_location.h"
#include "platform/afx/unique_fd.h"

namespace afx {

// What a save does with a target that exists but is not a regular file.
enum class NonRegularTarget {
    Refuse,     // a document: only regular files are replaced
    WriteInto,  // the settings file: a device or pipe simply receives the bytes
};

// How a replacement goes.
enum class ReplaceWay {
    None,        // not begun, or refused
    Replace,     // a new file renamed over the target (or made, when there was none)
    InPlace,     // the target's own bytes overwritten, a copy of the old ones kept meanwhile
    IntoDevice,  // written into a device or pipe
};

// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache); empty when neither is set.
std::filesystem::path CacheDirectory();

// The name a save gives a file of its own beside `name`: ".NAME.ROLE-SUFFIX" with the suffix
// spelled from `value`, NAME shortened (at a character boundary) so that the whole never
// passes NAME_MAX.
std::string TemporaryName(const std::string& name, const std::string& role, std::uint64_t value);

class CFileReplacer {
public:
    struct Options {
        NonRegularTarget nonRegular = NonRegularTarget::Refuse;
        // When set, the target must still be this file when the replacement begins and when
        // it is committed (another program changing it in between makes the save fail).
        std::optional<FileIdentity> expected;
        // Where the old content is kept during an in-place write when the target's own folder
        // takes no new files; empty for $XDG_CACHE_HOME (else ~/.cache).
        std::filesystem::path backupFolder;

        // For tests. Suffixes of the names used (random when not given); the named fallback
        // even where unnamed files exist; a call between creating the new file and
        // committing it.
        std::function<std::uint64_t()> nameSource;
        bool unnamedFiles = true;
        std::function<void()> beforeCommit;
    };

    explicit CFileReplacer(std::string target);
    CFileReplacer(std::string target, Options options);
    ~CFileReplacer();  // abandons what was not committed
    CFileReplacer(const CFileReplacer&) = delete;
    CFileReplacer& operator=(const CFileReplacer&) = delete;

    // Looks at the target and prepares the way; false, with Error(), when it cannot be saved.
    bool Begin();
    ReplaceWay Way() const { return way; }

    // Right after Begin, for a caller that knows which bytes changed: makes the new content
    // start as the old one where that costs no copy of the bytes (a file system that shares
    // blocks between files clones the old file into the new one; a file written in place
    // already holds them). Then only the changed ranges need writing, and true; false when
    // every byte must be written (nothing was changed; always so once a new file has bytes).
    bool StartFromOldContent();
    // Writes `count` bytes of the new content at `offset`. False with Error() and ErrorNumber().
    bool Write(std::uint64_t offset, const void* bytes, std::size_t count);
    // Makes the new content, `length` bytes long, the file's. False with Error(); the target
    // then holds its old content, unless OldContentKeptAt() names where it is.
    bool Commit(std::uint64_t length);
    // Gives up: the target keeps (or gets back) its old content. Error() tells what happened
    // if that failed.
    void Abandon();

    const std::string& Error() const { return error; }
    int ErrorNumber() const { return errorNumber; }
    // Set only when an in-place write failed and the old content could not be put back: the
    // file where it is kept.
    const std::string& OldContentKeptAt() const { return keptAt; }
    // Whether the target is no longer as it was although the replacement failed (another
    // program replaced it right after the rename, or an in-place write could not be undone).
    bool TargetTouched() const { return targetTouched; }
    // After a successful commit: what could not be made sure of (the folder not synced);
    // empty when all went well.
    const std::string& Warning() const { return warning; }
    // The file now at the target's name, once committed.
    const FileIdentity& Committed() const { return committed; }

private:
    class SignalDeferral;

    bool Fail(const std::string& reason, int number = 0);
    bool FailErrno(const std::string& what);
    bool Prepare();  // Begin's work: looks at the target and sets the way
    bool BeginReplace(bool targetExists);
    bool BeginInPlace();
    bool BeginIntoDevice();
    int OpenNamedForWriting() const;  // the target by its name in the folder
    bool CreateNewFile(mode_t mode, int& failure);
    // A new file under a fresh name of `role` in `folder`, made with O_EXCL so that nothing
    // already there (a link or not) is ever used; -1 with the reason in `failure`.
    int CreateNamed(int folder, const char* role, mode_t mode, std::string& name, int& failure);
    bool KeepOldBytes(std::uint64_t length);
    bool PutOldBytesBack();
    bool LinkNewFile();
    bool CommitReplace(std::uint64_t length);
    bool CommitInPlace(std::uint64_t length);
    void RemoveNamedNewFile();
    void RemoveBackup();
    std::string NextName(const std::string& role);

    std::string targetPath;
    Options options;
    FileLocation location;
    ReplaceWay way = ReplaceWay::None;
    bool done = false;

    UniqueFd target;  // the old file, for reading (and its metadata)
    struct stat targetInfo {};
    bool targetExists = false;

    UniqueFd output;      // where the new bytes go: the new file, or the target for writing
    std::string newName;  // the new file's name in the folder once it has one
    bool wroteInPlace = false;
    bool wroteNew = false;  // anything written into the new file yet
    std::uint64_t devicePosition = 0;

    UniqueFd backup;          // the copy of the old bytes during an in-place write
    UniqueFd backupFolderFd;  // the folder holding it
    std::string backupName;
    std::string backupPath;
    std::uint64_t oldLength = 0;

    std::unique_ptr<SignalDeferral> deferral;
    std::string error;
    int errorNumber = 0;
    std::string keptAt;
    bool targetTouched = false;
    std::string warning;
    FileIdentity committed;
};

// Replaces the file at `target` with `bytes` in one go. False with the reason in `error`.
bool ReplaceFileContent(const std::string& target, const std::string& bytes,
                        const CFileReplacer::Options& options, std::string& error);

}  // namespace afx
