// The caret: inverted into the presented picture of its window, blinking on the host clock.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

TEST_F(CoreTest, CaretInvertsItsPixelsInThePresentedPictureAndBlinks) {
    const HWND top = MakeTop(100, 60);
    const HWND child = MakeChild(top, 1, RECT{10, 10, 90, 50});
    win::PumpPending();
    const host::SurfaceId s = win::SurfaceOf(top);
    // The reference colour is read before a caret exists; XOR with 0x00FFFFFF then tells inverted
    // pixels from untouched ones.
    const std::uint32_t plain = host.PixelAt(s, 22, 25);
    ASSERT_EQ(host.PixelAt(s, 40, 40), plain);  // a uniform picture to start with

    ASSERT_EQ(CreateCaret(child, nullptr, 2, 13), TRUE);
    SetCaretPos(12, 15);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 22, 25), plain);  // hidden until shown
    ShowCaret(child);
    win::PumpPending();
    // Client (12, 15) of the child is (22, 25) of the surface.
    EXPECT_EQ(host.PixelAt(s, 22, 25), plain ^ 0x00FFFFFFu);
    // The 2 by 13 caret covers columns 22 and 23 and rows 25 to 37, so (23, 37) is its last pixel,
    // while column 24 and row 38 lie just past it.
    EXPECT_EQ(host.PixelAt(s, 23, 37), plain ^ 0x00FFFFFFu);
    EXPECT_EQ(host.PixelAt(s, 24, 25), plain);
    EXPECT_EQ(host.PixelAt(s, 22, 38), plain);

    // One blink time puts the caret out and a second brings it back, so the pixel must return
    // exactly to its plain value in between.
    host.AdvanceTime(GetCaretBlinkTime());
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 22, 25), plain);
    host.AdvanceTime(GetCaretBlinkTime());
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 22, 25), plain ^ 0x00FFFFFFu);

    // Moved while lit, the caret must restore its old pixels and invert the new ones without
    // waiting for a blink. Client x 30 is surface x 40.
    SetCaretPos(30, 15);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 22, 25), plain);
    EXPECT_EQ(host.PixelAt(s, 40, 25), plain ^ 0x00FFFFFFu);

    DestroyCaret();
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 40, 25), plain);
}

TEST_F(CoreTest, CaretIsClippedToItsWindowAndGoesWithIt) {
    const HWND top = MakeTop(100, 60);
    const HWND child = MakeChild(top, 1, RECT{10, 10, 30, 30});
    win::PumpPending();
    const host::SurfaceId s = win::SurfaceOf(top);
    const std::uint32_t plain = host.PixelAt(s, 35, 15);
    CreateCaret(child, nullptr, 10, 5);
    // Ten pixels from client x 15 would reach surface columns 25 to 34, but the child ends before
    // column 30.
    SetCaretPos(15, 0);
    ShowCaret(child);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 29, 10), plain ^ 0x00FFFFFFu);
    EXPECT_EQ(host.PixelAt(s, 30, 10), plain);  // outside the child
    POINT p;
    EXPECT_EQ(GetCaretPos(&p), TRUE);
    EXPECT_EQ(p.x, 15);
    DestroyWindow(child);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 29, 10), plain);
    EXPECT_EQ(GetCaretPos(&p), FALSE);
}

}  // namespace
