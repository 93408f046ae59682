// Pixel storage behind bitmaps, window areas and printer pages (for the platform layer's units).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/types.h"

namespace win::gdi {

// A rectangle of pixels. Colour surfaces (24 or 32 bits per pixel) keep each pixel as a COLORREF
// (0x00BBGGRR); monochrome surfaces (1 bit) keep 0 (black) or 1 (white).
class Surface {
public:
    // Largest side and area a surface may have; beyond them a bitmap is refused, not allocated.
    static constexpr int max_side = 16384;
    static constexpr std::int64_t max_pixels = 64 * 1024 * 1024;

    // Null when the size or depth cannot be had (depth other than 1, 24 or 32; negative or too
    // large size). Pixels start black (0).
    static std::shared_ptr<Surface> make(int width, int height, int bits_per_pixel);

    Surface(int width, int height, int bits_per_pixel);

    int width() const { return width_; }
    int height() const { return height_; }
    int bits_per_pixel() const { return bits_; }
    bool monochrome() const { return bits_ == 1; }
    // Bytes per row of a device-dependent bitmap of this size (rows padded to 16 bits).
    int width_bytes() const;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::uint32_t at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, std::uint32_t value) { pixels_[index(x, y)] = value; }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    void fill(std::uint32_t value);
    // Sets the block of `width` pixels from (x, y) on `height` rows, all inside the surface.
    void fill_block(int x, int y, int width, int height, std::uint32_t value);

    // The pixel as a colour (black or white for a monochrome surface).
    COLORREF color_at(int x, int y) const;
    // The stored value for a colour: the colour itself, or on a monochrome surface 1 for a light
    // colour and 0 for a dark one (by intensity, as GDI maps pens and brushes onto such bitmaps).
    std::uint32_t value_of(COLORREF color) const;

    std::shared_ptr<Surface> copy() const { return std::make_shared<Surface>(*this); }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    int bits_;
    std::vector<std::uint32_t> pixels_;
};

inline constexpr COLORREF color_mask = 0x00FFFFFF;

// Sets `count` pixels to `value`. A plain loop of 4-byte stores is what the compiler makes of a
// fill; this copies the pixels already set over the rest, which runs as a block copy.
void fill_pixels(std::uint32_t* out, std::size_t count, std::uint32_t value);

}  // namespace win::gdi
