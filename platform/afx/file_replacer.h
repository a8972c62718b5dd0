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
// written into the file itself instead. Before a byte of the file is overwritten its old value
// is kept in a file beside it (or, when the folder is read-only, in the backup folder) and
// synced, and that file is removed once the new bytes are on disk. A whole new content keeps a
// copy of the whole old file; a caller that writes only the changed ranges keeps only the old
// bytes of those ranges, the old length and any tail cut off (a patch file, see below), so
// that a one-byte save of a large file writes a few bytes twice and no more. A failure puts
// the old bytes and length back; only if that fails too, the kept file stays and the error
// says where it is and how it gives the old file back.
//
// The patch file is a few lines of text followed by records, readable and usable by a person
// with the ordinary tools:
//
//     CorvaneCtrl old bytes
//     file: PATH              (with "\" and line breaks written as "\\" and "\n")
//     length: OLD-LENGTH
//     (a few lines on how to put the bytes back)
//     end of header
//     at OFFSET, COUNT bytes, from byte POSITION of this file:
//     COUNT raw bytes, then a line break
//     ...
//
// Writing each record's bytes at its offset in the file, then setting the file's length to
// OLD-LENGTH, gives back the old file.
//
// A target that is not a regular file is refused, or, where the caller asks for it (the
// settings file as a link to /dev/null), written into and never replaced. While a replacement
// is under way, a request to end the program (SIGTERM, SIGINT, SIGHUP, SIGQUIT) waits until
// it is done or undone; with an unnamed file even SIGKILL leaves nothing behind.
//
// The content is given as writes at offsets: a whole new content is one write at 0; a caller
// that knows which bytes changed starts from the old content and writes only those ranges.
// Large writes into a new file go from the caller's memory straight to the disk where the file
// system takes that (CDirectWriter), so that saving a large document does not fill the page
// cache with a second copy of it: memory that starts on a page boundary (PageBytes) lets them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/byte_range.h"
#include "platform/afx/file_location.h"
#include "platform/afx/file_writes.h"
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
        // For tests: the error the final sync of an in-place write fails with (0: none), asked
        // once the new length is set.
        std::function<int()> inPlaceSyncError;
        // For tests: asked before each write that would go from memory straight to the disk
        // (see CDirectWriter); an error number makes it fail with it (0: none).
        std::function<int()> directWriteError;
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
    // After StartFromOldContent, for a caller that knows the ranges it will write: in place,
    // the old bytes of all of them are kept at once, with one sync, rather than as each write
    // comes. Writes outside these ranges are still kept safe. False with Error().
    bool AnnounceWrites(const std::vector<ByteRange>& ranges);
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
    // How many of the old file's bytes an in-place write kept aside before overwriting them.
    std::uint64_t OldBytesKept() const { return oldBytesKept; }
    // What to tell the user about it, naming the file and how it gives the old content back;
    // empty when nothing was kept.
    std::string OldContentKeptMessage() const;
    // Whether the target is no longer as it was although the replacement failed (another
    // program replaced it right after the rename, or an in-place write could not be undone).
    bool TargetTouched() const { return targetTouched; }
    // After a successful commit: what could not be made sure of (the folder not synced);
    // empty when all went well.
    const std::string& Warning() const { return warning; }
    // The file now at the target's name, once committed.
    const FileIdentity& Committed() const { return committed; }
    // Once an in-place write was undone: the file as it is now, holding its old bytes again
    // (with its old modification time where it may be set; its change time is new).
    const FileIdentity& Restored() const { return restored; }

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
    bool CreateBackup();
    bool SyncBackup();
    bool KeepWholeOldFile();
    // Keeps the old bytes of `ranges` (past the old end there are none) not kept yet.
    bool KeepOldRanges(const std::vector<ByteRange>& ranges);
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
    std::optional<CDirectWriter> directWriter;  // the new file's writes, when replacing
    std::string newName;  // the new file's name in the folder once it has one
    bool wroteInPlace = false;
    bool wroteNew = false;  // anything written into the new file yet
    std::uint64_t devicePosition = 0;

    // How the old bytes are kept during an in-place write.
    enum class Keeping {
        Nothing,    // nothing written yet, nor known of what will be
        WholeFile,  // a copy of the whole old file, made before the first write
        Ranges,     // a patch file of the old bytes of each range before it is written
    };
    struct KeptRange {
        std::uint64_t end = 0;       // [key, end) of the file
        std::uint64_t position = 0;  // where its old bytes are in the backup
    };

    UniqueFd backup;          // the old bytes during an in-place write
    UniqueFd backupFolderFd;  // the folder holding it
    std::string backupName;
    std::string backupPath;
    std::uint64_t oldLength = 0;
    Keeping keeping = Keeping::Nothing;
    bool backupSynced = false;        // its name has reached the disk with its folder
    std::uint64_t backupLength = 0;   // of the patch file so far
    std::uint64_t oldBytesKept = 0;
    std::map<std::uint64_t, KeptRange> keptRanges;  // by the offset in the file

    std::unique_ptr<SignalDeferral> deferral;
    std::string error;
    int errorNumber = 0;
    std::string keptAt;
    bool targetTouched = false;
    std::string warning;
    FileIdentity committed;
    FileIdentity restored;
};

// Replaces the file at `target` with `bytes` in one go. False with the reason in `error`.
bool ReplaceFileContent(const std::string& target, const std::string& bytes,
                        const CFileReplacer::Options& options, std::string& error);

}  // namespace afx
