// Ids of the program's own resources, commands and dialog controls.
#pragma once

#include "platform/win/types.h"

// Menu, accelerator table, frame icon and document string of the document template.
constexpr UINT IDR_MAINFRAME = 128;
// A second icon group that nothing refers to; kept as a document icon.
constexpr UINT IDI_DOCUMENT = 129;

// Dialog templates.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_HIGHLIGHT = 130;
constexpr UINT IDD_TESTCONTROLS = 131;
constexpr UINT IDD_GOTO = 140;
constexpr UINT IDD_FIND = 141;
constexpr UINT IDD_INSPECTOR = 142;

// View-menu and menu-bar commands.
constexpr UINT ID_VIEW_SHOW_ADDRESS = 32771;
constexpr UINT ID_VIEW_SHOW_ASCII = 32772;
constexpr UINT ID_VIEW_ADDRESS_1_BYTE = 32773;
constexpr UINT ID_VIEW_ADDRESS_2_BYTES = 32774;
constexpr UINT ID_VIEW_ADDRESS_3_BYTES = 32775;
constexpr UINT ID_VIEW_ADDRESS_4_BYTES = 32776;
constexpr UINT ID_TEST_CONTROLS = 32777;
constexpr UINT ID_VIEW_ROW_4 = 32778;
constexpr UINT ID_VIEW_ROW_8 = 32779;
constexpr UINT ID_VIEW_ROW_16 = 32780;
constexpr UINT ID_VIEW_ROW_32 = 32781;
constexpr UINT ID_VIEW_ROW_64 = 32782;
constexpr UINT ID_VIEW_ROW_128 = 32783;
constexpr UINT ID_VIEW_ROW_AUTO = 32784;
constexpr UINT ID_VIEW_READONLY = 32785;
constexpr UINT ID_VIEW_HIGHLIGHT = 32786;

// Commands after the specified ones: Edit > Go To, Find Next and Find Previous (Find is the
// framework's ID_EDIT_FIND), View > Data Inspector.
constexpr UINT ID_EDIT_GOTO = 32800;
constexpr UINT ID_EDIT_FIND_NEXT = 32801;
constexpr UINT ID_EDIT_FIND_PREVIOUS = 32802;
constexpr UINT ID_VIEW_INSPECTOR = 32803;

// Status-bar panes between the message pane and the lock keys: the caret's address, the
// selection's length, and the read-only mark.
constexpr UINT ID_INDICATOR_CARET = 32810;
constexpr UINT ID_INDICATOR_SELECTION = 32811;
constexpr UINT ID_INDICATOR_READONLY = 32812;

// Highlight dialog fields.
constexpr int IDC_START_ADDRESS = 1000;
constexpr int IDC_END_ADDRESS = 1001;

// Go To and Find dialog fields.
constexpr int IDC_GOTO_ADDRESS = 1010;
constexpr int IDC_FIND_PATTERN = 1020;
constexpr int IDC_FIND_MATCH_CASE = 1021;

// Data inspector items: the address, one value per row (IDC_INSPECTOR_VALUE + row, in the
// order of the rows), and the byte-order switch.
constexpr int IDC_INSPECTOR_OFFSET = 1030;
constexpr int IDC_INSPECTOR_VALUE = 1031;
constexpr int IDC_INSPECTOR_BIG_ENDIAN = 1050;

// Test-controls dialog items.
constexpr int IDC_EDIT_SINGLE = 1001;
constexpr int IDC_CUSTOM_SINGLE = 1002;
constexpr int IDC_EDIT_MULTI = 1003;
constexpr int IDC_HIGHLIGHT_SINGLE = 1004;
constexpr int IDC_CUSTOM_MULTI = 1005;
constexpr int IDC_HIGHLIGHT_MULTI = 1006;
