// Pictures as bytes: device-independent bitmaps, BMP files and PNG files, read and written
// (for the platform layer's units: resources, metafiles, screenshots, printed pages).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/gdi32/gdi.h"
#include "win/gdi32/gdi_surface.h"

namespace win::gdi {

using ByteVector = std::vector<BYTE>;

// Size of the header and colour table that precede a DIB's pixels; 0 for a header we do not read.
std::size_t dib_header_size(const BITMAPINFO* info);
// Bytes of pixels a DIB of that header has (rows padded to 32 bits).
std::size_t dib_pixel_bytes(const BITMAPINFOHEADER& header);

// Decodes a DIB whose header (with its colour table) and pixels lie apart, each bounded by its
// size. Uncompressed 1, 4, 8, 24 and 32 bits (32 also with bit fields); null for anything else
// or when a size is short. A 1-bit picture with a black and white table becomes monochrome,
// every other a 24-bit colour surface.
std::shared_ptr<Surface> decode_dib(const BITMAPINFO* info, std::size_t info_size,
                                    const BYTE* bits, std::size_t bits_size);
// A packed DIB: header, colour table and pixels in one block (a bitmap resource).
std::shared_ptr<Surface> decode_packed_dib(const BYTE* data, std::size_t size);
// A BMP file: file header, then a packed DIB at the offset it gives.
std::shared_ptr<Surface> decode_bmp_file(const BYTE* data, std::size_t size);

// A BMP file of the surface: 1 bit per pixel for a monochrome surface, 24 bits otherwise.
ByteVector encode_bmp_file(const Surface& surface);
// A PNG file of the surface (8-bit RGB).
ByteVector encode_png_file(const Surface& surface);

// Writes bytes to a plain file path; false when it cannot be written whole.
bool write_bytes(const std::string& path, const ByteVector& bytes);

}  // namespace win::gdi
