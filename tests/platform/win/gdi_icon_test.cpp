// Icons from the program's resources, drawn through their transparency mask.
#include "platform/win/resource.h"
#include "tests/platform/win/gdi_test_support.h"

namespace {

using gdi_test::MemoryCanvas;

constexpr WORD ICON_ID = 128;

// A 4 x 4 icon: a red top row, a transparent left column, blue elsewhere; and a 2 x 2 image
// of green for small sizes.
win::ResourceTable MakeTable() {
    win::IconImageResource big;
    big.width = big.height = 4;
    big.palette = {RGB(255, 0, 0), RGB(0, 0, 255)};
    // Each entry is a palette index, row by row: the four zeros make the top row red and the
    // twelve ones below it blue.
    big.pixels = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // A 1 leaves the background alone. The first entry of every row is set, so three red pixels of
    // the top row show and three blue ones in each of the other rows, nine in all.
    big.mask = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    win::IconImageResource small;
    small.width = small.height = 2;
    small.palette = {RGB(0, 255, 0)};
    small.pixels = {0, 0, 0, 0};
    small.mask = {0, 0, 0, 0};
    win::ResourceTable table;
    table.icons.push_back(win::IconResource{ICON_ID, {big, small}});
    return table;
}

class GdiIcon : public MemoryCanvas {
protected:
    void SetUp() override {
        MemoryCanvas::SetUp();
        // The registration takes the table's address, so the table is a member that lasts as long
        // as the test, and TearDown registers null before it is destroyed.
        win::RegisterResources(&table);
    }
    void TearDown() override {
        win::RegisterResources(nullptr);
        MemoryCanvas::TearDown();
    }
    win::ResourceTable table = MakeTable();
};

TEST_F(GdiIcon, LoadingTheSameIconTwiceGivesTheSameHandle) {
    HICON a = LoadIconA(nullptr, MAKEINTRESOURCEA(ICON_ID));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(ICON_ID)), a);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);  // built in when the program has none
}

TEST_F(GdiIcon, MaskedPixelsKeepTheBackground) {
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(ICON_ID));
    ASSERT_TRUE(DrawIconEx(dc, 10, 10, icon, 4, 4, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 10, 10), PAPER);  // transparent
    EXPECT_EQ(GetPixel(dc, 11, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 11, 11), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 10, 13), PAPER);
    EXPECT_EQ(Count(RGB(255, 0, 0)), 3);
    EXPECT_EQ(Count(RGB(0, 0, 255)), 9);
}

TEST_F(GdiIcon, TheImageNearestInSizeIsUsedAndScaled) {
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(ICON_ID));
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 2, 2, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(Count(RGB(0, 255, 0)), 4);
    // The masked left column is never painted, so green left there by the 2 x 2 draw would stay
    // and the paper count below would come to 12, not 16.
    Clear(PAPER);
    // The 4 x 4 image doubled.
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    // Each of the three visible red pixels becomes a 2 x 2 block, 12 in all; the masked column
    // becomes 2 wide and 8 high.
    EXPECT_EQ(Count(RGB(255, 0, 0)), 3 * 2 * 2);
    EXPECT_EQ(Count(PAPER, RECT{0, 0, 8, 8}), 2 * 8);
    EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(0x1234)));
}

}  // namespace
