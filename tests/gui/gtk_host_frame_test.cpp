// What the GTK host tells the window manager about a surface, and a surface destroyed by
// another client. The properties are read back from the X server, with no window manager
// running (these are the host's own words, before any manager acts on them).
#include <gtk/gtk.h>

#include "tests/gui/gui_support.h"

namespace gui {
namespace {

using host::Event;
using host::Rect;
using host::SurfaceKind;

class FrameTest : public GuiTest {
protected:
    host::SurfaceId Make(SurfaceKind kind, const std::string& title, bool resizable, bool minimize, bool maximize,
                         host::SurfaceId owner = host::NO_SURFACE) {
        host::SurfaceParams params;
        params.kind = kind;
        params.owner = owner;
        params.title = title;
        params.screenRect = Rect{120, 100, 120 + 275, 100 + 93};
        params.resizable = resizable;
        params.minimizeBox = minimize;
        params.maximizeBox = maximize;
        return host->CreateSurface(params);
    }
    // The X window of our GTK window with this title, once it is mapped.
    unsigned long MappedWindow(const std::string& title) {
        const std::uint64_t end = host->NowMs() + 5000;
        while (host->NowMs() < end) {
            if (GtkWindow* w = FindWindow(title); w != nullptr && gtk_widget_get_mapped(GTK_WIDGET(w))) {
                return XWindowOf(w);
            }
            host->WaitEvent(host->NowMs() + 20);
        }
        return 0;
    }
};

// A dialog that the window system activates before it shows it (as a dialog's first focus
// does) still takes exactly its content's size, fixed.
TEST_F(FrameTest, ADialogActivatedBeforeItIsShownHasItsContentsFixedSize) {
    const auto owner = MakeSurface(SurfaceKind::Normal, Rect{40, 40, 640, 480}, "owner");
    host->Show(owner, true);
    const auto dialog = Make(SurfaceKind::Dialog, "early", false, false, false, owner);
    host->Activate(dialog);
    host->Show(dialog, true);
    PresentFill(dialog, 275, 93, 0xC0C0C0);
    const unsigned long window = MappedWindow("early");
    ASSERT_NE(window, 0u);
    const auto hints = NormalHints(window);
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->minimum, (std::pair{275, 93}));
    EXPECT_EQ(hints->maximum, (std::pair{275, 93}));
    int width = 0, height = 0;
    gtk_window_get_size(FindWindow("early"), &width, &height);
    EXPECT_EQ(width, 275);
    EXPECT_EQ(height, 93);
    EXPECT_EQ(AtomNames(window, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    const auto transient = PropertyItems(window, "WM_TRANSIENT_FOR");
    ASSERT_TRUE(transient && transient->size() == 1);
    EXPECT_EQ(transient->front(), MappedWindow("owner"));
}

struct OfferCase {
    bool resizable, minimize, maximize;
    unsigned long functions;  // the Motif bits expected, 0 for no hints
};

TEST_F(FrameTest, TheFrameOffersWhatTheSurfaceAllows) {
    constexpr unsigned long RESIZE = 2, MOVE = 4, MINIMIZE = 8, MAXIMIZE = 16, CLOSE = 32;
    const OfferCase cases[] = {
        {true, true, true, 0},
        {false, false, false, MOVE | CLOSE},
        {false, true, false, MOVE | CLOSE | MINIMIZE},
        {true, false, true, MOVE | CLOSE | RESIZE | MAXIMIZE},
    };
    int n = 0;
    for (const OfferCase& c : cases) {
        const std::string title = "offer " + std::to_string(n++);
        const auto surface = Make(SurfaceKind::Normal, title, c.resizable, c.minimize, c.maximize);
        host->Show(surface, true);
        const unsigned long window = MappedWindow(title);
        ASSERT_NE(window, 0u) << title;
        const auto motif = PropertyItems(window, "_MOTIF_WM_HINTS");
        if (c.functions == 0) {
            EXPECT_TRUE(!motif || ((*motif)[0] & 1u) == 0) << title << ": a frame with everything is limited";
        } else {
            ASSERT_TRUE(motif && motif->size() >= 3) << title;
            EXPECT_EQ((*motif)[1], c.functions) << title;
        }
        const auto hints = NormalHints(window);
        ASSERT_TRUE(hints) << title;
        EXPECT_EQ(hints->maximum.has_value(), !c.resizable) << title;
        host->DestroySurface(surface);
    }
}

// Another client destroys the window: the host says so once, and the surface's later
// operations (which the window system may still make) do nothing.
TEST_F(FrameTest, ASurfaceDestroyedByAnotherClientIsReportedAndLetGo) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{80, 80, 280, 180}, "doomed");
    host->Show(surface, true);
    const unsigned long window = MappedWindow("doomed");
    ASSERT_NE(window, 0u);
    DestroyFromOutside(window);
    const auto destroyed = WaitForType(Event::Type::Destroyed, surface);
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(FindWindow("doomed"), nullptr);
    PresentFill(surface, 200, 100, 0x123456);
    host->SetTitle(surface, "still doomed");
    host->SetRect(surface, Rect{10, 10, 50, 50});
    host->Show(surface, false);
    host->Activate(surface);
    host->DestroySurface(surface);
    EXPECT_FALSE(WaitForType(Event::Type::Destroyed, surface, 300)) << "reported twice";
}

}  // namespace
}  // namespace gui
