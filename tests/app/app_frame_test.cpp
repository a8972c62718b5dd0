// The main frame's View-menu commands: check marks kept on the menu bar and the control's
// options changed to match, as the user sees them in the control's pixels.
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// Column backgrounds of the control's palette.
constexpr COLORREF ADDRESS_BACK = 0x5A;
constexpr COLORREF HEX_BACK = 0xBED2B4;
constexpr int TEXT_INSET = 5;
constexpr int GLYPH_WIDTH = 8;
constexpr int COLUMN_GAP = 5;

TEST_F(AppTest, StartsWithTheMenuMarksOfTheResource) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ADDRESS));
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ASCII));
    EXPECT_TRUE(Checked(ID_VIEW_ADDRESS_3_BYTES));
    for (UINT id : {ID_VIEW_ROW_4, ID_VIEW_ROW_8, ID_VIEW_ROW_16, ID_VIEW_ROW_32, ID_VIEW_ROW_64,
                    ID_VIEW_ROW_128, ID_VIEW_ROW_AUTO, ID_VIEW_READONLY}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
}

TEST_F(AppTest, AddressLengthCommandsMoveTheMarkAndTheColumnWidth) {
    ASSERT_TRUE(Start());
    const int probeY = ControlClient().bottom - TEXT_INSET - 2;  // below the rows, inside the text
    struct Case {
        UINT id;
        int digits;
    };
    for (const Case c : {Case{ID_VIEW_ADDRESS_1_BYTE, 2}, Case{ID_VIEW_ADDRESS_4_BYTES, 8},
                         Case{ID_VIEW_ADDRESS_2_BYTES, 4}}) {
        Command(c.id);
        for (UINT id : {ID_VIEW_ADDRESS_1_BYTE, ID_VIEW_ADDRESS_2_BYTES, ID_VIEW_ADDRESS_3_BYTES,
                        ID_VIEW_ADDRESS_4_BYTES}) {
            EXPECT_EQ(Checked(id), id == c.id) << "after " << c.id << ", item " << id;
        }
        const int addressRight = TEXT_INSET + c.digits * GLYPH_WIDTH;
        EXPECT_EQ(ControlPixel(addressRight - 1, probeY), ADDRESS_BACK) << c.digits;
        EXPECT_EQ(ControlPixel(addressRight + COLUMN_GAP, probeY), HEX_BACK) << c.digits;
    }
}

TEST_F(AppTest, BytesPerLineGroupKeepsOneMark) {
    ASSERT_TRUE(Start());
    Command(ID_VIEW_ROW_128);
    Command(ID_VIEW_ROW_AUTO);
    for (UINT id : {ID_VIEW_ROW_4, ID_VIEW_ROW_8, ID_VIEW_ROW_16, ID_VIEW_ROW_32, ID_VIEW_ROW_64,
                    ID_VIEW_ROW_128}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    EXPECT_TRUE(Checked(ID_VIEW_ROW_AUTO));
}

TEST_F(AppTest, TogglesFollowTheirOwnMark) {
    ASSERT_TRUE(Start());
    const int probeY = ControlClient().bottom - TEXT_INSET - 2;
    Command(ID_VIEW_SHOW_ADDRESS);
    EXPECT_FALSE(Checked(ID_VIEW_SHOW_ADDRESS));
    EXPECT_EQ(ControlPixel(TEXT_INSET, probeY), HEX_BACK);  // the hex column moved to the left
    Command(ID_VIEW_SHOW_ADDRESS);
    EXPECT_TRUE(Checked(ID_VIEW_SHOW_ADDRESS));
    EXPECT_EQ(ControlPixel(TEXT_INSET, probeY), ADDRESS_BACK);
}

TEST_F(AppTest, ReadonlyRefusesTypedDigitsUntilSwitchedOff) {
    ASSERT_TRUE(Start());
    Command(ID_VIEW_READONLY);
    EXPECT_TRUE(Checked(ID_VIEW_READONLY));
    TypeIntoControl("f");
    EXPECT_EQ(Doc()->buffer[0], 't');
    EXPECT_FALSE(Doc()->IsModified());
    Command(ID_VIEW_READONLY);
    EXPECT_FALSE(Checked(ID_VIEW_READONLY));
    TypeIntoControl("f");
    EXPECT_EQ(Doc()->buffer[0], 0xF4);
}

TEST_F(AppTest, ViewSettingsSurviveOpeningAFile) {
    ASSERT_TRUE(Start());
    Command(ID_VIEW_ADDRESS_4_BYTES);
    const auto path = dir / "later.bin";
    WriteFile(path, std::vector<std::uint8_t>(64, 0x11));
    ASSERT_NE(app->OpenDocumentFile(path.string().c_str()), nullptr);
    win::PumpPending();
    EXPECT_EQ(Doc()->bufferLength, 64u);
    const int probeY = ControlClient().bottom - TEXT_INSET - 2;
    EXPECT_EQ(ControlPixel(TEXT_INSET + 8 * GLYPH_WIDTH - 1, probeY), ADDRESS_BACK);
}

}  // namespace
}  // namespace apptest
