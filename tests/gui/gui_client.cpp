// The second program of the GUI tests: this test binary started with --client.
//   read <format>            prints the clipboard's <format> ("text": UTF8_STRING, raw)
//   offer <format> <file>    puts the file's bytes on the clipboard (as UTF-8 text for
//                            "text"), prints "ready" and serves until its input closes
//   scale-probe <x> <y>      shows an 8x4 checkerboard through the GTK host at a screen
//                            point (GDK_SCALE as the caller set it), prints "ready" and
//                            runs until its input closes
#include <gtk/gtk.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/gtk/gtk_host.h"

namespace gui {

namespace {

GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

bool InputClosed() {
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
        return false;
    }
    char c;
    return read(0, &c, 1) <= 0;
}

void WriteAll(const void* data, std::size_t size) {
    std::fwrite(data, 1, size, stdout);
    std::fflush(stdout);
}

int Read(const std::string& format) {
    // Text as a plain X client such as xclip reads it: the UTF8_STRING target, untouched.
    const std::string target = format == "text" ? "UTF8_STRING" : format;
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(Clipboard(), gdk_atom_intern(target.c_str(), FALSE));
    if (data == nullptr || gtk_selection_data_get_length(data) < 0) {
        return 2;
    }
    WriteAll(gtk_selection_data_get_data(data), static_cast<std::size_t>(gtk_selection_data_get_length(data)));
    gtk_selection_data_free(data);
    return 0;
}

struct Offered {
    std::string format;
    std::vector<guchar> bytes;
    bool lost = false;
};

void Serve(GtkClipboard*, GtkSelectionData* data, guint, gpointer offered) {
    const auto* o = static_cast<Offered*>(offered);
    gtk_selection_data_set(data, gdk_atom_intern(o->format.c_str(), FALSE), 8, o->bytes.data(),
                           static_cast<gint>(o->bytes.size()));
}

void Lost(GtkClipboard*, gpointer offered) { static_cast<Offered*>(offered)->lost = true; }

int Offer(const std::string& format, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    Offered offered{format, std::vector<guchar>(std::istreambuf_iterator<char>(in), {})};
    if (format == "text") {
        const std::string text(offered.bytes.begin(), offered.bytes.end());
        gtk_clipboard_set_text(Clipboard(), text.c_str(), static_cast<gint>(text.size()));
    } else {
        const GtkTargetEntry target{const_cast<gchar*>(format.c_str()), 0, 0};
        if (!gtk_clipboard_set_with_data(Clipboard(), &target, 1, Serve, Lost, &offered)) {
            return 2;
        }
    }
    std::puts("ready");
    std::fflush(stdout);
    while (!InputClosed()) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(2000);
    }
    if (format != "text" && !offered.lost) {
        gtk_clipboard_clear(Clipboard());
    }
    return 0;
}

int ScaleProbe(int x, int y) {
    int argc = 1;
    char name[] = "probe";
    char* args[] = {name, nullptr};
    char** argv = args;
    auto host = host::CreateGtkHost(argc, argv);
    if (!host) {
        return 3;
    }
    host::SurfaceParams params;
    params.kind = host::SurfaceKind::Popup;
    params.screenRect = host::Rect{x, y, x + 8, y + 4};
    const host::SurfaceId surface = host->CreateSurface(params);
    std::vector<std::uint32_t> pixels(8 * 4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col) {
            pixels[row * 8 + col] = ((row + col) % 2 == 0) ? 0xFF0000u : 0x0000FFu;
        }
    }
    host->Show(surface, true);
    host->Present(surface, host::PixelView{pixels.data(), 8, 4, 8}, host::Rect{0, 0, 8, 4});
    std::puts("ready");
    std::fflush(stdout);
    while (!InputClosed()) {
        host->WaitEvent(host->NowMs() + 5);
    }
    return 0;
}

}  // namespace

int RunClient(int argc, char** argv) {
    if (argc < 1) {
        return 1;
    }
    const std::string mode = argv[0];
    if (mode == "scale-probe" && argc == 3) {
        return ScaleProbe(std::stoi(argv[1]), std::stoi(argv[2]));
    }
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        return 3;
    }
    if (mode == "read" && argc == 2) {
        return Read(argv[1]);
    }
    if (mode == "offer" && argc == 3) {
        return Offer(argv[1], argv[2]);
    }
    return 1;
}

}  // namespace gui
