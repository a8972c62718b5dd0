// A popup menu made and shown through CMenu: the chosen item reaches its owner's message map
// as a command; a grayed item cannot be chosen.
#include <functional>
#include <vector>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

class COwner : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    afx_msg void OnCopy() { commands.push_back(ID_EDIT_COPY); }
    afx_msg void OnPaste() { commands.push_back(ID_EDIT_PASTE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwner, CWnd)
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnPaste)
END_MESSAGE_MAP()

class AfxPopupTest : public AfxCoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 300,
                                   200, nullptr, nullptr));
        owner.SetFocus();
        win::PumpPending();
        // Each time the queue runs dry the next keys are typed; then no more input comes.
        desktop.SetIdleHandler([this] {
            if (step >= script.size()) return false;
            for (int key : script[step++]) host.PressKey(key);
            return true;
        });
    }
    void TearDown() override { owner.DestroyWindow(); }

    // The control's context menu: Copy enabled, Paste grayed.
    void Show() {
        CMenu menu;
        ASSERT_TRUE(menu.Attach(CreatePopupMenu()));
        menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "Copy");
        menu.AppendMenu(MF_STRING | MF_DISABLED | MF_GRAYED, ID_EDIT_PASTE, "Paste");
        CPoint at(5, 5);
        owner.ClientToScreen(&at);
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, &owner);
        EXPECT_TRUE(menu.DestroyMenu());
        win::PumpPending();
    }

    COwner owner;
    std::vector<std::vector<int>> script;
    std::size_t step = 0;
};

TEST_F(AfxPopupTest, ChosenItemArrivesAsACommandOfItsOwner) {
    script = {{VK_DOWN, VK_RETURN}};
    Show();
    EXPECT_EQ(owner.commands, std::vector<UINT>{ID_EDIT_COPY});
}

TEST_F(AfxPopupTest, GrayedItemCannotBeChosen) {
    script = {{VK_DOWN, VK_DOWN, VK_RETURN}, {VK_ESCAPE}};
    Show();
    for (UINT id : owner.commands) EXPECT_NE(id, ID_EDIT_PASTE);
}

}  // namespace
