// The texts the hex control shows and copies: a row's hex digits, the run of a selection or
// highlight within such a row, a formatted address, a row's characters and the plain-text
// dump put on the clipboard. Plain functions on bytes, so painting and copying share one
// spelling of the digits and tests can check them without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

// Characters of one formatted address, terminator included.
inline constexpr std::size_t ADDRESS_TEXT_SIZE = 32;

// Appends the digit pairs of `count` bytes, one blank between consecutive pairs and none
// after the last: 3 * count - 1 characters (none for count 0). The string grows as needed,
// so rows of any length are spelled in full.
void AppendHexRow(std::string& out, const std::uint8_t* bytes, std::uint32_t count);

// Appends one character per byte: the byte itself when it is printable ASCII (0x20..0x7E),
// otherwise '.'.
void AppendCharRow(std::string& out, const std::uint8_t* bytes, std::uint32_t count);

// Hexadecimal digits `value` has without leading zeros (1 for 0).
std::uint32_t HexDigitCount(std::uint32_t value);

// Formats `address` in upper-case hexadecimal, zero-padded to at least `digits` digits, into
// `out` (ADDRESS_TEXT_SIZE characters). A longer text is cut to its first 31 characters and
// always terminated. Returns the length written.
std::size_t FormatAddress(char (&out)[ADDRESS_TEXT_SIZE], std::uint32_t address,
                          std::uint32_t digits);

// Where a range (selection or highlight, ends inclusive, possibly stored in reverse order)
// falls within the hex text of one row that starts at `rowStart` and holds `count` bytes.
// `start` and `end` are character positions (64-bit: a single-line row of a very large
// buffer has more than 2^32 of them); the run is [start, end), or from start to the end of
// the row text when end lies before start. Found without walking the row's bytes.
struct RowRun {
    bool set = false;  // the row shows part of the range
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};
RowRun FindRowRun(std::uint32_t rowStart, std::uint32_t count, std::uint32_t begin,
                  std::uint32_t end);

// Length in characters of the run of `run` in a row text of `textLength` characters.
std::uint64_t RunLength(const RowRun& run, std::uint64_t textLength);

// The plain-text dump of a selection: the first line indented to its display column when
// the selection spans more than bytesPerRow + 1 bytes, pairs separated by one blank, every
// line ended by a line feed. Each byte takes three characters (its pair and the blank or line
// feed after it), so any part of the text can be made on its own, straight into the buffer
// of whoever reads it, without making the text before it.
struct HexDumpLayout {
    std::uint64_t count = 0;        // bytes in the selection
    std::uint32_t indent = 0;       // display columns left blank before the first byte
    std::uint32_t bytesPerRow = 1;  // at least 1

    std::uint64_t Length() const { return 3 * (count + indent); }
};
// The layout for the bytes `begin`..`end` (inclusive, begin <= end) at `bytesPerRow` bytes
// per line (0 counts as 1).
HexDumpLayout DumpLayout(std::uint32_t begin, std::uint32_t end, std::uint32_t bytesPerRow);
// Writes the characters [offset, offset + size) of the dump (within its Length()) into `out`;
// `bytes` are the selection's bytes, the first of them at bytes[0].
void RenderHexDump(const HexDumpLayout& layout, const std::uint8_t* bytes, std::uint64_t offset, char* out,
                   std::size_t size);

// The whole dump of the bytes `begin`..`end` of `data`, and its length, found without making it.
std::string BuildHexDump(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                         std::uint32_t bytesPerRow);
std::uint64_t HexDumpLength(std::uint32_t begin, std::uint32_t end, std::uint32_t bytesPerRow);

}  // namespace corvane
