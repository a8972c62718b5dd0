// CCorvaneBase: undo and redo of the changes to the bound bytes, the saved-state mark that a
// document's modified flag follows, and the Undo and Redo commands with their menu states.
#include <string>

#include "control/CorvaneBase.h"
#include "platform/afx/exceptions.h"

namespace {

using corvane::EditKind;

constexpr const char* CANNOT_UNDO_TEXT =
    "This change is too large to be undone. It is made, but it and the changes before it "
    "cannot be undone.";

// A menu item's text for the next step of the history: "&Undo Typing\tCtrl+Z". What follows
// the tab (the shortcut the menu shows) stays as the menu has it.
void NameMenuItem(CCmdUI* cmdUI, const char* verb, EditKind kind) {
    if (cmdUI->m_pMenu == nullptr) {
        return;
    }
    CString current;
    cmdUI->m_pMenu->GetMenuString(cmdUI->m_nIndex, current, MF_BYPOSITION);
    std::string text = verb;
    if (kind == EditKind::Typing) {
        text += " Typing";
    } else if (kind == EditKind::Paste) {
        text += " Paste";
    }
    const int tab = current.Find('\t');
    if (tab >= 0) {
        text += current.Mid(tab).str();
    }
    if (text != current.str()) {
        cmdUI->SetText(text.c_str());
    }
}

}  // namespace

corvane::EditPlace CCorvaneBase::CurrentPlace() const {
    return {caretAddress, caretOnHighNibble, selectionBegin, selectionEnd, selectionAnchor};
}

bool CCorvaneBase::KeepForUndo(EditKind kind, std::uint32_t first, std::uint32_t count) {
    const bool kept = kind == EditKind::Typing ? history.RecordTyped(data, first, CurrentPlace())
                                               : history.Record(kind, data, first, count, CurrentPlace());
    if (!kept && history.Limit() > 0) {
        AfxShowMessageBox(CANNOT_UNDO_TEXT, MB_OK | MB_ICONEXCLAMATION);
    }
    return kept;
}

bool CCorvaneBase::CanUndo() const {
    return data != nullptr && !readOnly && history.CanUndo();
}

bool CCorvaneBase::CanRedo() const {
    return data != nullptr && !readOnly && history.CanRedo();
}

bool CCorvaneBase::Undo() { return CanUndo() && ShowUndone(true); }

bool CCorvaneBase::Redo() { return CanRedo() && ShowUndone(false); }

bool CCorvaneBase::ShowUndone(bool back) {
    AddressRange range;
    corvane::EditPlace place;
    if (!(back ? history.Undo(data, dataLength, range, place)
               : history.Redo(data, dataLength, range, place))) {
        return false;
    }
    selectionBegin = place.selectionBegin;
    selectionEnd = place.selectionEnd;
    selectionAnchor = place.selectionAnchor;
    // As much of the change as fits, then the caret, which may lie outside a tall change.
    ScrollIntoView(range.first, range.last, false);
    ScrollIntoView(place.caretAddress, place.caretAddress, false);
    InvalidateAll();
    PlaceCaret(place.caretAddress, place.caretOnHighNibble);
    SendNotification(EN_CHANGE);
    return true;
}

void CCorvaneBase::MarkSaved() { history.MarkSaved(); }

bool CCorvaneBase::IsAtSavedState() const { return history.AtSavedState(); }

bool CCorvaneBase::GetChangedSinceSaved(std::vector<AddressRange>& ranges) const {
    return history.ChangedSinceSaved(ranges);
}

void CCorvaneBase::SetUndoLimit(std::size_t bytes) { history.SetLimit(bytes); }

void CCorvaneBase::CmdUndo() { Undo(); }

void CCorvaneBase::CmdRedo() { Redo(); }

void CCorvaneBase::OnUpdateUndo(CCmdUI* cmdUI) {
    cmdUI->Enable(CanUndo());
    NameMenuItem(cmdUI, "&Undo", CanUndo() ? history.NextUndoKind() : EditKind::None);
}

void CCorvaneBase::OnUpdateRedo(CCmdUI* cmdUI) {
    cmdUI->Enable(CanRedo());
    NameMenuItem(cmdUI, "&Redo", CanRedo() ? history.NextRedoKind() : EditKind::None);
}
