// The headless host on its own: its clock, its keyboard helpers and its file answers.
#include <gtest/gtest.h>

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

}  // namespace
