// The reference of the whole-process figures: the least a GTK program does to show a window.
// Run as `bare_gtk_window [FILE]`: a 1024 x 768 window titled "bare"; with FILE, once the
// window is shown the file is read into a new block with one read() and the title becomes
// "NAME - bare", as a program that loaded it would show. Every key press asks for a new
// picture, which GTK draws at the display's frame clock.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

const char* fileToRead = nullptr;

gboolean ReadFileOnce(gpointer window) {
    const int fd = ::open(fileToRead, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return G_SOURCE_REMOVE;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    for (off_t done = 0; done < size;) {
        const ssize_t n = ::read(fd, block.get() + done, static_cast<std::size_t>(size - done));
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
    std::string name = fileToRead;
    name = name.substr(name.find_last_of('/') + 1) + " - bare";
    gtk_window_set_title(GTK_WINDOW(window), name.c_str());
    gtk_widget_queue_draw(GTK_WIDGET(window));
    // The block stays, as a loaded document's does.
    static std::unique_ptr<std::uint8_t[]> kept;
    kept = std::move(block);
    return G_SOURCE_REMOVE;
}

gboolean OnKey(GtkWidget* widget, GdkEventKey*, gpointer) {
    gtk_widget_queue_draw(widget);
    return TRUE;
}

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer) {
    if (fileToRead != nullptr) g_idle_add(ReadFileOnce, widget);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc > 1) fileToRead = argv[1];
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare");
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
