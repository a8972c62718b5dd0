// Shared pieces of the benchmarks: a scratch folder for large files, the machine's free
// memory and disk, buffers that cost no memory until written, peak-memory readings, and the
// record of every measured figure that the closing summary table compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;

// The folder for large files: $CORVANE_BENCH_DIR, else the system's temporary folder, with
// a private subfolder removed at exit.
const std::filesystem::path& ScratchDir();
void RemoveScratchDir();

// Bytes the system could still give this process, and free bytes on the scratch folder's disk.
std::uint64_t AvailableMemory();
std::uint64_t AvailableDisk();

// Why a case of `bytes` cannot run here ("" when it can): it needs `memoryFactor` times the
// bytes in memory and `diskFactor` times on disk, plus some room.
std::string ShortOfRoom(std::uint64_t bytes, double memoryFactor, double diskFactor);

// Anonymous, zero-filled memory that takes no room until a page is written (a 1 GiB buffer
// whose untouched rows read as zero bytes).
class LazyBuffer {
public:
    explicit LazyBuffer(std::size_t bytes);
    ~LazyBuffer();
    LazyBuffer(const LazyBuffer&) = delete;
    LazyBuffer& operator=(const LazyBuffer&) = delete;
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Fills bytes [begin, end) with a varied pattern, so that every cell shows a different digit.
void FillPattern(std::uint8_t* data, std::size_t begin, std::size_t end);

// A file of `bytes` bytes with the pattern, written once per run and cached by size.
std::filesystem::path PatternFile(std::uint64_t bytes);

// Resident and peak resident bytes of this process; ResetPeak makes the peak the current size.
std::uint64_t ResidentBytes();
std::uint64_t PeakResidentBytes();
bool ResetPeak();

// Reads a file once so that a timed read and its reference both come from the page cache
// (dropping the cache needs root).
void WarmFile(const std::filesystem::path& path);

// The middle value (the mean of the two middle ones for an even count; 0 for none).
double Median(std::vector<double> values);

// Figures outside Google Benchmark's time per iteration (bytes, skip reasons).
void RecordValue(const std::string& name, double value);
// A figure measured outside Google Benchmark (a whole process): one repetition's wall and CPU
// seconds.
void RecordTime(const std::string& name, double seconds, double cpuSeconds);
void RecordSkip(const std::string& name, const std::string& reason);

struct Figure {
    std::vector<double> seconds;  // real time per iteration, one entry per repetition
    std::vector<double> cpuSeconds;  // CPU time of all threads per iteration, likewise
    double value = 0;             // a recorded value: the largest of the repetitions
    bool hasValue = false;
    std::string skipped;          // reason, when the case did not run

    // The median repetition: one disturbed run on a shared machine does not move it.
    double Seconds() const;
    double CpuSeconds() const;
};
std::map<std::string, Figure>& Figures();

}  // namespace bench
