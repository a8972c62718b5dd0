// Files dropped from other programs: WM_DROPFILES for the window under the point or the
// nearest parent that accepts files, the names and the point in its HDROP, and no drop for a
// window that accepts none or waits behind a modal dialog.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

// What a window was given in the drops it received, read in the handler as a program would.
struct Dropped {
    HWND hwnd = nullptr;
    std::vector<std::string> names;
    POINT point{};
    BOOL inClient = FALSE;
};

class DropTest : public CoreTest {
protected:
    DropTest() {
        rec.handler = [this](HWND hwnd, UINT m, WPARAM w, LPARAM, LRESULT& result) {
            if (m != WM_DROPFILES) return false;
            const auto drop = reinterpret_cast<HDROP>(w);
            Dropped d;
            d.hwnd = hwnd;
            const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                std::string name(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
                name.resize(DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size())));
                d.names.push_back(name);
            }
            d.inClient = DragQueryPoint(drop, &d.point);
            DragFinish(drop);
            drops.push_back(d);
            result = 0;
            return true;
        };
    }
    ~DropTest() override { rec.handler = nullptr; }

    std::vector<Dropped> drops;
};

TEST_F(DropTest, ADropGoesToTheNearestWindowThatAcceptsFiles) {
    const HWND top = MakeTop(300, 200);
    const HWND panel = MakeChild(top, 1, RECT{10, 10, 210, 110});
    const HWND button = MakeChild(panel, 2, RECT{20, 20, 80, 60});
    DragAcceptFiles(top, TRUE);
    EXPECT_NE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

    // Over the inner child: its parents are asked in turn, and the top window takes it, with
    // the point in its own client coordinates.
    POINT inButton{30, 30};
    ClientToScreen(button, &inButton);
    RECT frame{};
    GetWindowRect(top, &frame);
    host.DropFiles(inButton.x - frame.left, inButton.y - frame.top, {"/tmp/a b.bin", "/tmp/c.bin"});
    win::PumpPending();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, top);
    EXPECT_EQ(drops[0].names, (std::vector<std::string>{"/tmp/a b.bin", "/tmp/c.bin"}));
    POINT expected = inButton;
    ScreenToClient(top, &expected);
    EXPECT_EQ(drops[0].point.x, expected.x);
    EXPECT_EQ(drops[0].point.y, expected.y);
    EXPECT_TRUE(drops[0].inClient);

    // A child that accepts files itself is the one that gets them.
    DragAcceptFiles(panel, TRUE);
    host.DropFiles(inButton.x - frame.left, inButton.y - frame.top, {"/x"});
    win::PumpPending();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1].hwnd, panel);
}

TEST_F(DropTest, NoWindowGetsADropItDoesNotAcceptOrCannotTakeNow) {
    const HWND top = MakeTop(300, 200);
    host.DropFiles(50, 50, {"/tmp/a.bin"});
    win::PumpPending();
    EXPECT_TRUE(drops.empty()) << "nothing accepts files";
    EXPECT_EQ(rec.Count(top, WM_DROPFILES), 0);

    DragAcceptFiles(top, TRUE);
    EnableWindow(top, FALSE);  // as behind a modal dialog
    host.DropFiles(50, 50, {"/tmp/a.bin"});
    win::PumpPending();
    EXPECT_TRUE(drops.empty()) << "a disabled window took a drop";

    EnableWindow(top, TRUE);
    DragAcceptFiles(top, FALSE);
    host.DropFiles(50, 50, {"/tmp/a.bin"});
    win::PumpPending();
    EXPECT_TRUE(drops.empty()) << "files were still accepted";
    DragAcceptFiles(top, TRUE);
    host.DropFiles(50, 50, {});
    win::PumpPending();
    EXPECT_TRUE(drops.empty()) << "a drop of no files";
}

TEST_F(DropTest, NamesAreCutToTheBufferAndForeignHandlesNameNothing) {
    const HWND top = MakeTop(300, 200);
    DragAcceptFiles(top, TRUE);
    std::vector<std::string> seen;
    rec.handler = [&seen](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m != WM_DROPFILES) return false;
        const auto drop = reinterpret_cast<HDROP>(w);
        char small[4] = {'x', 'x', 'x', 'x'};
        seen.push_back(std::to_string(DragQueryFileA(drop, 0, small, sizeof small)) + ":" + small);
        seen.push_back(std::to_string(DragQueryFileA(drop, 1, nullptr, 0)));
        seen.push_back(std::to_string(DragQueryFileA(drop, 0, small, 0)));
        DragFinish(drop);
        return true;
    };
    host.DropFiles(5, 5, {"/long/name", "/b"});
    win::PumpPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"3:/lo", "2", "0"}));

    // A block that is no drop, or none at all, names no file and has no point.
    const HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 8);
    POINT p{};
    EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(junk), 0xFFFFFFFFu, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(reinterpret_cast<HDROP>(junk), &p));
    EXPECT_EQ(DragQueryFileA(nullptr, 0xFFFFFFFFu, nullptr, 0), 0u);
    GlobalFree(junk);
}

}  // namespace
