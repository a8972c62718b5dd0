// Accelerator table 128. Every entry is a virtual-key entry.
#include "platform/afx/ids.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace resources {
namespace {

// FVIRTKEY goes into every entry, so the key is matched as a virtual-key code and not as a
// character. A letter must therefore be given in upper case: 'N' is 0x4E, the code of the N key,
// while 'n' is 0x6E, the decimal point of the numeric keypad.
ACCEL Key(BYTE modifiers, int virtualKey, UINT command) {
    // Command ids are cut to 16 bits here: 32800 for Go To fits, but an id above 65535 would
    // silently turn into another command.
    return {static_cast<BYTE>(FVIRTKEY | modifiers), static_cast<WORD>(virtualKey),
            static_cast<WORD>(command)};
}

}  // namespace

std::vector<win::AcceleratorResource> Accelerators() {
    std::vector<ACCEL> entries = {
        Key(FCONTROL, 'N', ID_FILE_NEW),
        Key(FCONTROL, 'O', ID_FILE_OPEN),
        Key(FCONTROL, 'S', ID_FILE_SAVE),
        Key(FCONTROL, 'Z', ID_EDIT_UNDO),
        Key(FCONTROL, 'X', ID_EDIT_CUT),
        Key(FCONTROL, 'C', ID_EDIT_COPY),
        Key(FCONTROL, 'V', ID_EDIT_PASTE),
        Key(FALT, VK_BACK, ID_EDIT_UNDO),
        Key(FSHIFT, VK_DELETE, ID_EDIT_CUT),
        Key(FCONTROL, VK_INSERT, ID_EDIT_COPY),
        Key(FSHIFT, VK_INSERT, ID_EDIT_PASTE),
        Key(0, VK_F6, ID_NEXT_PANE),
        Key(FSHIFT, VK_F6, ID_PREV_PANE),
        // Redo, in the two ways desktops spell it.
        Key(FCONTROL, 'Y', ID_EDIT_REDO),
        Key(FCONTROL | FSHIFT, 'Z', ID_EDIT_REDO),
        // Go To and the Find commands.
        Key(FCONTROL, 'G', ID_EDIT_GOTO),
        Key(FCONTROL, 'F', ID_EDIT_FIND),
        Key(0, VK_F3, ID_EDIT_FIND_NEXT),
        Key(FSHIFT, VK_F3, ID_EDIT_FIND_PREVIOUS),
    };
    return {{IDR_MAINFRAME, std::move(entries)}};
}

}  // namespace resources
