/*
 * Gives buffered binary file access over POSIX descriptors and C stdio, plus an archive layer that
 * checks direction and passes bytes straight through. Open turns the framework's flags into a
 * descriptor, rejects folders and wraps the rest in `stream`, which the other operations share;
 * null means no file is open. ThrowFromErrno reads errno, so nothing that could change it may come
 * between a failing call and that one. CArchive borrows its CFile, which must outlive it.
 */
#include "platform/afx/file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {
// Open flags and stdio mode for the framework's open modes.
struct Access {
    int flags;
    const char* mode;
};

// For modeCreate | modeWrite (0x1001), rw is 1 and the result is O_WRONLY | O_CREAT | O_TRUNC with
// "wb"; adding modeNoTruncate leaves O_TRUNC out. Truncation rests on these flags alone, since
// fdopen, unlike fopen, does not truncate for a "w" mode.
Access AccessFor(UINT nOpenFlags) {
    const UINT rw = nOpenFlags & 0x3;
    Access a{O_RDONLY, "rb"};
    if (rw == CFile::modeWrite) {
        a = {O_WRONLY, "wb"};
    } else if (rw == CFile::modeReadWrite) {
        a = {O_RDWR, "r+b"};
    }
    if ((nOpenFlags & CFile::modeCreate) != 0) {
        a.flags |= O_CREAT;
        if ((nOpenFlags & CFile::modeNoTruncate) == 0) {
            a.flags |= O_TRUNC;
        }
    }
    return a;
}
}  // namespace

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) {
        throw error;
    }
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    const std::string name = lpszFileName != nullptr ? lpszFileName : "";
    auto fail = [&](int osError) {
        if (pError != nullptr) {
            *pError = CFileException(CFileException::OsErrorToCause(osError), osError, name.c_str());
        }
        return FALSE;
    };
    if (name.empty()) {
        return fail(ENOENT);
    }
    const Access access = AccessFor(nOpenFlags);
    const int fd = ::open(name.c_str(), access.flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fail(errno);
    }
    // A folder opens for reading without an error, so it is caught here. `info` starts zeroed:
    // when fstat itself fails, S_ISDIR is false and errno is reported.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(error);
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it must still be
    // closed by hand, after errno is saved.
    stream = ::fdopen(fd, access.mode);
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    path = name;
    return TRUE;
}

// A negative cause means that errno decides it: ENOSPC becomes diskFull. Seek passes badSeek
// instead, and the error number still goes along.
void CFile::ThrowFromErrno(int cause) const {
    const int error = errno;
    AfxThrowFileException(cause >= 0 ? cause : CFileException::OsErrorToCause(error), error,
                          path.c_str());
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (stream == nullptr) {
        AfxThrowFileException(CFileException::invalidFile, -1, path.c_str());
    }
    if (nCount == 0) {
        return 0;
    }
    errno = 0;
    const std::size_t n = std::fread(lpBuf, 1, nCount, stream);
    // A short count alone is the end of the file; only the stream's error flag makes it a failure.
    // The flag is cleared so that a later read is judged on its own.
    if (n < nCount && std::ferror(stream)) {
        std::clearerr(stream);
        ThrowFromErrno();
    }
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (stream == nullptr) {
        AfxThrowFileException(CFileException::invalidFile, -1, path.c_str());
    }
    if (nCount == 0) {
        return;
    }
    // A large block goes out in pieces, and each piece is sent on its way to the disk at
    // once: a save that then waits for the disk (flush, fsync) finds most of the work done,
    // the copying into the cache and the disk's writing having overlapped.
    constexpr UINT PIECE = 16u << 20;
    const auto fail = [this] {
        std::clearerr(stream);
        // A short write that left errno at 0 is reported as diskFull; otherwise errno decides.
        // Resetting errno before each call keeps an older error out of this choice.
        ThrowFromErrno(errno == 0 ? CFileException::diskFull : -1);
    };
    const auto* bytes = static_cast<const std::uint8_t*>(lpBuf);
    for (UINT done = 0; done < nCount;) {
        // Comparing what is left, not done + PIECE, cannot overflow UINT. A 40 MiB block goes out
        // as 16, 16 and 8 MiB; one of at most 16 MiB is a single piece with `at` = -1 and is not
        // flushed here.
        const UINT piece = nCount - done > PIECE ? PIECE : nCount - done;
        const off_t at = nCount > PIECE ? ::ftello(stream) : -1;
        errno = 0;
        if (std::fwrite(bytes + done, 1, piece, stream) < piece) fail();
        done += piece;
        if (at >= 0) {
            errno = 0;
            if (std::fflush(stream) != 0) fail();
            // Only a hint: the data is written either way.
            ::sync_file_range(::fileno(stream), at, static_cast<off_t>(piece), SYNC_FILE_RANGE_WRITE);
        }
    }
}

void CFile::Flush() {
    if (stream != nullptr && std::fflush(stream) != 0) {
        ThrowFromErrno();
    }
}

std::uint64_t CFile::Seek(std::int64_t lOff, UINT nFrom) {
    if (stream == nullptr) {
        AfxThrowFileException(CFileException::invalidFile, -1, path.c_str());
    }
    const int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    if (::fseeko(stream, static_cast<off_t>(lOff), whence) != 0) {
        ThrowFromErrno(CFileException::badSeek);
    }
    return GetPosition();
}

std::uint64_t CFile::GetPosition() const {
    if (stream == nullptr) {
        AfxThrowFileException(CFileException::invalidFile, -1, path.c_str());
    }
    const off_t pos = ::ftello(stream);
    if (pos < 0) {
        ThrowFromErrno(CFileException::badSeek);
    }
    return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetLength() const {
    if (stream == nullptr) {
        AfxThrowFileException(CFileException::invalidFile, -1, path.c_str());
    }
    // Buffered writes count: they are part of the file's length.
    if (std::fflush(stream) != 0) {
        ThrowFromErrno();
    }
    struct stat info {};
    if (::fstat(::fileno(stream), &info) != 0) {
        ThrowFromErrno();
    }
    return static_cast<std::uint64_t>(info.st_size);
}

void CFile::SetLength(std::uint64_t newLength) {
    // Bytes still in stdio's buffer must reach the file before it is cut; written later, they
    // could lengthen it again.
    Flush();
    if (stream == nullptr || ::ftruncate(::fileno(stream), static_cast<off_t>(newLength)) != 0) {
        ThrowFromErrno();
    }
}

void CFile::Close() {
    if (stream == nullptr) {
        return;
    }
    std::FILE* closing = stream;
    // fclose ends the stream even when it fails, so the member is cleared first, or the destructor
    // would close it twice. `path` goes only after success, because the exception needs the name.
    stream = nullptr;
    errno = 0;
    if (std::fclose(closing) != 0) {
        ThrowFromErrno();
    }
    path.clear();
}

void CFile::Abort() {
    if (stream != nullptr) {
        std::fclose(stream);
        stream = nullptr;
    }
    path.clear();
}

CString CFile::GetFileName() const {
    const std::size_t slash = path.find_last_of('/');
    return CString(slash == std::string::npos ? path : path.substr(slash + 1));
}

// --- CArchive --------------------------------------------------------------------------------

CArchive::CArchive(CFile* pFile, UINT nMode, int, void*) : file(pFile), mode(nMode) {}

CArchive::~CArchive() {
    if (!closed && IsStoring() && (mode & bNoFlushOnDelete) == 0) {
        try {
            Flush();
        } catch (...) {
            // Destruction cannot report; a caller that cares calls Close.
        }
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (closed || file == nullptr) {
        AfxThrowArchiveException(CArchiveException::generic);
    }
    if (IsStoring()) {
        AfxThrowArchiveException(CArchiveException::writeOnly, file->GetFilePath());
    }
    return file->Read(lpBuf, nMax);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (closed || file == nullptr) {
        AfxThrowArchiveException(CArchiveException::generic);
    }
    if (IsLoading()) {
        AfxThrowArchiveException(CArchiveException::readOnly, file->GetFilePath());
    }
    file->Write(lpBuf, nMax);
}

void CArchive::Flush() {
    if (!closed && file != nullptr && IsStoring()) {
        file->Flush();
    }
}

void CArchive::Close() {
    // Flush comes first because it does nothing once `closed` is set. If it raises, `closed` stays
    // false and the destructor may flush once more, dropping the error.
    Flush();
    closed = true;
}

void CArchive::Abort() { closed = true; }
