// The program's entry: picks the host (a display through GTK, or the headless host with
// --headless), makes the desktop on it and runs the application.
//
//   corvanectrl [FILE]                               on the display
//   corvanectrl --headless [--script SCRIPT] [FILE]  without one, fed by a script
//   corvanectrl --headless --self-check [--snapshot PNG]
//                                                    checks the window system on its own
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CorvaneCtrlApp.h"
#include "platform/afx/app.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/headless/script.h"
#include "platform/host/headless/selfcheck.h"
#include "platform/host/headless/snapshot.h"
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

struct Options {
    bool headless = false;
    bool selfCheck = false;
    std::string script;
    std::string snapshot;
    std::vector<char*> rest;  // the program name and what the application is to see
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    o.rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--self-check") {
            o.selfCheck = true;
        } else if ((a == "--script" || a == "--snapshot") && i + 1 < argc) {
            (a == "--script" ? o.script : o.snapshot) = argv[++i];
        } else if (a == "--script" || a == "--snapshot") {
            std::fprintf(stderr, "corvanectrl: %s needs a file name.\n", a.c_str());
            return std::nullopt;
        } else {
            o.rest.push_back(argv[i]);
        }
    }
    if ((!o.script.empty() || o.selfCheck) && !o.headless) {
        std::fprintf(stderr, "corvanectrl: --script and --self-check need --headless.\n");
        return std::nullopt;
    }
    return o;
}

int RunHeadless(Options& o) {
    host::HeadlessHost host;
    win::Desktop desktop(host);
    if (o.selfCheck) {
        return host::RunSelfCheck(host, o.snapshot);
    }
    std::unique_ptr<host::ScriptRunner> runner;
    if (!o.script.empty()) {
        std::string error;
        std::optional<host::Script> script = host::LoadScript(o.script, error);
        if (!script) {
            std::fprintf(stderr, "corvanectrl: %s\n", error.c_str());
            return 2;
        }
        runner = std::make_unique<host::ScriptRunner>(host, std::move(*script));
        desktop.SetIdleHandler([&runner] { return runner->Step(); });
    }
    resources::Register();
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
    if (options->headless) {
        return RunHeadless(*options);
    }
#if defined(CORVANE_HAVE_GTK)
    int hostArgc = static_cast<int>(options->rest.size());
    char** hostArgv = options->rest.data();
    std::unique_ptr<host::IHost> display = host::CreateGtkHost(hostArgc, hostArgv);
    if (display) {
        win::Desktop desktop(*display);
        resources::Register();
        return AfxWinMain(hostArgc, hostArgv);
    }
    std::fprintf(stderr, "corvanectrl: no display could be opened; run with --headless to use it without one.\n");
#else
    std::fprintf(stderr, "corvanectrl: built without a display host; run with --headless.\n");
#endif
    return 2;
}
