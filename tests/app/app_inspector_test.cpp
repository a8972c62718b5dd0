// The data inspector: the values of the bytes at the caret in both byte orders, nothing for a
// value that runs past the end, and the tool window beside the main window that follows the
// caret while it is shown, toggled from the View menu with its check mark.
#include <cstring>

#include "app/InspectorDlg.h"
#include "app/inspector_values.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using corvane::InspectBytes;
using corvane::InspectorRow;

// The texts are indexed by the row's enumeration value, so the order of the enumeration and of the
// texts must agree.
std::string Row(const corvane::InspectorTexts& t, InspectorRow row) { return t[static_cast<std::size_t>(row)]; }

TEST(InspectorValuesTest, IntegersAndFloatsInBothByteOrders) {
    // The ninth byte lies beyond the widest value read from offset 0, so reading too far or from
    // the wrong end would change the 64-bit results.
    const std::uint8_t bytes[] = {0xFF, 0xFE, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x01};
    const auto little = InspectBytes(bytes, sizeof bytes, 0, false);
    EXPECT_EQ(Row(little, InspectorRow::Binary), "11111111");
    EXPECT_EQ(Row(little, InspectorRow::Unsigned8), "255");
    EXPECT_EQ(Row(little, InspectorRow::Signed8), "-1");
    EXPECT_EQ(Row(little, InspectorRow::Unsigned16), "65279");  // 0xFEFF
    // 0xFEFF has its top bit set, so as a signed value it is 65279 - 65536 = -257.
    EXPECT_EQ(Row(little, InspectorRow::Signed16), "-257");
    EXPECT_EQ(Row(little, InspectorRow::Unsigned32), "2147548927");  // 0x8000FEFF
    EXPECT_EQ(Row(little, InspectorRow::Signed32), "-2147418369");
    EXPECT_EQ(Row(little, InspectorRow::Unsigned64), "272730488575");  // 0x0000003F8000FEFF
    // The most significant of the eight bytes is 0x00 in this order, so the signed and unsigned
    // readings agree.
    EXPECT_EQ(Row(little, InspectorRow::Signed64), "272730488575");
    const auto big = InspectBytes(bytes, sizeof bytes, 0, true);
    EXPECT_EQ(Row(big, InspectorRow::Unsigned16), "65534");  // 0xFFFE
    EXPECT_EQ(Row(big, InspectorRow::Signed16), "-2");
    EXPECT_EQ(Row(big, InspectorRow::Unsigned32), "4294836352");  // 0xFFFE0080
    EXPECT_EQ(Row(big, InspectorRow::Unsigned64), "18446181674568908800");  // 0xFFFE00803F000000

    // 1.0f is 3F800000 and 1.0 is 3FF0000000000000, here little-endian.
    const std::uint8_t one[] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(Row(InspectBytes(one, sizeof one, 0, false), InspectorRow::Float32), "1");
    EXPECT_EQ(Row(InspectBytes(one, sizeof one, 4, false), InspectorRow::Float64), "1");
    // Read the other way round, the same four bytes are 0x0000803F, a subnormal float: 32831 times
    // 2 to the power -149, about 4.6006e-41.
    EXPECT_EQ(Row(InspectBytes(one, sizeof one, 0, true), InspectorRow::Float32), "4.6006e-41");
    // Three little-endian floats: FF800000 is negative infinity, 7FC00001 is not a number, and
    // BF8CCCCD is the float nearest to -1.1, which must be shown without its rounding tail.
    const std::uint8_t specials[] = {0x00, 0x00, 0x80, 0xFF, 0x01, 0x00, 0xC0, 0x7F, 0xCD, 0xCC, 0x8C, 0xBF};
    EXPECT_EQ(Row(InspectBytes(specials, sizeof specials, 0, false), InspectorRow::Float32), "-inf");
    EXPECT_EQ(Row(InspectBytes(specials, sizeof specials, 4, false), InspectorRow::Float32), "nan");
    EXPECT_EQ(Row(InspectBytes(specials, sizeof specials, 8, false), InspectorRow::Float32), "-1.1");
}

TEST(InspectorValuesTest, ValuesThatRunPastTheEndShowNothing) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    // Two bytes remain from offset 3, enough for the 16-bit rows and too few for the wider ones.
    const auto at3 = InspectBytes(bytes, sizeof bytes, 3, false);
    EXPECT_EQ(Row(at3, InspectorRow::Unsigned8), "4");
    EXPECT_EQ(Row(at3, InspectorRow::Unsigned16), "1284");  // 0x0504
    EXPECT_EQ(Row(at3, InspectorRow::Unsigned32), "");
    EXPECT_EQ(Row(at3, InspectorRow::Float32), "");
    EXPECT_EQ(Row(at3, InspectorRow::Signed64), "");
    // Exactly four bytes remain from offset 1, so a 32-bit value that ends on the last byte must
    // still be shown.
    const auto at1 = InspectBytes(bytes, sizeof bytes, 1, true);
    EXPECT_EQ(Row(at1, InspectorRow::Unsigned32), "33752069");  // 0x02030405
    EXPECT_EQ(Row(at1, InspectorRow::Float64), "");
    // An offset equal to the length names no byte, so even the 8-bit and binary rows stay empty;
    // empty data behind a null pointer gives the same.
    for (const auto& text : InspectBytes(bytes, sizeof bytes, 5, false)) EXPECT_EQ(text, "");
    for (const auto& text : InspectBytes(nullptr, 0, 0, false)) EXPECT_EQ(text, "");
}

// Opens a 32-byte file with known values at 8 and 16 and zeros elsewhere. The tests move the
// caret, call Idle() to let the inspector catch up, and read its rows through Value().
class InspectorTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // 1.5 as a little-endian double at 8, then 0x12345678 little-endian at 16.
        std::vector<std::uint8_t> bytes(32, 0);
        const double d = 1.5;
        // memcpy keeps the host's byte order, so the little-endian layout expected by the tests
        // depends on a little-endian host.
        std::memcpy(bytes.data() + 8, &d, 8);
        const std::uint32_t v = 0x12345678;
        std::memcpy(bytes.data() + 16, &v, 4);
        file = dir / "values.bin";
        WriteFile(file, bytes);
        ASSERT_TRUE(Start({file.string()}));
        ::SetFocus(Control());
    }
    // The inspector follows the caret during idle processing, so messages are handled first and
    // the idle pass then sees their result.
    void Idle() {
        PumpAsTheLoop();
        app->OnIdle(0);
    }
    // The value controls have consecutive ids in row order, starting at IDC_INSPECTOR_VALUE. The
    // inspector must have been made by its View command before this is called, as its window is
    // used directly.
    std::string Value(InspectorRow row) {
        char text[64] = {};
        ::GetDlgItemTextA(Frame()->Inspector()->m_hWnd, IDC_INSPECTOR_VALUE + static_cast<int>(row), text, sizeof text);
        return text;
    }
    // The popup is told that it is opening before its state is read, because the mark is set at
    // that moment and would otherwise be out of date.
    bool MenuChecked() {
        HMENU view = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 2);
        ::SendMessageA(Frame()->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
        return (::GetMenuState(view, ID_VIEW_INSPECTOR, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    std::filesystem::path file;
};

TEST_F(InspectorTest, TheViewCommandShowsItBesideTheMainWindowWithItsCheckMark) {
    // The pointer stays null until the View command runs for the first time, so code that uses the
    // inspector has to allow for that.
    EXPECT_EQ(Frame()->Inspector(), nullptr) << "made only when first shown";
    EXPECT_FALSE(MenuChecked());
    Command(ID_VIEW_INSPECTOR);
    ASSERT_NE(Frame()->Inspector(), nullptr);
    HWND tool = Frame()->Inspector()->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(tool));
    EXPECT_TRUE(MenuChecked());
    EXPECT_EQ(::GetFocus(), Control()) << "the keys stay with the data";
    EXPECT_EQ(::GetWindow(tool, GW_OWNER), Frame()->m_hWnd);
    RECT main{}, beside{};
    ::GetWindowRect(Frame()->m_hWnd, &main);
    ::GetWindowRect(tool, &beside);
    EXPECT_EQ(beside.top, main.top);
    // Either side of the main window is accepted; only a horizontal overlap fails.
    EXPECT_TRUE(beside.left >= main.right || beside.right <= main.left) << "it covers the main window";
    char caption[64] = {};
    ::GetWindowTextA(tool, caption, sizeof caption);
    EXPECT_STREQ(caption, "Data Inspector");
    Command(ID_VIEW_INSPECTOR);
    EXPECT_FALSE(::IsWindowVisible(tool));
    EXPECT_FALSE(MenuChecked());
    // Its close box hides it as well; the window stays made for the next time.
    Command(ID_VIEW_INSPECTOR);
    ::SendMessageA(tool, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(tool));
    // The same handle shows that closing hid the window and did not destroy and make it again.
    EXPECT_EQ(Frame()->Inspector()->m_hWnd, tool);
}

TEST_F(InspectorTest, ItFollowsTheCaretAndTheByteOrder) {
    Command(ID_VIEW_INSPECTOR);
    Idle();
    EXPECT_EQ(Value(InspectorRow::Binary), "00000000");
    View()->hexControl.GoToAddress(8, true);
    Idle();
    EXPECT_EQ(Value(InspectorRow::Float64), "1.5");
    // The double 1.5 is 3FF8000000000000, so in little-endian order its first byte is 0.
    EXPECT_EQ(Value(InspectorRow::Unsigned8), "0");
    View()->hexControl.GoToAddress(16, true);
    Idle();
    EXPECT_EQ(Value(InspectorRow::Unsigned32), "305419896");  // 0x12345678
    // The lowest byte of 0x12345678 comes first, and 0x78 is 01111000.
    EXPECT_EQ(Value(InspectorRow::Binary), "01111000");
    // Big-endian, by its check box.
    ::SendMessageA(::GetDlgItem(Frame()->Inspector()->m_hWnd, IDC_INSPECTOR_BIG_ENDIAN), BM_CLICK, 0, 0);
    Idle();
    EXPECT_EQ(Value(InspectorRow::Unsigned32), "2018915346");  // 0x78563412
    // A typed digit changes the value under the caret.
    ::SetFocus(Control());
    host.TypeText("f");
    Idle();
    // The digit replaced the high half of 0x78, giving 0xF8, though the caret's byte address need
    // not have changed: the inspector has to notice new data as well as movement.
    EXPECT_EQ(Value(InspectorRow::Binary), "11111000");
    // Near the end only what fits is shown.
    View()->hexControl.GoToAddress(29, true);
    Idle();
    // From 29 in 32 bytes three are left, so 16 bits fit and 32 do not.
    EXPECT_NE(Value(InspectorRow::Unsigned16), "");
    EXPECT_EQ(Value(InspectorRow::Unsigned32), "");
    EXPECT_EQ(Value(InspectorRow::Float64), "");
}

TEST_F(InspectorTest, WhileHiddenOrUnchangedItSetsNoText) {
    Command(ID_VIEW_INSPECTOR);
    Idle();
    HWND tool = Frame()->Inspector()->m_hWnd;
    // With the control's pending repaint cleared here, an update region found after the next idle
    // pass can only come from new drawing requests, such as its text being set again.
    HWND binary = ::GetDlgItem(tool, IDC_INSPECTOR_VALUE);
    ::ValidateRect(binary, nullptr);
    Idle();
    RECT r{};
    EXPECT_FALSE(::GetUpdateRect(binary, &r, FALSE)) << "an unchanged value was set again";
    Command(ID_VIEW_INSPECTOR);  // hidden
    View()->hexControl.GoToAddress(16, true);
    Idle();
    // The caret is on 0x78 by now, but the row still holds the text for address 0, as hidden rows
    // are not kept up to date.
    EXPECT_EQ(Value(InspectorRow::Binary), "00000000") << "a hidden inspector was updated";
    Command(ID_VIEW_INSPECTOR);  // shown again: brought up to date at once
    // No idle pass comes between the command and this read, so showing the window must itself
    // refresh the values.
    EXPECT_EQ(Value(InspectorRow::Binary), "01111000");
}

TEST_F(InspectorTest, TheByteOrderIsKeptInTheProfile) {
    Command(ID_VIEW_INSPECTOR);
    ::SendMessageA(::GetDlgItem(Frame()->Inspector()->m_hWnd, IDC_INSPECTOR_BIG_ENDIAN), BM_CLICK, 0, 0);
    // The first run is ended completely, window and then application object, so the second Start()
    // can know the byte order only from what was stored.
    Frame()->DestroyWindow();
    app.reset();
    ASSERT_TRUE(Start({file.string()}));
    Command(ID_VIEW_INSPECTOR);
    EXPECT_EQ(::IsDlgButtonChecked(Frame()->Inspector()->m_hWnd, IDC_INSPECTOR_BIG_ENDIAN), BST_CHECKED);
}

}  // namespace
}  // namespace apptest
