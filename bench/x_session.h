// Whole programs measured on a private X server, as a user meets them: from exec to the first
// picture on the screen, to the picture of a loaded file, and to the last picture after a
// burst of keys. The X server (Xvfb) is started on first use and stopped at exit; pictures
// are seen through the DAMAGE extension (every drawing into a window is reported with the
// moment it reached the server), keys are sent through XTEST, and the CPU a program used is
// the sum over all its threads (/proc/PID/task/*/schedstat).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench::x {

// A program started on the private display; ended (SIGTERM, then SIGKILL) when the object goes.
class Program {
public:
    Program(const std::vector<std::string>& argv, const std::string& display);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid; }
    bool Running();
    // CPU time of all its threads so far, in seconds.
    double CpuSeconds() const;

private:
    pid_t pid = -1;
};

// What a measurement saw: wall time from its start, and the CPU the program used meanwhile.
struct Timing {
    double seconds = 0;
    double cpuSeconds = 0;
    int pictures = 0;  // of a burst: the pictures drawn for it
};

class Session {
public:
    // The one private X server, started on first use; null with the reason when it cannot run.
    static Session* Shared(std::string& why);

    const std::string& DisplayName() const;

    // Starts `argv` and waits for its first top-level window to show a picture: the time from
    // exec to that picture. `title`, when given, is a title the window must get first (the
    // loaded file's); the time is then up to the first picture drawn after it. The program is
    // returned through `program` to measure on or to end.
    std::optional<Timing> StartAndWaitForPicture(const std::vector<std::string>& argv,
                                                 std::unique_ptr<Program>& program,
                                                 const std::string& title, double limitSeconds,
                                                 std::string& why);
    // For a program whose window shows: moves and sizes the window, waits until it has drawn
    // what that asks for, gives it the keyboard focus and sends `count` presses of Page Down,
    // one every `intervalSeconds`. The time from the first press to the window's last
    // picture (the one after which it draws nothing for a while).
    std::optional<Timing> PageDownBurst(Program& program, int width, int height, int count,
                                        double intervalSeconds, std::string& why);

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    struct Impl;
    explicit Session(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace bench::x
