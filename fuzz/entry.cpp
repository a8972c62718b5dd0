// The libFuzzer entry of one target, chosen at build time (CORVANE_FUZZ_TARGET = its index
// in fuzz::TARGETS).
#include <cstdlib>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::TARGETS[CORVANE_FUZZ_TARGET].run(data, size);
}
