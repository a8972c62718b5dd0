// The process's data limit (RLIMIT_DATA, which needs no privileges) lowered, while the object
// lives, to what the process uses now and a little more: a mapping or allocation beyond that
// is refused as on a machine out of memory, without using any.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdio>

namespace testsupport {

class DataLimit {
public:
    explicit DataLimit(std::size_t headroom) {
        ::getrlimit(RLIMIT_DATA, &saved_);
        unsigned long long kib = 0;
        if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, status) != nullptr && std::sscanf(line, "VmData: %llu kB", &kib) != 1) {
            }
            std::fclose(status);
        }
        rlimit limit = saved_;
        limit.rlim_cur = kib * 1024 + headroom;
        ok_ = kib > 0 && limit.rlim_cur <= saved_.rlim_max && ::setrlimit(RLIMIT_DATA, &limit) == 0;
    }
    ~DataLimit() { ::setrlimit(RLIMIT_DATA, &saved_); }
    DataLimit(const DataLimit&) = delete;
    DataLimit& operator=(const DataLimit&) = delete;

    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

}  // namespace testsupport
