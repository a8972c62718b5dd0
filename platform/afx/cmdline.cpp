/*
 * Turns the argument array into ParseParam calls, whose default handler keeps the first non-option
 * as the file to open and ignores later ones.
 */
#include "platform/afx/cmdline.h"

#include <cstring>

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL /*last*/) {
    if (flag) return;  // no options of the framework's own
    if (fileName.empty()) {
        fileName = param;
        shellCommand = ShellCommand::FileOpen;
    }
}

void ParseCommandLineArguments(CCommandLineInfo& info, int argc, const char* const* argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const BOOL last = i == argc - 1 ? TRUE : FALSE;
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" counts as an ordinary argument, while "-x" and "--x" both arrive as "x".
        // After "--", even "-x" is passed whole.
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            const char* name = arg + 1;
            if (*name == '-') ++name;
            info.ParseParam(name, TRUE, last);
        } else {
            info.ParseParam(arg, FALSE, last);
        }
    }
}
