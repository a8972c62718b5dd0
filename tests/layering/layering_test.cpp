// The program's layers and what each may use, checked on the include graph of the sources and
// on the link graph CMake wrote (build/layering/links.txt): every edge must point from a layer
// to one it may use. The layers, from the bottom: gfx (pixels without windows), the hosts (the
// host seam, its memory, the headless and GTK hosts), the window system, automation and the
// framework above it, then resources, the control, the application and the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string name;
    // Paths from the repository root that belong to the layer (a path or a folder's prefix);
    // "<x" matches an #include <x...> of a library outside the repository.
    std::vector<std::string> paths;
    // Its CMake targets; "*x" stands for a library file whose path ends in x.
    std::vector<std::string> libraries;
    std::set<std::string> uses;      // the layers it may include and link, besides itself
};

const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        // gfx's pixel views: all of gfx that a host may see.
        {"pixels", {"platform/gfx/pixel_view.h", "platform/gfx/pixel_rows.h"}, {"corvane_gfx"}, {}},
        {"gfx", {"platform/gfx/"}, {"corvane_gfx"}, {"pixels"}},
        {"host", {"platform/host/host.h", "platform/host/keys.h", "platform/host/memory/"}, {"corvane_host_memory"},
         {"pixels"}},
        {"headless", {"platform/host/headless/"}, {"corvane_host_headless"}, {"host", "pixels"}},
        {"gtk", {"platform/host/gtk/"}, {"corvane_host_gtk"}, {"host", "pixels", "GTK"}},
        {"win", {"platform/win/"}, {"corvane_win"}, {"gfx", "pixels", "host"}},
        {"automation", {"platform/automation/"}, {"corvane_automation"},
         {"win", "host", "headless", "gfx", "pixels", "libpng"}},
        {"afx", {"platform/afx/"}, {"corvane_afx"}, {"win", "libattr"}},
        {"resources", {"resources/"}, {"corvane_resources"}, {"afx", "win"}},
        {"control", {"control/"}, {"corvane_control"}, {"afx", "win"}},
        {"app", {"app/"}, {"corvane_app"}, {"control", "resources", "afx", "win"}},
        {"program", {"program/"}, {"corvanectrl"},
         {"app", "control", "resources", "afx", "automation", "win", "headless", "gtk", "host"}},
        {"libpng", {"<png.h>"}, {"PNG::PNG"}, {}},
        {"libattr", {"<attr/", "<sys/xattr.h>"}, {"*/libattr.so"}, {}},
        {"GTK", {"<gtk/", "<gdk/", "<glib", "<gio/", "<cairo", "<pango", "<X11/"}, {"PkgConfig::GTK3", "PkgConfig::X11"},
         {}},
    };
    return layers;
}

// The layer a path belongs to: the one with the longest matching path; none for the standard
// library and anything else outside the layers.
const Layer* LayerOf(const std::string& path) {
    const Layer* found = nullptr;
    std::size_t longest = 0;
    for (const Layer& layer : Layers()) {
        for (const std::string& p : layer.paths) {
            if (path.rfind(p, 0) == 0 && p.size() > longest) {
                found = &layer;
                longest = p.size();
            }
        }
    }
    return found;
}

// Why `from` may not depend on `to`, or "" when it may.
std::string Violation(const Layer& from, const Layer& to) {
    if (&from == &to || from.uses.count(to.name) != 0) return {};
    return from.name + " may not use " + to.name;
}

// The problem with one include of a file, or "".
std::string CheckInclude(const std::string& file, const std::string& included) {
    const Layer* from = LayerOf(file);
    if (from == nullptr) return file + " belongs to no layer";
    const Layer* to = LayerOf(included);
    return to == nullptr ? std::string() : Violation(*from, *to);
}

// The problem with one link of a library, or "".
std::string CheckLink(const std::string& library, const std::string& linked) {
    const auto layerOf = [](const std::string& target) {
        const auto names = [&target](const std::string& library) {
            return library == target || (library[0] == '*' && target.size() >= library.size() - 1 &&
                                         target.compare(target.size() - (library.size() - 1), std::string::npos,
                                                        library, 1) == 0);
        };
        std::vector<const Layer*> found;
        for (const Layer& layer : Layers())
            if (std::any_of(layer.libraries.begin(), layer.libraries.end(), names)) found.push_back(&layer);
        return found;
    };
    const std::vector<const Layer*> from = layerOf(library);
    const std::vector<const Layer*> to = layerOf(linked);
    if (from.empty()) return library + " belongs to no layer";
    if (to.empty()) return linked + " belongs to no layer";
    // A library of several layers (gfx and its pixel views) may link what any of them may use.
    for (const Layer* f : from)
        for (const Layer* t : to)
            if (Violation(*f, *t).empty()) return {};
    return Violation(*from.front(), *to.front());
}

const fs::path ROOT = CORVANE_SOURCE_DIR;

struct Include {
    std::string file;  // from the repository root
    int line;
    std::string included;  // a path from the root, or "<name>" for a library header
};

// Every #include of every source of the program's folders.
std::vector<Include> IncludeGraph() {
    const std::regex directive(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
    std::vector<Include> edges;
    for (const char* top : {"platform", "control", "app", "resources", "program"}) {
        for (const auto& entry : fs::recursive_directory_iterator(ROOT / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), ROOT).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(text, m, directive)) continue;
                edges.push_back(Include{file, number, m[1] == "<" ? "<" + m[2].str() : m[2].str()});
            }
        }
    }
    return edges;
}

TEST(Layering, TheRulesTellAnUpwardEdgeFromADownwardOne) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    for (const Case& c : {Case{"platform/host/headless/headless_host.cpp", "platform/win/constants.h", false},
                          Case{"platform/host/headless/headless_host.cpp", "platform/host/keys.h", true},
                          Case{"platform/host/gtk/gtk_host.cpp", "platform/gfx/raster.h", false},
                          Case{"platform/host/gtk/gtk_host.cpp", "platform/gfx/pixel_rows.h", true},
                          Case{"platform/host/gtk/gtk_host.cpp", "<gtk/gtk.h>", true},
                          Case{"platform/win/core/paint.cpp", "<gtk/gtk.h>", false},
                          Case{"platform/gfx/raster.cpp", "platform/win/types.h", false},
                          Case{"platform/afx/handlemap.cpp", "platform/win/desktop_data.h", true},
                          Case{"platform/win/gdi/dc.cpp", "platform/afx/dc.h", false},
                          Case{"control/paint.cpp", "platform/host/host.h", false},
                          Case{"control/paint.cpp", "app/MainFrame.h", false},
                          Case{"platform/automation/script.cpp", "platform/win/win.h", true},
                          Case{"platform/win/core/queue.cpp", "platform/automation/script.h", false},
                          Case{"program/main.cpp", "platform/host/gtk/gtk_host.h", true},
                          Case{"platform/newlayer/x.cpp", "platform/win/win.h", false}}) {
        EXPECT_EQ(CheckInclude(c.file, c.included).empty(), c.allowed) << c.file << " -> " << c.included;
    }
    EXPECT_FALSE(CheckLink("corvane_host_headless", "corvane_win").empty());
    EXPECT_TRUE(CheckLink("corvane_host_headless", "corvane_gfx").empty());
    EXPECT_FALSE(CheckLink("corvane_win", "PNG::PNG").empty());
    EXPECT_FALSE(CheckLink("corvane_gfx", "corvane_host_memory").empty());
    EXPECT_TRUE(CheckLink("corvane_afx", "/usr/lib/libattr.so").empty());
    EXPECT_FALSE(CheckLink("corvane_control", "/usr/lib/libattr.so").empty());
}

TEST(Layering, NoIncludeRunsUpward) {
    const std::vector<Include> edges = IncludeGraph();
    ASSERT_GT(edges.size(), 500u) << "the sources were not found under " << ROOT;
    for (const Include& e : edges) {
        const std::string problem = CheckInclude(e.file, e.included);
        EXPECT_EQ(problem, "") << e.file << ":" << e.line << " includes " << e.included;
    }
}

TEST(Layering, NoLibraryLinksUpward) {
    std::ifstream in(fs::path(CORVANE_BINARY_DIR) / "layering" / "links.txt");
    ASSERT_TRUE(in) << "CMake writes layering/links.txt when it configures the build";
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string library = line.substr(0, colon);
        seen.insert(library);
        std::stringstream links(line.substr(colon + 1));
        std::string linked;
        while (std::getline(links, linked, ';')) {
            linked.erase(0, linked.find_first_not_of(' '));
            if (linked.empty()) continue;
            EXPECT_EQ(CheckLink(library, linked), "") << library << " links " << linked;
        }
    }
    for (const char* library : {"corvane_gfx", "corvane_host_headless", "corvane_win", "corvane_automation",
                                "corvane_afx", "corvane_control", "corvane_app", "corvanectrl"})
        EXPECT_EQ(seen.count(library), 1u) << library << " is missing from the link graph";
}

// The README's layout table names every folder of the repository (and platform's), and only
// folders that exist.
TEST(Layering, TheReadmeLayoutTableMatchesTheFolders) {
    std::ifstream in(ROOT / "README.md");
    ASSERT_TRUE(in);
    const std::regex row(R"(^\| `([a-z/]+)/` \|)");
    std::set<std::string> listed;
    bool inLayout = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inLayout = line == "## Layout";
        std::smatch m;
        if (inLayout && std::regex_search(line, m, row)) listed.insert(m[1]);
    }
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(ROOT)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name[0] != '.' && name.rfind("build", 0) != 0 && name != "platform")
            folders.insert(name);
    }
    for (const auto& entry : fs::directory_iterator(ROOT / "platform"))
        if (entry.is_directory()) folders.insert("platform/" + entry.path().filename().string());
    EXPECT_EQ(listed, folders);
}

}  // namespace
