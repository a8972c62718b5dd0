// The texts of the hex control: row digits, range runs, addresses, characters, the dump.
#include "control/hex_text.h"
#include "tests/control/dump_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace corvane {
namespace {

std::vector<std::uint8_t> OwnAddresses(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

class HexDumpTest : public ::testing::TestWithParam<controltest::DumpExample> {};

TEST_P(HexDumpTest, MatchesTheLineLayout) {
    const auto bytes = OwnAddresses(256);
    const controltest::DumpExample& c = GetParam();
    EXPECT_EQ(BuildHexDump(bytes.data(), c.begin, c.end, c.bytesPerRow), c.text);
    // Copy learns the length beforehand, without building the text.
    EXPECT_EQ(HexDumpLength(c.begin, c.end, c.bytesPerRow), std::string(c.text).size());
}

INSTANTIATE_TEST_SUITE_P(Examples, HexDumpTest, ::testing::ValuesIn(controltest::DUMP_EXAMPLES));

// Any part of the dump, made on its own, is the same part of the whole text: every start and
// length within the examples, and pieces of every size through a long dump with an indent.
TEST_P(HexDumpTest, EveryPartIsThatPartOfTheWholeText) {
    const auto bytes = OwnAddresses(256);
    const controltest::DumpExample& c = GetParam();
    const std::string whole = c.text;
    const HexDumpLayout layout = DumpLayout(c.begin, c.end, c.bytesPerRow);
    ASSERT_EQ(layout.Length(), whole.size());
    for (std::size_t from = 0; from <= whole.size(); ++from) {
        for (std::size_t size = 0; from + size <= whole.size(); ++size) {
            std::string part(size + 1, '#');  // one guard character behind the part
            RenderHexDump(layout, bytes.data() + c.begin, from, part.data(), size);
            ASSERT_EQ(part, whole.substr(from, size) + "#") << "from " << from << ", " << size << " characters";
        }
    }
}

TEST(HexDumpTest, PiecesOfAnySizeMakeTheWholeText) {
    std::vector<std::uint8_t> bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
    for (const std::uint32_t perRow : {1u, 7u, 16u, 4999u}) {
        const std::uint32_t begin = 3;
        const std::uint32_t end = 4998;
        // The reference: each byte's pair, then a line feed at the end of a display row or of
        // the selection, a blank otherwise, after the indent of the first line.
        const std::uint32_t indent = end - begin > perRow ? begin % perRow : 0;
        std::string expected(3 * indent, ' ');
        for (std::uint32_t a = begin; a <= end; ++a) {
            const char digits[] = "0123456789ABCDEF";
            expected += digits[bytes[a] >> 4];
            expected += digits[bytes[a] & 15];
            expected += (a - begin + indent + 1) % perRow == 0 || a == end ? '\n' : ' ';
        }
        const HexDumpLayout layout = DumpLayout(begin, end, perRow);
        ASSERT_EQ(layout.Length(), expected.size()) << perRow;
        for (const std::size_t piece : {1u, 2u, 3u, 4u, 5u, 47u, 48u, 49u, 4096u}) {
            std::string made;
            for (std::uint64_t at = 0; at < layout.Length(); at += piece) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece, layout.Length() - at));
                const std::size_t was = made.size();
                made.resize(was + n);
                RenderHexDump(layout, bytes.data() + begin, at, made.data() + was, n);
            }
            EXPECT_EQ(made, expected) << perRow << " bytes per row, pieces of " << piece;
        }
    }
}

TEST(HexDumpTest, LaterLinesKeepTheirBlanksUnderTheIndent) {
    const auto bytes = OwnAddresses(256);
    EXPECT_EQ(BuildHexDump(bytes.data(), 2, 13, 4), "      02 03\n04 05 06 07\n08 09 0A 0B\n0C 0D\n");
    EXPECT_EQ(BuildHexDump(bytes.data(), 0xFE, 0xFF, 1), "FE\nFF\n");
}

TEST(HexDumpTest, HighBytesUseUpperCaseDigits) {
    const std::uint8_t bytes[] = {0xAB, 0x0F, 0xF0};
    EXPECT_EQ(BuildHexDump(bytes, 0, 0, 16), "AB\n");
    EXPECT_EQ(BuildHexDump(bytes, 0, 2, 16), "AB 0F F0\n");
}

TEST(HexDumpTest, RowWidthZeroIsTreatedAsOneBytePerLine) {
    const auto bytes = OwnAddresses(4);
    EXPECT_EQ(BuildHexDump(bytes.data(), 1, 2, 0), "01\n02\n");
    EXPECT_EQ(HexDumpLength(1, 2, 0), 6u);
}

TEST(HexDumpTest, TheLengthOfAWholeAddressRangeNeedsSixtyFourBits) {
    EXPECT_EQ(HexDumpLength(0, 0xFFFFFFFFu, 16), 3ull << 32);
    EXPECT_EQ(HexDumpLength(5, 0xFFFFFFFFu, 16), 3 * ((1ull << 32) - 5 + 5));
}

TEST(HexRowTest, PairsAreSeparatedByOneBlank) {
    const std::uint8_t bytes[] = {0x12, 0xAB, 0x26};
    std::string text;
    AppendHexRow(text, bytes, 3);
    EXPECT_EQ(text, "12 AB 26");
    std::string empty;
    AppendHexRow(empty, bytes, 0);
    EXPECT_EQ(empty, "");
}

TEST(HexRowTest, EveryByteIsSpelledAsTheDumpSpellsIt) {
    const auto bytes = OwnAddresses(256);
    std::string row = "prefix ";
    AppendHexRow(row, bytes.data(), 256);
    EXPECT_EQ(row, "prefix " + BuildHexDump(bytes.data(), 0, 255, 256).substr(0, 3 * 256 - 1));
    std::string chars;
    AppendCharRow(chars, bytes.data(), 256);
    ASSERT_EQ(chars.size(), 256u);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(chars[static_cast<std::size_t>(b)], b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.') << b;
}

TEST(HexRowTest, LongRowsAreSpelledInFull) {
    // Rows far beyond any fixed text buffer (a single-line control holds all bytes in one).
    const auto bytes = OwnAddresses(256);
    std::vector<std::uint8_t> row;
    for (int i = 0; i < 8; ++i) row.insert(row.end(), bytes.begin(), bytes.end());
    std::string text;
    AppendHexRow(text, row.data(), static_cast<std::uint32_t>(row.size()));
    ASSERT_EQ(text.size(), 3 * row.size() - 1);
    EXPECT_EQ(text.substr(3 * 2047), "FF");
    EXPECT_EQ(text.substr(3 * 1000, 2), "E8");
}

TEST(CharRowTest, NonPrintableBytesShowAsDots) {
    const std::uint8_t bytes[] = {0x00, 0x1F, 0x20, 0x26, 0x41, 0x7E, 0x7F, 0x80, 0xFF};
    std::string text;
    AppendCharRow(text, bytes, sizeof bytes);
    EXPECT_EQ(text, ".. &A~...");
}

struct AddressCase {
    std::uint32_t address;
    std::uint32_t digits;
    const char* text;
};

class AddressFormatTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressFormatTest, ZeroPaddedUpperCase) {
    char out[ADDRESS_TEXT_SIZE];
    std::fill(std::begin(out), std::end(out), '#');
    const AddressCase& c = GetParam();
    const std::size_t length = FormatAddress(out, c.address, c.digits);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(length, std::string(c.text).size());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AddressFormatTest,
    ::testing::Values(AddressCase{0x10, 8, "00000010"}, AddressCase{0xABCDEF, 4, "ABCDEF"},
                      AddressCase{256, 2, "100"}, AddressCase{0, 0, "0"},
                      AddressCase{0xFFFFFFFF, 8, "FFFFFFFF"},
                      // Wider than the text buffer: cut to 31 characters and terminated.
                      AddressCase{0x1F, 40, "0000000000000000000000000000000"},
                      AddressCase{0x1F, 255, "0000000000000000000000000000000"}));

struct RunCase {
    std::uint32_t rowStart;
    std::uint32_t count;
    std::uint32_t begin;
    std::uint32_t end;
    bool set;
    std::uint32_t start;
    std::uint32_t stop;
    std::uint32_t length;  // characters of the run in this row's text
};

class RowRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RowRunTest, PositionsWithinTheRowText) {
    const RunCase& c = GetParam();
    const RowRun run = FindRowRun(c.rowStart, c.count, c.begin, c.end);
    EXPECT_EQ(run.set, c.set);
    if (c.set) {
        EXPECT_EQ(run.start, c.start);
        EXPECT_EQ(run.end, c.stop);
    }
    EXPECT_EQ(RunLength(run, c.count == 0 ? 0 : 3 * c.count - 1), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowRunTest,
    ::testing::Values(
        // Inside one row of 16: from byte 2's high digit to byte 5's blank.
        RunCase{16, 16, 18, 21, true, 6, 17, 11},
        // Starting in this row, running past it: to the end of the row text.
        RunCase{16, 16, 24, 40, true, 24, 47, 23},
        // Starting above, ending in this row: from position 0.
        RunCase{16, 16, 3, 20, true, 0, 14, 14},
        // Covering the whole row.
        RunCase{16, 16, 0, 100, true, 0, 47, 47},
        // Entirely before or after the row.
        RunCase{16, 16, 0, 15, false, 0, 0, 0}, RunCase{16, 16, 32, 40, false, 0, 0, 0},
        // A partial last row of 3 bytes: a run past it ends at 3n - 1.
        RunCase{32, 3, 33, 90, true, 3, 8, 5},
        // Stored in reverse order: the end lies before the start, the run goes to the end.
        RunCase{16, 16, 24, 18, true, 24, 8, 23},
        // The last byte of a row as the end: the run includes its blank position.
        RunCase{16, 16, 31, 31, true, 45, 47, 2}));

}  // namespace
}  // namespace corvane
