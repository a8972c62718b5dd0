// Surfaces on a real display: pixels, dirty rectangles, popups, sizes, positions, the
// display's scale and the clock.
#include <gtk/gtk.h>

#include "tests/gui/gui_support.h"

namespace gui {
namespace {

using host::Event;
using host::Rect;
using host::SurfaceKind;

class SurfaceTest : public GuiTest {};

std::vector<std::uint32_t> Pattern(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distinct colours per pixel, with single-pixel detail that blurring would lose.
            pixels[y * width + x] = (static_cast<std::uint32_t>(x * 4) << 16) | (static_cast<std::uint32_t>(y * 4) << 8) |
                                    (((x + y) % 2 == 0) ? 0xFFu : 0x00u);
        }
    }
    return pixels;
}

TEST_F(SurfaceTest, PresentedPixelsAppearOnTheDisplayExactly) {
    const int w = 48, h = 32;
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{100, 80, 100 + w, 80 + h}, "pixels");
    host->Show(surface, true);
    const auto pixels = Pattern(w, h);
    host->Present(surface, host::PixelView{pixels.data(), w, h, w}, Rect{0, 0, w, h});
    EXPECT_EQ(WaitForScreen(100, 80, w, h, pixels), pixels);
}

// The icon given with a surface becomes its window's icon list, every size with its colours
// and its transparent pixels.
TEST_F(SurfaceTest, TheIconGivenWithASurfaceIsItsWindowsIcon) {
    host::SurfaceParams params;
    params.title = "with icon";
    params.screenRect = Rect{60, 60, 260, 160};
    for (const int size : {32, 16}) {
        host::IconImage image{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0xFF102030u)};
        image.pixels[0] = 0;  // a transparent corner
        params.icon.push_back(std::move(image));
    }
    host->CreateSurface(params);
    GtkWindow* window = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l != nullptr; l = l->next) {
        const gchar* title = gtk_window_get_title(GTK_WINDOW(l->data));
        if (title != nullptr && std::string(title) == "with icon") window = GTK_WINDOW(l->data);
    }
    g_list_free(toplevels);
    ASSERT_NE(window, nullptr);
    GList* icons = gtk_window_get_icon_list(window);
    ASSERT_EQ(g_list_length(icons), 2u);
    GdkPixbuf* big = GDK_PIXBUF(icons->data);
    EXPECT_EQ(gdk_pixbuf_get_width(big), 32);
    const guchar* p = gdk_pixbuf_get_pixels(big);
    EXPECT_EQ(p[3], 0);  // transparent
    const guchar* q = p + 4 * 5;
    EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_EQ(gdk_pixbuf_get_width(GDK_PIXBUF(icons->next->data)), 16);
    g_list_free(icons);
}

TEST_F(SurfaceTest, OnlyTheDirtyRectangleIsTakenFromAPresent) {
    const int w = 40, h = 30;
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{200, 150, 200 + w, 150 + h}, "dirty");
    host->Show(surface, true);
    PresentFill(surface, w, h, 0x00FF00);
    ASSERT_EQ(WaitForScreen(200, 150, w, h, std::vector<std::uint32_t>(w * h, 0x00FF00)),
              std::vector<std::uint32_t>(w * h, 0x00FF00));

    // A buffer that is blue everywhere, but only 10..20 x 5..15 is said to have changed;
    // the stride is wider than the picture, as in a buffer with padding.
    const int stride = w + 7;
    std::vector<std::uint32_t> blue(static_cast<std::size_t>(stride) * h, 0x0000FF);
    host->Present(surface, host::PixelView{blue.data(), w, h, stride}, Rect{10, 5, 20, 15});
    std::vector<std::uint32_t> expected(w * h, 0x00FF00);
    for (int y = 5; y < 15; ++y) {
        for (int x = 10; x < 20; ++x) {
            expected[y * w + x] = 0x0000FF;
        }
    }
    EXPECT_EQ(WaitForScreen(200, 150, w, h, expected), expected);
}

TEST_F(SurfaceTest, PopupAppearsAtItsScreenPointOverItsOwner) {
    const auto owner = MakeSurface(SurfaceKind::Normal, Rect{300, 300, 500, 450}, "owner");
    host->Show(owner, true);
    PresentFill(owner, 200, 150, 0xFFFFFF);
    const auto popup = MakeSurface(SurfaceKind::Popup, Rect{350, 320, 380, 340}, "", owner);
    host->Show(popup, true);
    PresentFill(popup, 30, 20, 0xC00000);
    // The popup's pixels at its point, the owner's around it.
    const std::vector<std::uint32_t> red(30 * 20, 0xC00000);
    EXPECT_EQ(WaitForScreen(350, 320, 30, 20, red), red);
    EXPECT_EQ(ScreenPixels(349, 319, 1, 1), std::vector<std::uint32_t>{0xFFFFFF});
    // A popup never takes the keyboard from its owner.
    for (const Event& e : seen) {
        EXPECT_FALSE(e.type == Event::Type::FocusIn && e.surface == popup);
    }
}

TEST_F(SurfaceTest, UserResizeArrivesAsResizedButOwnChangesDoNot) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{50, 50, 150, 130}, "resize me");
    ShowFocused(surface);
    host->SetRect(surface, Rect{50, 50, 170, 140});
    // Someone else (here xdotool, as a window manager would) resizes and moves the window.
    ASSERT_TRUE(XdoTool({"search", "--name", "^resize me$", "windowsize", "--sync", "%1", "210", "160"}));
    const auto resized = WaitForType(Event::Type::Resized, surface);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->width, 210);
    EXPECT_EQ(resized->height, 160);
    ASSERT_TRUE(XdoTool({"search", "--name", "^resize me$", "windowmove", "--sync", "%1", "70", "90"}));
    const auto moved = WaitForType(Event::Type::Moved, surface);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->x, 70);
    EXPECT_EQ(moved->y, 90);
    // The program's own SetRect came before and was no news; neither was the move a resize.
    int resizes = 0;
    for (const Event& e : seen) {
        resizes += e.type == Event::Type::Resized ? 1 : 0;
    }
    EXPECT_EQ(resizes, 1);
}

TEST_F(SurfaceTest, SetRectMovesAndResizesTheWindowOnTheDisplay) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{20, 20, 60, 60}, "moved by program");
    host->Show(surface, true);
    host->SetRect(surface, Rect{400, 200, 430, 215});
    PresentFill(surface, 30, 15, 0x123456);
    const std::vector<std::uint32_t> expected(30 * 15, 0x123456);
    EXPECT_EQ(WaitForScreen(400, 200, 30, 15, expected), expected);
}

TEST_F(SurfaceTest, TitleIsTheWindowsName) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{10, 10, 50, 50}, "first title");
    host->Show(surface, true);
    host->SetTitle(surface, "Untitled - CorvaneCtrl");
    WaitFor([](const Event&) { return false; }, 100);
    EXPECT_TRUE(XdoTool({"search", "--name", "^Untitled - CorvaneCtrl$"}));
    EXPECT_FALSE(XdoTool({"search", "--name", "^first title$"}));
}

TEST_F(SurfaceTest, CloseByTheWindowManagerIsACloseRequestAndTheWindowStays) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{10, 10, 50, 50}, "close me");
    ShowFocused(surface);
    ASSERT_TRUE(RequestClose("close me"));
    EXPECT_TRUE(WaitForType(Event::Type::CloseRequest, surface));
    // Whether the window goes is the program's decision (it may ask to save first).
    GtkWindow* window = FindWindow("close me");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));
}

TEST_F(SurfaceTest, DestroyedSurfaceLeavesTheDisplay) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{10, 10, 50, 50}, "short lived");
    host->Show(surface, true);
    WaitFor([](const Event&) { return false; }, 100);
    ASSERT_TRUE(XdoTool({"search", "--onlyvisible", "--name", "^short lived$"}));
    host->DestroySurface(surface);
    WaitFor([](const Event&) { return false; }, 100);
    EXPECT_FALSE(XdoTool({"search", "--onlyvisible", "--name", "^short lived$"}));
}

// Scale 1.6 rounds to 2: every pixel of the window system covers a sharp 2 x 2 block.
TEST_F(SurfaceTest, FractionalScaleRoundsAndPixelsStaySharp) {
    Child probe(Client({"scale-probe", "30", "40"}), {"GDK_SCALE=1.6"});
    ASSERT_TRUE(probe.WaitForLine(*host, "ready"));
    std::vector<std::uint32_t> expected(16 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            expected[y * 16 + x] = ((x / 2 + y / 2) % 2 == 0) ? 0xFF0000u : 0x0000FFu;
        }
    }
    EXPECT_EQ(WaitForScreen(60, 80, 16, 8, expected), expected);
    EXPECT_EQ(probe.Finish(*host), 0);
}

TEST_F(SurfaceTest, PointerShapeFollowsTheWindowSystem) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{10, 10, 60, 60}, "cursor");
    host->SetCursorShape(surface, host::CursorShape::IBeam);  // before the window exists
    host->Show(surface, true);
    GtkWindow* window = FindWindow("cursor");
    ASSERT_NE(window, nullptr);
    GdkWindow* area = gtk_widget_get_window(gtk_bin_get_child(GTK_BIN(window)));
    ASSERT_NE(area, nullptr);
    GdkCursor* ibeam = gdk_window_get_cursor(area);
    EXPECT_NE(ibeam, nullptr);
    host->SetCursorShape(surface, host::CursorShape::Wait);
    GdkCursor* wait = gdk_window_get_cursor(area);
    EXPECT_NE(wait, nullptr);
    EXPECT_NE(wait, ibeam);
    host->SetCursorShape(surface, host::CursorShape::IBeam);
    EXPECT_EQ(gdk_window_get_cursor(area), ibeam);
}

TEST_F(SurfaceTest, WaitReturnsNothingOnceTheDeadlinePasses) {
    const std::uint64_t deadline = host->NowMs() + 40;
    while (auto e = host->WaitEvent(deadline)) {
        seen.push_back(*e);
    }
    EXPECT_GE(host->NowMs(), deadline);
    EXPECT_FALSE(host->WaitEvent(host->NowMs()));  // a deadline already reached
}

// A modal loop inside event handling waits on its own: it receives the input that comes
// while it runs and ends at its own deadline; the outer wait then goes on.
TEST_F(SurfaceTest, WaitsNestAsModalLoopsDo) {
    const auto surface = MakeSurface(SurfaceKind::Normal, Rect{10, 10, 60, 60}, "nested");
    ShowFocused(surface);
    struct Inner {
        host::IHost* host;
        std::optional<Event> key;
        std::optional<Event> idle;
        std::uint64_t idleDeadline = 0;
        std::uint64_t idleReturned = 0;
    } inner{host.get()};
    g_timeout_add(
        10,
        [](gpointer p) -> gboolean {
            auto* in = static_cast<Inner*>(p);
            XdoTool({"keydown", "k"});
            in->key = in->host->WaitEvent(in->host->NowMs() + 5000);
            in->idleDeadline = in->host->NowMs() + 30;
            in->idle = in->host->WaitEvent(in->idleDeadline);
            in->idleReturned = in->host->NowMs();
            XdoTool({"keyup", "k"});
            return G_SOURCE_REMOVE;
        },
        &inner);
    const auto outer = host->WaitEvent(host->NowMs() + 5000);
    ASSERT_TRUE(inner.key);
    EXPECT_EQ(inner.key->type, Event::Type::KeyDown);
    EXPECT_EQ(inner.key->virtualKey, 'K');
    EXPECT_FALSE(inner.idle);
    EXPECT_GE(inner.idleReturned, inner.idleDeadline);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->type, Event::Type::KeyUp);
    EXPECT_EQ(outer->virtualKey, 'K');
}

TEST_F(SurfaceTest, ScreenRectIsTheDisplaysSize) {
    const Rect screen = host->ScreenRect();
    EXPECT_EQ(screen.right - screen.left, 1280);
    EXPECT_EQ(screen.bottom - screen.top, 1024);
}

}  // namespace
}  // namespace gui
