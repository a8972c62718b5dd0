// CCmdTarget: an object with a message map that commands can be routed to, and CCmdUI, the
// update of one user-interface item (menu item, control, status pane) from the handlers that
// serve its command.
#pragma once

#include "platform/afx/msgmap.h"
#include "platform/afx/object.h"
#include "platform/win/types.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Command routing. Looks for an entry for (nID, nCode) in this object's message map and
    // its bases: nCode CN_COMMAND for ON_COMMAND/ON_COMMAND_RANGE/ON_COMMAND_EX, a control
    // notification code for ON_CONTROL and its kin, CN_UPDATE_COMMAND_UI (pExtra a CCmdUI*)
    // for ON_UPDATE_COMMAND_UI. With pHandlerInfo null the handler is called and TRUE is
    // returned (an ON_COMMAND_EX handler returning FALSE lets the search go on); with
    // pHandlerInfo given, nothing is called: it receives the target and entry and the result
    // says whether a handler exists. Classes that route further (frame -> view -> document ->
    // application) override this and call the next targets when it returns FALSE.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry of `map` or its bases of the given kind that matches. For Message
    // entries nCode/nID are ignored; for Command entries `message` is ignored.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, AfxEntryKind kind,
                                                    UINT message, UINT nCode, UINT nID);
    // Runs the handler of `entry` on this object (which must be of the entry's class).
    bool CallEntry(const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call) { return entry->pfn(this, call); }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The state update of one command's user-interface item. The framework fills m_nID and the
// item (a menu and its position, or another window) and calls DoUpdate on the command target;
// ON_UPDATE_COMMAND_UI handlers call Enable, SetCheck, SetRadio and SetText. Status-bar panes
// derive from this and override the setters.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;          // position of the menu item in m_pMenu
    UINT m_nIndexMax = 0;       // number of items in m_pMenu
    CMenu* m_pMenu = nullptr;   // the popup holding the item, or null
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;   // a window (control, pane owner) when the item is not a menu item
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // A menu item is enabled (MF_ENABLED) or grayed (MF_DISABLED | MF_GRAYED); a window is
    // enabled or disabled.
    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked (MF_CHECKED on a menu item, BM_SETCHECK on a button).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    // New item text (the menu item keeps its id and state), or the window text.
    virtual void SetText(LPCSTR lpszText);
    // Lets the update go on to the next command target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks `target` to update this item. When bDisableIfNoHndler is set and no update
    // handler enabled or disabled it, the item is enabled exactly when some target in the
    // route has a CN_COMMAND handler for m_nID, and grayed otherwise. Returns whether an
    // update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
