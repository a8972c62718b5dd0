// The open and save dialogs, answered by the host's file chooser.
#include <cstring>
#include <string>

#include "platform/win/desktop.h"
#include "platform/win/filedlg.h"
#include "platform/win/internal/state.h"
#include "platform/win/window.h"

using namespace win::internal;

namespace {

// Runs the host's file chooser for both dialogs and writes the answer into the caller's structure.
// ChooseFile builds the request, keeps the owner's top-level window disabled during the call, then
// works out the extension and fills in path, offsets and title. Bad arguments, a cancelled chooser
// and a path that does not fit all return FALSE before any of the caller's fields is written.
BOOL ChooseFile(OPENFILENAMEA* ofn, host::FileDialogKind kind) {
    if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        return FALSE;
    }
    DesktopState& s = State();
    host::FileDialogRequest request;
    request.kind = kind;
    request.owner = win::SurfaceOf(TopLevelOf(ofn->hwndOwner));
    request.title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : (kind == host::FileDialogKind::Open ? "Open" : "Save As");
    // The length is bounded by nMaxFile, so a buffer without a terminating zero is not read past
    // its end.
    std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    if (ofn->lpstrInitialDir != nullptr && ofn->lpstrInitialDir[0] != '\0' && (initial.empty() || initial[0] != '/')) {
        std::string dir = ofn->lpstrInitialDir;
        if (dir.back() != '/') dir += '/';
        // "/docs" and "a.txt" become "/docs/a.txt"; a name that already starts with a slash skips
        // this step.
        initial = dir + initial;
    }
    request.initialPath = initial;

    // The owner takes no input while the chooser is up, as with any modal dialog.
    const HWND owner = TopLevelOf(ofn->hwndOwner);
    // An owner that was disabled beforehand must stay so afterwards, hence the note of its state.
    const bool disable = owner != nullptr && IsWindowEnabled(owner) != FALSE;
    if (disable) EnableWindow(owner, FALSE);
    std::optional<std::string> chosen = s.host->ChooseFile(request);
    // The owner may have been destroyed while the chooser was up.
    if (disable && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (!chosen || chosen->empty()) {
        return FALSE;
    }
    std::string path = *chosen;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.find_last_of('.');
    // A dot in a directory name is no extension: in "/a.b/file" the dot is at 2 and the name
    // starts at 5.
    if (dot == std::string::npos || dot < nameStart) {
        dot = std::string::npos;
    }
    if (kind == host::FileDialogKind::Save && dot == std::string::npos && ofn->lpstrDefExt != nullptr &&
        ofn->lpstrDefExt[0] != '\0') {
        // "/a/note" with "txt" puts the dot at 7, giving "/a/note.txt" and an extension offset of
        // 8.
        dot = path.size();
        path += '.';
        path += ofn->lpstrDefExt;
    }
    if (path.size() + 1 > ofn->nMaxFile) {
        return FALSE;  // does not fit: never hand back a truncated path
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    ofn->nFileOffset = static_cast<WORD>(nameStart);
    // Without an extension the offset points at the terminating zero and reads as an empty string.
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : dot + 1);
    if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
        const std::string title = path.substr(nameStart);
        const std::size_t n = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return ChooseFile(ofn, host::FileDialogKind::Open); }

BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return ChooseFile(ofn, host::FileDialogKind::Save); }
