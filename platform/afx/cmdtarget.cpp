/*
 * Finds and runs message-map handlers, and uses the same routing to refresh user-interface items.
 * A lookup scans one class's entries up to the End marker, then moves to the base class's map.
 * CCmdUI::DoUpdate sends itself through the target's OnCmdMsg as pExtra, the handler calls back
 * into setters such as Enable, and the flags left in the CCmdUI decide whether routing continues
 * and whether a default enabled state is applied.
 */
#include "platform/afx/cmdtarget.h"

#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root of every chain: no entries before End and a null base getter, which is where the
    // walks stop.
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryKind::End, 0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

// Command entries match on an equal code and an inclusive id range, so an entry for 100 to 110
// accepts both 100 and 110. Message entries ignore codes and ids.
bool Matches(const AFX_MSGMAP_ENTRY& e, AfxEntryKind kind, UINT message, UINT nCode, UINT nID) {
    if (e.kind != kind) {
        return false;
    }
    if (kind == AfxEntryKind::Message) {
        if (e.pRegisteredMessage != nullptr) {
            // The entry points at a variable holding the registered number, read at match time.
            // Zero means no number has been assigned yet and must not match.
            return *e.pRegisteredMessage != 0 && *e.pRegisteredMessage == message;
        }
        return e.nMessage == message;
    }
    return e.nCode == nCode && nID >= e.nID && nID <= e.nLastID;
}

const AFX_MSGMAP* BaseOf(const AFX_MSGMAP* map) {
    return map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, AfxEntryKind kind,
                                                     UINT message, UINT nCode, UINT nID) {
    // The most derived map comes first, so a derived class's entry hides a base entry for the same
    // message.
    for (; map != nullptr; map = BaseOf(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntryKind::End; ++e) {
            if (Matches(*e, kind, message, nCode, nID)) {
                return e;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const UINT code = static_cast<UINT>(nCode);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr; map = BaseOf(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntryKind::End; ++e) {
            if (!Matches(*e, AfxEntryKind::Command, 0, code, nID)) {
                continue;
            }
            // A query stops here, before any handler can run.
            if (pHandlerInfo != nullptr) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = e;
                return TRUE;
            }
            AFX_MSGCALL call;
            call.message = WM_COMMAND;
            call.nID = nID;
            call.nCode = nCode;
            call.pExtra = pExtra;
            if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
                // An update handler that asks for more routing does not end the search.
                auto* ui = static_cast<CCmdUI*>(pExtra);
                // Cleared before the call so that only this handler's own ContinueRouting counts.
                // It is cleared again before the search goes on, and if nothing else takes the
                // update the FALSE result lets an overriding class try its next target.
                ui->m_bContinueRouting = FALSE;
                e->pfn(this, call);
                if (!ui->m_bContinueRouting) {
                    return TRUE;
                }
                ui->m_bContinueRouting = FALSE;
                continue;
            }
            if (e->pfn(this, call)) {
                return TRUE;
            }
        }
    }
    return FALSE;
}

// --- CCmdUI ----------------------------------------------------------------------------------

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu != nullptr) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu != nullptr) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
    if (m_pMenu != nullptr) {
        // The item keeps its id and its checked and enabled state.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // This value means there is no item at that position, so there is no state to carry over.
        if (state == 0xFFFFFFFFu) {
            return;
        }
        const UINT keep = state & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | keep, m_nID, lpszText);
    } else if (m_pOther != nullptr) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (pTarget == nullptr) {
        return FALSE;
    }
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that only calls SetCheck leaves m_bEnableChanged FALSE, so the item still gets its
    // default state. Passing info makes the second OnCmdMsg a pure query: the command itself is
    // not executed.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
