// Dialog templates 100 (About box), 130 (highlight range), 131 (test controls), and the
// program's own 140 (Go To), 141 (Find) and 142 (data inspector).
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace resources {
namespace {

using Control = win::DialogItemResource;

// DS_SETFONT says that the template carries a font: the 8 and DIALOG_FONT in each template below
// are its point size and face.
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Without WS_VISIBLE an item would be created but stay hidden, so every item's style below starts
// from this pair.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr const char* DIALOG_FONT = "MS Sans Serif";
// The test dialog creates its custom controls by this class name, so it must equal the name the
// control class is registered under. The dialog's help text spells the name out too and has to
// change with it.
constexpr const char* CUSTOM_CONTROL_CLASS = "CCorvaneBase_SC";

// x, y, cx and cy are in dialog units, which scale with the dialog's font, not in pixels.
Control Item(const char* cls, const char* text, int id, short x, short y, short cx, short cy,
             DWORD style) {
    return {cls, text, id, x, y, cx, cy, style, 0};
}

// With SS_ICON the item's text is not shown but names the picture: "#128" means icon group 128, so
// the string has to follow if that id changes.
win::DialogResource AboutBox() {
    return {IDD_ABOUTBOX, DIALOG_STYLE, 0, 0, 0, 235, 60, "About CorvaneCtrl", 8, DIALOG_FONT,
            {
                Item("STATIC", "#128", IDC_STATIC, 11, 17, 21, 20, CHILD | SS_ICON),
                Item("STATIC", "CorvaneCtrl Version 1.1", IDC_STATIC, 40, 10, 119, 8,
                     CHILD | WS_GROUP | SS_NOPREFIX),
                Item("BUTTON", "OK", IDOK, 178, 7, 50, 14,
                     CHILD | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON),
            }};
}

// ES_NUMBER lets the user type digits only, so neither a minus sign nor hexadecimal letters can be
// typed. To turn highlighting off, -1 is therefore entered as 4294967295, its value as an unsigned
// 32-bit number. The "&&" in the help text shows as one "&", because that item lacks SS_NOPREFIX.
win::DialogResource HighlightDialog() {
    return {IDD_HIGHLIGHT, DIALOG_STYLE, 0, 0, 0, 186, 165, "Set Highlighting Addresses", 8,
            DIALOG_FONT,
            {
                Item("BUTTON", "OK", IDOK, 129, 144, 50, 14, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON),
                Item("BUTTON", "Cancel", IDCANCEL, 73, 144, 50, 14, CHILD | WS_TABSTOP),
                Item("EDIT", "", IDC_START_ADDRESS, 83, 89, 96, 14,
                     CHILD | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL),
                Item("EDIT", "", IDC_END_ADDRESS, 83, 110, 96, 14,
                     CHILD | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL),
                Item("STATIC", "Start Address", IDC_STATIC, 7, 92, 66, 8, CHILD | WS_GROUP),
                Item("STATIC", "End-Address", IDC_STATIC, 7, 113, 66, 8, CHILD | WS_GROUP),
                Item("STATIC",
                     "Set the start  && end-address for the selection that should be "
                     "highlighted...\n\ne.g.\nstart:12\n end:23\n\n -1 = 4294967295: turn off",
                     IDC_STATIC, 7, 7, 172, 71, CHILD | WS_GROUP | SS_SUNKEN | SS_CENTER),
            }};
}

// Offers two ways to make the control: two EDIT items, and two items created directly by class
// name. In each pair the one with ES_MULTILINE is the multiline one. Ids may repeat those of
// another dialog, as IDC_EDIT_SINGLE and IDC_END_ADDRESS are both 1001, but the controls the code
// looks up must differ within one dialog.
win::DialogResource TestControlsDialog() {
    return {IDD_TESTCONTROLS, DIALOG_STYLE, 0, 0, 0, 280, 273, "Testdialog for Hex-Controls", 8,
            DIALOG_FONT,
            {
                Item("BUTTON", "OK", IDOK, 223, 252, 50, 14, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON),
                Item("BUTTON", "Cancel", IDCANCEL, 167, 252, 50, 14, CHILD | WS_TABSTOP),
                Item("STATIC",
                     "You can use the control as singleline (windowstyle: ES_MULTILINE).\nJust "
                     "place an edit control and connect it with the CCorvaneBase-Class (DDX) or "
                     "place a customcontrol and set classname = CCorvaneBase_SC (don't use DDX "
                     "then!)  Enjoy!",
                     IDC_STATIC, 7, 7, 266, 54, CHILD | WS_GROUP | SS_SUNKEN | SS_CENTER),
                Item("EDIT", "", IDC_EDIT_SINGLE, 108, 73, 133, 14,
                     CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
                Item("STATIC", "Edit-Control", IDC_STATIC, 7, 76, 79, 8, CHILD | WS_GROUP),
                Item("STATIC", "Custom-Control", IDC_STATIC, 7, 147, 94, 8,
                     CHILD | WS_GROUP | SS_LEFTNOWORDWRAP),
                Item("EDIT", "", IDC_EDIT_MULTI, 108, 92, 165, 40,
                     CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_MULTILINE),
                Item(CUSTOM_CONTROL_CLASS, "HexSingleline2", IDC_CUSTOM_SINGLE, 109, 144, 164, 14,
                     CHILD | WS_BORDER | WS_TABSTOP),
                Item(CUSTOM_CONTROL_CLASS, "HexMultiline2", IDC_CUSTOM_MULTI, 109, 164, 164, 44,
                     CHILD | WS_BORDER | WS_TABSTOP | ES_MULTILINE),
                Item("BUTTON", "...", IDC_HIGHLIGHT_SINGLE, 248, 73, 25, 14, CHILD | WS_TABSTOP),
                Item("BUTTON", "Highlight...", IDC_HIGHLIGHT_MULTI, 109, 213, 164, 14,
                     CHILD | WS_TABSTOP),
                Item("STATIC", "multiline:\n-show address\n-hide ascii\n-auto bytes/row",
                     IDC_STATIC, 43, 98, 57, 34, CHILD | WS_GROUP),
                Item("STATIC", "multiline:\n-hide address\n-hide ascii\n-auto bytes/row",
                     IDC_STATIC, 43, 173, 57, 34, CHILD | WS_GROUP),
            }};
}

// The label has to stay directly before the edit field: a static item cannot take the focus, so
// its mnemonic, Alt+A, passes it to the next item. The field has no ES_NUMBER, as signs and the 0x
// prefix must be typed.
win::DialogResource GoToDialog() {
    return {IDD_GOTO, DIALOG_STYLE | DS_CENTER, 0, 0, 0, 220, 70, "Go To", 8, DIALOG_FONT,
            {
                Item("STATIC", "&Address (6699, or hexadecimal 0x1A2B), or a move from the caret (+16, -0x10):",
                     IDC_STATIC, 7, 7, 206, 16, CHILD),
                Item("EDIT", "", IDC_GOTO_ADDRESS, 7, 26, 206, 14, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
                Item("BUTTON", "OK", IDOK, 109, 49, 50, 14, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON),
                Item("BUTTON", "Cancel", IDCANCEL, 163, 49, 50, 14, CHILD | WS_TABSTOP),
            }};
}

// The search button carries IDOK and BS_DEFPUSHBUTTON, so Enter in the pattern field acts as Find
// Next. BS_AUTOCHECKBOX makes the case box flip its own mark without a click handler.
win::DialogResource FindDialog() {
    return {IDD_FIND, DIALOG_STYLE | DS_CENTER, 0, 0, 0, 240, 84, "Find", 8, DIALOG_FONT,
            {
                Item("STATIC", "Fi&nd bytes (4D 5A, ?? for any byte) or \"text\" in quotes:", IDC_STATIC, 7, 7,
                     226, 8, CHILD),
                Item("EDIT", "", IDC_FIND_PATTERN, 7, 18, 226, 14, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
                Item("BUTTON", "Match &case", IDC_FIND_MATCH_CASE, 7, 40, 100, 10,
                     CHILD | WS_TABSTOP | BS_AUTOCHECKBOX),
                Item("BUTTON", "Find Next", IDOK, 129, 63, 50, 14, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON),
                Item("BUTTON", "Cancel", IDCANCEL, 183, 63, 50, 14, CHILD | WS_TABSTOP),
            }};
}

// A tool window beside the main window: one label and one value per row, the order of the
// rows in app/inspector_values.h.
win::DialogResource InspectorWindow() {
    // The eleven rows take the value ids 1031 to 1041. IDC_INSPECTOR_BIG_ENDIAN is 1050, so a
    // twentieth row would collide with it.
    const char* const labels[] = {"Binary",         "8-bit unsigned", "8-bit signed",  "16-bit unsigned",
                                  "16-bit signed",  "32-bit unsigned", "32-bit signed", "64-bit unsigned",
                                  "64-bit signed",  "32-bit float",   "64-bit float"};
    std::vector<Control> items = {
        Item("STATIC", "", IDC_INSPECTOR_OFFSET, 7, 7, 176, 8, CHILD | SS_NOPREFIX),
    };
    // Rows start at 21 and lie 10 apart, so the last one is at 121 and y ends at 131. The check
    // box then lands at 135 and the dialog is 151 high; both follow by themselves when a row is
    // added.
    short y = 21;
    int row = 0;
    for (const char* label : labels) {
        items.push_back(Item("STATIC", label, IDC_STATIC, 7, y, 62, 8, CHILD | SS_NOPREFIX));
        items.push_back(Item("STATIC", "", IDC_INSPECTOR_VALUE + row++, 71, y, 112, 8, CHILD | SS_NOPREFIX));
        y = static_cast<short>(y + 10);
    }
    items.push_back(Item("BUTTON", "&Big-endian", IDC_INSPECTOR_BIG_ENDIAN, 7, static_cast<short>(y + 4), 80, 10,
                         CHILD | WS_TABSTOP | BS_AUTOCHECKBOX));
    return {IDD_INSPECTOR, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, WS_EX_TOOLWINDOW, 0, 0, 190,
            static_cast<short>(y + 20), "Data Inspector", 8, DIALOG_FONT, std::move(items)};
}

}  // namespace

// A new template must be added here as well, since this list is what goes into the resource table.
std::vector<win::DialogResource> Dialogs() {
    return {AboutBox(), HighlightDialog(), TestControlsDialog(), GoToDialog(), FindDialog(), InspectorWindow()};
}

}  // namespace resources
