// `make install` and `make uninstall` as a packager runs them: the build's install into a
// staging folder (DESTDIR) under a prefix, checked with the desktop's own validator, then
// removed again, leaving alone whatever else the folders hold.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string BUILD = CORVANE_BINARY_DIR;

// Runs a shell command; its exit status and what it printed (both streams).
int Shell(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string text;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (output != nullptr) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = fs::temp_directory_path() / ("corvane-install-" + std::to_string(getpid()));
        fs::remove_all(stage);
        fs::create_directories(stage);
        root = stage / "usr/local";
    }
    void TearDown() override { fs::remove_all(stage); }

    int Install(std::string* output) {
        return Shell("DESTDIR='" + stage.string() + "' cmake --install '" + BUILD + "' --prefix /usr/local", output);
    }
    int Uninstall(std::string* output) {
        return Shell("DESTDIR='" + stage.string() + "' cmake -DCMAKE_INSTALL_PREFIX=/usr/local -P '" + BUILD +
                       "/uninstall.cmake'",
                   output);
    }

    fs::path stage;
    fs::path root;
};

TEST_F(InstallTest, InstallsADesktopProgramThatUninstallRemoves) {
    std::string output;
    ASSERT_EQ(Install(&output), 0) << output;
    const fs::path program = root / "bin/corvanectrl";
    const fs::path entry = root / "share/applications/corvanectrl.desktop";
    const fs::path manPage = root / "share/man/man1/corvanectrl.1";
    ASSERT_TRUE(fs::exists(program));
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(Shell("'" + program.string() + "' --version", &output), 0);
    EXPECT_EQ(output, "CorvaneCtrl 1.0.0.1\n");

    // The desktop entry passes the validator without a word, and offers the program for
    // any file.
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_EQ(Shell("desktop-file-validate '" + entry.string() + "'", &output), 0) << output;
    EXPECT_EQ(output, "");
    const std::string desktop = ReadText(entry);
    for (const char* line : {"Type=Application\n", "Exec=corvanectrl %f\n", "Icon=corvanectrl\n",
                             "MimeType=application/octet-stream;\n"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }

    // The icon named by the entry, at its sizes, each as large as its folder says.
    for (const int size : {16, 32}) {
        const fs::path icon = root / ("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                      "/apps/corvanectrl.png");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, icon.c_str())) << icon;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
        png_image_free(&image);
    }

    // The man page is the --help text, formatted.
    ASSERT_TRUE(fs::exists(manPage));
    const std::string man = ReadText(manPage);
    EXPECT_NE(man.find(".TH CORVANECTRL \"1\""), std::string::npos);
    EXPECT_NE(man.find("corvanectrl \\- view and patch"), std::string::npos);
    for (const char* option : {"\\-\\-headless", "\\-\\-script", "\\-\\-self\\-check", "\\-\\-version"}) {
        EXPECT_NE(man.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(Shell("man -l '" + manPage.string() + "' >/dev/null", &output), 0) << output;

    // Uninstalling removes what was installed and nothing else.
    const fs::path neighbour = root / "share/applications/other.desktop";
    std::ofstream(neighbour) << "[Desktop Entry]\n";
    ASSERT_EQ(Uninstall(&output), 0) << output;
    for (const fs::path& gone : {program, entry, manPage, root / "share/icons/hicolor/16x16/apps/corvanectrl.png",
                                 root / "share/icons/hicolor/32x32/apps/corvanectrl.png"}) {
        EXPECT_FALSE(fs::exists(gone)) << gone;
    }
    EXPECT_TRUE(fs::exists(neighbour));
    // Nothing was ever written outside the prefix within the staging folder.
    for (const auto& item : fs::recursive_directory_iterator(stage)) {
        if (!item.is_directory()) {
            EXPECT_EQ(item.path().string().rfind(root.string(), 0), 0u) << item.path();
        }
    }
}

}  // namespace
