/*
 * Gives the benchmarks a scratch folder, pattern files, memory readings and a table of results.
 * The folder's path, the list of written files and the figures live in function-local statics,
 * shared by the whole process without locks. PatternFile and AvailableDisk go through ScratchDir,
 * which makes the folder on first use. Times gather under a name and are read back as medians.
 */
#include "bench/bench_support.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

std::filesystem::path& ScratchPath() {
    static std::filesystem::path path;
    return path;
}

std::map<std::filesystem::path::string_type, std::uint64_t>& PatternFiles() {
    static std::map<std::filesystem::path::string_type, std::uint64_t> files;
    return files;
}

// A field of /proc/self/status or /proc/meminfo in bytes (the files give kB).
std::uint64_t ProcField(const char* file, const std::string& field) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The colon makes the whole field name match, not just the start of a longer one.
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream values(line.substr(field.size() + 1));
            std::uint64_t kb = 0;
            // Skips the padding and stops before the unit. A file or field that is missing gives
            // 0.
            values >> kb;
            return kb * KiB;
        }
    }
    return 0;
}

}  // namespace

const std::filesystem::path& ScratchDir() {
    std::filesystem::path& path = ScratchPath();
    if (path.empty()) {
        const char* chosen = std::getenv("CORVANE_BENCH_DIR");
        const std::filesystem::path base =
            chosen != nullptr && *chosen != '\0' ? std::filesystem::path(chosen)
                                                 : std::filesystem::temp_directory_path();
        // The process id keeps runs at the same time in separate folders.
        path = base / ("corvane-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    return path;
}

void RemoveScratchDir() {
    std::filesystem::path& path = ScratchPath();
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        // Clearing the path lets a later ScratchDir call make the folder again.
        path.clear();
    }
}

std::uint64_t AvailableMemory() { return ProcField("/proc/meminfo", "MemAvailable"); }

std::uint64_t AvailableDisk() {
    struct statvfs fs {};
    if (::statvfs(ScratchDir().c_str(), &fs) != 0) return 0;
    // Counts the blocks open to unprivileged users, in units of the fragment size.
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::string ShortOfRoom(std::uint64_t bytes, double memoryFactor, double diskFactor) {
    constexpr double SLACK = 512.0 * MiB;
    const double memory = static_cast<double>(AvailableMemory());
    const double disk = static_cast<double>(AvailableDisk());
    char text[200];
    if (memoryFactor > 0 && memory < memoryFactor * static_cast<double>(bytes) + SLACK) {
        std::snprintf(text, sizeof text, "skipped: needs %.1f GiB of free memory, %.1f GiB available",
                      (memoryFactor * static_cast<double>(bytes) + SLACK) / GiB, memory / GiB);
        return text;
    }
    if (diskFactor > 0 && disk < diskFactor * static_cast<double>(bytes) + SLACK) {
        std::snprintf(text, sizeof text, "skipped: needs %.1f GiB free in %s, %.1f GiB available",
                      (diskFactor * static_cast<double>(bytes) + SLACK) / GiB,
                      ScratchDir().c_str(), disk / GiB);
        return text;
    }
    return {};
}

LazyBuffer::LazyBuffer(std::size_t bytes) : size_(bytes) {
    // Pages take up memory only once written, so a large buffer costs little until it is filled.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(p);
}

LazyBuffer::~LazyBuffer() { ::munmap(data_, size_); }

void FillPattern(std::uint8_t* data, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        // Depends only on the index, so ranges can be filled separately with the same result. Byte
        // 0 is 0 and byte 256 is 1, so successive 256-byte blocks differ.
        data[i] = static_cast<std::uint8_t>((i * 7 + (i >> 8)) & 0xFF);
    }
}

std::filesystem::path PatternFile(std::uint64_t bytes) {
    const std::filesystem::path path = ScratchDir() / ("pattern-" + std::to_string(bytes) + ".bin");
    // Reuses only a file this process finished writing and that still exists; others are written
    // anew.
    if (PatternFiles().count(path.native()) != 0 && std::filesystem::exists(path)) return path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    std::vector<std::uint8_t> chunk(8 * MiB);
    for (std::uint64_t done = 0; done < bytes;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), bytes - done));
        FillPattern(chunk.data(), 0, n);
        chunk[0] = static_cast<std::uint8_t>(done >> 20);  // chunks differ from each other
        std::size_t off = 0;
        while (off < n) {
            const ssize_t w = ::write(fd, chunk.data() + off, n - off);
            if (w <= 0) {
                ::close(fd);
                throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
            }
            // One write may take fewer bytes than asked, so the loop goes on from where it
            // stopped.
            off += static_cast<std::size_t>(w);
        }
        done += n;
    }
    ::close(fd);
    // Entered only after the last chunk, so a file cut short by an error is not reused.
    PatternFiles()[path.native()] = bytes;
    return path;
}

std::uint64_t ResidentBytes() { return ProcField("/proc/self/status", "VmRSS"); }
std::uint64_t PeakResidentBytes() { return ProcField("/proc/self/status", "VmHWM"); }

bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    // Writing 5 makes Linux reset the peak resident size to the current one.
    out << "5";
    // Sends the text now, so that a refusal by the kernel shows in the stream's state.
    out.flush();
    return static_cast<bool>(out);
}

void WarmFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::vector<char> chunk(8 * MiB);
    // The bytes are dropped; reading them brings the file into the page cache.
    while (::read(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
}

std::map<std::string, Figure>& Figures() {
    static std::map<std::string, Figure> figures;
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 3, 10 gives 2.5.
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Figure::Seconds() const { return Median(seconds); }
double Figure::CpuSeconds() const { return Median(cpuSeconds); }

void RecordTime(const std::string& name, double wall, double cpu) {
    Figure& f = Figures()[name];
    f.seconds.push_back(wall);
    f.cpuSeconds.push_back(cpu);
}

void RecordValue(const std::string& name, double value) {
    Figure& f = Figures()[name];
    // Keeps the largest value recorded; hasValue lets the first one stand even when it is
    // negative.
    f.value = f.hasValue ? std::max(f.value, value) : value;
    f.hasValue = true;
}

// Makes the entry if the name has none, and replaces an earlier reason.
void RecordSkip(const std::string& name, const std::string& reason) { Figures()[name].skipped = reason; }

}  // namespace bench
