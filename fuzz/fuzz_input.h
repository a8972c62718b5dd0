// Reads a fuzzer's bytes as a stream of small decisions; once the bytes run out every read
// gives zero, so any input is a complete program of steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* bytes, std::size_t size) : data(bytes), left(size) {}

    bool Empty() const { return left == 0; }
    std::uint8_t Byte() {
        if (left == 0) return 0;
        --left;
        return *data++;
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(U16()) | (static_cast<std::uint32_t>(U16()) << 16); }
    bool Bit() { return (Byte() & 1) != 0; }
    // A value in [0, n).
    unsigned Below(unsigned n) { return n == 0 ? 0 : U16() % n; }
    // Up to `limit` of the remaining bytes.
    std::vector<std::uint8_t> Bytes(std::size_t limit) {
        const std::size_t n = left < limit ? left : limit;
        std::vector<std::uint8_t> out(data, data + n);
        data += n;
        left -= n;
        return out;
    }
    std::string Rest() {
        std::string out(reinterpret_cast<const char*>(data), left);
        data += left;
        left = 0;
        return out;
    }

private:
    const std::uint8_t* data;
    std::size_t left;
};

// A broken promise of the code under test: reported and turned into a crash, which both the
// fuzzer and the replay test catch.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::fuzz::Fail(#condition, __FILE__, __LINE__))
