// Writes the compiled-in bitmap faces of platform/gfx/fonts/ from fonts installed on the
// build machine: the public-domain X11 misc-fixed faces (Debian package xfonts-base) and
// DejaVu Sans (Debian package fonts-dejavu-core, Bitstream Vera licence; DejaVu changes
// public domain), rasterised here in monochrome at fixed pixel sizes.
//
//   tools/fonts/generate.sh            (builds this program and runs it)
//
// Only Latin-1 is kept: code points 0x20-0x7E and 0xA0-0xFF come from the source font;
// the control range and any missing glyph show a hollow box of the face's own drawing.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FaceRecipe {
    std::string symbol;     // C++ name of the table
    std::string path;       // source font file
    std::string family;     // face name at run time
    int pixelSize;          // 0 for bitmap fonts (their own strike)
    bool fixedPitch;
    int weight;
    std::string source;     // description for the table's comment and Face::source
};

const char* const MISC = "/usr/share/fonts/X11/misc/";
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/";

std::vector<FaceRecipe> Recipes() {
    std::vector<FaceRecipe> recipes;
    auto fixed = [&](const std::string& name, int weight) {
        std::string symbol = "FIXED_" + name;
        for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        recipes.push_back({symbol, std::string(MISC) + name + ".pcf.gz", "Fixed", 0, true, weight,
                         "X11 misc-fixed " + name + " (public domain)"});
    };
    fixed("6x10", 400);
    fixed("6x13", 400);
    fixed("6x13B", 700);
    fixed("7x13", 400);
    fixed("7x13B", 700);
    fixed("7x14", 400);
    fixed("7x14B", 700);
    fixed("8x13", 400);
    fixed("8x13B", 700);
    fixed("9x15", 400);
    fixed("9x15B", 700);
    fixed("9x18", 400);
    fixed("9x18B", 700);
    fixed("10x20", 400);
    auto sans = [&](int ppem, bool bold) {
        recipes.push_back({"SANS_" + std::to_string(ppem) + (bold ? "B" : ""),
                         std::string(DEJAVU) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"),
                         "Corvane Sans", ppem, false, bold ? 700 : 400,
                         std::string("DejaVu Sans") + (bold ? " Bold" : "") + " at " +
                             std::to_string(ppem) + " pixels per em (Bitstream Vera licence)"});
    };
    sans(11, false);
    sans(11, true);
    sans(12, false);
    sans(13, false);
    sans(13, true);
    sans(16, false);
    sans(16, true);
    return recipes;
}

struct Cell {
    int advance = 0;
    std::vector<std::uint8_t> bits;  // stride (advance + 7) / 8, `height` rows
};

struct Rendered {
    int height = 0, ascent = 0, descent = 0, emSize = 0;
    std::vector<Cell> cells;  // 256
};

void SetBit(Cell& cell, int x, int y, int height) {
    const int stride = (cell.advance + 7) / 8;
    if (x < 0 || y < 0 || x >= cell.advance || y >= height) return;
    cell.bits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

Cell BoxCell(int advance, int ascent, int height) {
    Cell cell;
    cell.advance = advance;
    cell.bits.assign(static_cast<std::size_t>((advance + 7) / 8 * height), 0);
    const int left = 1, right = std::max(left + 1, advance - 2);
    const int top = std::max(0, ascent - (ascent * 3) / 4), bottom = ascent - 1;
    for (int x = left; x <= right; ++x) {
        SetBit(cell, x, top, height);
        SetBit(cell, x, bottom, height);
    }
    for (int y = top; y <= bottom; ++y) {
        SetBit(cell, left, y, height);
        SetBit(cell, right, y, height);
    }
    return cell;
}

bool Render(FT_Library lib, const FaceRecipe& recipe, Rendered& out) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, recipe.path.c_str(), 0, &face) != 0) {
        std::cerr << "cannot open " << recipe.path << "\n";
        return false;
    }
    if (recipe.pixelSize == 0) {
        if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) return false;
    } else if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(recipe.pixelSize)) != 0) {
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const FT_Size_Metrics& m = face->size->metrics;
    if (recipe.pixelSize == 0) {
        out.ascent = static_cast<int>(m.ascender >> 6);
        out.descent = static_cast<int>((-m.descender) >> 6);
        out.emSize = static_cast<int>(m.y_ppem);
    } else {
        // Scalable outlines: round the design ascender and descender to whole pixels.
        out.ascent = static_cast<int>(std::lround(face->ascender * recipe.pixelSize / double(face->units_per_EM)));
        out.descent = static_cast<int>(std::lround(-face->descender * recipe.pixelSize / double(face->units_per_EM)));
        out.emSize = recipe.pixelSize;
    }
    out.height = out.ascent + out.descent;
    out.cells.assign(256, Cell{});
    int boxAdvance = 0;
    for (int code = 0; code < 256; ++code) {
        const bool wanted = (code >= 0x20 && code <= 0x7E) || code >= 0xA0;
        const FT_UInt index = wanted ? FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) : 0;
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        Cell& cell = out.cells[static_cast<std::size_t>(code)];
        cell.advance = static_cast<int>((g->advance.x + 32) >> 6);
        if (code == ' ' && cell.advance == 0) cell.advance = std::max(1, out.emSize / 4);
        if (cell.advance <= 0) {
            cell.advance = 0;
            continue;
        }
        cell.bits.assign(static_cast<std::size_t>((cell.advance + 7) / 8 * out.height), 0);
        const FT_Bitmap& bm = g->bitmap;
        // A glyph that overhangs its cell on the left is moved into it, so no ink is lost.
        const int shift = g->bitmap_left < 0 ? -g->bitmap_left : 0;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                bool on = false;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) on = (src[col / 8] & (0x80 >> (col % 8))) != 0;
                else on = src[col] >= 128;
                if (!on) continue;
                SetBit(cell, g->bitmap_left + shift + static_cast<int>(col),
                       out.ascent - g->bitmap_top + static_cast<int>(row), out.height);
            }
        }
        if (code == '0') boxAdvance = cell.advance;
    }
    FT_Done_Face(face);
    if (boxAdvance == 0) boxAdvance = std::max(1, out.emSize / 2);
    for (int code = 0; code < 256; ++code) {
        Cell& cell = out.cells[static_cast<std::size_t>(code)];
        if (cell.advance == 0) cell = BoxCell(boxAdvance, out.ascent, out.height);
    }
    return true;
}

std::string FileName(const FaceRecipe& recipe) {
    std::string name = "face_" + recipe.symbol + ".cpp";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool WriteFace(const std::string& dir, const FaceRecipe& recipe, const Rendered& r) {
    std::ostringstream os;
    os << "// Generated by tools/fonts/generate_fonts.cpp; do not edit.\n"
       << "// Source: " << recipe.source << ", " << recipe.path << ".\n"
       << "#include \"platform/gfx/fonts/font_data.h\"\n\n"
       << "namespace gfx::fonts {\nnamespace {\n\n"
       << "const std::uint8_t BITS[] = {\n";
    std::vector<std::uint32_t> offsets;
    std::uint32_t offset = 0;
    int maxAdvance = 0;
    long sum = 0, counted = 0;
    for (int code = 0; code < 256; ++code) {
        const Cell& cell = r.cells[static_cast<std::size_t>(code)];
        offsets.push_back(offset);
        os << "    // 0x" << std::hex << code << std::dec << "\n   ";
        for (std::uint8_t b : cell.bits) {
            char buf[8];
            std::snprintf(buf, sizeof buf, " 0x%02X,", b);
            os << buf;
        }
        os << "\n";
        offset += static_cast<std::uint32_t>(cell.bits.size());
        maxAdvance = std::max(maxAdvance, cell.advance);
        if ((code >= 'a' && code <= 'z') || code == ' ') {
            sum += cell.advance;
            ++counted;
        }
    }
    os << "};\n\nconst Glyph GLYPHS[256] = {\n";
    for (int code = 0; code < 256; ++code) {
        os << "    {" << r.cells[static_cast<std::size_t>(code)].advance << ", " << offsets[static_cast<std::size_t>(code)] << "},"
           << ((code % 8 == 7) ? "\n" : "");
    }
    const int average = recipe.fixedPitch ? r.cells['0'].advance
                                        : static_cast<int>((sum + counted / 2) / std::max(1L, counted));
    os << "};\n\n}  // namespace\n\n"
       << "extern const Face " << recipe.symbol << " = {\n"
       << "    \"" << recipe.family << "\",\n"
       << "    \"" << recipe.source << "\",\n"
       << "    " << r.height << ", " << r.ascent << ", " << r.descent << ", "
       << std::max(0, r.height - r.emSize) << ",\n"
       << "    " << average << ", " << maxAdvance << ", " << recipe.weight << ",\n"
       << "    " << (recipe.fixedPitch ? "Pitch::Fixed, 0x30" : "Pitch::Variable, 0x20") << ", 0x7F,\n"
       << "    GLYPHS,\n    BITS,\n};\n\n}  // namespace gfx::fonts\n";
    std::ofstream f(dir + "/" + FileName(recipe));
    f << os.str();
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_fonts <output directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return 1;
    const std::vector<FaceRecipe> recipes = Recipes();
    std::ostringstream list;
    for (const FaceRecipe& recipe : recipes) {
        Rendered r;
        if (!Render(lib, recipe, r) || !WriteFace(dir, recipe, r)) {
            std::cerr << "failed: " << recipe.symbol << "\n";
            return 1;
        }
        std::cout << recipe.symbol << ": height " << r.height << ", ascent " << r.ascent
                  << ", '0' advance " << r.cells['0'].advance << "\n";
    }
    FT_Done_FreeType(lib);
    std::ostringstream os;
    os << "// Generated by tools/fonts/generate_fonts.cpp; do not edit.\n"
       << "#include \"platform/gfx/fonts/font_data.h\"\n\n"
       << "namespace gfx::fonts {\n\n";
    for (const FaceRecipe& recipe : recipes) os << "extern const Face " << recipe.symbol << ";\n";
    os << "\nnamespace {\nconst Face* const FACES[] = {\n";
    for (const FaceRecipe& recipe : recipes) os << "    &" << recipe.symbol << ",\n";
    os << "};\n}  // namespace\n\n"
       << "std::span<const Face* const> AllFaces() { return FACES; }\n"
       << "const Face& FixedFace8x13() { return FIXED_8X13; }\n"
       << "const Face& FixedFaceSystem() { return FIXED_9X15; }\n"
       << "const Face& DialogFace() { return SANS_11; }\n"
       << "const Face& DialogFaceBold() { return SANS_11B; }\n\n"
       << "}  // namespace gfx::fonts\n";
    std::ofstream f(dir + "/faces.cpp");
    f << os.str();
    return f ? 0 : 1;
}
