// Reads a PNG picture with libpng, an independent decoder, for tests of pictures we write.
#pragma once

#include <png.h>

#include <cstring>
#include <vector>

#include "win/types.h"

namespace png_test {

// Decodes PNG bytes held in memory into a Picture of COLORREF values. read_png checks the
// signature, then lets libpng pull the data through a callback that copies from the vector and
// advances a position. Pixels are appended row by row, which is the order Picture::at relies on
// when it computes y * width + x, so callers must keep x and y inside the picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// An 8-bit RGB picture; an empty picture when the bytes are not one.
inline Picture read_png(const std::vector<BYTE>& bytes) {
    struct Source {
        const std::vector<BYTE>* bytes;
        std::size_t pos;
    } source{&bytes, 0};
    Picture picture;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return picture;
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_read_fn(p, &source, [](png_structp ps, png_bytep out, png_size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(ps));
        // Reading starts at 0 because the signature check only looked at the bytes and libpng
        // reads them again. A request past the end goes to png_error, which does not return, so
        // the copy below is never reached.
        if (s->pos + n > s->bytes->size()) png_error(ps, "short");
        std::memcpy(out, s->bytes->data() + s->pos, n);
        s->pos += n;
    });
    png_read_info(p, info);
    if (png_get_color_type(p, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(p, info) == 8) {
        picture.width = static_cast<int>(png_get_image_width(p, info));
        picture.height = static_cast<int>(png_get_image_height(p, info));
        std::vector<png_byte> row(png_get_rowbytes(p, info));
        for (int y = 0; y < picture.height; ++y) {
            png_read_row(p, row.data(), nullptr);
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(RGB(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
        }
        png_read_end(p, nullptr);
    }
    png_destroy_read_struct(&p, &info, nullptr);
    return picture;
}

}  // namespace png_test
