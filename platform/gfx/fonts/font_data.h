// The compiled-in bitmap faces. The tables are written by tools/fonts/generate_fonts.cpp
// (see README.md in this folder for the sources and their licences); this header is the
// form they take.
#pragma once

#include <cstdint>
#include <span>

namespace gfx::fonts {

// One character cell: `advance` pixels wide and the face's height tall, rows of
// (advance + 7) / 8 bytes, most significant bit leftmost, starting at `offset` in the
// face's bit array.
struct Glyph {
    std::uint16_t advance;
    std::uint32_t offset;
};

enum class Pitch : std::uint8_t { Fixed, Variable };

struct Face {
    const char* family;        // the face name reported in LOGFONT and by GetTextFaceA
    const char* source;        // where the glyphs came from
    int height;                // cell height: ascent + descent
    int ascent;
    int descent;
    int internalLeading;       // height minus the em size
    int aveCharWidth;
    int maxCharWidth;
    int weight;                // 400 normal, 700 bold
    Pitch pitch;
    std::uint8_t familyBits;   // FF_MODERN or FF_SWISS
    std::uint8_t defaultChar;
    const Glyph* glyphs;       // 256 entries, Latin-1
    const std::uint8_t* bits;

    int Stride(std::uint8_t c) const { return (glyphs[c].advance + 7) / 8; }
    const std::uint8_t* Bits(std::uint8_t c) const { return bits + glyphs[c].offset; }
};

// Every compiled-in face.
std::span<const Face* const> AllFaces();

// Faces by role, for the stock objects.
const Face& FixedFace8x13();      // ANSI_FIXED_FONT
const Face& FixedFaceSystem();    // SYSTEM_FIXED_FONT
const Face& DialogFace();         // 8-point dialog and menu text
const Face& DialogFaceBold();     // SYSTEM_FONT

}  // namespace gfx::fonts
