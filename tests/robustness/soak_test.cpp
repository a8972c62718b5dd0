// A million random messages (a tenth of that in the sanitized build) into one control bound to a guarded buffer: keys, characters,
// mouse, wheel, scroll codes, timer ticks, undo and redo, setters and resizes, with a paint
// every few thousand. The guard bytes and the data length hold throughout, and the heap in
// use does not grow between the first tenth of the run and its end (under the address
// sanitizer the leak checker also runs at exit): the undo history, held to a small limit
// here, stays within it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <random>

#include "fuzz/guarded_control.h"
#include "platform/afx/ids.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of bytes its allocator has handed out and not taken back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace robustness {
namespace {

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TEST(SoakTest, AMillionRandomMessagesLeaveTheBufferAndTheHeapAsTheyWere) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int MESSAGES = 100'000;  // the sanitized build is 20 times slower; CTest allows 60 s
#else
    constexpr int MESSAGES = 1'000'000;
#endif
    constexpr int PAINT_EVERY = 4000;
    testsupport::ControlParent surroundings(800, 600);
    fuzz::GuardedControl g(surroundings, 4000, true);
    CCorvaneBase& c = g.Control();
    c.SetUndoLimit(64 * 1024);
    const HWND w = g.Hwnd();
    std::mt19937 rng(11);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    static constexpr int KEYS[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
    std::size_t heapAfterWarmUp = 0;
    for (int i = 0; i < MESSAGES; ++i) {
        const LPARAM point = MAKELPARAM(pick(-20, 420), pick(-20, 320));
        switch (pick(0, 12)) {
        case 0: ::SendMessageA(w, WM_KEYDOWN, KEYS[pick(0, 7)], 1); break;
        case 1: ::SendMessageA(w, WM_CHAR, "0123456789abcdefXg "[pick(0, 18)], 1); break;
        case 2: ::SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, point); break;
        case 3: ::SendMessageA(w, WM_MOUSEMOVE, pick(0, 1) ? MK_LBUTTON : 0, point); break;
        case 4: ::SendMessageA(w, WM_LBUTTONUP, 0, point); break;
        case 5: ::SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, pick(-360, 360)), point); break;
        case 6: ::SendMessageA(w, WM_VSCROLL, MAKEWPARAM(pick(0, 8), pick(0, 300)), 0); break;
        case 7: ::SendMessageA(w, WM_TIMER, CCorvaneBase::AUTOSCROLL_TIMER_ID, 0); break;
        case 8: c.SelectRange(static_cast<std::uint32_t>(pick(0, 5000)), static_cast<std::uint32_t>(pick(0, 5000)), pick(0, 1), false); break;
        case 9: c.HighlightRange(static_cast<std::uint32_t>(pick(0, 5000)), static_cast<std::uint32_t>(pick(0, 5000)), false, false); break;
        case 10: c.SetRowWidth(static_cast<std::uint32_t>(pick(0, 64)), pick(0, 1) == 1, false); break;
        case 11: ::SendMessageA(w, WM_COMMAND, pick(0, 1) ? ID_EDIT_UNDO : ID_EDIT_REDO, 0); break;
        default: ::MoveWindow(w, 0, 0, pick(50, 500), pick(40, 400), FALSE); break;
        }
        if (i % PAINT_EVERY == 0) {
            ::SendMessageA(w, WM_LBUTTONUP, 0, 0);  // no drag left pending across the paint
            ::InvalidateRect(w, nullptr, FALSE);
            win::PumpPending();
            ASSERT_EQ(g.Control().dataLength, 4000u);
            g.Check();
        }
        if (i == MESSAGES / 10) heapAfterWarmUp = HeapInUse();
    }
    win::PumpPending();
    g.Check();
    const std::size_t heapAtEnd = HeapInUse();
    EXPECT_LE(heapAtEnd, heapAfterWarmUp + 256 * 1024) << "the heap grew by " << (heapAtEnd - heapAfterWarmUp) << " bytes";
}

}  // namespace
}  // namespace robustness
