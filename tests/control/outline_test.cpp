// The highlighted section's outline: corner points for the visible rows, on signed 32-bit
// arithmetic with truncating division.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/control/control_probe.h"

namespace {

// Int copy of a POINT whose defaulted comparison lets EXPECT_EQ compare whole vectors of corners,
// order included.
struct Pt {
    int x;
    int y;
    bool operator==(const Pt&) const = default;
};

// GoogleTest prints the elements of a mismatching vector through this operator, so a failure shows
// readable coordinates.
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << ", " << p.y << ")"; }

// One table row. Both addresses are absolute and inclusive, and the outline depends on their
// offset from the first visible byte: with topRow 3, begin 2 becomes 2 - 48 = -46.
struct OutlineCase {
    const char* name;
    std::uint32_t topRow;
    std::uint32_t begin;
    std::uint32_t end;
    std::vector<Pt> points;  // empty: nothing drawn
};

// L = 100, T = 5, H = 16, W = 8, N = 16, so R = 100 + 47 * 8 = 476; 10 visible rows.
constexpr RECT ROW_RECT = {100, 5, 476, 21};

// Columns are three characters wide and the sides sit two pixels outside the digits. For 18 to 25,
// byte 18 is row 1, column 2, so the left side is 100 + 3 * 2 * 8 - 2 = 146 and the top 5 + 16 =
// 21; byte 25 is column 9, so the right side is 100 + 29 * 8 + 2 = 334. Sections over several rows
// use 98 on the left and 477, not 478, on the right.
const OutlineCase OUTLINE_CASES[] = {
    {"within one row", 0, 18, 25, {{146, 37}, {146, 21}, {334, 21}, {334, 37}}},
    {"one row up to its last byte", 0, 18, 31, {{146, 37}, {146, 21}, {478, 21}, {478, 37}}},
    {"two rows with an end step", 0, 18, 40,
     {{146, 37}, {146, 21}, {477, 21}, {477, 37}, {310, 37}, {310, 53}, {98, 53}, {98, 37}}},
    {"ends with the last byte of a later row", 0, 18, 47,
     {{146, 37}, {146, 21}, {477, 21}, {477, 53}, {98, 53}, {98, 37}}},
    {"the first byte alone", 0, 0, 0, {{98, 21}, {98, 5}, {118, 5}, {118, 21}}},
    {"below the visible rows", 0, 200, 300, {}},
    {"begins two rows above the top", 3, 2, 60,
     {{98, 4}, {477, 4}, {477, 5}, {406, 5}, {406, 21}, {98, 21}, {98, 4}}},
    {"begins in the row just above the top", 1, 5, 40,
     {{218, 5}, {218, -11}, {477, -11}, {477, 21}, {310, 21}, {310, 37}, {98, 37}, {98, 5}}},
    {"begins between N+1 and 2N-1 bytes above", 2, 5, 40,
     {{98, 5}, {98, -11}, {477, -11}, {477, 5}, {310, 5}, {310, 21}, {98, 21}, {98, 5}}},
    {"ends above the top row", 5, 0, 10, {}},
    // Further edges of the same geometry.
    {"b <= -2N and ends at a row end: no end step", 3, 2, 63,
     {{98, 4}, {477, 4}, {477, 21}, {98, 21}, {98, 4}}},
    {"b exactly -N starts at column 0 of the row above", 1, 0, 40,
     {{98, 5}, {98, -11}, {477, -11}, {477, 21}, {310, 21}, {310, 37}, {98, 37}, {98, 5}}},
    {"b exactly -2N starts with one point", 2, 0, 40,
     {{98, 4}, {477, 4}, {477, 5}, {310, 5}, {310, 21}, {98, 21}, {98, 4}}},
    {"ends with the byte before the top row", 1, 0, 15, {}},
    {"last byte of the last visible row", 0, 159, 159, {{458, 165}, {458, 149}, {478, 149}, {478, 165}}},
    {"first byte below the last visible row", 0, 160, 170, {}},
    {"stored with begin after end", 0, 40, 18,
     {{290, 53}, {290, 37}, {477, 37}, {477, 21}, {166, 21}, {166, 37}, {98, 37}, {98, 53}}},
    {"ends at the top of the address space", 0, 0xFFFFFFF0u, 0xFFFFFFFFu, {}},
};

// Puts the description into failure messages, because the generated test names carry only an
// index.
std::ostream& operator<<(std::ostream& os, const OutlineCase& c) { return os << c.name; }

class OutlineTest : public controltest::ControlTest,
                    public ::testing::WithParamInterface<OutlineCase> {};

// The layout fields are set by hand on a separate probe, so the expected corners depend on these
// numbers and not on a font or window size.
TEST_P(OutlineTest, CornerPoints) {
    const OutlineCase& c = GetParam();
    CCorvaneBaseProbe probe;
    probe.bytesPerRow = 16;
    probe.lineHeight = 16;
    probe.charWidth = 8;
    probe.visibleRows = 10;
    probe.topRow = c.topRow;

    // Guard points around the eight the caller provides.
    constexpr POINT GUARD = {-12345, 54321};
    POINT buffer[10];
    for (POINT& p : buffer) {
        p = GUARD;
    }
    // The builder gets slots 1 to 8; slots 0 and 9 must still hold the guard afterwards.
    const int count = probe.BuildHighlightOutline(ROW_RECT, c.begin, c.end, buffer + 1);

    std::vector<Pt> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({buffer[1 + i].x, buffer[1 + i].y});
    }
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(buffer[0].x, GUARD.x);
    EXPECT_EQ(buffer[0].y, GUARD.y);
    EXPECT_EQ(buffer[9].x, GUARD.x);
    EXPECT_EQ(buffer[9].y, GUARD.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutlineTest, ::testing::ValuesIn(OUTLINE_CASES),
                         [](const ::testing::TestParamInfo<OutlineCase>& info) {
                             // Test names may not contain the spaces and punctuation of the
                             // descriptions. Inserting a row renumbers the cases after it.
                             return "Case" + std::to_string(info.index);
                         });

// A stored highlight in any order and position never yields more than eight points, and
// never a count outside 0, 4, 5, 6, 7, 8.
using OutlineBounds = controltest::ControlTest;

TEST_F(OutlineBounds, CountStaysWithinEightPoints) {
    CCorvaneBaseProbe probe;
    probe.bytesPerRow = 16;
    probe.lineHeight = 16;
    probe.charWidth = 8;
    probe.visibleRows = 10;
    // Values on both sides of row boundaries (15 and 16, 31 and 32) and of the visible end, 10 *
    // 16 = 160 at top row 0. The loops pair them in both orders and with themselves.
    const std::uint32_t addresses[] = {0, 1, 15, 16, 17, 31, 32, 47, 100, 159, 160, 161, 400};
    for (std::uint32_t top : {0u, 1u, 2u, 3u, 7u}) {
        probe.topRow = top;
        for (std::uint32_t b : addresses) {
            for (std::uint32_t e : addresses) {
                POINT points[9];
                // Sentinel just behind the eight points the builder may fill.
                points[8] = {777, 777};
                const int count = probe.BuildHighlightOutline(ROW_RECT, b, e, points);
                EXPECT_TRUE(count == 0 || (count >= 4 && count <= 8))
                    << "top " << top << " begin " << b << " end " << e << " count " << count;
                EXPECT_EQ(points[8].x, 777);
            }
        }
    }
}

}  // namespace
