// Enhanced metafiles built byte by byte: header validation, the header, and playback of the
// records into a target rectangle.
#include <gtest/gtest.h>

#include "emf_builder.h"
#include "gdi_canvas.h"
#include "win/emf.h"
#include "win/error.h"

namespace {

using namespace emf_test;
using namespace gdi_test;

// A 10 mm square frame on a device of 10 pixels per millimetre: 100 x 100 reference pixels.
EmfBuilder page() { return EmfBuilder(RECTL{0, 0, 1000, 1000}, SIZEL{1000, 1000}, SIZEL{100, 100}); }

// Draws a red box with a blue frame from 20 to 80 and a black line at y = 90, on the 100 x 100
// page. The first field of a create record is the slot that later records select or delete by; the
// high bit means a stock object instead. The black stock pen is selected before slot 2 is deleted,
// so the blue pen is no longer in use when it goes, and the line comes out black.
std::vector<BYTE> red_square_with_blue_frame() {
    return page()
        .add(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, red, 0})
        .add(EMR_SELECTOBJECT, {1})
        .add(EMR_CREATEPEN, {2, PS_SOLID, 1, 0, blue})
        .add(EMR_SELECTOBJECT, {2})
        .add(EMR_RECTANGLE, {20, 20, 80, 80})
        .add(EMR_SELECTOBJECT, {0x80000000u | BLACK_PEN})
        .add(EMR_DELETEOBJECT, {2})
        .add(EMR_MOVETOEX, {0, 90})
        .add(EMR_LINETO, {100, 90})
        .finish();
}

// Damages one 32-bit field of a good metafile at a time and expects the load itself to refuse it,
// so that playback can rely on record sizes that stay within the data.
TEST(Metafiles, HeaderIsValidated) {
    const std::vector<BYTE> good = red_square_with_blue_frame();
    // The offset counts bytes from the start of the file: 40 is the header's signature and 48 its
    // total size. sizeof(ENHMETAHEADER) + 4 is the size field of the first record after the
    // header, which is truly 24 bytes; 26 would fit in the file but is no multiple of four.
    struct Case {
        const char* name;
        std::size_t offset;
        DWORD value;
    } cases[] = {{"type", 0, 2},          {"header size", 4, 8},        {"signature", 40, 0x20464D45},
                 {"total past the end", 48, 0x10000}, {"total below the header", 48, 16},
                 {"record size 0", sizeof(ENHMETAHEADER) + 4, 0},
                 {"record past the end", sizeof(ENHMETAHEADER) + 4, 0x1000},
                 {"record size unaligned", sizeof(ENHMETAHEADER) + 4, 26}};
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(good.size()), good.data());
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(DeleteEnhMetaFile(h));
    // The first delete ends the handle, so a second one must report failure rather than free the
    // metafile twice.
    EXPECT_FALSE(DeleteEnhMetaFile(h));
    for (const Case& c : cases) {
        // A new copy for each case keeps the damage to one field, so a refusal can only come from
        // the field the case names.
        std::vector<BYTE> bad = good;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        // Cleared so that the code checked below cannot be left over from the case before.
        SetLastError(0);
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bad.size()), bad.data()), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.name;
    }
    // Runs from an empty buffer to one four bytes short of the whole. The header still states the
    // full size, so even a cut that falls exactly between two records is refused.
    for (UINT cut = 0; cut < good.size(); cut += 4)
        EXPECT_EQ(SetEnhMetaFileBits(cut, good.data()), nullptr) << cut;
    EXPECT_EQ(SetEnhMetaFileBits(100, nullptr), nullptr);
}

TEST(Metafiles, HeaderGivesTheFrame) {
    // The frame counts in 0.01 mm, so 21000 x 29700 is the same 210 x 297 mm that the device size
    // gives in whole millimetres.
    const std::vector<BYTE> bytes =
        EmfBuilder(RECTL{0, 0, 21000, 29700}, SIZEL{2480, 3508}, SIZEL{210, 297}).finish();
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(h, nullptr);
    // With no buffer the call answers the size it needs; GetEnhMetaFileBits below works the same
    // way.
    EXPECT_EQ(GetEnhMetaFileHeader(h, 0, nullptr), sizeof(ENHMETAHEADER));
    ENHMETAHEADER header{};
    EXPECT_EQ(GetEnhMetaFileHeader(h, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.rclFrame.right, 21000);
    EXPECT_EQ(header.rclFrame.bottom, 29700);
    EXPECT_EQ(header.szlMillimeters.cx, 210);
    EXPECT_EQ(header.nBytes, bytes.size());
    EXPECT_EQ(GetEnhMetaFileBits(h, 0, nullptr), bytes.size());
    EXPECT_EQ(GetEnhMetaFileHeader(nullptr, sizeof header, &header), 0u);
    DeleteEnhMetaFile(h);
}

TEST(Metafiles, PlayScalesTheFrameOntoTheRectangle) {
    const std::vector<BYTE> bytes = red_square_with_blue_frame();
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    Canvas canvas(60, 60);
    canvas.fill(white);
    // A colour other than the default, so the check after the play can tell a restored context
    // from a reset one.
    SetTextColor(canvas.dc(), green);
    // The frame is 10 mm at 10 pixels per millimetre, so 100 reference units land on 50 pixels,
    // starting at 5. A coordinate v goes to v / 2 + 5: 20 to 15, 80 to 45 and 90 to 50.
    const RECT target{5, 5, 55, 55};  // half the reference size
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), h, &target));
    EXPECT_EQ(canvas.at(15, 15), blue);   // the frame's corner at 20 / 2 + 5
    EXPECT_EQ(canvas.at(30, 30), red);    // inside
    EXPECT_EQ(canvas.at(14, 30), white);  // outside
    EXPECT_EQ(canvas.at(44, 30), blue);   // right edge at 80 / 2 + 5 - 1
    // GDI leaves the right and bottom edge out of a rectangle, so a box from 15 to 45 has its last
    // column at 44.
    EXPECT_EQ(canvas.at(45, 30), white);
    EXPECT_EQ(canvas.at(30, 50), black);  // the line at 90 / 2 + 5
    // The context is as it was before.
    EXPECT_EQ(GetTextColor(canvas.dc()), green);
    // The metafile selected a red brush of its own; the default brush must be back once the play
    // is over.
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    DeleteEnhMetaFile(h);
}

// The objects made between two probes that are still alive: handles are handed out in order.
std::size_t objects_alive_between(HGDIOBJ before, HGDIOBJ after) {
    std::size_t alive = 0;
    // Starts one handle after the first probe and stops before the second, so the probes
    // themselves are not counted. The step of 4 is the distance between handles made one after the
    // other.
    for (auto key = reinterpret_cast<ULONG_PTR>(before) + 4; key < reinterpret_cast<ULONG_PTR>(after);
         key += 4)
        alive += GetObjectType(reinterpret_cast<HGDIOBJ>(key)) != 0;
    return alive;
}

// Fills slots 1 and 2 twice, each time while the slot's first object is still selected. The file
// has no delete records, so the cleanup is left wholly to the play. The new brush is selected
// again and the new pen is not, which gives a blue inside with a black frame.
TEST(Metafiles, APlayDeletesEveryObjectItMadeAlsoOneReplacedWhileSelected) {
    const std::vector<BYTE> bytes = page()
                                        .add(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, red, 0})
                                        .add(EMR_SELECTOBJECT, {1})
                                        .add(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, blue, 0})
                                        .add(EMR_SELECTOBJECT, {1})
                                        .add(EMR_CREATEPEN, {2, PS_SOLID, 1, 0, green})
                                        .add(EMR_SELECTOBJECT, {2})
                                        .add(EMR_CREATEPEN, {2, PS_SOLID, 1, 0, red})
                                        .add(EMR_RECTANGLE, {20, 20, 80, 80})
                                        .finish();
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    Canvas canvas(100, 100);
    canvas.fill(white);
    const RECT target{0, 0, 100, 100};
    // The probes are made directly before and after the play, so the handles between them belong
    // to objects the play created. Another object made in between would blur the count.
    HGDIOBJ before = CreateSolidBrush(black);
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), h, &target));
    HGDIOBJ after = CreateSolidBrush(black);
    EXPECT_EQ(canvas.at(50, 50), blue);   // the second brush took the slot
    // The selected pen gave way to the stock one when its slot was made anew, and the new pen
    // was never selected.
    EXPECT_EQ(canvas.at(20, 50), black);
    EXPECT_EQ(objects_alive_between(before, after), 0u);
    DeleteObject(before);
    DeleteObject(after);
    DeleteEnhMetaFile(h);
}

// Both cases come down to the same picture, a red lower right quarter, but reach it through
// products or differences that do not fit in 32 bits.
TEST(Metafiles, ExtentsNear32BitsScaleOntoTheRectangle) {
    struct Case {
        const char* what;
        RECTL frame;  // 0.01 mm
        SIZEL device;
        SIZEL millimetres;
        RECTL bounds;
        RECTL square;  // drawn red; it covers the lower right quarter of the picture
    };
    // In the first case the bounds stand in for the empty frame and are 4000000000 wide, more than
    // a signed 32-bit number holds; x = 0 lies in the middle and lands on 50. In the second, 1000
    // pixels measure 1000000000 hundredths of a millimetre, so the frame runs from 1000 to 2000
    // pixels and 1500 is its middle, but 1000000000 * 1000 on the way there overflows 32 bits.
    const Case cases[] = {
        {"bounds four thousand million units wide, no frame", {0, 0, 0, 0}, {100, 100}, {0, 0},
         {-2000000000, -2000000000, 2000000000, 2000000000}, {0, 0, 2000000000, 2000000000}},
        {"a frame whose place and size times the device's overflow 32 bits",
         {1000000000, 1000000000, 2000000000, 2000000000}, {1000, 1000}, {10000000, 10000000},
         {0, 0, 1000, 1000}, {1500, 1500, 2000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes =
            EmfBuilder(c.frame, c.device, c.millimetres)
                .add(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, red, 0})
                .add(EMR_SELECTOBJECT, {1})
                .add(EMR_RECTANGLE, {static_cast<DWORD>(c.square.left), static_cast<DWORD>(c.square.top),
                                     static_cast<DWORD>(c.square.right), static_cast<DWORD>(c.square.bottom)})
                .finish();
        // The builder derives the bounds from the device size, so the case's own bounds are
        // written into the finished bytes. The header goes through a copy because the vector holds
        // plain bytes.
        ENHMETAHEADER header;
        std::memcpy(&header, bytes.data(), sizeof header);
        header.rclBounds = c.bounds;
        std::memcpy(bytes.data(), &header, sizeof header);
        HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        Canvas canvas(100, 100);
        canvas.fill(white);
        const RECT target{0, 0, 100, 100};
        ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), h, &target));
        EXPECT_EQ(canvas.at(75, 75), red);
        EXPECT_EQ(canvas.at(25, 25), white);
        DeleteEnhMetaFile(h);
    }
}

// Plays a picture record under MM_TEXT, then a single pixel under a scaled mapping, to show that
// the window and viewport extents count in the second mode and not in the first.
TEST(Metafiles, PicturesColoursAndMappingModes) {
    // A 2 x 2 bottom-up picture: bottom row red, green; top row blue, white.
    struct Picture {
        BITMAPINFOHEADER header;
        // Two 3-byte pixels take 6 bytes and a row is padded to 8, hence 16 bytes for two rows.
        // Bytes go blue, green, red, so 0, 0, 255 is red, and the first row in memory is the
        // bottom one.
        BYTE bits[16];
    } picture = {{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0},
                 {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}};
    // The offsets count from the start of the record, including its 8 bytes of type and size. The
    // 18 fields take 72 bytes, so the bitmap header lies at 80 and the 16 bytes of pixels at 80 +
    // 40 = 120. A field added here moves both.
    std::vector<std::uint32_t> record = {0, 0, 100, 100,  // bounds
                                         0, 0, 0, 0, 2, 2,  // dest x, y, source x, y, w, h
                                         80, 40, 80 + 40, 16, DIB_RGB_COLORS, SRCCOPY, 100, 100};
    std::vector<BYTE> payload(record.size() * 4 + sizeof picture);
    std::memcpy(payload.data(), record.data(), record.size() * 4);
    std::memcpy(payload.data() + record.size() * 4, &picture, sizeof picture);
    // Logical units of 0.1 pixel through an anisotropic mapping.
    const std::vector<BYTE> bytes = page()
                                        .add(EMR_SETMAPMODE, {MM_ANISOTROPIC})
                                        .add(EMR_SETWINDOWEXTEX, {1000, 1000})
                                        .add(EMR_SETVIEWPORTEXTEX, {100, 100})
                                        .add(EMR_SETMAPMODE, {MM_TEXT})
                                        .add_bytes(EMR_STRETCHDIBITS, payload.data(), payload.size())
                                        .add(EMR_SETPIXELV, {50, 50, magenta})
                                        .finish();
    // MM_TEXT is the last mode set before the picture, so the extents of 1000 to 100 are put aside
    // and the 100 x 100 destination fills the canvas. With them still in force it would shrink to
    // 10 x 10.
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(h, nullptr);
    Canvas canvas(100, 100);
    const RECT target{0, 0, 100, 100};
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), h, &target));
    // One probe in each quarter: a picture drawn upside down would show red here instead of blue.
    EXPECT_EQ(canvas.at(10, 10), blue);
    EXPECT_EQ(canvas.at(90, 10), white);
    EXPECT_EQ(canvas.at(10, 90), red);
    EXPECT_EQ(canvas.at(90, 90), green);
    EXPECT_EQ(canvas.at(50, 50), magenta);
    DeleteEnhMetaFile(h);

    // The mode comes before the extents because GDI ignores extents set under MM_TEXT.
    const std::vector<BYTE> scaled = page()
                                         .add(EMR_SETMAPMODE, {MM_ANISOTROPIC})
                                         .add(EMR_SETWINDOWEXTEX, {1000, 1000})
                                         .add(EMR_SETVIEWPORTEXTEX, {100, 100})
                                         .add(EMR_SETPIXELV, {500, 200, magenta})
                                         .finish();
    h = SetEnhMetaFileBits(static_cast<UINT>(scaled.size()), scaled.data());
    canvas.fill(white);
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), h, &target));
    // 1000 window units cover 100 viewport units, so (500, 200) lands on (50, 20).
    EXPECT_EQ(canvas.at(50, 20), magenta);
    DeleteEnhMetaFile(h);
}

TEST(Metafiles, ARecordTooShortFailsThePlayButTheRestIsPlayed) {
    const std::vector<BYTE> bytes = page()
                                        .add(EMR_RECTANGLE, {10})  // the box is cut off
                                        .add(EMR_SELECTOBJECT, {3})  // no such object
                                        .add(EMR_SETPIXELV, {50, 50, magenta})
                                        .add(9999, {1, 2, 3})  // a record we pass over
                                        .finish();
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    // Loading succeeds because the record sizes are aligned and stay within the file. That a
    // rectangle record with one field is too short for its type shows only when it is played.
    ASSERT_NE(h, nullptr);
    Canvas canvas(100, 100);
    const RECT target{0, 0, 100, 100};
    EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), h, &target));
    // The pixel record comes after the bad ones, so its colour proves that the play went on; the
    // FALSE above only reports that something failed.
    EXPECT_EQ(canvas.at(50, 50), magenta);
    EXPECT_FALSE(PlayEnhMetaFile(nullptr, h, &target));
    DeleteEnhMetaFile(h);
}

TEST(Metafiles, TextIsDrawnWhereTheRecordSays) {
    // "AB" at (20, 40) with its cell's top there, in a font 22 units high.
    std::vector<std::uint32_t> font = {1, bits_of(-22), 0, 0, 0, FW_NORMAL, 0, 0};
    font.resize(1 + 23 + 16, 0);  // index, LOGFONTW (92 bytes) rounded to DWORDs
    // The 17 fields take 68 bytes, and with the record's 8 bytes of type and size the string
    // starts at 76. 0x4241 is stored low byte first, as 0x41 0x42, which reads "AB".
    std::vector<std::uint32_t> text = {0, 0, 100, 100, 1, 0, 0,  // bounds, mode, scales
                                       20, 40, 2, 76, 0, 0, 0, 0, 0, 0, 0x4241};
    const std::vector<BYTE> bytes = page()
                                        .add(EMR_EXTCREATEFONTINDIRECTW, font)
                                        .add(EMR_SELECTOBJECT, {1})
                                        .add(EMR_SETTEXTCOLOR, {blue})
                                        .add(EMR_SETBKMODE, {TRANSPARENT})
                                        .add(EMR_EXTTEXTOUTA, text)
                                        .finish();
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    Canvas canvas(100, 100);
    canvas.fill(white);
    const RECT target{0, 0, 100, 100};
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), h, &target));
    // left and top start beyond the last pixel, so the first one found replaces them; with no text
    // at all they stay at 100 and the range checks fail too.
    int ink = 0, left = 100, top = 100;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (canvas.at(x, y) == blue) {
                ++ink;
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GT(ink, 20);
    // The first letter may stand a pixel or two in from the recorded x, as glyphs have a small
    // margin of their own.
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 22);
    EXPECT_GT(top, 40);  // the capitals start below the cell's top, inside its upper half
    EXPECT_LT(top, 40 + 11);
    DeleteEnhMetaFile(h);
}

}  // namespace
