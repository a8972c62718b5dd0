// Every fuzz target by name, for the libFuzzer entry and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/byte_search.h"
#include "fuzz/control_messages.h"
#include "fuzz/paste_block.h"
#include "fuzz/profile_reader.h"
#include "fuzz/raster_text.h"
#include "fuzz/script_parser.h"

namespace fuzz {

using Target = int (*)(const std::uint8_t*, std::size_t);

struct NamedTarget {
    const char* name;  // also the name of its corpus folder, fuzz/corpus/<name>/
    Target run;
};

inline constexpr NamedTarget TARGETS[] = {
    {"control_messages", &ControlMessages}, {"paste_block", &PasteBlock},
    {"script_parser", &ScriptParser},       {"profile_reader", &ProfileReader},
    {"raster_text", &RasterText},           {"byte_search", &ByteSearch},
};

}  // namespace fuzz
