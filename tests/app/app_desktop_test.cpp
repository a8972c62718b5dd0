// The program when its main window is destroyed by another program: it ends as closing
// would, but asks nothing (there is no window left to ask from) and writes nothing.
#include "platform/afx/prompt.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

TEST_F(AppTest, MainWindowDestroyedFromOutsideEndsWithoutAskingOrWriting) {
    const std::vector<std::uint8_t> content{0x10, 0x20, 0x30, 0x40};
    WriteFile(dir / "data.bin", content);
    ASSERT_TRUE(Start({(dir / "data.bin").string()}));
    TypeIntoControl("7");
    ASSERT_TRUE(Doc()->IsModified());
    std::vector<std::string> asked;
    afx::ScopedMessageBoxHook hook([&](const std::string& text, UINT) {
        asked.push_back(text);
        return IDYES;  // were it asked, the document would be saved
    });
    const HWND frame = Frame()->m_hWnd;
    host.DestroyFromOutside(win::SurfaceOf(frame));
    win::PumpPending();
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(win::QuitPending()) << "the program does not end";
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_EQ(ReadFile(dir / "data.bin"), content);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != "config") left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"data.bin"}) << "files written beside the document";
}

}  // namespace
}  // namespace apptest
