// Pictures as bytes: BMP files and DIBs read and written, PNG written (read back by libpng).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/png_reader.h"
#include "win/gdi32/gdi_image.h"

namespace {

using win::gdi::ByteVector;
using win::gdi::Surface;

// Encodes small surfaces as BMP and PNG bytes, decodes them again and compares the colours; a
// hand-built DIB and damaged files test the decoder alone. The shared sample is 5 by 3 pixels: at
// 1 bit the values 0 and 1 alternate like a chessboard, and at other depths red grows with x and
// green with y, so swapped axes or channels show up.
std::shared_ptr<Surface> sample(int bits) {
    auto s = Surface::make(5, 3, bits);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s->set(x, y, bits == 1 ? static_cast<std::uint32_t>((x + y) % 2) : RGB(x * 50, y * 80, 200));
    return s;
}

// The odd width makes row padding matter: BMP rows fill up to 4 bytes, so five 24-bit pixels take
// 16 bytes and not 15.
TEST(BmpFiles, RoundTripKeepsEveryPixel) {
    for (int bits : {1, 24, 32}) {
        auto original = sample(bits);
        const ByteVector file = win::gdi::encode_bmp_file(*original);
        auto back = win::gdi::decode_bmp_file(file.data(), file.size());
        ASSERT_NE(back, nullptr) << bits;
        EXPECT_EQ(back->monochrome(), bits == 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(back->color_at(x, y), original->color_at(x, y));
    }
}

// A packed 8-bit DIB stored top-down with a palette of two colours, as resource bitmaps may be.
TEST(Dibs, PaletteAndTopDownRows) {
    // The header takes 40 bytes, the two palette entries 4 each, and the two rows 4 each, since 2
    // pixels of one byte are padded to 4.
    ByteVector dib(40 + 2 * 4 + 2 * 4, 0);
    // The negative height marks the rows as top-down, so the first row in memory is row 0.
    BITMAPINFOHEADER h{40, 2, -2, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    std::memcpy(dib.data(), &h, sizeof h);
    // An entry is stored as blue, green, red and a reserved byte, so 0, 0, 255 is red.
    const BYTE palette[] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
    std::memcpy(dib.data() + 40, palette, sizeof palette);
    const BYTE rows[] = {0, 1, 0, 0, 1, 1, 0, 0};
    std::memcpy(dib.data() + 48, rows, sizeof rows);
    auto s = win::gdi::decode_packed_dib(dib.data(), dib.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->color_at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s->color_at(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(s->color_at(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(win::gdi::decode_packed_dib(dib.data(), dib.size() - 1), nullptr);  // pixels cut short
}

TEST(Dibs, MalformedInputIsRefused) {
    const ByteVector file = win::gdi::encode_bmp_file(*sample(24));
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    } cases[] = {{"magic", 0, 0x4141}, {"pixel offset past the end", 10, 0x7FFFFFFF},
                 {"header size", 14, 8}, {"depth", 28, 16}, {"compression", 30, 1},
                 {"width", 18, 0}, {"huge width", 18, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        ByteVector bad = file;
        // The magic and the depth are 16-bit fields. Writing 4 bytes there would also change the
        // field behind them, and the refusal could come from that one.
        std::memcpy(bad.data() + c.offset, &c.value, c.offset == 0 || c.offset == 28 ? 2 : 4);
        EXPECT_EQ(win::gdi::decode_bmp_file(bad.data(), bad.size()), nullptr) << c.name;
    }
    // The cuts start with an empty input and go on in steps of 7, and each shortened file must be
    // refused.
    for (std::size_t cut = 0; cut < file.size(); cut += 7)
        EXPECT_EQ(win::gdi::decode_bmp_file(file.data(), cut), nullptr) << cut;
}

TEST(PngFiles, ReadBackByAnIndependentDecoder) {
    auto original = sample(24);
    // A decoder that shares no code with the encoder keeps a mistake made alike on both sides from
    // passing.
    const png_test::Picture back = png_test::read_png(win::gdi::encode_png_file(*original));
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.at(x, y), original->color_at(x, y));
}

}  // namespace
