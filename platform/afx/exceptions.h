// The framework's exceptions. They are thrown by value and caught by reference
// (catch (CException& e)); each is also a std::exception whose what() is the message a user
// would be shown. The framework's window procedure catches what escapes a message handler and
// reports it (see AfxSetWndProcExceptionHandler in wnd.h), so no exception crosses the window
// system.
#pragma once

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/afx/object.h"
#include "platform/win/types.h"

class CException : public CObject, public std::exception {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;

    // The message text into `buffer` (always terminated when bufferSize > 0); false when the
    // exception has no text. `helpContext` receives 0.
    virtual bool GetErrorMessage(LPSTR buffer, UINT bufferSize, UINT* helpContext = nullptr) const;
    // Shows the message in a message box (`messageId` unused; kept for the classic signature)
    // and returns the box's result.
    virtual int ReportError(UINT type = 0x10 /* MB_ICONERROR */, UINT messageId = 0) const;
    // Kept so classic code that deletes caught exceptions compiles; exceptions live by value,
    // so this does nothing.
    void Delete() {}

    const char* what() const noexcept override;

protected:
    virtual std::string MessageText() const;

private:
    mutable std::string whatText;
};

// Memory could not be allocated.
class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
protected:
    std::string MessageText() const override;
};

// A window-system resource (window class, graphic object, device context) could not be made.
class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
protected:
    std::string MessageText() const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
protected:
    std::string MessageText() const override;
};

// A file operation failed: the cause, the system's error number and the file's name.
class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr);

    // The cause that matches an errno value (ENOENT -> fileNotFound, EACCES -> accessDenied,
    // ENOSPC -> diskFull, ...); generic for anything else.
    static int OsErrorToCause(LONG osError);

    int m_cause;
    LONG m_lOsError;          // errno, or -1 when not known
    std::string m_strFileName;

protected:
    // "The file <name> could not be opened: it was not found." and the like, with the
    // system's own reason appended when the error number is known.
    std::string MessageText() const override;
};

// Loading or storing an archive failed.
class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        generic = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr);

    int m_cause;
    std::string m_strFileName;

protected:
    std::string MessageText() const override;
};

// A user-visible failure that has already been reported (CException with no message):
// AfxThrowUserException.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
protected:
    std::string MessageText() const override { return {}; }
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR fileName = nullptr);

// How ReportError shows a message. The application replaces it with its own message box
// (title of the application, owner the main window); the default is a plain MessageBoxA
// with no owner.
using AfxMessageBoxHandler = int (*)(LPCSTR text, UINT type);
void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);  // null restores the default
int AfxShowMessageBox(LPCSTR text, UINT type);

// The framework's allocator: a new T owned by the returned pointer; a failed allocation
// raises CMemoryException instead of std::bad_alloc.
template <class T, class... Args>
std::unique_ptr<T> AfxMakeUnique(Args&&... args) {
    try {
        return std::make_unique<T>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}
