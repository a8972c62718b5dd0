// The program when its main window is destroyed by another program: it ends as closing
// would, but asks nothing (there is no window left to ask from) and writes nothing.
#include <png.h>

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

// The icons installed for the desktop entry (resources/corvanectrl-N.png) are the pictures the
// main window shows, pixel for pixel.
TEST_F(AppTest, TheDesktopEntrysIconsAreTheMainWindowsIcon) {
    ASSERT_TRUE(Start());
    const host::HeadlessHost::SurfaceRecord* surface = host.Surface(win::SurfaceOf(Frame()->m_hWnd));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->params.icon.size(), 2u);
    for (const host::IconImage& picture : surface->params.icon) {
        const std::string path = CORVANE_SOURCE_DIR "/resources/corvanectrl-" + std::to_string(picture.width) + ".png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
        image.format = PNG_FORMAT_ARGB;
        std::vector<std::uint8_t> argb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) << path;
        ASSERT_EQ(static_cast<int>(image.width), picture.width);
        ASSERT_EQ(static_cast<int>(image.height), picture.height);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint8_t* p = &argb[i * 4];
            const std::uint32_t file = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                       (std::uint32_t{p[2]} << 8) | p[3];
            const std::uint32_t shown = picture.pixels[i];
            if ((shown >> 24) == 0) {
                ASSERT_EQ(file >> 24, 0u) << path << " pixel " << i << " should be transparent";
            } else {
                ASSERT_EQ(file, shown) << path << " pixel " << i;
            }
        }
    }
}

}  // namespace
}  // namespace apptest
