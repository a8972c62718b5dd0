// The string table: the document string, the application's title, command prompts (prompt,
// then "\n" and the short tip), status-bar indicators and system-menu prompts.
#include "platform/afx/ids.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace resources {

// The document string is read by position: its six line breaks separate seven fields, of which the
// second, fourth and fifth are empty. Removing a break around an empty field would shift the later
// ones, so that "CorvaneCtrl.Document" would be taken for something else.
std::vector<win::StringResource> Strings() {
    std::vector<win::StringResource> s = {
        {IDR_MAINFRAME, "CorvaneCtrl\n\nCorvan\n\n\nCorvaneCtrl.Document\nCorvan Document"},
        {AFX_IDS_APP_TITLE, "CorvaneCtrl"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    };
    // The range includes ID_FILE_MRU_LAST, so each recent-file command gets the same prompt. The
    // text has no line break and so brings no short tip.
    for (UINT id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) {
        s.push_back({id, "Open this document"});
    }
    // Kept apart from the first list because the generated recent-file entries go between the two.
    // The caret and selection texts are samples for measuring, not values: eight hexadecimal and
    // ten decimal digits are the room a 32-bit number needs at most, as 0xFFFFFFFF is 4294967295.
    // A longer format in the pane needs a longer sample here.
    const std::vector<win::StringResource> rest = {
        {ID_EDIT_CLEAR, "Erase the selection\nErase"},
        {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_FIND, "Find the specified text\nFind"},
        {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
        {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
        {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
        {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
        {ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
        {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {AFX_IDS_SCSIZE, "Change the window size"},
        {AFX_IDS_SCMOVE, "Change the window position"},
        {AFX_IDS_SCMINIMIZE, "Reduce the window to an icon"},
        {AFX_IDS_SCMAXIMIZE, "Enlarge the window to full size"},
        {AFX_IDS_SCNEXTWINDOW, "Switch to the next document window"},
        {AFX_IDS_SCPREVWINDOW, "Switch to the previous document window"},
        {AFX_IDS_SCCLOSE, "Close the active window and prompts to save the documents"},
        {AFX_IDS_SCRESTORE, "Restore the window to normal size"},
        {AFX_IDS_SCTASKLIST, "Activate Task List"},
        // The program's own commands and panes. A pane's text here is also the widest it
        // shows, which sets its width.
        {ID_EDIT_GOTO, "Move the caret to an address\nGo To"},
        {ID_EDIT_FIND_NEXT, "Find the next occurrence of the last pattern\nFind Next"},
        {ID_EDIT_FIND_PREVIOUS, "Find the previous occurrence of the last pattern\nFind Previous"},
        {ID_VIEW_INSPECTOR, "Show or hide the values of the bytes at the caret\nData Inspector"},
        {ID_INDICATOR_CARET, "Offset 0xDDDDDDDD (4444444444)"},
        {ID_INDICATOR_SELECTION, "Sel 0xDDDDDDDD (4444444444)"},
        {ID_INDICATOR_READONLY, "RO"},
    };
    // The entries are copied, as rest is const; the list is small and Table() asks for it just
    // once, while it builds the table.
    s.insert(s.end(), rest.begin(), rest.end());
    return s;
}

}  // namespace resources
