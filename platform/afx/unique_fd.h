// A file descriptor owned by one object and closed when it goes.
#pragma once

#include <unistd.h>

#include <utility>

namespace afx {

// Holds a descriptor, or -1 for none. Moving leaves -1 in the source and copying is deleted, so
// two objects do not close the same descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int descriptor) : fd(descriptor) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Without this test a self-move would close the descriptor and lose it.
        if (this != &other) {
            Reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    explicit operator bool() const { return fd >= 0; }
    // From here on the caller has to close the descriptor.
    int Release() { return std::exchange(fd, -1); }
    void Reset(int descriptor = -1) {
        if (fd >= 0) ::close(fd);
        fd = descriptor;
    }

private:
    int fd = -1;
};

}  // namespace afx
