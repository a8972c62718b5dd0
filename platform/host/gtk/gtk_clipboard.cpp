// The clipboard shared with other programs. What the window system copies is offered under
// each format's own name ("BinaryData" as a target of that name) and, for text, under every
// text target as UTF-8; GTK serves requests while the program runs and hands large blocks
// over incrementally.
#include <algorithm>

#include "platform/host/gtk/gtk_host_impl.h"
#include "platform/host/gtk/gtk_text.h"

namespace host::gtk {

namespace {

GtkClipboard* Clipboard(GdkDisplay* display) { return gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD); }

void OnGet(GtkClipboard*, GtkSelectionData* data, guint info, gpointer owner) {
    static_cast<GtkHost*>(owner)->ServeSelection(data, info);
}

// Another program took the clipboard (or ours was replaced): nothing of ours is offered.
void OnClear(GtkClipboard*, gpointer owner) { static_cast<GtkHost*>(owner)->Offer().clear(); }

bool IsText(GdkAtom atom) { return gtk_targets_include_text(&atom, 1) != FALSE; }

}  // namespace

void GtkHost::ServeSelection(GtkSelectionData* data, guint info) {
    if (info >= offer_.size()) {
        return;
    }
    const ClipboardItem& item = offer_[info];
    if (item.format == TEXT_FORMAT_NAME) {
        const std::string utf8 = Latin1ToUtf8(item.bytes);
        gtk_selection_data_set_text(data, utf8.c_str(), static_cast<gint>(utf8.size()));
        return;
    }
    gtk_selection_data_set(data, gdk_atom_intern(item.format.c_str(), FALSE), 8, item.bytes.data(),
                           static_cast<gint>(item.bytes.size()));
}

void GtkHost::SetClipboard(std::vector<ClipboardItem> items) {
    GtkClipboard* clipboard = Clipboard(display_);
    if (items.empty()) {
        gtk_clipboard_clear(clipboard);
        offer_.clear();
        return;
    }
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto info = static_cast<guint>(i);
        if (items[i].format == TEXT_FORMAT_NAME) {
            gtk_target_list_add_text_targets(list, info);
        } else {
            gtk_target_list_add(list, gdk_atom_intern(items[i].format.c_str(), FALSE), 0, info);
        }
    }
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    // The previous offer is released inside this call (OnClear), so the new one comes after.
    const bool owned = gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), OnGet, OnClear,
                                                   this) != FALSE;
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
    if (owned) {
        offer_ = std::move(items);
        gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    }
}

std::vector<std::string> GtkHost::ClipboardFormats() {
    std::vector<std::string> formats;
    if (!offer_.empty()) {
        for (const ClipboardItem& item : offer_) {
            formats.push_back(item.format);
        }
        return formats;
    }
    GdkAtom* atoms = nullptr;
    gint count = 0;
    if (!gtk_clipboard_wait_for_targets(Clipboard(display_), &atoms, &count)) {
        return formats;
    }
    bool text = false;
    for (gint i = 0; i < count; ++i) {
        if (IsText(atoms[i])) {
            text = true;
            continue;
        }
        gchar* name = gdk_atom_name(atoms[i]);
        const std::string format = name;
        g_free(name);
        // The selection protocol's own targets are no formats of the data.
        if (format != "TARGETS" && format != "TIMESTAMP" && format != "MULTIPLE" && format != "SAVE_TARGETS" &&
            std::find(formats.begin(), formats.end(), format) == formats.end()) {
            formats.push_back(format);
        }
    }
    g_free(atoms);
    if (text) {
        formats.insert(formats.begin(), TEXT_FORMAT_NAME);
    }
    return formats;
}

std::optional<SharedBytes> GtkHost::ReadClipboard(const std::string& format) {
    // Our own offer is read in place: no round trip through the display for large blocks.
    for (const ClipboardItem& item : offer_) {
        if (item.format == format) {
            return item.bytes;
        }
    }
    if (!offer_.empty()) {
        return std::nullopt;
    }
    GtkClipboard* clipboard = Clipboard(display_);
    if (format == TEXT_FORMAT_NAME) {
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        if (text == nullptr) {
            return std::nullopt;
        }
        SharedBytes bytes = Utf8ToLatin1(text);
        g_free(text);
        return bytes;
    }
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(format.c_str(), FALSE));
    if (data == nullptr) {
        return std::nullopt;
    }
    std::optional<SharedBytes> bytes;
    if (const gint length = gtk_selection_data_get_length(data); length >= 0) {
        bytes = SharedBytes::CopyOf({gtk_selection_data_get_data(data), static_cast<std::size_t>(length)});
    }
    gtk_selection_data_free(data);
    return bytes;
}

}  // namespace host::gtk
