// BitBlt, StretchBlt, PatBlt, StretchDIBits and fills, with GDI's colour conversion rules.
#include "win/gdi32/gdi_raster.h"

#include <algorithm>
#include <vector>

#include "win/error.h"
#include "win/gdi32/gdi_image.h"

namespace win::gdi {

namespace {

BYTE rop_index(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }

// The operation's truth table: bit (pattern * 4 + source * 2 + destination) of the index byte is
// the result for those operand bits.
std::uint32_t apply_rop(BYTE index, std::uint32_t p, std::uint32_t s, std::uint32_t d,
                        std::uint32_t mask) {
    switch (index) {
    case 0xCC: return s;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return mask;
    case 0x55: return ~d & mask;
    default: break;
    }
    std::uint32_t result = 0;
    for (int k = 0; k < 8; ++k) {
        if (!((index >> k) & 1)) continue;
        result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return result & mask;
}

// The source pixel in the destination's format: monochrome to colour takes the destination's
// text colour for 0 and background colour for 1; colour to monochrome gives 1 for the source
// context's background colour and 0 for any other (a bare bitmap maps by intensity).
struct Converter {
    bool source_mono;
    bool dest_mono;
    bool from_context;
    COLORREF source_bk;
    COLORREF dest_text;
    COLORREF dest_bk;
    const Surface* dest;

    std::uint32_t operator()(std::uint32_t v) const {
        if (source_mono == dest_mono) return v;
        if (source_mono) return v ? dest_bk : dest_text;
        if (from_context) return (v & color_mask) == source_bk ? 1u : 0u;
        return dest->value_of(v);
    }
};

// The surface coordinates of the destination columns (or rows) that are drawn, each with the
// source column (row) it takes.
struct Axis {
    std::vector<int> dest;
    std::vector<int> source;
};

// Whether the positions are unbroken and rising, so that a row of them is one block of pixels.
bool unbroken(const std::vector<int>& positions) {
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (positions[i] != positions[0] + static_cast<int>(i)) return false;
    return true;
}

}  // namespace

bool rop_uses_source(DWORD rop) {
    const BYTE i = rop_index(rop);
    return ((i >> 2) & 0x33) != (i & 0x33);
}

bool rop_uses_pattern(DWORD rop) {
    const BYTE i = rop_index(rop);
    return ((i >> 4) & 0x0F) != (i & 0x0F);
}

bool blit(DeviceContext& dest, const BlitRect& to_in, const BlitSource* source,
          const BlitRect& from_in, DWORD rop) {
    const bool needs_source = rop_uses_source(rop);
    if (needs_source && (!source || !source->surface)) return false;
    Surface* target = dest.surface();
    if (!target) return false;

    BlitRect to = to_in;
    BlitRect from = from_in;
    bool flip_x = false;
    bool flip_y = false;
    // A negative extent runs from the given corner backwards, mirroring the image.
    // A negative extent runs from the given corner backwards, mirroring the image. Extents and
    // corners are first held within +-2^30, far beyond any surface.
    auto normalise = [](std::int64_t& start, std::int64_t& extent, bool& flip) {
        start = clamp_coord(start);
        extent = clamp_coord(extent);
        if (extent < 0) {
            start += extent + 1;
            extent = -extent;
            flip = !flip;
        }
    };
    normalise(to.x, to.width, flip_x);
    normalise(to.y, to.height, flip_y);
    if (needs_source) {
        normalise(from.x, from.width, flip_x);
        normalise(from.y, from.height, flip_y);
        if (from.width == 0 || from.height == 0) return true;
    }
    if (to.width == 0 || to.height == 0) return true;
    // A right-to-left destination mirrors the picture unless told to keep its orientation.
    if (dest.mirrored() && (dest.state.layout & LAYOUT_BITMAPORIENTATIONPRESERVED)) flip_x = !flip_x;

    const RECT drawable = dest.drawable_rect();
    RECT readable{};
    if (needs_source) {
        const Surface& s = *source->surface;
        readable = RECT{0, 0, s.width(), s.height()};
        if (source->dc) {
            const RECT& a = source->dc->target().area;
            readable = RECT{std::max(a.left, LONG{0}), std::max(a.top, LONG{0}),
                            std::min(a.right, readable.right), std::min(a.bottom, readable.bottom)};
        }
    }
    // Only the columns (rows) that land on drawable pixels are worked out, so that a huge
    // rectangle costs no more than the surface it falls on.
    auto build_axis = [&](std::int64_t count, std::int64_t src_count, bool flip, bool horizontal) {
        Axis axis;
        const POINT origin = dest.to_device(to.x, to.y);
        const std::int64_t d0 = horizontal ? origin.x : origin.y;
        const std::int64_t step = horizontal && dest.mirrored() ? -1 : 1;
        const std::int64_t lo = horizontal ? drawable.left : drawable.top;
        const std::int64_t hi = horizontal ? drawable.right : drawable.bottom;
        std::int64_t first = step > 0 ? lo - d0 : d0 - hi + 1;
        std::int64_t last = step > 0 ? hi - d0 : d0 - lo + 1;  // excluded
        first = std::max<std::int64_t>(first, 0);
        last = std::min<std::int64_t>(last, count);
        for (std::int64_t i = first; i < last; ++i) {
            const int dv = static_cast<int>(d0 + step * i);
            int sv = 0;
            if (needs_source) {
                std::int64_t si = (2 * i + 1) * src_count / (2 * count);
                if (flip) si = src_count - 1 - si;
                const std::int64_t sx = horizontal ? from.x + si : from.x;
                const std::int64_t sy = horizontal ? from.y : from.y + si;
                const POINT sp = source->dc ? source->dc->to_device(sx, sy)
                                            : POINT{clamp_coord(sx), clamp_coord(sy)};
                sv = horizontal ? sp.x : sp.y;
                const bool readable_here = horizontal ? (sv >= readable.left && sv < readable.right)
                                                      : (sv >= readable.top && sv < readable.bottom);
                if (!readable_here) continue;
            }
            axis.dest.push_back(dv);
            axis.source.push_back(sv);
        }
        return axis;
    };
    const Axis columns = build_axis(to.width, from.width, flip_x, true);
    const Axis rows = build_axis(to.height, from.height, flip_y, false);

    // Reading and writing one surface: read from a copy so that the copy is not its own source.
    std::shared_ptr<Surface> snapshot;
    const Surface* read = needs_source ? source->surface : nullptr;
    if (read == target) {
        snapshot = target->copy();
        read = snapshot.get();
    }

    const Converter convert{read && read->monochrome(),
                            target->monochrome(),
                            source && source->dc != nullptr,
                            source && source->dc ? source->dc->state.bk_color : 0,
                            dest.state.text_color,
                            dest.state.bk_color,
                            target};
    const std::uint32_t mask = target->monochrome() ? 1u : color_mask;
    const std::uint32_t pattern = dest.brush().paints() ? target->value_of(dest.brush().color) : 0;
    const BYTE index = rop_index(rop);

    // A plain copy between surfaces of one kind, or a fill (which reads no source), is a block
    // per row.
    if (!columns.dest.empty() && unbroken(columns.dest)) {
        const auto first = static_cast<std::size_t>(columns.dest.front());
        const std::size_t count = columns.dest.size();
        const bool copy =
            index == 0xCC && read && convert.source_mono == convert.dest_mono && unbroken(columns.source);
        const bool fill = index == 0xF0 || index == 0x00 || index == 0xFF;
        if (copy || fill) {
            const std::uint32_t value = fill ? apply_rop(index, pattern, 0, 0, mask) : 0;
            for (std::size_t j = 0; j < rows.dest.size(); ++j) {
                std::uint32_t* out = target->row(rows.dest[j]) + first;
                if (copy)
                    std::copy_n(read->row(rows.source[j]) + columns.source.front(), count, out);
                else
                    fill_pixels(out, count, value);
            }
            return true;
        }
    }

    for (std::size_t j = 0; j < rows.dest.size(); ++j) {
        const int dy = rows.dest[j];
        const int sy = rows.source[j];
        std::uint32_t* out = target->row(dy);
        const std::uint32_t* in = read ? read->row(sy) : nullptr;
        for (std::size_t i = 0; i < columns.dest.size(); ++i) {
            const int dx = columns.dest[i];
            const int sx = columns.source[i];
            const std::uint32_t s = in ? convert(in[sx]) : 0;
            out[dx] = apply_rop(index, pattern, s, out[dx], mask);
        }
    }
    return true;
}

void fill_device_rect(DeviceContext& dest, const RECT& device, COLORREF color, const RECT* clip) {
    Surface* target = dest.surface();
    if (!target) return;
    RECT r = intersect(dest.drawable_rect(), device);
    if (clip) r = intersect(r, *clip);
    target->fill_block(static_cast<int>(r.left), static_cast<int>(r.top),
                       static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top),
                       target->value_of(color));
}

void fill_logical_rect(DeviceContext& dest, const RECT& rect, COLORREF color) {
    fill_device_rect(dest, dest.to_device_rect(rect), color);
}

}  // namespace win::gdi

using namespace win::gdi;

namespace {

BOOL blit_between(HDC dest_dc, const BlitRect& to, HDC source_dc, const BlitRect& from, DWORD rop) {
    auto dest = find_dc(dest_dc);
    if (!dest) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::shared_ptr<DeviceContext> source;
    BlitSource src;
    if (rop_uses_source(rop)) {
        source = find_dc(source_dc);
        if (!source || !source->surface()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        src = BlitSource{source.get(), source->surface()};
    }
    return blit(*dest, to, source ? &src : nullptr, from, rop) ? TRUE : FALSE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
    return blit_between(dest, BlitRect{x, y, width, height}, source,
                        BlitRect{source_x, source_y, width, height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop) {
    return blit_between(dest, BlitRect{x, y, width, height}, source,
                        BlitRect{source_x, source_y, source_width, source_height}, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (rop_uses_source(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return blit_between(dc, BlitRect{x, y, width, height}, nullptr, BlitRect{}, rop);
}

int StretchDIBits(HDC dest_dc, int x, int y, int width, int height, int source_x, int source_y,
                  int source_width, int source_height, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
    auto dest = find_dc(dest_dc);
    if (!dest || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<Surface> picture;
    if (rop_uses_source(rop)) {
        if (!bits) return 0;
        picture = decode_dib(info, dib_header_size(info), static_cast<const BYTE*>(bits),
                             dib_pixel_bytes(info->bmiHeader));
        if (!picture) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    // The source rectangle of a bottom-up bitmap is measured from its bottom row.
    int top = source_y;
    if (picture && info->bmiHeader.biHeight > 0) top = picture->height() - source_y - source_height;
    const BlitSource src{nullptr, picture.get()};
    if (!blit(*dest, BlitRect{x, y, width, height}, picture ? &src : nullptr,
              BlitRect{source_x, top, source_width, source_height}, rop))
        return 0;
    return source_height < 0 ? -source_height : source_height;
}
