// The fixture of the whole-program GUI tests: the real program started on a file and found
// on the display, real input through xdotool, and the same program run headless on the same
// input to compare with.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/gui/gui_support.h"

namespace gui {

using Bytes = std::vector<std::uint8_t>;

inline const std::string PROGRAM = CORVANE_BINARY_DIR "/program/corvanectrl";

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Counting(std::uint8_t first, std::size_t count) {
    Bytes b(count);
    for (std::size_t i = 0; i < count; ++i) {
        b[i] = static_cast<std::uint8_t>(first + i);
    }
    return b;
}

struct Geometry {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

class ProgramTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(std::filesystem::exists(PROGRAM)) << PROGRAM << " is not built";
        dir = ScratchDir() + "/program-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
    }

    // Starts the program on a file and waits until its window is shown and has the focus.
    std::unique_ptr<Child> Start(const std::string& file, Geometry& window) {
        auto program = std::make_unique<Child>(std::vector<std::string>{PROGRAM, file});
        const std::string title = "^" + std::filesystem::path(file).filename().string() + " - CorvaneCtrl$";
        const std::uint64_t end = host->NowMs() + 10000;
        while (host->NowMs() < end) {
            host->WaitEvent(host->NowMs() + 50);
            const auto found = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", title,
                                              "getwindowgeometry", "--shell", "%1"});
            const auto focus = ProgramOutput({"xdotool", "getwindowfocus"});
            if (found && focus && Parse(*found, window) && std::stoull(*focus) == std::stoull(window.id)) {
                return program;
            }
        }
        ADD_FAILURE() << "the program's window " << title << " did not appear with the focus";
        return program;
    }

    // Writes `content` as the test's file and starts the program on it.
    std::unique_ptr<Child> StartWith(const Bytes& content, Geometry& window) {
        WriteFile(dir + "/" + name, content);
        return Start(dir + "/" + name, window);
    }

    static bool Parse(const std::string& shell, Geometry& g) {
        std::istringstream in(shell);
        std::string line;
        int found = 0;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "WINDOW") g.id = value, ++found;
            if (key == "X") g.x = std::stoi(value), ++found;
            if (key == "Y") g.y = std::stoi(value), ++found;
            if (key == "WIDTH") g.width = std::stoi(value), ++found;
            if (key == "HEIGHT") g.height = std::stoi(value), ++found;
        }
        return found == 5;
    }

    // Runs xdotool commands one after the other, letting the program take each in.
    void Send(const std::vector<std::vector<std::string>>& commands) {
        for (const auto& c : commands) {
            ASSERT_TRUE(XdoTool(c));
            host->WaitEvent(host->NowMs() + 100);
        }
    }

    // The same program headless on a copy of the file (dir/headless/name), fed the script.
    void RunHeadless(const Bytes& content, const std::string& script) {
        const std::string file = dir + "/headless/" + name;
        std::filesystem::create_directories(dir + "/headless");
        WriteFile(file, content);
        RunHeadlessOn(file, script);
    }

    // The headless program on the file itself, where what it shows depends on the file's path.
    void RunHeadlessOn(const std::string& file, const std::string& script) {
        std::ofstream(dir + "/script.txt") << script << "\n";
        EXPECT_TRUE(RunProgram({PROGRAM, "--headless", "--script", dir + "/script.txt", file}));
    }

    // What the headless program shows after the script: its snapshot's pixels.
    std::vector<std::uint32_t> Headless(const Bytes& content, const std::string& script, int& width, int& height) {
        return Headless(content, script, width, height, std::nullopt);
    }
    // The same, run on `file` itself rather than on a copy of `content`.
    std::vector<std::uint32_t> Headless(const Bytes& content, const std::string& script, int& width, int& height,
                                        const std::optional<std::string>& file) {
        const std::string png = dir + "/headless.png";
        if (file) {
            RunHeadlessOn(*file, script + "\nsnapshot " + png);
        } else {
            RunHeadless(content, script + "\nsnapshot " + png);
        }
        std::vector<std::uint32_t> pixels;
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
        if (pixbuf == nullptr) {
            ADD_FAILURE() << "no headless snapshot";
            return pixels;
        }
        width = gdk_pixbuf_get_width(pixbuf);
        height = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const guchar* p = data + y * stride + x * channels;
                pixels.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
            }
        }
        g_object_unref(pixbuf);
        return pixels;
    }

    // The screen shows the window as the headless program drew it (the caret blinks, so
    // the screen is looked at until it matches or a few blinks have passed).
    void ExpectScreenLikeHeadless(const Geometry& window, const Bytes& content, const std::string& script) {
        int width = 0, height = 0;
        const auto expected = Headless(content, script, width, height);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(window.width, width);
        EXPECT_EQ(window.height, height);
        const auto shown = WaitForScreen(window.x, window.y, width, height, expected, 3000);
        int differing = 0;
        for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
            differing += shown[i] != expected[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "pixels that differ from the headless snapshot";
    }

    std::string dir;
    std::string name = "sample.bin";
};

}  // namespace gui
