// Pixel storage.
#include "win/gdi32/gdi_surface.h"

#include <algorithm>
#include <cstring>

namespace win::gdi {

namespace {
// Below this many pixels a plain loop beats a block copy's call.
constexpr std::size_t kBlockFill = 16;
}  // namespace

// Zero sides pass, negative ones do not. The product is taken in 64 bits so that it cannot
// overflow before the comparison.
std::shared_ptr<Surface> Surface::make(int width, int height, int bits_per_pixel) {
    if (bits_per_pixel != 1 && bits_per_pixel != 24 && bits_per_pixel != 32) return nullptr;
    if (width < 0 || height < 0 || width > max_side || height > max_side) return nullptr;
    if (static_cast<std::int64_t>(width) * height > max_pixels) return nullptr;
    return std::make_shared<Surface>(width, height, bits_per_pixel);
}

// Each pixel takes one 32-bit element whatever the depth, and starts at 0.
Surface::Surface(int width, int height, int bits_per_pixel)
    : width_(width),
      height_(height),
      bits_(bits_per_pixel),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

// Rows are padded to 16 bits: 3 pixels of 24 bits are 72 bits, giving 10 bytes.
int Surface::width_bytes() const { return ((width_ * bits_ + 15) / 16) * 2; }

void Surface::fill(std::uint32_t value) { fill_pixels(pixels_.data(), pixels_.size(), value); }

// Nothing is clipped beyond empty or negative extents, so the block must lie inside the surface.
// The first row is filled and then serves as the source for the others.
void Surface::fill_block(int x, int y, int width, int height, std::uint32_t value) {
    if (width <= 0 || height <= 0) return;
    const auto count = static_cast<std::size_t>(width);
    std::uint32_t* first = row(y) + x;
    fill_pixels(first, count, value);
    for (int k = 1; k < height; ++k) {
        std::uint32_t* out = row(y + k) + x;
        if (count < kBlockFill) std::fill_n(out, count, value);
        else std::memcpy(out, first, count * sizeof *first);
    }
}

void fill_pixels(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    if (count < kBlockFill) {
        std::fill_n(out, count, value);
        return;
    }
    std::fill_n(out, kBlockFill, value);
    for (std::size_t done = kBlockFill; done < count;) {
        // The filled part doubles each round and never overlaps its target: for 100 pixels it
        // grows 16, 32, 64, 100.
        const std::size_t more = std::min(done, count - done);
        std::memcpy(out + done, out, more * sizeof *out);
        done += more;
    }
}

COLORREF Surface::color_at(int x, int y) const {
    const std::uint32_t v = at(x, y);
    if (monochrome()) return v ? 0x00FFFFFF : 0;
    return v & color_mask;
}

std::uint32_t Surface::value_of(COLORREF color) const {
    if (!monochrome()) return color & color_mask;
    // The weights add up to 100, so white gives 255. Pure red gives 76 and becomes 0; pure green
    // gives 150 and becomes 1.
    const unsigned intensity = (GetRValue(color) * 30u + GetGValue(color) * 59u +
                                GetBValue(color) * 11u) / 100u;
    return intensity >= 128 ? 1 : 0;
}

}  // namespace win::gdi
