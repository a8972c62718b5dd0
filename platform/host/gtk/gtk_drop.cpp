// Files dropped on a main window from a file manager: its drawing area is a drop target for
// text/uri-list, and the local files among the URIs go to the window system as one
// FilesDropped event at the point of the drop. The area is not highlighted while a drag is
// over it: the window shows only what the window system drew.
#include <string>
#include <vector>

#include "platform/host/gtk/gtk_host_impl.h"

namespace host::gtk {

namespace {

constexpr guint URI_LIST = 1;

void OnDataReceived(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
                    guint time, gpointer user) {
    auto* s = static_cast<GtkSurface*>(user);
    std::vector<std::string> files;
    if (info == URI_LIST) {
        gchar** uris = gtk_selection_data_get_uris(data);
        for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
            // Only files of this machine can be opened; other URIs are passed over.
            if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
                files.emplace_back(path);
                g_free(path);
            }
        }
        g_strfreev(uris);
    }
    const bool taken = !files.empty();
    gtk_drag_finish(context, taken ? TRUE : FALSE, FALSE, time);
    if (!taken) {
        return;
    }
    Event e = s->host->Make(Event::Type::FilesDropped, *s);
    e.x = x;
    e.y = y;
    e.files = std::move(files);
    s->host->Push(std::move(e));
}

}  // namespace

void ConnectDrop(GtkSurface& s) {
    static GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, URI_LIST}};
    gtk_drag_dest_set(s.area, static_cast<GtkDestDefaults>(GTK_DEST_DEFAULT_MOTION | GTK_DEST_DEFAULT_DROP), targets,
                      G_N_ELEMENTS(targets), GDK_ACTION_COPY);
    g_signal_connect(s.area, "drag-data-received", G_CALLBACK(OnDataReceived), &s);
}

}  // namespace host::gtk
