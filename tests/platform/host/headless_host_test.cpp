// The headless host on its own: its clock, its keyboard helpers, its file answers, the
// pictures it is given and the order of its events.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/host/keys.h"

namespace {

TEST(HeadlessHost, ClockMovesOnlyWhenToldAndAnEmptyQueueIsIdle) {
    host::HeadlessHost h;
    EXPECT_EQ(h.NowMs(), 0u);
    EXPECT_FALSE(h.WaitEvent(std::uint64_t{100}).has_value());
    EXPECT_FALSE(h.WaitEvent(std::nullopt).has_value());
    EXPECT_EQ(h.NowMs(), 0u);
    h.AdvanceTime(25);
    h.MouseMove(3, 4);
    const auto e = h.WaitEvent(std::nullopt);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->type, host::Event::Type::MouseMove);
    EXPECT_EQ(e->timeMs, 25u);
    EXPECT_EQ(h.NowMs(), 25u);
}

TEST(HeadlessHost, KeyboardHelpersCarryModifierAndLockState) {
    host::HeadlessHost h;
    host::KeyModifiers shift;
    shift.shift = true;
    h.PressKey('A', 'A', shift);
    h.PressKey(VK_CAPITAL);
    h.KeyDown('B', 'B');
    std::vector<host::Event> events;
    while (auto e = h.PollEvent()) events.push_back(*e);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].virtualKey, VK_SHIFT);
    EXPECT_FALSE(events[0].modifiers.shift);  // the state before the key itself
    EXPECT_TRUE(events[1].modifiers.shift);
    EXPECT_EQ(events[1].character, 'A');
    EXPECT_FALSE(events[4].modifiers.capsLock);  // Caps Lock's own press
    EXPECT_TRUE(events[6].modifiers.capsLock);
    EXPECT_FALSE(events[6].modifiers.shift);
}

TEST(HeadlessHost, FileAnswersAreUsedInOrderThenCancel) {
    host::HeadlessHost h;
    h.QueueFileAnswer(std::string("/x"));
    h.QueueFileAnswer(std::nullopt);
    host::FileDialogRequest r;
    EXPECT_EQ(h.ChooseFile(r), std::optional<std::string>("/x"));
    EXPECT_EQ(h.ChooseFile(r), std::nullopt);
    EXPECT_EQ(h.ChooseFile(r), std::nullopt);
    EXPECT_EQ(h.FileRequests().size(), 3u);
}

// A picture of a new size taken whole, from a view whose rows lie apart; then one of another
// size of which only a part is presented: the rest is black until it is presented.
TEST(HeadlessHost, PresentedPixelsAreTheViewsWithinWhatWasPresented) {
    host::HeadlessHost h;
    host::SurfaceParams params;
    params.screenRect = host::Rect{0, 0, 4, 3};
    const host::SurfaceId s = h.CreateSurface(params);
    std::vector<std::uint32_t> pixels(5 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x100u + static_cast<std::uint32_t>(i);
    h.Present(s, host::PixelView{pixels.data(), 3, 2, 5}, host::Rect{0, 0, 3, 2});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(h.PixelAt(s, x, y), pixels[static_cast<std::size_t>(y * 5 + x)]) << x << "," << y;
    h.Present(s, host::PixelView{pixels.data(), 4, 3, 5}, host::Rect{1, 1, 3, 2});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool presented = x >= 1 && x < 3 && y == 1;
            EXPECT_EQ(h.PixelAt(s, x, y), presented ? pixels[static_cast<std::size_t>(y * 5 + x)] : 0u) << x << "," << y;
        }
    }
}

// Events come out in the order they went in, however reading and queueing interleave, and
// those of a surface destroyed before they are read never come.
TEST(HeadlessHost, EventsComeInOrderAndThoseOfADestroyedSurfaceGo) {
    host::HeadlessHost h;
    host::SurfaceParams params;
    params.screenRect = host::Rect{0, 0, 50, 50};
    const host::SurfaceId a = h.CreateSurface(params);
    const host::SurfaceId b = h.CreateSurface(params);
    int next = 0;
    std::vector<int> read;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i, ++next) h.MouseMove(next, 0, next % 2 == 0 ? a : b);
        for (int i = 0; i < 3; ++i) read.push_back(h.PollEvent()->x);
    }
    h.DestroySurface(b);
    while (const std::optional<host::Event> e = h.PollEvent()) {
        EXPECT_EQ(e->surface, a);
        read.push_back(e->x);
    }
    EXPECT_FALSE(h.HasPendingEvents());
    // Nine read while both lived, then the even ones (surface a) of the six left.
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14}));
}

}  // namespace
