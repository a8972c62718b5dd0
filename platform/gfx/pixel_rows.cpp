#include "platform/gfx/pixel_rows.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

namespace {

#if defined(__SSE2__)
bool Aligned16(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 15u) == 0; }

void StreamFillRow(std::uint32_t* dst, std::size_t n, std::uint32_t color) {
    for (; n > 0 && !Aligned16(dst); --n) *dst++ = color;
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    for (; n >= 4; n -= 4, dst += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst), four);
    for (; n > 0; --n) *dst++ = color;
}

void StreamCopyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
    for (; n > 0 && !Aligned16(dst); --n) *dst++ = *src++;
    for (; n >= 4; n -= 4, dst += 4, src += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    for (; n > 0; --n) *dst++ = *src++;
}
#endif

std::size_t Bytes(std::size_t width, std::size_t height) { return width * height * sizeof(std::uint32_t); }

// A few threads that take bands of a large block, each helper always the same band; the
// calling thread takes the first band itself, then any band whose helper has not begun yet,
// and waits for the rest. They start with the first large block and stop at exit.
class RowWorkers {
public:
    static RowWorkers& Get() {
        static RowWorkers workers;
        return workers;
    }

    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    ~RowWorkers() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Runs work(first, count) over `rows` rows cut into bands, one band per thread.
    void Run(std::size_t rows, const std::function<void(std::size_t, std::size_t)>& work) {
        std::unique_lock lock(mutex_);
        // A second caller meanwhile, or a child process after fork (which has no workers),
        // does the whole block alone.
        const std::size_t bands = std::min(rows, threads_.size() + 1);
        if (job_ != nullptr || bands < 2 || ::getpid() != owner_) {
            lock.unlock();
            work(0, rows);
            return;
        }
        job_ = &work;
        rows_ = rows;
        bands_ = bands;
        taken_ = 1;  // band 0 is the caller's
        unfinished_ = bands - 1;
        lock.unlock();
        wake_.notify_all();
        TakeBand(0);
        lock.lock();
        // Bands a helper has not begun by now are done here.
        for (std::size_t band = 1; band < bands_; ++band) {
            if ((taken_ & (1u << band)) != 0) continue;
            taken_ |= 1u << band;
            lock.unlock();
            TakeBand(band);
            lock.lock();
            --unfinished_;
        }
        done_.wait(lock, [this] { return unfinished_ == 0; });
        job_ = nullptr;
    }

private:
    RowWorkers() : owner_(::getpid()) {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::min(cores > 1 ? cores - 1 : 0u, MAX_WORKERS);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this, i] { Serve(i + 1); });
    }

    void TakeBand(std::size_t band) {
        const std::size_t first = rows_ * band / bands_;
        const std::size_t last = rows_ * (band + 1) / bands_;
        (*job_)(first, last - first);
    }

    // A helper always takes the same band: consecutive blocks over the same rows (a picture
    // composed, then copied out) then find their rows in its own core's cache.
    void Serve(std::size_t band) {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] {
                return stopping_ || (job_ != nullptr && band < bands_ && (taken_ & (1u << band)) == 0);
            });
            if (stopping_) return;
            taken_ |= 1u << band;
            lock.unlock();
            TakeBand(band);
            lock.lock();
            if (--unfinished_ == 0) done_.notify_one();
        }
    }

    // Three helpers saturate the memory of a typical machine; more only add waiting.
    static constexpr unsigned MAX_WORKERS = 3;
    static_assert(MAX_WORKERS < 32, "one bit of taken_ per band");

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t, std::size_t)>* job_ = nullptr;
    std::size_t rows_ = 0;
    std::size_t bands_ = 0;
    std::uint32_t taken_ = 0;  // bands begun, one bit each
    std::size_t unfinished_ = 0;
    bool stopping_ = false;
    pid_t owner_;
    std::vector<std::thread> threads_;
};

}  // namespace

void ForPixelRows(std::size_t bytes, std::size_t rows, const std::function<void(std::size_t, std::size_t)>& work) {
    if (bytes >= THREADED_BYTES) {
        RowWorkers::Get().Run(rows, work);
    } else {
        work(0, rows);
    }
}

void FillPixelRows(std::uint32_t* dst, std::size_t stride, std::size_t width, std::size_t height,
                   std::uint32_t color) {
#if defined(__SSE2__)
    if (Bytes(width, height) >= STREAM_BYTES) {
        ForPixelRows(Bytes(width, height), height, [&](std::size_t first, std::size_t count) {
            for (std::size_t y = first; y < first + count; ++y) StreamFillRow(dst + y * stride, width, color);
            _mm_sfence();
        });
        return;
    }
#endif
    for (std::size_t y = 0; y < height; ++y) std::fill_n(dst + y * stride, width, color);
}

void CopyPixelRows(std::uint32_t* dst, std::size_t dstStride, const std::uint32_t* src, std::size_t srcStride,
                   std::size_t width, std::size_t height) {
#if defined(__SSE2__)
    if (Bytes(width, height) >= STREAM_BYTES) {
        ForPixelRows(Bytes(width, height), height, [&](std::size_t first, std::size_t count) {
            for (std::size_t y = first; y < first + count; ++y)
                StreamCopyRow(dst + y * dstStride, src + y * srcStride, width);
            _mm_sfence();
        });
        return;
    }
#endif
    if (width == dstStride && width == srcStride) {
        std::memcpy(dst, src, Bytes(width, height));
        return;
    }
    for (std::size_t y = 0; y < height; ++y) std::memcpy(dst + y * dstStride, src + y * srcStride, width * sizeof(std::uint32_t));
}

}  // namespace host
