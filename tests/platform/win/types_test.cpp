#include "platform/win/types.h"

#include <gtest/gtest.h>

// Packed message parameters must round-trip signed coordinates and split words exactly as
// the window system lays them out.
TEST(PackedParameters, CoordinatesKeepTheirSign) {
    const LPARAM lp = MAKEPOINTLPARAM(-1, -32768);
    EXPECT_EQ(GET_X_LPARAM(lp), -1);
    EXPECT_EQ(GET_Y_LPARAM(lp), -32768);
}

TEST(PackedParameters, WordsAndColours) {
    const WPARAM wp = MAKEWPARAM(256, 0x0300);
    EXPECT_EQ(LOWORD(wp), 256);
    EXPECT_EQ(HIWORD(wp), 0x0300);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(0, static_cast<WORD>(-120))), -120);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}
