// Menu 128, the main frame's menu bar.
#include "platform/afx/ids.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace resources {
namespace {

using Item = win::MenuItemResource;

// In the text, "&" marks the mnemonic and the tab sets off the shortcut shown beside it. The
// shortcut is a label and binds no key; key bindings such as Ctrl+N come from Accelerators(). The
// flags passed replace the default instead of adding to it, which works because MF_STRING is 0:
// MF_GRAYED alone still means a text item.
Item Command(const char* text, UINT id, UINT flags = MF_STRING) { return {flags, id, text, {}}; }
Item Separator() { return {MF_SEPARATOR, 0, "", {}}; }
// The id stays 0 because a popup opens its children and sends no command of its own. A child may
// be a popup too, as in the View menu.
Item Popup(const char* text, std::vector<Item> children) {
    return {MF_POPUP, 0, text, std::move(children)};
}

}  // namespace

// Mnemonics should differ within one popup, or the key no longer picks an item at once: under Set
// Bytes/Line, 16 has taken the 1, so 128 is marked on its 2. MF_CHECKED and MF_GRAYED give just
// the starting state, here with 3-byte addresses checked. Test Controls is a command right on the
// bar, so a click runs it without opening a popup.
std::vector<win::MenuResource> Menus() {
    std::vector<Item> bar = {
        Popup("&File",
              {
                  Command("&New\tCtrl+N", ID_FILE_NEW),
                  Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                  Command("&Save\tCtrl+S", ID_FILE_SAVE),
                  Command("Save &As...", ID_FILE_SAVE_AS),
                  Separator(),
                  Command("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                  Separator(),
                  Command("E&xit", ID_APP_EXIT),
              }),
        Popup("&Edit",
              {
                  Command("&Undo\tCtrl+Z", ID_EDIT_UNDO),
                  Command("&Redo\tCtrl+Y", ID_EDIT_REDO),
                  Separator(),
                  Command("Cu&t\tCtrl+X", ID_EDIT_CUT),
                  Command("&Copy\tCtrl+C", ID_EDIT_COPY),
                  Command("&Paste\tCtrl+V", ID_EDIT_PASTE),
                  Command("Select &All\tCtrl+A", ID_EDIT_SELECT_ALL),
                  // Go To and the Find commands.
                  Separator(),
                  Command("&Go To...\tCtrl+G", ID_EDIT_GOTO),
                  Command("&Find...\tCtrl+F", ID_EDIT_FIND),
                  Command("Find &Next\tF3", ID_EDIT_FIND_NEXT),
                  Command("Find Pre&vious\tShift+F3", ID_EDIT_FIND_PREVIOUS),
              }),
        Popup("&View",
              {
                  Command("&Status Bar", ID_VIEW_STATUS_BAR),
                  Separator(),
                  Command("Show &Address", ID_VIEW_SHOW_ADDRESS, MF_CHECKED),
                  Command("Show &Binary (Ascii)", ID_VIEW_SHOW_ASCII, MF_CHECKED),
                  Separator(),
                  Popup("SetAdressLength...",
                        {
                            Command("1 Byte", ID_VIEW_ADDRESS_1_BYTE),
                            Command("2 Bytes", ID_VIEW_ADDRESS_2_BYTES),
                            Command("3 Bytes", ID_VIEW_ADDRESS_3_BYTES, MF_CHECKED),
                            Command("4 Bytes", ID_VIEW_ADDRESS_4_BYTES),
                        }),
                  Popup("Set Bytes/Line",
                        {
                            Command("&4 Bytes", ID_VIEW_ROW_4),
                            Command("&8 Bytes", ID_VIEW_ROW_8),
                            Command("&16 Bytes", ID_VIEW_ROW_16),
                            Command("&32 Bytes", ID_VIEW_ROW_32),
                            Command("&64 Bytes", ID_VIEW_ROW_64),
                            Command("1&28 Bytes", ID_VIEW_ROW_128),
                            Command("&Auto", ID_VIEW_ROW_AUTO),
                        }),
                  Separator(),
                  Command("Readonly", ID_VIEW_READONLY),
                  Separator(),
                  Command("Highlight Section...", ID_VIEW_HIGHLIGHT),
                  Separator(),
                  Command("Data &Inspector", ID_VIEW_INSPECTOR),
              }),
        Popup("&Help",
              {
                  Command("&About CorvaneCtrl...", ID_APP_ABOUT),
              }),
        Command("&Test Controls", ID_TEST_CONTROLS),
    };
    // The accelerator table and the document string use this number as well. They do not clash,
    // since each kind of resource has its own ids.
    return {{IDR_MAINFRAME, std::move(bar)}};
}

}  // namespace resources
