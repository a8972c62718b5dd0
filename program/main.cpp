// The program's entry: picks the host (a display through GTK, or the headless host with
// --headless), makes the desktop on it and runs the application.
//
//   corvanectrl [--] [FILE]                          on the display
//   corvanectrl --headless [--size WxH] [--script SCRIPT|-] [--] [FILE]
//                                                    without one, fed by a script
//   corvanectrl --headless --self-check [--snapshot PNG]
//                                                    checks the window system on its own
//   corvanectrl --help | --version
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CorvaneCtrlApp.h"
#include "platform/afx/app.h"
#include "platform/afx/prompt.h"
#include "platform/host/headless/headless_host.h"
#include "platform/automation/script.h"
#include "platform/automation/selfcheck.h"
#include "platform/automation/snapshot.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"
#include "resources/resources.h"
#if defined(CORVANE_HAVE_GTK)
#include "platform/host/gtk/gtk_host.h"
#endif

// The one application object. It lives here: a global of the static application library
// would be left out by the linker, nothing referring to it.
CCorvaneCtrlApp theApp;

namespace {

constexpr const char* USAGE =
    "Usage: corvanectrl [--] [FILE]\n"
    "       corvanectrl --headless [--size WxH] [--script SCRIPT] [--] [FILE]\n"
    "       corvanectrl --headless --self-check [--snapshot PNG]\n"
    "\n"
    "Views and patches the bytes of FILE (or a new document) in hexadecimal. After \"--\"\n"
    "every argument is a file name, even one that starts with \"-\".\n"
    "\n"
    "  --headless         run without a display, on the virtual headless host\n"
    "  --script SCRIPT    feed the headless program the input in SCRIPT, one command a\n"
    "                     line ('-' reads standard input); see the README for the commands\n"
    "  --size WxH         the main window's size in pixels (headless), e.g. 800x600\n"
    "  --self-check       check the window system alone and end\n"
    "  --snapshot PNG     with --self-check: write its picture to PNG\n"
    "  --help             show this text and end\n"
    "  --version          show the program's version and end\n"
    "\n"
    "Exit status: 0 when the program ended normally, 1 when it could not start (a file\n"
    "that cannot be opened) or stopped on an error, 2 for a mistake on the command line or\n"
    "in the script, 3 when a script command failed.\n";

constexpr const char* VERSION_LINE = "CorvaneCtrl 1.0.0.1\n";

struct Options {
    bool headless = false;
    bool selfCheck = false;
    bool help = false;
    bool version = false;
    int width = 0;  // 0: the frame's own size
    int height = 0;
    std::string script;
    std::string snapshot;
    std::vector<char*> rest;  // the program name and what the application is to see
};

// A mistake on the command line: the reason, then how the program is used.
std::nullopt_t Misused(const std::string& reason) {
    std::fprintf(stderr, "corvanectrl: %s\n\n%s", reason.c_str(), USAGE);
    return std::nullopt;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    o.rest.push_back(argv[0]);
    std::vector<char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--size") {
            unsigned w = 0;
            unsigned h = 0;
            char tail = 0;
            if (i + 1 >= argc || std::sscanf(argv[i + 1], "%ux%u%c", &w, &h, &tail) != 2 || w < 1 ||
                h < 1 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "corvanectrl: --size needs WIDTHxHEIGHT in pixels, such as 800x600.\n");
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            ++i;
        } else if (a == "--self-check") {
            o.selfCheck = true;
        } else if ((a == "--script" || a == "--snapshot") && i + 1 < argc) {
            (a == "--script" ? o.script : o.snapshot) = argv[++i];
        } else if (a == "--script" || a == "--snapshot") {
            std::fprintf(stderr, "corvanectrl: %s needs a file name.\n", a.c_str());
            return std::nullopt;
        } else if (a == "--") {
            files.insert(files.end(), argv + i + 1, argv + argc);
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            return Misused("unknown option \"" + a + "\" (a file of that name can follow \"--\").");
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() > 1) {
        return Misused("only one file can be opened at a time.");
    }
    if (!files.empty()) {
        // The application's own command line ends its options before the file as well.
        o.rest.push_back(const_cast<char*>("--"));
        o.rest.push_back(files.front());
    }
    if ((!o.script.empty() || o.selfCheck || o.width != 0) && !o.headless) {
        std::fprintf(stderr, "corvanectrl: --script, --size and --self-check need --headless.\n");
        return std::nullopt;
    }
    return o;
}

int RunHeadless(Options& o) {
    host::HeadlessHost host;
    win::Desktop desktop(host);
    if (o.selfCheck) {
        return automation::RunSelfCheck(host, o.snapshot);
    }
    std::unique_ptr<automation::ScriptRunner> runner;
    if (!o.script.empty() || o.width != 0) {
        std::string error;
        std::optional<automation::Script> script = automation::Script{};
        if (o.script == "-") {
            script = automation::ReadScript(STDIN_FILENO, "standard input", error);
        } else if (!o.script.empty()) {
            script = automation::LoadScript(o.script, error);
        }
        if (!script) {
            std::fprintf(stderr, "corvanectrl: %s\n", error.c_str());
            return 2;
        }
        if (o.width != 0) {
            // The window size is the first step: the main window exists by then.
            automation::ScriptLine resize;
            resize.words = {"resize", std::to_string(o.width), std::to_string(o.height)};
            script->lines.insert(script->lines.begin(), resize);
        }
        runner = std::make_unique<automation::ScriptRunner>(host, std::move(*script));
    }
    // Once the script has run out nobody is left to answer: the program ends without any
    // further prompt (unsaved edits are not kept, as the script did not save them).
    bool scriptDone = false;
    if (runner) {
        desktop.SetIdleHandler([&runner, &scriptDone] {
            const bool more = runner->Step();
            scriptDone = scriptDone || !more;
            return more;
        });
    }
    resources::Register();
    // With no one to see the screen, every message the program puts to the user (a file
    // that cannot be opened, ...) is also written to standard error; the box still appears.
    afx::ScopedMessageBoxHook echo([&scriptDone](const std::string& text, UINT type) {
        // Questions nobody is left to answer get the answer that changes nothing.
        if (scriptDone && ((type & MB_TYPEMASK) == MB_YESNOCANCEL || (type & MB_TYPEMASK) == MB_YESNO)) {
            return IDNO;
        }
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "corvanectrl: %s\n", line.c_str());
        afx::ScopedMessageBoxHook screen(nullptr);
        return afx::ShowMessageBox(text, type);
    });
    const int status = AfxWinMain(static_cast<int>(o.rest.size()), o.rest.data());
    if (runner) {
        for (const std::string& e : runner->Errors()) {
            std::fprintf(stderr, "corvanectrl: %s\n", e.c_str());
        }
        if (!runner->Errors().empty()) {
            return status != 0 ? status : 3;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    if (options->help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(VERSION_LINE, stdout);
        return 0;
    }
    if (options->headless) {
        return RunHeadless(*options);
    }
#if defined(CORVANE_HAVE_GTK)
    // GTK sees only the program's name: the arguments are the program's own, checked above.
    char* hostArgs[] = {argv[0], nullptr};
    int hostArgc = 1;
    char** hostArgv = hostArgs;
    std::unique_ptr<host::IHost> display = host::CreateGtkHost(hostArgc, hostArgv);
    if (display) {
        win::Desktop desktop(*display);
        resources::Register();
        return AfxWinMain(static_cast<int>(options->rest.size()), options->rest.data());
    }
    std::fprintf(stderr, "corvanectrl: no display could be opened; run with --headless to use it without one.\n");
#else
    std::fprintf(stderr, "corvanectrl: built without a display host; run with --headless.\n");
#endif
    return 2;
}
