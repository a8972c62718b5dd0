// The headless host's screen: surfaces stack as a window manager stacks them, and pointer
// events given for the active surface land on whatever lies on top at their point.
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"

namespace {

using host::Event;
using host::HeadlessHost;
using host::SurfaceId;
using host::SurfaceKind;

class HostStackingTest : public ::testing::Test {
protected:
    SurfaceId Make(SurfaceKind kind, host::Rect rect, SurfaceId owner = host::NO_SURFACE) {
        host::SurfaceParams params;
        params.kind = kind;
        params.owner = owner;
        params.screenRect = rect;
        const SurfaceId id = screen.CreateSurface(params);
        screen.Show(id, true);
        return id;
    }
    Event Next() {
        const std::optional<Event> e = screen.PollEvent();
        EXPECT_TRUE(e.has_value());
        return e.value_or(Event{});
    }

    HeadlessHost screen;
};

TEST_F(HostStackingTest, OwnedSurfacesStayAboveTheirOwnerAndPopupsAboveAll) {
    const SurfaceId main = Make(SurfaceKind::Normal, {0, 0, 400, 300});
    const SurfaceId menu = Make(SurfaceKind::Popup, {50, 50, 150, 200}, main);
    const SurfaceId dialog = Make(SurfaceKind::Dialog, {100, 100, 300, 250}, main);
    const SurfaceId other = Make(SurfaceKind::Normal, {200, 0, 600, 300});
    EXPECT_EQ(screen.Stacking(), (std::vector<SurfaceId>{main, dialog, other, menu}));
    screen.Activate(main);  // the owner comes forward with its dialog above it
    EXPECT_EQ(screen.Stacking(), (std::vector<SurfaceId>{other, main, dialog, menu}));
    EXPECT_EQ(screen.SurfaceAt(120, 120), menu);
    EXPECT_EQ(screen.SurfaceAt(250, 120), dialog);
    EXPECT_EQ(screen.SurfaceAt(500, 10), other);
    EXPECT_EQ(screen.SurfaceAt(700, 10), host::NO_SURFACE);
    screen.Show(menu, false);
    EXPECT_EQ(screen.SurfaceAt(120, 120), dialog);
}

TEST_F(HostStackingTest, APressedButtonKeepsThePointerOnTheSurfaceWhereItWentDown) {
    const SurfaceId main = Make(SurfaceKind::Normal, {0, 0, 400, 300});
    const SurfaceId popup = Make(SurfaceKind::Popup, {100, 100, 200, 200}, main);
    screen.Activate(main);
    screen.ButtonDown(host::MouseButton::Left, 10, 10);  // beside the popup
    screen.MouseMove(150, 150);                          // over the popup, button held
    screen.ButtonUp(host::MouseButton::Left, 150, 150);
    screen.MouseMove(150, 160);                          // released: the popup's again
    for (int i = 0; i < 3; ++i) {
        const Event e = Next();
        EXPECT_EQ(e.surface, main) << i;
    }
    const Event free = Next();
    EXPECT_EQ(free.surface, popup);
    EXPECT_EQ(free.x, 50);
    EXPECT_EQ(free.y, 60);
    // An event given for a surface goes there as given.
    screen.MouseMove(150, 150, main);
    const Event given = Next();
    EXPECT_EQ(given.surface, main);
    EXPECT_EQ(given.x, 150);
}

}  // namespace
