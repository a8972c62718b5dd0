// The command line as the application understands it: an optional document to open.
// Arguments starting with "-" are options (passed to ParseParam as flags; "--" ends them),
// the first other argument is the file to open.
#pragma once

#include <string>

#include "platform/win/types.h"

class CCommandLineInfo {
public:
    enum class ShellCommand { FileNew, FileOpen, FileNothing };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // Called once per argument, in order; `flag` is true for an option (its text without
    // the leading dashes), `last` for the final argument.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    ShellCommand shellCommand = ShellCommand::FileNew;
    std::string fileName;
};

// Feeds the arguments after the program name to info.ParseParam.
void ParseCommandLineArguments(CCommandLineInfo& info, int argc, const char* const* argv);
