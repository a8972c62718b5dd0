// Pictures of the program's three dialog templates (custom controls by a stand-in class),
// written as PNG files for a look, with a few pixel checks of the classic look.
#include <filesystem>

#include "platform/automation/snapshot.h"
#include "tests/platform/win/dialog_fixture.h"

using dialogtest::DialogTest;

namespace {

// Stands in for the hex control: a white field.
LRESULT StandInProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class DialogSnapshot : public DialogTest {
protected:
    DialogSnapshot() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = StandInProc;
        wc.lpszClassName = "HexStandIn";
        RegisterClassA(&wc);
        std::filesystem::create_directories(Dir());
    }
    static std::string Dir() { return std::string(CORVANE_BINARY_DIR) + "/snapshots"; }

    // Shows the dialog, paints it and writes its picture; returns the dialog.
    HWND Shoot(const win::DialogResource& t, const std::string& name,
               std::vector<std::pair<int, const char*>> texts = {}) {
        const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, dialogtest::EndOnCommand, 0);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        for (const auto& [id, text] : texts) SetDlgItemTextA(dlg, id, text);
        ShowWindow(dlg, SW_SHOW);
        win::PumpPending();
        std::string error;
        EXPECT_TRUE(automation::WriteWindowPng(dlg, Dir() + "/" + name, &error)) << error;
        return dlg;
    }

    static COLORREF At(HWND hwnd, int x, int y) {
        HDC dc = GetDC(hwnd);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
};

TEST_F(DialogSnapshot, HighlightDialog130) {
    const HWND dlg = Shoot(dialogtest::Template130(), "dialog_130.png", {{1000, "12"}, {1001, "4294967295"}});
    ASSERT_NE(dlg, nullptr);
    // The default button carries a dark frame; the face of the dialog is the button face.
    const HWND ok = GetDlgItem(dlg, IDOK);
    EXPECT_EQ(At(ok, 0, 5), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(At(dlg, 2, 2), GetSysColor(COLOR_BTNFACE));
    // An edit field is white inside; the sunken text box is the dialog's face inside its border.
    const HWND edit = GetDlgItem(dlg, 1000);
    RECT er{};
    GetClientRect(edit, &er);
    EXPECT_EQ(At(edit, er.right - 2, er.bottom / 2), GetSysColor(COLOR_WINDOW));
    DestroyWindow(dlg);
}

TEST_F(DialogSnapshot, TestControlsDialog131) {
    const HWND dlg = Shoot(dialogtest::Template131("HexStandIn"), "dialog_131.png",
                           {{1001, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"}, {1003, "000 00 01 02 03"}});
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(GetDlgItem(dlg, 1005), nullptr);
    DestroyWindow(dlg);
}

TEST_F(DialogSnapshot, AboutBox100) {
    win::ResourceTable table;
    win::IconResource icon;
    icon.id = 128;
    win::IconImageResource image;
    image.width = image.height = 32;
    image.palette = {RGB(0, 0, 128), RGB(255, 255, 0)};
    image.pixels.assign(32 * 32, 0);
    for (int i = 0; i < 32; ++i) image.pixels[static_cast<std::size_t>(i * 32 + i)] = 1;
    image.mask.assign(32 * 32, 0);
    icon.images.push_back(image);
    table.icons.push_back(icon);
    win::RegisterResources(&table);
    const HWND dlg = Shoot(dialogtest::Template100(), "dialog_100.png");
    ASSERT_NE(dlg, nullptr);
    // The icon static takes the icon's size and shows its pixels.
    HWND iconStatic = GetWindow(dlg, GW_CHILD);
    RECT ir{};
    GetClientRect(iconStatic, &ir);
    EXPECT_EQ(ir.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(At(iconStatic, 5, 5), RGB(255, 255, 0));
    EXPECT_EQ(At(iconStatic, 6, 5), RGB(0, 0, 128));
    DestroyWindow(dlg);
    win::RegisterResources(nullptr);
}

TEST_F(DialogSnapshot, MessageBoxWithIcon) {
    Then([&] {
        win::PumpPending();
        std::string error;
        EXPECT_TRUE(automation::WriteWindowPng(GetActiveWindow(), Dir() + "/message_box.png", &error)) << error;
        host.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBoxA(owner, "Save changes to Untitled?", "CorvaneCtrl", MB_YESNOCANCEL | MB_ICONEXCLAMATION),
              IDCANCEL);
}

}  // namespace
