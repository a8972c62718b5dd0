// The compiled-in faces: stock fonts, their descriptions, metrics and face choice.
#include <cstring>

#include "platform/gfx/fonts/font_data.h"
#include "tests/platform/win/gdi_test_support.h"

namespace {

using gdi_test::MemoryCanvas;

// Checks which font GDI picks and how it reports it, by comparing three views of the same font:
// its LOGFONT description, its text metrics and the widths of single characters. The helpers
// select a font, measure it and put the previous one back, so a test can delete its font straight
// after measuring. Stock fonts come first, then fonts created from a description, including a
// table of requests with the face each should lead to. One test reads the glyph tables directly,
// and the last draws characters to see that they leave ink.
class GdiFont : public MemoryCanvas {
protected:
    TEXTMETRICA MetricsOf(HGDIOBJ font) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm{};
        EXPECT_TRUE(GetTextMetricsA(dc, &tm));
        SelectObject(dc, old);
        return tm;
    }
    int WidthOf(HGDIOBJ font, char c) {
        HGDIOBJ old = SelectObject(dc, font);
        // Starts at -1 so that a failed call cannot be taken for a real width.
        INT w = -1;
        EXPECT_TRUE(GetCharWidthA(dc, static_cast<unsigned char>(c), static_cast<unsigned char>(c), &w));
        SelectObject(dc, old);
        return w;
    }
    LOGFONTA Describe(HGDIOBJ font) {
        LOGFONTA lf{};
        EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        return lf;
    }
};

TEST_F(GdiFont, AnsiFixedFontIsEightByThirteen) {
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    INT w = 0;
    ASSERT_TRUE(GetCharWidthA(dc, '0', '0', &w));
    EXPECT_EQ(w, 8);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "0", 1, &size));
    EXPECT_EQ(size.cx, 8);
    EXPECT_EQ(size.cy, 13);
    // The extent is the plain sum of the advances, 16 * 8 = 128, with nothing added between
    // characters.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "0123456789ABCDEF", 16, &size));
    EXPECT_EQ(size.cx, 16 * 8);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

TEST_F(GdiFont, FixedFacesAreDescribedAsFixedPitchModern) {
    for (int stock : {ANSI_FIXED_FONT, SYSTEM_FIXED_FONT, OEM_FIXED_FONT}) {
        const LOGFONTA lf = Describe(GetStockObject(stock));
        // The low two bits of the field hold the pitch and the high four the family, so each is
        // masked out before it is compared.
        EXPECT_EQ(lf.lfPitchAndFamily & 0x03, FIXED_PITCH) << stock;
        EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, FF_MODERN) << stock;
        const TEXTMETRICA tm = MetricsOf(GetStockObject(stock));
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << stock;  // the bit means variable
        // The narrowest and the widest letter advance equally, which confirms by measurement what
        // the pitch bits claim.
        EXPECT_EQ(WidthOf(GetStockObject(stock), 'i'), WidthOf(GetStockObject(stock), 'W'));
    }
    const LOGFONTA lf = Describe(GetStockObject(ANSI_FIXED_FONT));
    EXPECT_EQ(lf.lfHeight, 13);
    EXPECT_EQ(lf.lfWidth, 8);
}

// Text on a fixed face is measured by its length: every glyph of such a face, Latin-1
// through, advances by the face's one width.
TEST_F(GdiFont, EveryGlyphOfAFixedFaceHasTheFacesWidth) {
    for (const gfx::fonts::Face* face : gfx::fonts::AllFaces()) {
        // Variable faces have no single width, so only fixed ones are held to the rule. All 256
        // codes are checked, since a single deviating glyph would make text measured by its length
        // come out wrong.
        if (face->pitch != gfx::fonts::Pitch::Fixed) continue;
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(face->glyphs[c].advance, face->aveCharWidth) << face->source << " " << c;
    }
}

TEST_F(GdiFont, SystemFixedFontIsALargerFixedFace) {
    const TEXTMETRICA ansi = MetricsOf(GetStockObject(ANSI_FIXED_FONT));
    const TEXTMETRICA sys = MetricsOf(GetStockObject(SYSTEM_FIXED_FONT));
    EXPECT_GT(sys.tmHeight, ansi.tmHeight);
    EXPECT_EQ(sys.tmAveCharWidth, WidthOf(GetStockObject(SYSTEM_FIXED_FONT), '0'));
}

TEST_F(GdiFont, DialogFaceIsVariablePitchSwiss) {
    for (int stock : {DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_VAR_FONT}) {
        const LOGFONTA lf = Describe(GetStockObject(stock));
        EXPECT_EQ(lf.lfPitchAndFamily & 0x03, VARIABLE_PITCH) << stock;
        EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, FF_SWISS) << stock;
        const TEXTMETRICA tm = MetricsOf(GetStockObject(stock));
        // Despite its name, TMPF_FIXED_PITCH is set for variable pitch, so the expected result is
        // the reverse of the one for the fixed faces.
        EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << stock;
        EXPECT_LT(WidthOf(GetStockObject(stock), 'i'), WidthOf(GetStockObject(stock), 'W'));
    }
}

TEST_F(GdiFont, EightPointDialogFontIsAboutThirteenPixelsHigh) {
    LOGFONTA lf{};
    lf.lfHeight = -11;  // 8 points at 96 pixels per inch
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    const TEXTMETRICA tm = MetricsOf(font);
    EXPECT_EQ(tm.tmHeight, 13);
    // A negative lfHeight asks for the character height without internal leading. The request of
    // 11 is met by a cell 13 high, of which 2 are leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    EXPECT_EQ(Describe(font).lfPitchAndFamily & 0x03, VARIABLE_PITCH);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_TRUE(DeleteObject(font));
}

TEST_F(GdiFont, CopyOfTheStockFixedFontHasTheSameMetrics) {
    // What a control does with a font it is given: read the description, create its own.
    LOGFONTA lf = Describe(GetStockObject(ANSI_FIXED_FONT));
    HFONT copy = CreateFontIndirectA(&lf);
    ASSERT_NE(copy, nullptr);
    // The copy is an object of its own, so the test has to delete it, whereas the stock font
    // stays.
    EXPECT_NE(copy, GetStockObject(ANSI_FIXED_FONT));
    EXPECT_EQ(WidthOf(copy, '0'), 8);
    EXPECT_EQ(MetricsOf(copy).tmHeight, 13);
    EXPECT_EQ(Describe(copy).lfPitchAndFamily & 0x03, FIXED_PITCH);
    DeleteObject(copy);
}

// One request and the face expected for it. A positive height means the whole cell and a negative
// one the characters without internal leading, but wantHeight is always the cell height. A width
// of 0 leaves the choice to the font mapper.
struct FaceRequest {
    const char* face;
    LONG height;
    LONG width;
    LONG weight;
    BYTE pitchAndFamily;
    LONG wantHeight;
    LONG wantWidthOf0;  // 0: not checked
    bool wantFixed;
    LONG wantWeight;
};

class GdiFontChoice : public GdiFont, public ::testing::WithParamInterface<FaceRequest> {};

TEST_P(GdiFontChoice, PicksTheNearestFace) {
    const FaceRequest& r = GetParam();
    LOGFONTA lf{};
    lf.lfHeight = r.height;
    lf.lfWidth = r.width;
    lf.lfWeight = r.weight;
    lf.lfPitchAndFamily = r.pitchAndFamily;
    std::strcpy(lf.lfFaceName, r.face);
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    const TEXTMETRICA tm = MetricsOf(font);
    EXPECT_EQ(tm.tmHeight, r.wantHeight);
    if (r.wantWidthOf0) {
        EXPECT_EQ(WidthOf(font, '0'), r.wantWidthOf0);
    }
    // Compares two truths, so the same line serves the rows that expect a fixed face and those
    // that expect a variable one.
    EXPECT_EQ((Describe(font).lfPitchAndFamily & 0x03) == FIXED_PITCH, r.wantFixed);
    EXPECT_EQ(tm.tmWeight, r.wantWeight);
    DeleteObject(font);
}

// The rows separate the reasons for a choice: "Courier New" leads to a fixed face by name alone,
// and the empty name with FIXED_PITCH by pitch alone. Width 7 instead of 8 selects a narrower face
// of the same height. Height -11 gives a cell of 13 and -13 one of 15, while height 0 falls back
// to 13.
INSTANTIATE_TEST_SUITE_P(
    Requests, GdiFontChoice,
    ::testing::Values(FaceRequest{"Fixed", 13, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, 13, 8, true, 400},
                      FaceRequest{"Courier New", 13, 0, FW_NORMAL, 0, 13, 8, true, 400},
                      FaceRequest{"", 15, 0, FW_NORMAL, FIXED_PITCH, 15, 9, true, 400},
                      FaceRequest{"Fixed", 13, 7, FW_NORMAL, FIXED_PITCH, 13, 7, true, 400},
                      FaceRequest{"Fixed", 13, 8, FW_BOLD, FIXED_PITCH, 13, 8, true, 700},
                      FaceRequest{"Fixed", 20, 0, FW_NORMAL, FIXED_PITCH, 20, 10, true, 400},
                      FaceRequest{"Tahoma", -11, 0, FW_BOLD, 0, 13, 0, false, 700},
                      FaceRequest{"MS Sans Serif", -13, 0, FW_NORMAL, 0, 15, 0, false, 400},
                      FaceRequest{"", 0, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, 13, 0, false, 400}));

TEST_F(GdiFont, TextFaceNamesTheChosenFace) {
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    char name[LF_FACESIZE] = {};
    // The buffer size goes in, and the call returns the count of characters copied, so a result
    // above zero means that a name was written.
    EXPECT_GT(GetTextFaceA(dc, sizeof name, name), 0);
    EXPECT_STREQ(name, "Fixed");
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

TEST_F(GdiFont, LatinOneCharactersHaveGlyphs) {
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    // Without a painted background the only black pixels are those of the glyph itself.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Each of these draws some ink of its own.
    for (unsigned c : {0x41u, 0x7Au, 0x26u, 0xC5u, 0xE9u, 0xFFu}) {
        // Removes the previous character, whose ink would otherwise be counted for this one.
        Clear(PAPER);
        const char s[2] = {static_cast<char>(c), 0};
        TextOutA(dc, 0, 0, s, 1);
        EXPECT_GT(Count(RGB(0, 0, 0), RECT{0, 0, 8, 13}), 3) << static_cast<int>(c);
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

}  // namespace
