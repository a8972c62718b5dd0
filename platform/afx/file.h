// CFile: a file opened for reading and/or writing, and CArchive, a stream of raw bytes over a
// CFile for a document's Serialize. Failures raise CFileException carrying the cause, the
// system's error number and the file's name (Open with an exception object reports instead).
// Files are always binary; the share modes are accepted and not enforced (nothing on the
// desktop locks files against other programs).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/afx/exceptions.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,      // create, or truncate an existing file
        modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's contents
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or raises CFileException.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;  // closes without raising
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; on failure returns FALSE and, when pError is given, fills it with the
    // cause, the error number and the name. A file already open is closed first.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read (fewer at the end of the file, 0 there); raises on a read error.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or raises (diskFull, accessDenied, ...).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual std::uint64_t Seek(std::int64_t lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t newLength);
    // Closes the file; raises when writing what was buffered fails.
    virtual void Close();
    // Closes the file and ignores every error.
    virtual void Abort();

    bool IsOpen() const { return stream != nullptr; }
    CString GetFileName() const;  // the last path component
    CString GetFilePath() const { return CString(path); }

private:
    [[noreturn]] void ThrowFromErrno(int cause = -1) const;
    std::FILE* stream = nullptr;
    std::string path;
};

class CDocument;  // application framework

// Raw bytes over a CFile, unbuffered (the buffer size and buffer arguments are accepted and
// not used). Read gives fewer bytes only at the end of the file; Write raises
// CArchiveException in a loading archive and the file's exception on a failed write. The
// file stays open after Close; the owner closes it.
class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();  // flushes a storing archive unless closed or aborted; never raises
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (mode & load) != 0; }
    BOOL IsStoring() const { return (mode & load) == 0; }
    CFile* GetFile() const { return file; }

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();  // flushes; the archive can then not be used
    void Abort();  // closes without flushing or raising

    CDocument* m_pDocument = nullptr;  // the document being serialised, for its own use

private:
    CFile* file;
    UINT mode;
    bool closed = false;
};
