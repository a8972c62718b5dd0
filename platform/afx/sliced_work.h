// Work on a large file that the user waits for (a load, a save), done in slices on the one
// user-interface thread. Between two slices the windows keep painting; once the work has taken
// half a second the main frame's status bar tells how far it got ("Loading 40%, Esc stops"),
// and Esc stops it. Every other input waits, in its order, until the work is done, so nothing
// edits what is being loaded or saved meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/appcore.h"

namespace afx {

// How much of a file one slice reads or writes: small enough that the window answers at once,
// large enough that the pauses between slices cost nothing against the transfer.
inline constexpr std::uint64_t SLICE_BYTES = std::uint64_t{8} << 20;
// How long work goes on before its progress is shown.
inline constexpr DWORD PROGRESS_AFTER_MS = 500;

class CSlicedWork {
public:
    // `verb` starts the progress text: "Loading", "Saving".
    explicit CSlicedWork(std::string verb);
    ~CSlicedWork();  // "Loading stopped", or the idle message back when progress was shown
    CSlicedWork(const CSlicedWork&) = delete;
    CSlicedWork& operator=(const CSlicedWork&) = delete;

    // Between two slices, `done` of `total` bytes through: paints, shows the progress, and
    // false once the user has stopped the work (then and at every later call).
    bool Continue(std::uint64_t done, std::uint64_t total);
    bool Stopped() const { return stopped; }
    bool ShowedProgress() const { return percentShown >= 0; }

private:
    std::string verb;
    DWORD startMs = 0;
    int percentShown = -1;
    bool stopped = false;
};

}  // namespace afx
