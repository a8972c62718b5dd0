// The file chooser, answered by real keys once it has the focus.
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/gui/gui_support.h"

namespace gui {
namespace {

using host::FileDialogKind;
using host::FileDialogRequest;

// Presses keys in whichever window of the given type becomes the active one, one set of
// keys per window that appears, while the host runs the dialog modally. `ready`, when given,
// holds back the first keys until it accepts that window (the chooser loads its folder and
// selects a file only after it is shown).
class Answerer {
public:
    using Ready = std::function<bool(GtkWindow*)>;

    Answerer(GType type, std::vector<std::string> keys, Ready ready = {})
        : type_(type), keys_(std::move(keys)), ready_(std::move(ready)) {
        timer_ = g_timeout_add(30, &Answerer::Tick, this);
    }
    ~Answerer() {
        if (timer_ != 0) {
            g_source_remove(timer_);
        }
    }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    int Answered() const { return answered_; }
    GtkWindow* TransientFor() const { return transientFor_; }

private:
    static gboolean Tick(gpointer self) { return static_cast<Answerer*>(self)->Step(); }

    gboolean Step() {
        GList* toplevels = gtk_window_list_toplevels();
        GtkWindow* active = nullptr;
        for (GList* l = toplevels; l != nullptr; l = l->next) {
            GtkWindow* w = GTK_WINDOW(l->data);
            if (gtk_window_is_active(w) && G_TYPE_CHECK_INSTANCE_TYPE(w, type_)) {
                active = w;
            }
        }
        g_list_free(toplevels);
        // Not ready after 10 s: the keys go anyway, and the test's checks say what is wrong.
        if (active != nullptr && answered_ == 0 && ready_ && !ready_(active) && ++waited_ < 10000 / 30) {
            return G_SOURCE_CONTINUE;
        }
        if (active != nullptr && active != last_ && answered_ < static_cast<int>(keys_.size())) {
            last_ = active;
            if (answered_ == 0) {
                transientFor_ = gtk_window_get_transient_for(active);
            }
            std::vector<gchar*> argv;
            std::string program = "xdotool", verb = "key";
            argv.push_back(program.data());
            argv.push_back(verb.data());
            argv.push_back(keys_[static_cast<std::size_t>(answered_)].data());
            argv.push_back(nullptr);
            g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
            ++answered_;
            // The next answer goes to the next window of the type (a confirmation).
            type_ = GTK_TYPE_WINDOW;
        }
        return G_SOURCE_CONTINUE;
    }

    GType type_;
    std::vector<std::string> keys_;
    Ready ready_;
    int waited_ = 0;
    guint timer_ = 0;
    int answered_ = 0;
    GtkWindow* last_ = nullptr;
    GtkWindow* transientFor_ = nullptr;
};

class FileChooserTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        owner = MakeSurface(host::SurfaceKind::Normal, host::Rect{40, 40, 440, 340}, "owner");
        ShowFocused(owner);
        folder = ScratchDir() + "/files";
        std::filesystem::create_directories(folder);
        existing = folder + "/existing.bin";
        std::ofstream(existing) << "data";
    }
    FileDialogRequest Request(FileDialogKind kind, const std::string& path) {
        FileDialogRequest r;
        r.kind = kind;
        r.owner = owner;
        r.initialPath = path;
        return r;
    }

    host::SurfaceId owner = host::NO_SURFACE;
    std::string folder;
    std::string existing;
};

TEST_F(FileChooserTest, SaveAcceptsTheProposedNameOverItsOwner) {
    Answerer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, {"Return"});
    const auto chosen = host->ChooseFile(Request(FileDialogKind::Save, folder + "/new.bin"));
    EXPECT_EQ(chosen, folder + "/new.bin");
    EXPECT_EQ(answer.Answered(), 1);
    ASSERT_NE(answer.TransientFor(), nullptr);
    EXPECT_STREQ(gtk_window_get_title(answer.TransientFor()), "owner");
}

TEST_F(FileChooserTest, SavingOverAFileAsksFirst) {
    Answerer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, {"Return", "Return"});
    const auto chosen = host->ChooseFile(Request(FileDialogKind::Save, existing));
    EXPECT_EQ(chosen, existing);
    EXPECT_EQ(answer.Answered(), 2);  // the chooser, then the question whether to replace
}

TEST_F(FileChooserTest, OpenChoosesTheSelectedFile) {
    // Return before the chooser has selected the file would open nothing.
    const std::string expected = existing;
    Answerer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, {"Return"}, [expected](GtkWindow* window) {
        gchar* selected = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(window));
        const bool ready = selected != nullptr && expected == selected;
        g_free(selected);
        return ready;
    });
    EXPECT_EQ(host->ChooseFile(Request(FileDialogKind::Open, existing)), existing);
    EXPECT_EQ(answer.Answered(), 1);
}

TEST_F(FileChooserTest, EscapeCancels) {
    for (const auto kind : {FileDialogKind::Open, FileDialogKind::Save}) {
        Answerer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, {"Escape"});
        EXPECT_EQ(host->ChooseFile(Request(kind, folder + "/never.bin")), std::nullopt);
        EXPECT_EQ(answer.Answered(), 1);
    }
}

}  // namespace
}  // namespace gui
