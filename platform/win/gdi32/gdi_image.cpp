// DIB decoding, BMP reading and writing, PNG writing.
#include "win/gdi32/gdi_image.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace win::gdi {

namespace {

// Decodes device-independent bitmaps into surfaces and encodes surfaces as BMP or PNG bytes. The
// packed and file decoders both split their input into a header block and a pixel block for
// decode_dib, which checks the format and both sizes before it reads pixels; refused input gives a
// null surface. The encoders build the whole file in memory, with little-endian numbers for BMP
// and big-endian for PNG, and write_bytes puts such a buffer on disk.
constexpr WORD bmp_magic = 0x4D42;  // "BM"

template <class T>
T read_le(const BYTE* p) {
    T v{};
    // Copying bytes allows an address that is not aligned for T, such as the 4-byte field at
    // offset 10 of a BMP file.
    std::memcpy(&v, p, sizeof(T));
    return v;
}

void put_le16(ByteVector& out, std::uint16_t v) {
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

void put_le32(ByteVector& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void put_be32(ByteVector& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

std::size_t palette_entries(const BITMAPINFOHEADER& h) {
    // Deeper pixels hold their colour themselves, so no table is counted for them even if
    // biClrUsed is set.
    if (h.biBitCount > 8) return 0;
    const std::size_t full = std::size_t{1} << h.biBitCount;
    // Zero means a full table and larger counts are cut to it: at 4 bits, 0 and 300 both give 16,
    // while 10 stays 10.
    return h.biClrUsed == 0 || h.biClrUsed > full ? full : h.biClrUsed;
}

std::size_t row_bytes(const BITMAPINFOHEADER& h) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
    return ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
}

int mask_shift(DWORD mask) {
    int shift = 0;
    // The test for zero ends the loop for an empty mask, which has no set bit to find.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

BYTE masked_channel(DWORD pixel, DWORD mask) {
    if (!mask) return 0;
    const DWORD v = (pixel & mask) >> mask_shift(mask);
    const DWORD max = mask >> mask_shift(mask);
    // Stretches a channel of another width to 0..255: under mask 0x7C00 the largest value is 31,
    // so 16 becomes 16 * 255 / 31 = 131.
    return static_cast<BYTE>(max == 0xFF ? v : v * 255 / max);
}

}  // namespace

std::size_t dib_header_size(const BITMAPINFO* info) {
    if (!info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    std::size_t size = h.biSize + palette_entries(h) * sizeof(RGBQUAD);
    // Bit-field masks follow a plain header; a longer header holds them itself.
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biSize == sizeof(BITMAPINFOHEADER)) size += 12;
        else if (h.biSize < sizeof(BITMAPINFOHEADER) + 12) return 0;
    }
    return size;
}

std::size_t dib_pixel_bytes(const BITMAPINFOHEADER& h) {
    if (h.biWidth <= 0 || h.biHeight == 0) return 0;
    // Widened before negating, since the lowest 32-bit height has no positive 32-bit counterpart.
    const std::int64_t rows = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    return row_bytes(h) * static_cast<std::size_t>(rows);
}

std::shared_ptr<Surface> decode_dib(const BITMAPINFO* info, std::size_t info_size,
                                    const BYTE* bits, std::size_t bits_size) {
    // The fixed header must be present before dib_header_size reads its fields.
    if (!info || !bits || info_size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, info, sizeof h);
    const std::size_t header = dib_header_size(info);
    if (header == 0 || header > info_size || h.biPlanes != 1) return nullptr;
    const WORD bpp = h.biBitCount;
    const bool plain = h.biCompression == BI_RGB;
    const bool fields = h.biCompression == BI_BITFIELDS && bpp == 32;
    if (!(plain && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32)) && !fields) return nullptr;
    // The lowest height is refused because negating it just below would overflow an int.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (width > Surface::max_side || height > Surface::max_side) return nullptr;
    // From here on the row reads stay within bits, as height rows of the padded length fit in it.
    if (dib_pixel_bytes(h) > bits_size) return nullptr;

    const auto* base = reinterpret_cast<const BYTE*>(info);
    const BYTE* table = base + h.biSize;
    const std::size_t entries = palette_entries(h);
    auto palette_color = [&](std::size_t i) -> COLORREF {
        // Pixels may name an entry beyond a shortened table; they become black, such as index 12
        // with 10 entries.
        if (i >= entries) return 0;
        const BYTE* q = table + i * sizeof(RGBQUAD);
        // Table entries are stored blue, green, red.
        return RGB(q[2], q[1], q[0]);
    };
    DWORD masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (fields) {
        // Both cases lead to byte 40: the masks come straight after a plain header or sit at that
        // place within a longer one. At 32 bits there is no palette to share the spot.
        const BYTE* m = h.biSize == sizeof(BITMAPINFOHEADER) ? table : base + 40;
        for (int i = 0; i < 3; ++i) masks[i] = read_le<DWORD>(m + 4 * i);
    }
    // Only a table of exactly black then white lets bits be stored unchanged in a 1-bit surface;
    // another two-colour table is decoded into 24 bits.
    const bool mono = bpp == 1 && entries == 2 && palette_color(0) == 0 && palette_color(1) == 0x00FFFFFF;
    auto surface = Surface::make(width, height, mono ? 1 : 24);
    if (!surface) return nullptr;

    const std::size_t stride = row_bytes(h);
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row comes first: with 3 rows, y = 0 reads row 2.
        const int source_row = h.biHeight > 0 ? height - 1 - y : y;
        const BYTE* row = bits + static_cast<std::size_t>(source_row) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t value = 0;
            switch (bpp) {
            case 1: {
                // The leftmost pixel is the highest bit, so x = 10 is bit 5 of byte 1.
                const unsigned bit = (row[x / 8] >> (7 - x % 8)) & 1u;
                value = mono ? bit : palette_color(bit);
                break;
            }
            // The even pixel of each pair is in the high half of the byte.
            case 4: value = palette_color((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
            case 8: value = palette_color(row[x]); break;
            case 24: value = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            default: {
                const DWORD p = read_le<DWORD>(row + 4 * x);
                value = RGB(masked_channel(p, masks[0]), masked_channel(p, masks[1]),
                            masked_channel(p, masks[2]));
                break;
            }
            }
            surface->set(x, y, value);
        }
    }
    return surface;
}

std::shared_ptr<Surface> decode_packed_dib(const BYTE* data, std::size_t size) {
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    // Copied so that the header is aligned whatever the block's alignment.
    std::vector<BYTE> copy(data, data + size);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(copy.data());
    const std::size_t header = dib_header_size(info);
    if (header == 0 || header > size) return nullptr;
    // In a packed bitmap the pixels follow the header, masks and palette directly, so that size is
    // also their offset.
    return decode_dib(info, header, copy.data() + header, size - header);
}

std::shared_ptr<Surface> decode_bmp_file(const BYTE* data, std::size_t size) {
    if (!data || size < sizeof(BITMAPFILEHEADER)) return nullptr;
    if (read_le<WORD>(data) != bmp_magic) return nullptr;
    const DWORD offset = read_le<DWORD>(data + 10);
    const std::size_t dib = sizeof(BITMAPFILEHEADER);
    // The pixel offset counts from the start of the file, so it must lie past the file header and
    // within the data.
    if (offset < dib || offset > size) return nullptr;
    // The block runs up to the pixels and so takes in the masks and palette; as a copy it is also
    // aligned, which it would not be 14 bytes into the file.
    std::vector<BYTE> header(data + dib, data + offset);
    if (header.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
    return decode_dib(reinterpret_cast<const BITMAPINFO*>(header.data()), header.size(),
                      data + offset, size - offset);
}

ByteVector encode_bmp_file(const Surface& s) {
    const bool mono = s.monochrome();
    const int bpp = mono ? 1 : 24;
    const std::size_t stride = ((static_cast<std::size_t>(s.width()) * bpp + 31) / 32) * 4;
    const std::uint32_t palette = mono ? 2 * sizeof(RGBQUAD) : 0;
    // The pixels start at 14 + 40 = 54 for colour, or at 62 with the two palette entries.
    const std::uint32_t offset = static_cast<std::uint32_t>(sizeof(BITMAPFILEHEADER) + 40 + palette);
    const std::uint32_t image = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(s.height()));
    ByteVector out;
    out.reserve(offset + image);
    put_le16(out, bmp_magic);
    put_le32(out, offset + image);
    put_le32(out, 0);
    put_le32(out, offset);
    put_le32(out, 40);
    put_le32(out, static_cast<std::uint32_t>(s.width()));
    // The height is written positive, which obliges the loop below to write the bottom row first.
    put_le32(out, static_cast<std::uint32_t>(s.height()));
    put_le16(out, 1);
    put_le16(out, static_cast<std::uint16_t>(bpp));
    put_le32(out, BI_RGB);
    put_le32(out, image);
    put_le32(out, 3780);  // 96 dots per inch
    put_le32(out, 3780);
    put_le32(out, mono ? 2 : 0);
    put_le32(out, 0);
    if (mono) {
        // Black then white matches the bits of the surface and is the table decode_dib turns back
        // into a 1-bit surface.
        put_le32(out, 0x00000000);
        put_le32(out, 0x00FFFFFF);
    }
    for (int y = s.height() - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        // The new row starts as zeros, so the padding is already set and monochrome pixels need
        // only their 1 bits added.
        out.resize(start + stride, 0);
        BYTE* row = out.data() + start;
        for (int x = 0; x < s.width(); ++x) {
            if (mono) {
                if (s.at(x, y)) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            } else {
                const COLORREF c = s.color_at(x, y);
                row[3 * x] = GetBValue(c);
                row[3 * x + 1] = GetGValue(c);
                row[3 * x + 2] = GetRValue(c);
            }
        }
    }
    return out;
}

namespace {

void put_png_chunk(ByteVector& out, const char* type, const ByteVector& data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so start is taken after the
    // length is written.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put_be32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

ByteVector encode_png_file(const Surface& s) {
    ByteVector raw;
    // Each row takes one filter byte and three bytes a pixel.
    raw.reserve(static_cast<std::size_t>(s.height()) * (1 + 3 * static_cast<std::size_t>(s.width())));
    for (int y = 0; y < s.height(); ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < s.width(); ++x) {
            const COLORREF c = s.color_at(x, y);
            raw.push_back(GetRValue(c));
            raw.push_back(GetGValue(c));
            raw.push_back(GetBValue(c));
        }
    }
    // packed_size goes into compress2 as the room available and comes back as the bytes used,
    // hence the resize afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    ByteVector packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return {};
    packed.resize(packed_size);

    ByteVector out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ByteVector header;
    put_be32(header, static_cast<std::uint32_t>(s.width()));
    put_be32(header, static_cast<std::uint32_t>(s.height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter, no interlace
    put_png_chunk(out, "IHDR", header);
    put_png_chunk(out, "IDAT", packed);
    put_png_chunk(out, "IEND", {});
    return out;
}

bool write_bytes(const std::string& path, const ByteVector& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // too, since buffered bytes may fail only when flushed there.
    return std::fclose(f) == 0 && whole;
}

}  // namespace win::gdi
