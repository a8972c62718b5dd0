// The benchmark groups, registered by main in the order they run.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// "1KiB", "1MiB", "1GiB", ...
std::string SizeName(std::uint64_t bytes);

void RegisterMemoryBenchmarks();    // peak memory after opening a file (runs first)
void RegisterControlBenchmarks();   // paint, Page Down, copy, paste
void RegisterDocumentBenchmarks();  // typed digit, open, save, start-up
void RegisterSearchBenchmarks();    // Find over 1 GiB against memmem
// Copy and paste with another program on a private X server, and the copy's memory.
void RegisterClipboardBenchmarks();
void StopClipboardBenchmarks();  // the X server goes
// The plain clipboard client those cases start: this program run with --clip-client.
int RunClipboardClient(int argc, char** argv);

}  // namespace bench
