// The faces text is drawn with, through FreeType (for the platform layer's units): a LOGFONT
// becomes a face at a pixel size, with its metrics and its glyphs as ink bitmaps.
//
// "MS Shell Dlg", "MS Sans Serif", "System" and every other name are MS Sans Serif, whose bitmap
// strikes serve character heights of 11, 13 and 16 pixels (8, 10 and 12 points); other heights,
// and the names "Tahoma" and "MS Shell Dlg 2", are Tahoma scaled. A character the face lacks (the
// ideographs of a double-byte code page) comes from the CJK face at the same character height.
#pragma once

#include <cstdint>
#include <vector>

#include "win/gdi.h"

namespace win::gdi {

// The metrics GetTextMetricsA answers and dialogs take their base units from.
struct FontMetrics {
    int height = 0;  // ascent + descent: the cell of one line
    int ascent = 0;  // baseline from the cell's top
    int descent = 0;
    int internal_leading = 0;  // the cell's room above the character height
    // Windows' average: the widths of "A".."Z" and "a".."z" over 26, plus 1, halved.
    int average_width = 0;
    int max_width = 0;
    int weight = FW_NORMAL;
    bool underline = false;
};

// A character as drawn: `width` x `rows` ink pixels (1 for ink), the first `left` pixels right of
// the pen and `top` pixels above the baseline; the pen then moves `advance`.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;
};

class Face {
public:
    virtual ~Face() = default;
    virtual const FontMetrics& metrics() const = 0;
    // The glyph of a UTF-16 character; the face's box for one no face has. Stays valid.
    virtual const Glyph& glyph(char16_t character) const = 0;
};

// The font a description stands for, made once per description. A font file missing from its
// Debian place ends the process with a message that names it.
const Face& face_for(const LOGFONTA& description);

}  // namespace win::gdi
