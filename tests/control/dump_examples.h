// Reference cases of the clipboard's text dump: selections of bytes that hold their own
// addresses, at 4 and at 16 bytes per row. Shared by the dump's own test and the copy test.
#pragma once

#include <cstdint>

namespace controltest {

struct DumpExample {
    std::uint32_t bytesPerRow;
    std::uint32_t begin;
    std::uint32_t end;
    const char* text;
};

inline constexpr DumpExample DUMP_EXAMPLES[] = {
    {4, 3, 3, "03\n"},
    {4, 0, 7, "00 01 02 03\n04 05 06 07\n"},
    {4, 2, 5, "02 03 04 05\n"},
    {4, 2, 6, "02 03 04 05\n06\n"},
    {4, 2, 7, "      02 03\n04 05 06 07\n"},
    {4, 1, 6, "   01 02 03\n04 05 06\n"},
    {16, 0x12, 0x40,
     "      12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n"
     "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F\n"
     "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F\n"
     "40\n"},
    {16, 0x0F, 0x1F, "0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E\n1F\n"},
};

}  // namespace controltest
