#include "control/hex_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace corvane {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// The digit pair and a blank for every byte value, and the character shown for it: a paint
// spells every row of the window, so a byte is looked up, not worked out.
// A pair is kept in four characters, so that it is stored in one move; the fourth is
// overwritten by the next pair.
struct ByteTexts {
    std::array<std::array<char, 4>, 256> hex{};
    std::array<char, 256> shown{};
};

constexpr ByteTexts MakeByteTexts() {
    ByteTexts t;
    for (int b = 0; b < 256; ++b) {
        const auto i = static_cast<std::size_t>(b);
        t.hex[i] = {HEX_DIGITS[b >> 4], HEX_DIGITS[b & 0x0F], ' ', ' '};
        t.shown[i] = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
    }
    return t;
}

constexpr ByteTexts BYTE_TEXTS = MakeByteTexts();

}  // namespace

void AppendHexRow(std::string& out, const std::uint8_t* bytes, std::uint32_t count) {
    if (count == 0) return;
    // Each byte's pair with its blank (and one character more), then the last blank and the
    // extra character taken off again.
    const std::size_t at = out.size();
    out.resize(at + 3 * static_cast<std::size_t>(count) + 1);
    char* p = out.data() + at;
    for (std::uint32_t j = 0; j < count; ++j, p += 3) std::memcpy(p, BYTE_TEXTS.hex[bytes[j]].data(), 4);
    out.resize(out.size() - 2);
}

void AppendCharRow(std::string& out, const std::uint8_t* bytes, std::uint32_t count) {
    const std::size_t at = out.size();
    out.resize(at + count);
    char* p = out.data() + at;
    // Sixteen bytes at a time: each printable byte stays, the others become dots.
    using Sixteen = std::uint8_t __attribute__((vector_size(16)));
    std::uint32_t j = 0;
    for (; j + 16 <= count; j += 16) {
        Sixteen v;
        std::memcpy(&v, bytes + j, sizeof v);
        const auto keep = (Sixteen)((v >= 0x20) & (v <= 0x7E));  // all ones where printable
        const Sixteen shown = (v & keep) | ((Sixteen{} + '.') & ~keep);
        std::memcpy(p + j, &shown, sizeof shown);
    }
    for (; j < count; ++j) p[j] = BYTE_TEXTS.shown[bytes[j]];
}

std::uint32_t HexDigitCount(std::uint32_t value) {
    std::uint32_t digits = 1;
    for (value >>= 4; value != 0; value >>= 4) ++digits;
    return digits;
}

std::size_t FormatAddress(char (&out)[ADDRESS_TEXT_SIZE], std::uint32_t address,
                          std::uint32_t digits) {
    // As printf's "%0*X" would, cut at the buffer's end: the digits the address needs, with
    // leading zeros up to `digits` (at most 255).
    const std::size_t needed = HexDigitCount(address);
    const std::size_t width = std::max<std::size_t>(std::min<std::uint32_t>(digits, 255), needed);
    const std::size_t length = std::min(width, ADDRESS_TEXT_SIZE - 1);
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t place = width - 1 - i;  // digits to its right
        out[i] = place < needed ? HEX_DIGITS[(address >> (4 * place)) & 0x0F] : '0';
    }
    out[length] = '\0';
    return length;
}

RowRun FindRowRun(std::uint32_t rowStart, std::uint32_t count, std::uint32_t begin,
                  std::uint32_t end) {
    // Taking the row's bytes in address order, the begin byte sets the start to its high
    // digit and the end byte sets the end behind its low digit (and the start to 0 while it
    // is still unset); a row inside the range starts at 0; an end not in the row is the end
    // of the row text.
    const auto inRow = [&](std::uint32_t a) {
        return a >= rowStart && std::uint64_t{a} < std::uint64_t{rowStart} + count;
    };
    RowRun run;
    if (inRow(begin)) {
        run.set = true;
        run.start = 3 * std::uint64_t{begin - rowStart};
    } else if ((begin <= rowStart && rowStart <= end) || inRow(end)) {
        run.set = true;
        run.start = 0;
    }
    if (inRow(end)) {
        run.end = 3 * std::uint64_t{end - rowStart} + 2;
    } else {
        run.end = count == 0 ? 0 : 3 * std::uint64_t{count} - 1;
    }
    return run;
}

std::uint64_t RunLength(const RowRun& run, std::uint64_t textLength) {
    if (!run.set || run.start >= textLength) return 0;
    const std::uint64_t stop = run.end < run.start ? textLength : std::min(run.end, textLength);
    return stop - run.start;
}

HexDumpLayout DumpLayout(std::uint32_t begin, std::uint32_t end, std::uint32_t bytesPerRow) {
    HexDumpLayout layout;
    layout.bytesPerRow = std::max<std::uint32_t>(bytesPerRow, 1);
    layout.indent = end - begin > layout.bytesPerRow ? begin % layout.bytesPerRow : 0;
    layout.count = static_cast<std::uint64_t>(end) - begin + 1;
    return layout;
}

std::uint64_t HexDumpLength(std::uint32_t begin, std::uint32_t end, std::uint32_t bytesPerRow) {
    return DumpLayout(begin, end, bytesPerRow).Length();
}

void RenderHexDump(const HexDumpLayout& layout, const std::uint8_t* bytes, std::uint64_t offset, char* out,
                   std::size_t size) {
    const std::uint32_t r = layout.bytesPerRow;
    const std::uint64_t indentChars = 3 * std::uint64_t{layout.indent};
    char* p = out;
    char* const stop = out + size;
    if (offset < indentChars) {
        const std::size_t blanks = static_cast<std::size_t>(std::min<std::uint64_t>(size, indentChars - offset));
        std::memset(p, ' ', blanks);
        p += blanks;
        offset += blanks;
    }
    if (p == stop) return;
    // Byte i takes the characters from 3 * (indent + i): its pair, then a line feed when it
    // ends a display row or the selection, a blank otherwise.
    std::uint64_t i = (offset - indentChars) / 3;
    const auto phase = static_cast<std::size_t>((offset - indentChars) % 3);
    auto column = static_cast<std::uint32_t>((layout.indent + i) % r);
    const auto cell = [&](std::uint64_t byte, std::uint32_t col, char (&text)[4]) {
        std::memcpy(text, BYTE_TEXTS.hex[bytes[byte]].data(), 4);
        text[2] = col + 1 == r || byte + 1 == layout.count ? '\n' : ' ';
    };
    if (phase != 0) {
        // The rest of a cell the part begins inside.
        char text[4];
        cell(i, column, text);
        const std::size_t n = std::min<std::size_t>(3 - phase, static_cast<std::size_t>(stop - p));
        std::memcpy(p, text + phase, n);
        p += n;
        ++i;
        column = column + 1 == r ? 0 : column + 1;
    }
    // Whole cells, a run at a time up to the end of a row: every cell but the run's last is
    // stored in one move of four characters, the fourth overwritten by the next cell.
    while (stop - p >= 3 && i < layout.count) {
        const std::uint64_t run = std::min({std::uint64_t{r - column}, static_cast<std::uint64_t>(stop - p) / 3,
                                            layout.count - i});
        const std::uint8_t* b = bytes + i;
        for (std::uint64_t k = 0; k + 1 < run; ++k, p += 3) std::memcpy(p, BYTE_TEXTS.hex[b[k]].data(), 4);
        const auto& last = BYTE_TEXTS.hex[b[run - 1]];
        p[0] = last[0];
        p[1] = last[1];
        p[2] = run == r - column || i + run == layout.count ? '\n' : ' ';
        p += 3;
        i += run;
        column = run == r - column ? 0 : static_cast<std::uint32_t>(column + run);
    }
    if (p < stop && i < layout.count) {
        // The beginning of a cell the part ends inside.
        char text[4];
        cell(i, column, text);
        std::memcpy(p, text, static_cast<std::size_t>(stop - p));
    }
}

std::string BuildHexDump(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                         std::uint32_t bytesPerRow) {
    const HexDumpLayout layout = DumpLayout(begin, end, bytesPerRow);
    std::string text(static_cast<std::size_t>(layout.Length()), '\0');
    RenderHexDump(layout, data + begin, 0, text.data(), text.size());
    return text;
}

}  // namespace corvane
