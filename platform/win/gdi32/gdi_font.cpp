// Faces through FreeType: which face and size a LOGFONT stands for, their metrics, and glyphs
// rendered without anti-aliasing (the classic look: every pixel ink or paper).
#include "win/gdi32/gdi_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace win::gdi {
namespace {

// The faces, at their Debian places (the build passes them).
struct FaceFile {
    const char* path;
    const char* package;
};
constexpr FaceFile kSansSerif{PT_FONT_SANS_SERIF, "fonts-wine"};
constexpr FaceFile kTahoma{PT_FONT_TAHOMA, "fonts-wine"};
constexpr FaceFile kTahomaBold{PT_FONT_TAHOMA_BOLD, "fonts-wine"};
constexpr FaceFile kCjk{PT_FONT_CJK, "fonts-vlgothic"};

// The character height a description asks for when it gives none (8 points at 96 dpi).
constexpr int kDefaultCharacterHeight = 11;
constexpr int kLargestPixelSize = 2048;

int pixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// One face at one size; FreeType's face has one current size, so every use selects it first,
// under the library's lock.
class FaceFont final : public Face {
public:
    FaceFont(FT_Face face, int strike, int pixel_size, bool embolden, bool cjk_fallback)
        : face_(face),
          strike_(strike),
          pixel_size_(pixel_size),
          embolden_(embolden),
          cjk_fallback_(cjk_fallback) {
        select();
        const FT_Size_Metrics& size = face_->size->metrics;
        metrics_.ascent = pixels(size.ascender);
        metrics_.descent = pixels(-size.descender);
        metrics_.height = metrics_.ascent + metrics_.descent;
        // A strike's character height is its ascent; a scaled face's is its pixel size.
        character_height_ = strike_ >= 0 ? metrics_.ascent : pixel_size_;
        metrics_.internal_leading = std::max(0, metrics_.height - character_height_);
        metrics_.max_width = pixels(size.max_advance) + (embolden_ ? 1 : 0);
        metrics_.weight = embolden_ || face_->style_flags & FT_STYLE_FLAG_BOLD ? FW_BOLD : FW_NORMAL;
        int letters = 0;
        for (char16_t c = u'A'; c <= u'Z'; ++c) letters += glyph(c).advance + glyph(c + (u'a' - u'A')).advance;
        metrics_.average_width = (letters / 26 + 1) / 2;
    }

    const FontMetrics& metrics() const override { return metrics_; }

    const Glyph& glyph(char16_t character) const override;
    bool has(char16_t character) const { return FT_Get_Char_Index(face_, character) != 0; }

private:
    void select() const {
        if (strike_ >= 0) FT_Select_Size(face_, strike_);
        else FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_size_));
    }
    Glyph render(FT_UInt index) const;

    FT_Face face_;
    int strike_;  // the bitmap strike, or -1 for a scaled face
    int pixel_size_;
    bool embolden_;  // bold made by drawing each glyph twice, a pixel apart
    bool cjk_fallback_;  // characters the face lacks come from the CJK face
    int character_height_ = 0;
    FontMetrics metrics_;
    mutable std::unordered_map<char16_t, Glyph> glyphs_;
    // The glyphs of the first 256 characters once made, read without the lock: almost every
    // character a dialog draws is one of them. The map's entries never move.
    mutable std::array<std::atomic<const Glyph*>, 256> first_glyphs_{};
};

// The library, its faces and every font made, behind one lock.
struct Library {
    std::recursive_mutex lock;
    FT_Library freetype = nullptr;
    std::map<std::string, FT_Face> faces;
    std::map<std::tuple<std::string, int, int, bool>, std::unique_ptr<FaceFont>> fonts;
    std::map<std::tuple<bool, LONG, bool, bool>, std::unique_ptr<Face>> described;

    Library() {
        if (FT_Init_FreeType(&freetype) != 0) fail("the font engine did not start");
    }

    [[noreturn]] static void fail(const std::string& problem) {
        std::fprintf(stderr, "text: %s\n", problem.c_str());
        std::abort();
    }

    FT_Face face(const FaceFile& file) {
        auto& face = faces[file.path];
        if (face == nullptr && FT_New_Face(freetype, file.path, 0, &face) != 0)
            fail(std::string("the font ") + file.path + " is missing (Debian package " + file.package + ")");
        return face;
    }

    FaceFont& font(const FaceFile& file, int strike, int pixel_size, bool embolden) {
        auto& font = fonts[{file.path, strike, pixel_size, embolden}];
        if (!font)
            font = std::make_unique<FaceFont>(face(file), strike, pixel_size, embolden, &file != &kCjk);
        return *font;
    }
};

Library& library() {
    static Library* shared = new Library;  // lives as long as the process: fonts are handed out
    return *shared;
}

// The CJK face at a character height, for what the dialog faces lack.
const FaceFont* cjk_font(int character_height, bool bold) {
    return &library().font(kCjk, -1, character_height, bold);
}

const Glyph& FaceFont::glyph(char16_t character) const {
    const bool first = character < first_glyphs_.size();
    if (first)
        if (const Glyph* made = first_glyphs_[character].load(std::memory_order_acquire)) return *made;
    std::lock_guard guard(library().lock);
    auto found = glyphs_.find(character);
    if (found == glyphs_.end()) {
        FT_UInt index = FT_Get_Char_Index(face_, character);
        const FaceFont* other = index == 0 && cjk_fallback_ ? cjk_font(character_height_, embolden_) : nullptr;
        found = glyphs_.emplace(character, other != nullptr && other->has(character) ? other->glyph(character)
                                                                                       : render(index)).first;
    }
    if (first) first_glyphs_[character].store(&found->second, std::memory_order_release);
    return found->second;
}

Glyph FaceFont::render(FT_UInt index) const {
    select();
    Glyph glyph;
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int extra = embolden_ ? 1 : 0;
    glyph.advance = static_cast<int>(slot->advance.x >> 6) + extra;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width) + extra;
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
            if (!ink) continue;
            for (int k = 0; k <= extra; ++k) glyph.ink[static_cast<std::size_t>(y * glyph.width + x + k)] = 1;
        }
    }
    return glyph;
}

std::string lower(const char* text, std::size_t size) {
    std::string s(text, strnlen(text, size));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The MS Sans Serif strike a height asks for: by its character height (its ascent) for a
// negative height, by its cell for a positive one; -1 when no strike has it.
int sans_serif_strike(FT_Face face, LONG height) {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        FT_Select_Size(face, i);
        const FT_Size_Metrics& size = face->size->metrics;
        const int ascent = pixels(size.ascender);
        const int cell = ascent + pixels(-size.descender);
        if (height < 0 ? ascent == -height : height > 0 ? cell == height : ascent == kDefaultCharacterHeight)
            return i;
    }
    return -1;
}

// Tahoma's pixel size for a height: the character height itself, or the one whose cell
// (ascender to descender) comes nearest a positive height.
int tahoma_pixel_size(FT_Face face, LONG height) {
    long size = kDefaultCharacterHeight;
    if (height < 0) size = -static_cast<long>(height);
    else if (height > 0)
        size = (static_cast<long>(height) * face->units_per_EM + (face->ascender - face->descender) / 2) /
               (face->ascender - face->descender);
    return static_cast<int>(std::clamp(size, 1L, static_cast<long>(kLargestPixelSize)));
}

}  // namespace

const Face& face_for(const LOGFONTA& description) {
    Library& shared = library();
    std::lock_guard guard(shared.lock);
    const std::string name = lower(description.lfFaceName, sizeof description.lfFaceName);
    const bool tahoma = name == "tahoma" || name == "ms shell dlg 2";
    const bool bold = description.lfWeight >= 600;
    const LONG height = std::clamp<LONG>(description.lfHeight, -kLargestPixelSize, kLargestPixelSize);
    auto& described = shared.described[{tahoma, height, bold, description.lfUnderline != 0}];
    if (described) return *described;

    const FaceFont* face = nullptr;
    if (!tahoma) {
        const int strike = sans_serif_strike(shared.face(kSansSerif), height);
        if (strike >= 0) face = &shared.font(kSansSerif, strike, 0, bold);
    }
    if (face == nullptr) {
        const FaceFile& file = bold ? kTahomaBold : kTahoma;
        face = &shared.font(file, -1, tahoma_pixel_size(shared.face(file), height), false);
    }
    // The same face, with the underline its description asks for.
    struct Described final : Face {
        Described(const FaceFont& face, bool underline) : face_(face), metrics_(face.metrics()) {
            metrics_.underline = underline;
        }
        const FontMetrics& metrics() const override { return metrics_; }
        const Glyph& glyph(char16_t character) const override { return face_.glyph(character); }
        const FaceFont& face_;
        FontMetrics metrics_;
    };
    described = std::make_unique<Described>(*face, description.lfUnderline != 0);
    return *described;
}

}  // namespace win::gdi
