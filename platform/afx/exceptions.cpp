/*
 * Turns the causes held by exception objects into sentences for the user, and throws and reports
 * those exceptions. GetErrorMessage, ReportError and what all take their text from the virtual
 * MessageText, so a class changes its wording in one place. The AfxThrow functions throw by value:
 * a handler catches by reference and has no object to delete. Message boxes pass through one
 * replaceable handler shared by the whole program.
 */
#include "platform/afx/exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/win/dialog.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {

// Null selects PlainMessageBox, so passing null to AfxSetMessageBoxHandler brings the default
// back.
AfxMessageBoxHandler messageBoxHandler = nullptr;

int PlainMessageBox(LPCSTR text, UINT type) { return MessageBoxA(nullptr, text, nullptr, type); }

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The texts are sentence fragments: MessageText puts them after a colon and adds the full stop, so
// they start in lower case and have no end mark.
const char* FileCauseText(int cause) {
    switch (cause) {
    case CFileException::fileNotFound: return "it was not found";
    case CFileException::badPath: return "the path is not valid";
    case CFileException::tooManyOpenFiles: return "too many files are open";
    case CFileException::accessDenied: return "access was denied";
    case CFileException::invalidFile: return "the file is not valid";
    case CFileException::removeCurrentDir: return "the current folder cannot be removed";
    case CFileException::directoryFull: return "the folder is full";
    case CFileException::badSeek: return "the file position could not be set";
    case CFileException::hardIO: return "a hardware error occurred";
    case CFileException::sharingViolation: return "it is in use by another program";
    case CFileException::lockViolation: return "a locked region could not be accessed";
    case CFileException::diskFull: return "the disk is full";
    case CFileException::endOfFile: return "its end was reached unexpectedly";
    // Also reached for the causes none and generic, which have no case of their own.
    default: return "an unexpected error occurred";
    }
}

const char* ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::readOnly: return "it was opened for reading and cannot be written";
    case CArchiveException::writeOnly: return "it was opened for writing and cannot be read";
    case CArchiveException::endOfFile: return "its end was reached unexpectedly";
    // These three causes share one text, so the message does not tell them apart.
    case CArchiveException::badIndex:
    case CArchiveException::badClass:
    case CArchiveException::badSchema: return "its contents are not in the expected format";
    default: return "an unexpected error occurred";
    }
}

}  // namespace

bool CException::GetErrorMessage(LPSTR buffer, UINT bufferSize, UINT* helpContext) const {
    // The help context is optional, and no topic is ever supplied: a caller that passes a pointer
    // gets 0.
    if (helpContext != nullptr) {
        *helpContext = 0;
    }
    const std::string text = MessageText();
    if (buffer != nullptr && bufferSize > 0) {
        // Copies at most bufferSize - 1 characters to leave room for the terminator: a size of 10
        // turns "There is not enough memory." into the 9 characters "There is ". The test for a
        // size above 0 keeps the unsigned subtraction from wrapping round to a huge count.
        const std::size_t n = std::min<std::size_t>(text.size(), bufferSize - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    // Tells whether there is a message at all, not whether it fitted into the buffer.
    return !text.empty();
}

int CException::ReportError(UINT type, UINT) const {
    const std::string text = MessageText();
    // An empty MessageText means there is nothing to tell the user: no box appears and the result
    // is 0.
    if (text.empty()) {
        return 0;
    }
    return AfxShowMessageBox(text.c_str(), type);
}

const char* CException::what() const noexcept {
    try {
        // The text is kept in the object because the caller receives a bare pointer; it stays
        // valid until the next call of what on this object or the object's end. Building the
        // string can itself throw, which would end the program in a noexcept function, so the
        // fallback is a literal that needs no memory.
        whatText = MessageText();
    } catch (...) {
        return "error";
    }
    return whatText.c_str();
}

std::string CException::MessageText() const { return "An unexpected error occurred."; }

std::string CMemoryException::MessageText() const { return "There is not enough memory."; }

std::string CResourceException::MessageText() const {
    return "A window-system resource could not be created.";
}

std::string CNotSupportedException::MessageText() const {
    return "The operation is not supported.";
}

// A null name is stored as an empty one, which MessageText answers with wording that names no
// file.
CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName != nullptr ? fileName : "") {}

// Takes errno values and groups them into the coarser causes. The finer reason is not lost when
// the caller also keeps the number in m_lOsError, because MessageText appends the system's own
// text for it.
int CFileException::OsErrorToCause(LONG osError) {
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // A folder used where a file is needed counts as denied access.
    case EISDIR: return accessDenied;
    case EBADF:
    case EINVAL: return invalidFile;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    // An exhausted quota and a file grown beyond the size limit are reported as a full disk too.
    case EFBIG: return diskFull;
    default: return generic;
    }
}

std::string CFileException::MessageText() const {
    std::string text = m_strFileName.empty() ? std::string("A file could not be accessed")
                                             : "The file " + Quoted(m_strFileName) +
                                                   " could not be accessed";
    text += ": ";
    text += FileCauseText(m_cause);
    // Zero means no system error is known, and the parentheses are left out. Cause fileNotFound
    // with ENOENT and the name a.txt gives: The file "a.txt" could not be accessed: it was not
    // found (No such file or directory).
    if (m_lOsError > 0) {
        text += " (";
        text += std::strerror(static_cast<int>(m_lOsError));
        text += ")";
    }
    text += ".";
    return text;
}

CArchiveException::CArchiveException(int cause, LPCSTR fileName)
    : m_cause(cause), m_strFileName(fileName != nullptr ? fileName : "") {}

// Works like the file version but has no system error to add: badClass without a name gives "A
// document could not be read or written: its contents are not in the expected format."
std::string CArchiveException::MessageText() const {
    std::string text = m_strFileName.empty() ? std::string("A document could not be read or written")
                                             : "The document " + Quoted(m_strFileName) +
                                                   " could not be read or written";
    return text + ": " + ArchiveCauseText(m_cause) + ".";
}

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowResourceException() { throw CResourceException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowUserException() { throw CUserException(); }
// The cause is taken as given and not derived from osError; a caller that has only an errno value
// maps it with OsErrorToCause first.
void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
    throw CFileException(cause, osError, fileName);
}
void AfxThrowArchiveException(int cause, LPCSTR fileName) {
    throw CArchiveException(cause, fileName);
}

void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) { messageBoxHandler = handler; }

int AfxShowMessageBox(LPCSTR text, UINT type) {
    // The handler is looked up at each call, so a change applies from the next box on. Its result
    // is returned as the user's answer, so a replacement must return a button id that fits the
    // type.
    return (messageBoxHandler != nullptr ? messageBoxHandler : PlainMessageBox)(text, type);
}
