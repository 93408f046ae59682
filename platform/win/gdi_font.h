// The built-in bitmap font that every font is drawn with, scaled to the height a LOGFONT asks
// for (for the platform layer's units).
#pragma once

#include <array>
#include <cstdint>

#include "win/gdi.h"

namespace win::gdi {

// Glyph cells are 6 x 13 pixels at scale 1: 2 rows of internal leading, 1 row above the capitals,
// 7 rows of capitals down to the baseline, 2 rows of descenders and 1 row below.
struct FontMetrics {
    int scale = 1;
    int height = 13;
    int ascent = 10;
    int descent = 3;
    int internal_leading = 2;
    int advance = 6;
    bool bold = false;
    bool underline = false;
};

FontMetrics metrics_of(const LOGFONTA& font);

// 9 rows of 5 bits (bit 4 is the leftmost column) of a printable ASCII character; null for any
// other character, which is drawn as a box.
using Glyph = std::array<std::uint8_t, 9>;
const Glyph* glyph_of(unsigned char c);
// The box drawn for characters the font has no glyph for.
const Glyph& missing_glyph();
// Row of the glyph's first row within the cell (at scale 1).
inline constexpr int glyph_top_row = 3;

}  // namespace win::gdi
