#include "platform/afx/doc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/afx/app.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/file.h"
#include "platform/afx/file_replacer.h"
#include "platform/afx/frame.h"
#include "platform/afx/huge_pages.h"
#include "platform/afx/memfile.h"
#include "platform/afx/prompt.h"
#include "platform/afx/sliced_work.h"
#include "platform/afx/view.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace afx {

namespace {

constexpr const char* TOO_LARGE = "The file is 4 GB or larger, which is more than can be held.";

// A document file opened and checked beforehand, read in place: Serialize reads straight
// from the disk, so loading keeps no copy of the file's bytes in memory. With `work`, a large
// read goes in slices between which the windows paint and the user may stop it (a
// CUserException out of Read).
class DescriptorFile final : public CFile {
public:
    DescriptorFile(int descriptor, std::uint64_t size, std::string name, CSlicedWork* sliced = nullptr)
        : fd(descriptor), length(size), fileName(std::move(name)), work(sliced) {}

    UINT Read(void* buffer, UINT count) override {
        auto* out = static_cast<char*>(buffer);
        UINT done = 0;
        while (done < count) {
            if (work && !work->Continue(position + done, length)) AfxThrowUserException();
            UINT slice = work ? static_cast<UINT>(std::min<std::uint64_t>(count - done, SLICE_BYTES)) : count - done;
            if (work) {
                slice = static_cast<UINT>(hugePages.SliceBytes(out + done, slice));
                hugePages.BeforeSlice(out + done, slice);
            }
            const ssize_t n = ::read(fd, out + done, slice);
            if (work) hugePages.AfterSlice();
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(errno);
            }
            if (n == 0) break;
            done += static_cast<UINT>(n);
        }
        position += done;
        return done;
    }
    void Write(const void*, UINT) override { Fail(EBADF); }
    void Flush() override {}
    std::uint64_t Seek(std::int64_t offset, UINT from) override {
        const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
        const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence);
        if (at < 0) Fail(errno);
        position = static_cast<std::uint64_t>(at);
        return position;
    }
    std::uint64_t GetPosition() const override { return position; }
    std::uint64_t GetLength() const override { return length; }
    void SetLength(std::uint64_t) override { Fail(EBADF); }
    void Close() override {}  // the descriptor belongs to the caller
    void Abort() override {}

private:
    [[noreturn]] void Fail(int error) const {
        AfxThrowFileException(CFileException::OsErrorToCause(error), error, fileName.c_str());
    }

    int fd;
    std::uint64_t length;
    std::string fileName;
    CSlicedWork* work;
    CHugePageAdvisor hugePages;  // for the memory a sliced read fills
    std::uint64_t position = 0;
};

// Reads what is left of an open file to its end; false with the reason on failure.
bool ReadToEnd(int fd, std::string& bytes, std::string& reason) {
    try {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                reason = std::strerror(errno);
                return false;
            }
            if (n == 0) return true;
            if (bytes.size() + static_cast<std::size_t>(n) >= MAX_DOCUMENT_BYTES) {
                reason = TOO_LARGE;
                return false;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        reason = "There is not enough memory to hold it.";
    }
    return false;
}

// Opens a file for reading as a document; -1 with the reason when it cannot be one.
int OpenDocumentFileDescriptor(const std::string& path, struct stat& info, std::string& reason) {
    // Not blocking: opening a pipe with no writer would otherwise wait for ever.
    const int fd = OpenPath(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = "It is a folder, not a file.";
    } else if (!S_ISREG(info.st_mode)) {
        reason = "It is not a regular file (a device, pipe or socket).";
    } else if (static_cast<std::uint64_t>(info.st_size) >= MAX_DOCUMENT_BYTES) {
        reason = TOO_LARGE;
    } else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        reason = std::strerror(errno);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

// The new content of a file being saved, as the file object Serialize writes to: each write
// goes to the replacer at the position reached, and a failure raises the framework's file
// exception. With `changed`, the new file starts as the old one and only the bytes in those
// ranges are written. A large write goes in slices between which the windows paint and the
// user may stop it (a CUserException).
class ReplacementFile final : public CFile {
public:
    ReplacementFile(CFileReplacer& target, std::string name, const std::vector<ByteRange>* changed,
                    CSlicedWork& sliced)
        : replacer(target), fileName(std::move(name)), ranges(changed), work(sliced) {}

    UINT Read(void*, UINT) override { Fail(EBADF); }
    void Write(const void* buffer, UINT count) override {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        const std::uint64_t end = position + count;
        if (ranges == nullptr) {
            WritePart(bytes, position, end);
        } else {
            for (const ByteRange& r : *ranges) {
                const std::uint64_t from = std::max(r.first, position);
                const std::uint64_t to = std::min(r.end, end);
                if (from < to) WritePart(bytes + (from - position), from, to);
            }
        }
        position = end;
        length = std::max(length, position);
    }
    void Flush() override {}
    std::uint64_t Seek(std::int64_t offset, UINT from) override {
        const std::int64_t base = from == current ? static_cast<std::int64_t>(position)
                                  : from == end   ? static_cast<std::int64_t>(length)
                                                  : 0;
        if (offset < -base) Fail(EINVAL);
        position = static_cast<std::uint64_t>(base + offset);
        return position;
    }
    std::uint64_t GetPosition() const override { return position; }
    std::uint64_t GetLength() const override { return length; }
    void SetLength(std::uint64_t newLength) override { length = newLength; }
    void Close() override {}
    void Abort() override {}

private:
    [[noreturn]] void Fail(int error) const {
        AfxThrowFileException(CFileException::OsErrorToCause(error), error, fileName.c_str());
    }

    // Bytes [from, to) of the new content.
    void WritePart(const std::uint8_t* bytes, std::uint64_t from, std::uint64_t to) {
        const bool sliced = to - from > SLICE_BYTES;
        for (std::uint64_t at = from; at < to;) {
            if (sliced && !work.Continue(at - from, to - from)) AfxThrowUserException();
            const std::uint64_t n = sliced ? std::min(to - at, SLICE_BYTES) : to - at;
            if (!replacer.Write(at, bytes + (at - from), static_cast<std::size_t>(n))) Fail(replacer.ErrorNumber());
            at += n;
        }
    }

    CFileReplacer& replacer;
    std::string fileName;
    const std::vector<ByteRange>* ranges;
    CSlicedWork& work;
    std::uint64_t position = 0;
    std::uint64_t length = 0;
};

// A path as the document keeps it: absolute and without "." or ".." steps.
std::string NormalizedPath(const char* pathName) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(pathName, ec);
    return ec ? std::string(pathName) : absolute.lexically_normal().string();
}

}  // namespace

bool CheckDocumentFile(const std::string& path, std::string& reason) {
    struct stat info {};
    const UniqueFd fd(OpenDocumentFileDescriptor(path, info, reason));
    return fd.IsOpen();
}

}  // namespace afx

CDocument::CDocument() = default;

CDocument::~CDocument() {
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
    m_strTitle = title;
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
            frame->OnUpdateFrameTitle(TRUE);
        }
    }
}

void CDocument::SetPathName(LPCSTR pathName, BOOL addToMru) {
    const std::string full = afx::NormalizedPath(pathName);
    m_strPathName = full.c_str();
    SetTitle(std::filesystem::path(full).filename().string().c_str());
    if (addToMru) {
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(BOOL modified) { m_bModified = modified; }

void CDocument::AddView(CView* view) {
    if (std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    std::erase(m_viewList, view);
    view->m_pDocument = nullptr;
    // A document without views has nothing left to show it; it closes itself.
    if (m_viewList.empty() && m_bAutoDelete && !closing) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    for (CView* view : std::vector<CView*>(m_viewList)) {
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::DeleteContents() {}

bool CDocument::GetChangedRanges(std::vector<afx::ByteRange>& ranges) {
    ranges.clear();
    return false;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    diskIdentity = {};
    contentsBase = {};
    declinedIdentity = {};
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR pathName) {
    std::string reason;
    struct stat info {};
    const afx::UniqueFd fd(afx::OpenDocumentFileDescriptor(pathName, info, reason));
    if (!fd) {
        ReportSaveLoadException(pathName, nullptr, FALSE, reason);
        return FALSE;
    }
    bool loaded = false;
    loadStopped = false;
    if (info.st_size > 0) {
        // A large file is read in slices, showing its progress, and Esc stops it.
        const auto size = static_cast<std::uint64_t>(info.st_size);
        std::optional<afx::CSlicedWork> work;
        if (size > afx::SLICE_BYTES) work.emplace("Loading");
        afx::DescriptorFile file(fd.Get(), size, pathName, work ? &*work : nullptr);
        loaded = LoadFrom(file, pathName, reason);
        loadStopped = !loaded && work && work->Stopped();
    } else {
        // A size of 0 may be no size at all (files the system makes up as they are read):
        // such a file is read to its end first.
        std::string bytes;
        if (afx::ReadToEnd(fd.Get(), bytes, reason)) {
            afx::MemoryFile file(std::move(bytes), pathName);
            loaded = LoadFrom(file, pathName, reason);
        }
    }
    if (!loaded) {
        // Stopped by the user: nothing went wrong, and the document is as it was.
        if (!loadStopped) ReportSaveLoadException(pathName, nullptr, FALSE, reason);
        return FALSE;
    }
    // The file as it was read: what a later change on disk is told from.
    diskIdentity = afx::IdentityOf(info);
    contentsBase = diskIdentity;
    declinedIdentity = {};
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR pathName) {
    afx::FileIdentity expected;
    if (!MayOverwrite(pathName, expected)) return FALSE;
    std::string reason;
    if (!StoreToFile(pathName, expected.exists ? &expected : nullptr, reason)) {
        // Stopped by the user: the file is as it was, and nothing went wrong.
        if (!saveStopped) ReportSaveLoadException(pathName, nullptr, TRUE, reason);
        return FALSE;
    }
    // The bytes as they are now are that file's: what the next save tells changes from.
    contentsBase = savedIdentity;
    if (IsOwnPath(pathName)) {
        diskIdentity = savedIdentity;
        declinedIdentity = {};
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool CDocument::IsOwnPath(LPCSTR pathName) const {
    return pathName != nullptr && !m_strPathName.IsEmpty() &&
           afx::NormalizedPath(pathName) == m_strPathName.str();
}

bool CDocument::MayOverwrite(LPCSTR pathName, afx::FileIdentity& expected) {
    expected = {};
    if (!IsOwnPath(pathName) || !diskIdentity.exists) return true;
    const afx::FileIdentity now = afx::IdentityOfPath(pathName);
    if (!now.exists) return true;  // nothing there to overwrite: the save puts the file back
    if (now != diskIdentity) {
        const std::string question =
            m_strPathName.str() + " has been changed on disk since it was opened. Overwrite it with this document?";
        askingAboutDisk = true;
        const int answer = afx::ShowMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION);
        askingAboutDisk = false;
        if (answer != IDYES) return false;
    }
    expected = now;
    return true;
}

void CDocument::CheckChangesOnDisk() {
    if (askingAboutDisk || m_strPathName.IsEmpty() || !diskIdentity.exists) return;
    const afx::FileIdentity now = afx::IdentityOfPath(m_strPathName.str());
    // A file that is gone cannot be reloaded; saving puts it back.
    if (!now.exists || now == diskIdentity || now == declinedIdentity) return;
    std::string question = m_strPathName.str() + " has been changed on disk by another program. Reload it?";
    if (IsModified()) question += "\nThe unsaved changes in this document would be lost.";
    askingAboutDisk = true;
    const UINT icon = IsModified() ? MB_ICONEXCLAMATION : MB_ICONQUESTION;
    const int answer = afx::ShowMessageBox(question, MB_YESNO | icon);
    askingAboutDisk = false;
    // Asked once for each change: a declined one is not offered again, nor one that could
    // not be read.
    declinedIdentity = now;
    if (answer != IDYES) return;
    const CString path = m_strPathName;
    if (OnOpenDocument(path)) RebindViews();
}

bool CDocument::StoreToFile(LPCSTR pathName, const afx::FileIdentity* expected, std::string& reason) {
    // Serialize writes straight into the replacer, which makes the new bytes the file's only
    // once everything is written and on the disk; on any failure the target is as it was.
    failedSaveChangedFile = false;
    saveStopped = false;  // a save that fails before it starts was not stopped either
    oldBytesKeptBySave = 0;
    afx::CFileReplacer::Options options;
    if (expected) options.expected = *expected;
    if (const CWinApp* app = AfxGetApp(); app && app->m_pszAppName && *app->m_pszAppName) {
        options.backupFolder = afx::CacheDirectory() / app->m_pszAppName;
    }
    afx::CFileReplacer replacer(pathName, options);
    if (!replacer.Begin()) {
        reason = replacer.Error();
        return false;
    }
    // Into the very file the document last loaded or saved, unchanged since: only what was
    // changed is written, where the new file can start as the old one. Past the old end
    // everything is new.
    std::vector<afx::ByteRange> changed;
    const bool onlyChanged = expected != nullptr && contentsBase.exists && *expected == contentsBase &&
                             GetChangedRanges(changed) && replacer.StartFromOldContent();
    if (onlyChanged) {
        changed.push_back({expected->size, UINT64_MAX});
        // In place, the old bytes of all the changed ranges are kept at once.
        if (!replacer.AnnounceWrites(changed)) {
            reason = replacer.Error();
            return false;
        }
    }
    afx::CSlicedWork work("Saving");
    bool saved = false;
    try {
        afx::ReplacementFile file(replacer, pathName, onlyChanged ? &changed : nullptr, work);
        CArchive archive(&file, CArchive::store);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
        saved = replacer.Commit(file.GetLength());
    } catch (const CException& e) {
        replacer.Abandon();
        reason = e.what();
    } catch (const std::bad_alloc&) {
        replacer.Abandon();
        reason = "There is not enough memory.";
    }
    saveStopped = work.Stopped();
    oldBytesKeptBySave = replacer.OldBytesKept();
    if (saved) {
        savedIdentity = replacer.Committed();
        if (!replacer.Warning().empty()) {
            const std::string text = "\"" + std::string(pathName) + "\" was saved, but not quite safely.\n";
            afx::ShowMessageBox(text + replacer.Warning(), MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    }
    // The replacer's reason is the system's; the file exception would only repeat the name.
    if (!replacer.Error().empty()) reason = replacer.Error();
    failedSaveChangedFile = replacer.TargetTouched();
    if (const afx::FileIdentity& back = replacer.Restored(); back.exists && expected != nullptr) {
        // Written in place and undone: the file holds what it held, only its change time is
        // new, which is no change on disk to ask about.
        if (diskIdentity == *expected) diskIdentity = back;
        if (contentsBase == *expected) contentsBase = back;
    }
    if (!replacer.OldContentKeptAt().empty()) {
        reason += "\nThe file may now be incomplete. " + replacer.OldContentKeptMessage();
    }
    return false;
}

bool CDocument::StoreToBytes(std::string& bytes, LPCSTR pathName, std::string& reason) {
    try {
        afx::MemoryFile file({}, pathName ? pathName : "");
        CArchive archive(&file, CArchive::store);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
        bytes = file.TakeBytes();
        return true;
    } catch (const CException& e) {
        reason = e.what();
    } catch (const std::bad_alloc&) {
        reason = "There is not enough memory.";
    }
    return false;
}

bool CDocument::LoadFrom(CFile& file, LPCSTR pathName, std::string& reason) {
    // Serialize from the file; false with the reason.
    const auto load = [&](bool clearFirst) {
        try {
            CArchive archive(&file, CArchive::load);
            archive.m_pDocument = this;
            if (clearFirst) DeleteContents();
            Serialize(archive);
            archive.Close();
            return true;
        } catch (const CException& e) {
            reason = e.what();
        } catch (const std::bad_alloc&) {
            reason = "There is not enough memory to hold it.";
        }
        return false;
    };
    // Nothing to copy beforehand or to put back: a failed load has changed nothing.
    if (KeepsContentsUntilLoaded()) return load(false);
    // The document's own contents, to put back if the new ones cannot be loaded.
    std::string previous;
    std::string ignored;
    const bool havePrevious = StoreToBytes(previous, pathName, ignored);
    const BOOL wasModified = m_bModified;
    if (load(true)) return true;
    if (havePrevious) {
        try {
            afx::MemoryFile earlier(std::move(previous), pathName ? pathName : "");
            CArchive archive(&earlier, CArchive::load);
            archive.m_pDocument = this;
            DeleteContents();
            Serialize(archive);
            archive.Close();
        } catch (...) {
            // Nothing better is left than what the failed restore produced.
        }
    }
    m_bModified = wasModified;
    RebindViews();
    return false;
}

void CDocument::RebindViews() {
    // The contents were replaced, so views must not keep pointers into the old ones.
    for (CView* view : std::vector<CView*>(m_viewList)) view->OnInitialUpdate();
}

void CDocument::ReportSaveLoadException(LPCSTR pathName, const CException* error, BOOL saving,
                                        const std::string& reason) {
    std::string text = saving ? "Could not save \"" : "Could not open \"";
    text += pathName ? pathName : "";
    text += "\".";
    std::string why = reason;
    if (why.empty() && error) why = error->what();
    if (!why.empty()) text += "\n" + why;
    if (saving && !failedSaveChangedFile) text += "\nThe file on disk was not changed.";
    afx::ShowMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    const CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    const std::string question = "Save changes to " + name.str() + "?";
    switch (afx::ShowMessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: return DoFileSave();
    case IDNO: return TRUE;
    default: return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* /*frame*/) { return SaveModified(); }

BOOL CDocument::DoSave(LPCSTR pathName, BOOL replace) {
    CString newName = pathName ? pathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, 0, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                           FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName)) return FALSE;
    if (replace) {
        SetPathName(newName);
        diskIdentity = savedIdentity;
        declinedIdentity = {};
    }
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    const bool untitled = m_strPathName.IsEmpty();
    const bool readOnly =
        !untitled && ::access(m_strPathName, F_OK) == 0 && ::access(m_strPathName, W_OK) != 0;
    return DoSave(untitled || readOnly ? nullptr : static_cast<LPCSTR>(m_strPathName));
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnCloseDocument() {
    if (closing) return;
    closing = true;
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    for (CFrameWnd* frame : frames) {
        if (!frame->IsDestroying()) frame->DestroyWindow();
    }
    DeleteContents();
    if (m_bAutoDelete) {
        delete this;
        return;
    }
    closing = false;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}
