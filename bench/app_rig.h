// The whole application in-process on a headless host, started by the shared rig
// (tests/support/app_rig.h) on a 1920 x 1200 screen, its profile in the scratch folder and
// every message box answered No, the last one kept to explain a skipped case.
#pragma once

#include <string>

#include "platform/afx/prompt.h"
#include "tests/support/app_rig.h"

namespace bench {

class AppRig : public testsupport::AppRig {
public:
    AppRig();

    CCorvaneCtrlApp& App() const { return *app; }
    // The last message the program showed.
    const std::string& LastMessage() const { return lastMessage; }

private:
    std::string lastMessage;
    afx::ScopedMessageBoxHook answers;
};

}  // namespace bench
