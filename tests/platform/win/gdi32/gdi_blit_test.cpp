// Blits: raster operations, the colour and monochrome conversion rules, transparency through a
// mask, mirroring and stretching.
#include <gtest/gtest.h>

#include "platform/gdi_canvas.h"
#include "win/gdi32/gdi.h"

namespace {

using namespace gdi_test;

// Copies pixels between small canvases and compares the outcome pixel by pixel, mostly as rows of
// letters that a legend maps to colours. A table drives the raster operations on a single pixel.
// The Blit tests then cover conversion between depths, masks, mirrored layouts, stretching,
// clipping and calls without a source, while the Bitmaps tests work on raw handles to check
// selection, deletion and creation. Colours and layout are state of a context, so each test sets
// them before the copy that depends on them. A mirrored layout is set back to 0 before the pixels
// are read.
struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF source, dest, brush, expected;
};

class RasterOperation : public ::testing::TestWithParam<RopCase> {};

// The brush is selected into the destination, because pattern operations take it from there and
// not from the source. One pixel is enough, since each operation works bit by bit on the three
// values.
TEST_P(RasterOperation, CombinesSourceDestinationAndBrush) {
    const RopCase& c = GetParam();
    Canvas source(1, 1), dest(1, 1);
    source.fill(c.source);
    dest.fill(c.dest);
    HBRUSH brush = CreateSolidBrush(c.brush);
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
    EXPECT_EQ(dest.at(0, 0), c.expected);
    // The former brush goes back in first, so that the brush is no longer selected when it is
    // deleted.
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
}

// The values overlap only in part, so that a wrong operation shows up. MergeCopy ANDs source and
// brush: 0x0000FF & 0x00FF0F = 0x00000F. SrcErase ANDs the source with the inverted destination:
// 0x0000FF & 0xFF00F0 = 0x0000F0.
INSTANTIATE_TEST_SUITE_P(
    Gdi, RasterOperation,
    ::testing::Values(RopCase{"SrcCopy", SRCCOPY, 0x123456, 0xABCDEF, 0, 0x123456},
                      RopCase{"SrcInvert", SRCINVERT, 0x00FF0F, 0x0F0FFF, 0, 0x0FF0F0},
                      RopCase{"SrcAnd", SRCAND, 0x00FF0F, 0x0F0FFF, 0, 0x000F0F},
                      RopCase{"SrcPaint", SRCPAINT, 0x00FF0F, 0x0F0F00, 0, 0x0FFF0F},
                      RopCase{"NotSrcCopy", NOTSRCCOPY, 0x00FF0F, 0, 0, 0xFF00F0},
                      RopCase{"DstInvert", DSTINVERT, 0, 0x00FF0F, 0, 0xFF00F0},
                      RopCase{"Blackness", BLACKNESS, 0x123456, 0x123456, 0, 0},
                      RopCase{"Whiteness", WHITENESS, 0, 0, 0, 0xFFFFFF},
                      RopCase{"PatCopy", PATCOPY, 0, 0, 0x102030, 0x102030},
                      RopCase{"MergeCopy", MERGECOPY, 0x0000FF, 0, 0x00FF0F, 0x00000F},
                      RopCase{"SrcErase", SRCERASE, 0x0000FF, 0x00FF0F, 0, 0x0000F0}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Blit, ColourToMonochromeTurnsTheSourceBackgroundWhite) {
    Canvas colour(4, 1), mono(4, 1, 1);
    colour.paint({"rgbr"}, {{'r', red}, {'g', green}, {'b', blue}});
    // The background colour of the source context decides the conversion: pixels equal to it
    // become white and the others black, so r g b r gives W B B W. It has to be set before the
    // copy.
    SetBkColor(colour.dc(), red);
    ASSERT_TRUE(BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(mono.picture({{'W', white}, {'B', black}}), (std::vector<std::string>{"WBBW"}));
}

TEST(Blit, MonochromeToColourTakesTextColourForBlackAndBackgroundForWhite) {
    Canvas mono(3, 1, 1), colour(3, 1);
    mono.paint({"BWB"}, {{'B', black}, {'W', white}});
    // In this direction both colours come from the destination context. Black bits take its text
    // colour and white bits its background, so B W B gives b g b.
    SetTextColor(colour.dc(), blue);
    SetBkColor(colour.dc(), green);
    ASSERT_TRUE(BitBlt(colour.dc(), 0, 0, 3, 1, mono.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(colour.picture({{'b', blue}, {'g', green}}), (std::vector<std::string>{"bgb"}));
}

// The transparent draw of the pictures: a mask made with the colour of pixel (0, 0) as the
// source background, then picture XOR, mask AND, picture XOR over a copy of the background.
TEST(Blit, TransparentDrawThroughAMonochromeMask) {
    const std::vector<std::pair<char, COLORREF>> legend = {
        {'m', magenta}, {'r', red}, {'b', blue}, {'g', green}, {'.', white}};
    Canvas picture(4, 3);
    picture.paint({"mrrm", "rbbr", "mrmm"}, legend);
    Canvas screen(6, 5);
    screen.fill(green);
    const int x = 1, y = 1;

    Canvas mask(4, 3, 1);
    // Pixel (0, 0) is magenta, so the mask turns white where the picture is transparent and black
    // where it has a shape. Without this line the copy would compare against another background
    // colour.
    SetBkColor(picture.dc(), GetPixel(picture.dc(), 0, 0));
    ASSERT_TRUE(BitBlt(mask.dc(), 0, 0, 4, 3, picture.dc(), 0, 0, SRCCOPY));

    // The work canvas has the screen's depth, so the background copied into it keeps its colours
    // through the three steps.
    Canvas work(4, 3, GetDeviceCaps(screen.dc(), BITSPIXEL));
    ASSERT_TRUE(BitBlt(work.dc(), 0, 0, 4, 3, screen.dc(), x, y, SRCCOPY));
    // The AND below expands the mask with this context's colours. White has every bit set and so
    // keeps a pixel; the default black text colour clears one.
    SetBkColor(work.dc(), RGB(255, 255, 255));
    // At a transparent pixel the steps give ((green ^ magenta) & white) ^ magenta = green, because
    // the two XORs cancel. At a red pixel they give ((green ^ red) & black) ^ red = red.
    ASSERT_TRUE(BitBlt(work.dc(), 0, 0, 4, 3, picture.dc(), 0, 0, SRCINVERT));
    ASSERT_TRUE(BitBlt(work.dc(), 0, 0, 4, 3, mask.dc(), 0, 0, SRCAND));
    ASSERT_TRUE(BitBlt(work.dc(), 0, 0, 4, 3, picture.dc(), 0, 0, SRCINVERT));
    ASSERT_TRUE(BitBlt(screen.dc(), x, y, 4, 3, work.dc(), 0, 0, SRCCOPY));

    // The picture lies at (1, 1), so its first row "mrrm" covers columns 1 to 4 of row 1, and its
    // magenta ends show the green screen.
    EXPECT_EQ(screen.picture(legend), (std::vector<std::string>{
                                          "gggggg",
                                          "ggrrgg",
                                          "grbbrg",
                                          "ggrggg",
                                          "gggggg",
                                      }));
}

// A copy into a right-to-left context comes out mirrored, unless it keeps the orientation.
TEST(Blit, RightToLeftLayoutMirrorsTheCopy) {
    const std::vector<std::pair<char, COLORREF>> legend = {{'r', red}, {'g', green}, {'b', blue}, {'.', white}};
    Canvas source(3, 2);
    source.paint({"rgb", "bb."}, legend);

    Canvas mirrored(3, 2);
    // SetLayout returns the layout it replaces; 0 is the left-to-right one a new context starts
    // with.
    EXPECT_EQ(SetLayout(mirrored.dc(), LAYOUT_RTL), 0u);
    ASSERT_TRUE(BitBlt(mirrored.dc(), 0, 0, 3, 2, source.dc(), 0, 0, SRCCOPY));
    SetLayout(mirrored.dc(), 0);  // read the pixels as they lie
    EXPECT_EQ(mirrored.picture(legend), (std::vector<std::string>{"bgr", ".bb"}));

    // At logical x = 0 of a 5-wide mirrored area, a 2-wide copy lands on columns 3 and 4.
    Canvas wide(5, 1), kept(5, 1);
    wide.fill(white);
    kept.fill(white);
    SetLayout(wide.dc(), LAYOUT_RTL);
    // The added flag keeps the order of the pixels but not their place: both copies land at the
    // right edge, "gr" when mirrored and "rg" when kept.
    SetLayout(kept.dc(), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
    ASSERT_TRUE(BitBlt(wide.dc(), 0, 0, 2, 1, source.dc(), 0, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(kept.dc(), 0, 0, 2, 1, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLayout(kept.dc()), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
    // Reading goes through the same context, so a layout left mirrored would turn the picture
    // around again.
    SetLayout(wide.dc(), 0);
    SetLayout(kept.dc(), 0);
    EXPECT_EQ(wide.picture(legend), (std::vector<std::string>{"...gr"}));
    EXPECT_EQ(kept.picture(legend), (std::vector<std::string>{"...rg"}));
}

TEST(Blit, StretchTakesTheNearestPixelAndNegativeWidthMirrors) {
    const std::vector<std::pair<char, COLORREF>> legend = {{'r', red}, {'b', blue}};
    Canvas source(2, 1);
    source.paint({"rb"}, legend);
    Canvas wide(4, 2);
    // Doubling the width gives each source pixel two columns, and doubling the height repeats the
    // row.
    ASSERT_TRUE(StretchBlt(wide.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(wide.picture(legend), (std::vector<std::string>{"rrbb", "rrbb"}));
    // A negative width runs left from x = 3, so red fills columns 3 and 2 and blue fills 1 and 0.
    // The height is 1, which leaves row 1 as "rrbb" for the next copy to read.
    ASSERT_TRUE(StretchBlt(wide.dc(), 3, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(wide.picture(legend)[0], "bbrr");
    Canvas narrow(1, 1);
    ASSERT_TRUE(StretchBlt(narrow.dc(), 0, 0, 1, 1, wide.dc(), 0, 1, 4, 1, SRCCOPY));
    // Four pixels shrink to one; which of them is taken is left open, and only a readable pixel is
    // required.
    EXPECT_NE(narrow.at(0, 0), CLR_INVALID);
}

TEST(Blit, ClipsToBothBitmaps) {
    Canvas source(2, 2), dest(3, 3);
    source.fill(red);
    dest.fill(white);
    // Column 1 would come from outside the source, rows and columns past 2 lie outside dest.
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 5, 5, source.dc(), -1, 0, SRCCOPY));
    // Destination column x reads source column x - 2, so only column 2 finds a pixel, source
    // column 0. Rows 1 and 2 read source rows 0 and 1.
    EXPECT_EQ(dest.picture({{'r', red}, {'.', white}}), (std::vector<std::string>{"...", "..r", "..r"}));
    EXPECT_EQ(GetPixel(dest.dc(), 3, 0), CLR_INVALID);
}

TEST(Blit, WithoutASourceOnlyPatternOperationsWork) {
    Canvas dest(2, 1);
    // SRCCOPY needs source pixels and fails without a source context, while WHITENESS needs none
    // and succeeds.
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 2, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(dest.at(1, 0), white);
    // The width of 1 limits the inversion to the left pixel, which WHITENESS has just made white,
    // so it turns black.
    EXPECT_TRUE(PatBlt(dest.dc(), 0, 0, 1, 1, DSTINVERT));
    EXPECT_EQ(dest.at(0, 0), black);
    EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 1, 1, SRCCOPY));
}

TEST(Bitmaps, ServeOneContextAtATimeAndStayWhileSelected) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 24, nullptr);
    HGDIOBJ original = SelectObject(first, bitmap);
    ASSERT_NE(original, nullptr);
    // A null result means that nothing was selected: the bitmap still belongs to the first
    // context, which is also why the deletion below fails.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    // Selecting the original bitmap back releases this one, and only then can the second context
    // take it.
    EXPECT_EQ(SelectObject(first, original), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second);  // deleting the context lets the bitmap go
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN)));  // stock objects stay
    // A stock object reports success on deletion but keeps its handle, as its type can still be
    // asked.
    EXPECT_NE(GetObjectType(GetStockObject(WHITE_PEN)), 0u);
    DeleteDC(first);
}

// A new memory context holds a monochrome bitmap until another is selected, and a compatible
// bitmap takes its depth from there. One made for the memory context therefore has 1 bit per
// pixel, though the context itself was created from the screen.
TEST(Bitmaps, CompatibleWithAFreshMemoryContextIsMonochrome) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    struct Case {
        HDC dc;
        WORD bits;
    } cases[] = {{screen, static_cast<WORD>(GetDeviceCaps(screen, BITSPIXEL))}, {memory, 1}};
    for (const Case& c : cases) {
        HBITMAP b = CreateCompatibleBitmap(c.dc, 7, 5);
        BITMAP info{};
        ASSERT_EQ(GetObjectA(b, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 7);
        EXPECT_EQ(info.bmHeight, 5);
        EXPECT_EQ(info.bmBitsPixel, c.bits);
        EXPECT_EQ(info.bmPlanes, 1);
        DeleteObject(b);
    }
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    DeleteDC(memory);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(Bitmaps, CreateBitmapReadsPaddedRowsAndRefusesOtherDepths) {
    // Each row takes 2 bytes, as CreateBitmap pads rows to 16 bits. The highest bit is the
    // leftmost pixel and a set bit is white: 0xA0 starts with 101, 0x40 with 010.
    const BYTE rows[] = {0xA0, 0x00, 0x40, 0x00};  // 3 x 2, 1 bit: "W.W" / ".W."
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, rows);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), white);
    EXPECT_EQ(GetPixel(dc, 1, 0), black);
    EXPECT_EQ(GetPixel(dc, 1, 1), white);
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    // At 4 bytes a pixel this would be 40,000,000,000 bytes, more than a 32-bit size can hold, so
    // creation has to fail and not wrap to a small allocation.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    // An empty size still yields a bitmap, but a monochrome one: the 32 bits asked for are
    // dropped.
    HBITMAP empty = CreateBitmap(0, 0, 1, 32, nullptr);
    BITMAP info{};
    GetObjectA(empty, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(empty);
}

}  // namespace
