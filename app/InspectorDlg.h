// CInspectorDlg: the data inspector, a modeless tool window beside the main window that shows
// the bytes at the caret as numbers of every common width and kind, little- or big-endian.
// Closing it only hides it. It is told what to show at idle time while it is shown, and sets
// only the texts that changed, so it costs nothing while the caret rests or it is hidden.
#pragma once

#include <array>
#include <cstdint>

#include "app/inspector_values.h"
#include "platform/afx/dialog.h"

class CCorvaneBase;

class CInspectorDlg : public CDialog {
public:
    static constexpr const char* PROFILE_SECTION = "Inspector";
    static constexpr const char* BIG_ENDIAN_ENTRY = "BigEndian";
    // Pixels between the main window and the inspector.
    static constexpr int GAP = 8;

    CInspectorDlg();

    // Made hidden and placed beside `owner`: to its right, or to its left when the screen
    // has no room there, else over its right edge.
    BOOL CreateBeside(CWnd* owner);
    bool IsShown() const;
    // The values of the bytes at the control's caret.
    void ShowValuesOf(const CCorvaneBase& control);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnByteOrder();
    DECLARE_MESSAGE_MAP()

private:
    void SetItemText(int id, const std::string& text, std::string& shown);

    bool bigEndian = false;
    // What the window shows now, and what it was worked out from.
    struct Source {
        const std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        std::uint32_t address = 0;
        bool bigEndian = false;
        std::array<std::uint8_t, 8> bytes{};
        bool set = false;
        bool operator==(const Source&) const = default;
    } source;
    std::string offsetText;
    corvane::InspectorTexts texts;
};
