// File dialogs: the desktop's file chooser, run modally over the owner's window.
#include <algorithm>
#include <filesystem>

#include "platform/host/gtk/gtk_host_impl.h"

namespace host::gtk {

namespace {

// The chooser and the windows it opens itself (the question whether to replace a file) are
// modal; each takes the keyboard focus once mapped, also when no window manager hands it.
gboolean FocusModalWindow(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    GObject* instance = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (GTK_IS_WINDOW(instance) && gtk_window_get_modal(GTK_WINDOW(instance))) {
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(instance)); window != nullptr) {
            gdk_window_focus(window, GDK_CURRENT_TIME);
        }
    }
    return TRUE;  // stay installed
}

// Installs FocusModalWindow for as long as the object lives.
class ModalFocus {
public:
    ModalFocus()
        : signal_(g_signal_lookup("map-event", GTK_TYPE_WIDGET)),
          hook_(g_signal_add_emission_hook(signal_, 0, FocusModalWindow, nullptr, nullptr)) {}
    ~ModalFocus() { g_signal_remove_emission_hook(signal_, hook_); }
    ModalFocus(const ModalFocus&) = delete;
    ModalFocus& operator=(const ModalFocus&) = delete;

private:
    guint signal_;
    gulong hook_;
};

// The chooser sizes itself after its contents and saved settings, and may come out larger
// than a small screen; it is kept on the screen and centred over its owner.
void FitOnScreen(GtkWindow* dialog, GtkWindow* parent, const Rect& screen) {
    const int screenWidth = screen.right - screen.left;
    const int screenHeight = screen.bottom - screen.top;
    int width = 0;
    int height = 0;
    gtk_window_get_size(dialog, &width, &height);
    width = std::min(width, std::max(200, screenWidth - 64));
    height = std::min(height, std::max(150, screenHeight - 64));
    gtk_window_resize(dialog, width, height);
    int x = screen.left + (screenWidth - width) / 2;
    int y = screen.top + (screenHeight - height) / 2;
    if (parent != nullptr) {
        int px = 0, py = 0, pw = 0, ph = 0;
        gtk_window_get_position(parent, &px, &py);
        gtk_window_get_size(parent, &pw, &ph);
        x = px + (pw - width) / 2;
        y = py + (ph - height) / 2;
    }
    x = std::clamp(x, screen.left, std::max(screen.left, screen.right - width));
    y = std::clamp(y, screen.top, std::max(screen.top, screen.bottom - height));
    gtk_window_move(dialog, x, y);
}

}  // namespace

std::optional<std::string> GtkHost::ChooseFile(const FileDialogRequest& request) {
    const bool save = request.kind == FileDialogKind::Save;
    TellUserTime();  // the chooser is shown for the user's last press
    GtkWindow* parent = nullptr;
    if (GtkSurface* owner = Find(request.owner); owner != nullptr) {
        parent = GTK_WINDOW(owner->window);
    }
    const std::string title = !request.title.empty() ? request.title : (save ? "Save As" : "Open");
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    }

    if (request.initialPath.empty()) {
        // Nothing proposed: the folder the program runs in, rather than a list of recent files.
        gchar* cwd = g_get_current_dir();
        gtk_file_chooser_set_current_folder(chooser, cwd);
        g_free(cwd);
    } else {
        std::error_code error;
        const std::filesystem::path path(request.initialPath);
        if (std::filesystem::is_directory(path, error)) {
            gtk_file_chooser_set_current_folder(chooser, path.c_str());
        } else if (save) {
            // A name that may not exist yet: its folder, and the name typed in.
            const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
            gtk_file_chooser_set_current_folder(chooser, folder.c_str());
            gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        } else if (std::filesystem::exists(path, error)) {
            gtk_file_chooser_set_filename(chooser, path.c_str());
        } else if (path.has_parent_path()) {
            gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        }
    }

    // Escape, the close button and Cancel all end without a choice.
    std::optional<std::string> chosen;
    const ModalFocus focus;
    gtk_widget_show(dialog);
    FitOnScreen(GTK_WINDOW(dialog), parent, ScreenRect());
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser); name != nullptr) {
            chosen = name;
            g_free(name);
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

}  // namespace host::gtk
