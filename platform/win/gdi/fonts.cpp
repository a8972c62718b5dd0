// Font objects: choosing the nearest compiled-in face for a LOGFONT, and text metrics.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/win/gdi/text_layout.h"

using namespace win::gdi;


namespace {

// Turns a requested LOGFONT into one of the compiled-in faces and answers questions about the font
// selected in a device context. Choose first settles fixed or variable pitch, by lowercased face
// name and then by the pitch and family bits, and then scores the faces of that pitch. The font
// object stored behind the handle describes the face found, not the one asked for. The metric,
// width and extent calls read that face through FontOfDc and fail when the context is unknown.
std::string Lower(const char* s, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < max && s[i] != '\0'; ++i)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(s[i]))));
    return out;
}

// Face names that programs ask for, mapped onto the two compiled-in families.
bool NamesFixed(const std::string& name) {
    static const char* const names[] = {"fixed", "courier", "courier new", "terminal", "fixedsys",
                                        "lucida console", "consolas", "monospace", "system fixed"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}
// A match here overrides the pitch bits: "arial" requested with FIXED_PITCH still gets a
// variable-pitch face. Only names in neither list are decided by the bits.
bool NamesSans(const std::string& name) {
    static const char* const names[] = {"corvane sans", "ms sans serif", "ms shell dlg",
                                        "ms shell dlg 2", "microsoft sans serif", "arial",
                                        "helvetica", "tahoma", "segoe ui", "verdana", "system",
                                        "sans", "sans serif", "sans-serif"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// Returns the face with the lowest penalty; on a tie the one listed earlier stays. The list must
// hold at least one face of each pitch, since the result is dereferenced without a check.
const gfx::fonts::Face& Choose(const LOGFONTA& lf) {
    const std::string name = Lower(lf.lfFaceName, LF_FACESIZE);
    bool fixed = false;
    if (NamesFixed(name)) fixed = true;
    else if (NamesSans(name)) fixed = false;
    else fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
    const bool bold = lf.lfWeight >= 600;
    const gfx::fonts::Face* best = nullptr;
    long bestScore = 0;
    for (const gfx::fonts::Face* face : gfx::fonts::AllFaces()) {
        if ((face->pitch == gfx::fonts::Pitch::Fixed) != fixed) continue;
        long score = 0;
        // A positive height asks for the cell height, a negative one for the em height.
        const long have = lf.lfHeight < 0 ? face->height - face->internalLeading : face->height;
        const long want = lf.lfHeight == 0 ? 13 : std::labs(lf.lfHeight);
        const long diff = have - want;
        // For a wanted height of 13, a face of 16 costs 3 * 30 = 90 and one of 10 costs 3 * 20 =
        // 60.
        score += diff > 0 ? diff * 30 : -diff * 20;  // a face too large is worse than one too small
        // At 15 points, a wrong weight costs less than one pixel of height error, so size is
        // matched before boldness.
        if ((face->weight >= 600) != bold) score += 15;
        if (fixed) {
            // Without a requested width, prefer the usual proportion (8 wide for 13 high).
            const long wantWidth = lf.lfWidth > 0 ? lf.lfWidth : (want * 8 + 6) / 13;
            // An explicit width counts four times as much as the derived one. For height 13 the
            // derived width is (104 + 6) / 13 = 8.
            score += std::labs(face->aveCharWidth - wantWidth) * (lf.lfWidth > 0 ? 8 : 2);
        }
        if (best == nullptr || score < bestScore) {
            best = face;
            bestScore = score;
        }
    }
    return *best;
}

// Null means the context was not found. For a known context there is a font in any case, because
// SelectedFont falls back to the system font.
const FontObject* FontOfDc(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc ? &SelectedFont(*dc) : nullptr;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (logFont == nullptr) return nullptr;
    const gfx::fonts::Face& face = Choose(*logFont);
    // The stored LOGFONT is built from the chosen face, so GetObjectA reports its real height and
    // name. Only underline and strikeout are carried over from the request, reduced to 0 or 1.
    FontObject font{&face, DescribeFace(face)};
    font.logFont.lfUnderline = logFont->lfUnderline ? 1 : 0;
    font.logFont.lfStrikeOut = logFont->lfStrikeOut ? 1 : 0;
    return static_cast<HFONT>(AddObject(font));
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRIC metrics) {
    const FontObject* font = FontOfDc(hdc);
    if (font == nullptr || metrics == nullptr) return FALSE;
    const gfx::fonts::Face& f = *font->face;
    TEXTMETRICA tm{};
    tm.tmHeight = f.height;
    tm.tmAscent = f.ascent;
    tm.tmDescent = f.descent;
    tm.tmInternalLeading = f.internalLeading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = f.aveCharWidth;
    tm.tmMaxCharWidth = f.maxCharWidth;
    tm.tmWeight = f.weight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = f.defaultChar;
    tm.tmBreakChar = ' ';
    tm.tmUnderlined = font->logFont.lfUnderline;
    tm.tmStruckOut = font->logFont.lfStrikeOut;
    // The pitch bit is set for a variable-pitch font, as the metrics record defines it.
    tm.tmPitchAndFamily = static_cast<BYTE>((f.pitch == gfx::fonts::Pitch::Variable ? TMPF_FIXED_PITCH : 0) |
                                            f.familyBits);
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}

BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, INT* widths) {
    const FontObject* font = FontOfDc(hdc);
    // The range is inclusive, so widths needs last - first + 1 entries: 'A' to 'C' fills three.
    // The limit of 0xFF keeps the glyph index within a single byte, and also keeps ++c from
    // wrapping round.
    if (font == nullptr || widths == nullptr || first > last || last > 0xFF) return FALSE;
    for (UINT c = first; c <= last; ++c) widths[c - first] = font->face->glyphs[c].advance;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    const FontObject* font = FontOfDc(hdc);
    // Null text is accepted only with length 0. The length is explicit, so the text needs no
    // terminator, and an empty string still reports the face height.
    if (font == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
    size->cx = TextWidth(*font->face, std::string_view(text ? text : "", static_cast<std::size_t>(length)));
    size->cy = font->face->height;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int bufferSize, LPSTR face) {
    const FontObject* font = FontOfDc(hdc);
    if (font == nullptr) return 0;
    const int length = static_cast<int>(std::strlen(font->face->family));
    // The size query counts the terminator, while the copying path returns the characters without
    // it. A 12-letter name in a buffer of 8 copies 7 letters, ends them with a zero and returns 7.
    if (face == nullptr) return length + 1;
    if (bufferSize <= 0) return 0;
    const int n = std::min(length, bufferSize - 1);
    std::memcpy(face, font->face->family, static_cast<std::size_t>(n));
    face[n] = '\0';
    return n;
}
