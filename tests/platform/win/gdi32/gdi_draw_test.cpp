// Lines, rectangles, fills and pixels.
#include <gtest/gtest.h>

#include "platform/gdi_canvas.h"
#include "win/gdi32/gdi.h"

namespace {

using namespace gdi_test;

// Draws with pens, brushes and single pixels on small canvases and compares them with pictures in
// which '#' is black, '.' white and 'g' grey. The table of lines fixes which pixels a line covers,
// and later tests build on that rule with other pens, extreme coordinates and a mirrored layout.
// The rest covers rectangles, monochrome pixels and the state a context saves and restores.
// Objects made by a test are deselected before they are deleted.
const std::vector<std::pair<char, COLORREF>> ink = {{'#', black}, {'.', white}, {'g', RGB(128, 128, 128)}};

struct LineCase {
    const char* name;
    POINT from, to;
    std::vector<std::string> expected;
};

class PenLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PenLine, LeavesOutItsEndPixel) {
    const LineCase& c = GetParam();
    Canvas canvas(5, 4);
    canvas.fill(white);
    POINT previous{};
    ASSERT_TRUE(MoveToEx(canvas.dc(), c.from.x, c.from.y, &previous));
    ASSERT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
    EXPECT_EQ(canvas.picture(ink), c.expected);
    POINT now{};
    // MoveToEx hands back the position it replaces, which is how the test reads where LineTo left
    // it.
    MoveToEx(canvas.dc(), 0, 0, &now);
    EXPECT_EQ(now.x, c.to.x);  // the current position moved to the end
    EXPECT_EQ(now.y, c.to.y);
}

// The start pixel is drawn and the end pixel is not, so a line and its reverse differ: Right
// covers columns 0 to 3, Left covers 4 to 1. Point starts where it ends and draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Gdi, PenLine,
    ::testing::Values(LineCase{"Right", {0, 1}, {4, 1}, {".....", "####.", ".....", "....."}},
                      LineCase{"Left", {4, 1}, {0, 1}, {".....", ".####", ".....", "....."}},
                      LineCase{"Down", {2, 0}, {2, 3}, {"..#..", "..#..", "..#..", "....."}},
                      LineCase{"Diagonal", {0, 0}, {3, 3}, {"#....", ".#...", "..#..", "....."}},
                      LineCase{"Point", {1, 1}, {1, 1}, {".....", ".....", ".....", "....."}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Pens, CreatedAndStockPensDrawTheirColours) {
    Canvas canvas(4, 3);
    canvas.fill(black);
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(canvas.dc(), grey);
    ASSERT_NE(old, nullptr);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // The end x = 4 lies one past the last column, so leaving out the end pixel still fills the
    // whole row.
    LineTo(canvas.dc(), 4, 0);
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_PEN)), grey);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 4, 1);
    // The null pen draws nothing, so row 2 keeps the black of the fill.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc(), 0, 2, nullptr);
    LineTo(canvas.dc(), 4, 2);
    EXPECT_EQ(canvas.picture(ink), (std::vector<std::string>{"gggg", "....", "####"}));
    SelectObject(canvas.dc(), old);
    LOGPEN description{};
    ASSERT_EQ(GetObjectA(grey, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.lopnColor, RGB(128, 128, 128));
    EXPECT_TRUE(DeleteObject(grey));
}

// Coordinates far outside the surface (as a metafile may carry) cost only what shows and never
// overflow: the line and the copy cover the canvas and stop.
TEST(Pens, FarOffCoordinatesDrawWhatShows) {
    Canvas canvas(4, 2);
    canvas.fill(white);
    MoveToEx(canvas.dc(), -2147483647, 0, nullptr);
    // The line spans 4294967294 columns, which does not fit a signed 32-bit difference.
    ASSERT_TRUE(LineTo(canvas.dc(), 2147483647, 0));
    EXPECT_EQ(canvas.picture(ink)[0], "####");
    Canvas source(1, 1);
    source.fill(black);
    // This copy ends at -2147483648 + 2147483647 = -1 and so lies wholly left of the canvas. The
    // next one starts at column 0 and runs upwards from row 1 because of its negative height; it
    // is the one that blackens the row.
    ASSERT_TRUE(StretchBlt(canvas.dc(), -2147483647 - 1, 1, 2147483647, 2147483647, source.dc(), 0, 0, 1, 1, SRCCOPY));
    ASSERT_TRUE(StretchBlt(canvas.dc(), 0, 1, 2147483647, -2147483647 - 1, source.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(canvas.picture(ink)[1], "####");
    ASSERT_TRUE(Rectangle(canvas.dc(), -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647));
}

TEST(Pens, MirroredContextDrawsLinesFromTheRight) {
    Canvas canvas(5, 1);
    canvas.fill(white);
    SetLayout(canvas.dc(), LAYOUT_RTL);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // Logical 0 is column 4 and logical 1 is column 3; the end at logical 2, column 2, is left
    // out.
    LineTo(canvas.dc(), 2, 0);
    SetLayout(canvas.dc(), 0);
    EXPECT_EQ(canvas.picture(ink)[0], "...##");
}

TEST(Areas, RectangleFrameAndFillLeaveOutRightAndBottom) {
    Canvas canvas(6, 5);
    canvas.fill(white);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(canvas.dc(), grey);
    // Right 5 and bottom 4 are exclusive, so the shape covers columns 0 to 4 and rows 0 to 3. The
    // context's own black pen draws the frame and the selected brush fills the inside.
    ASSERT_TRUE(Rectangle(canvas.dc(), 0, 0, 5, 4));
    EXPECT_EQ(canvas.picture(ink), (std::vector<std::string>{"#####.", "#ggg#.", "#ggg#.", "#####.", "......"}));
    SelectObject(canvas.dc(), old);

    canvas.fill(white);
    // This covers columns 1 to 3 and rows 1 and 2. At two rows high the frame has no inside, so it
    // paints over all the grey.
    const RECT r{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(canvas.dc(), &r, grey));
    EXPECT_TRUE(FrameRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(canvas.picture(ink), (std::vector<std::string>{"......", ".###..", ".###..", "......", "......"}));
    DeleteObject(grey);
}

TEST(Pixels, MonochromeBitmapsHoldBlackOrWhite) {
    Canvas mono(2, 1, 1);
    // SetPixel returns the colour really stored, here the one of black and white that the grey is
    // nearer to.
    EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200)), white);
    EXPECT_EQ(SetPixel(mono.dc(), 1, 0, RGB(60, 60, 60)), black);
    EXPECT_EQ(mono.at(0, 0), white);
    EXPECT_EQ(SetPixel(mono.dc(), 2, 0, white), CLR_INVALID);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(Contexts, DefaultsAndSavedStates) {
    Canvas canvas(2, 2);
    EXPECT_EQ(GetTextColor(canvas.dc()), black);
    EXPECT_EQ(GetBkColor(canvas.dc()), white);
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    // SaveDC returns the number of the saved state. Restoring it brings back colours, modes and
    // selected objects together, and uses the state up, so the second RestoreDC with the same
    // number fails.
    const int saved = SaveDC(canvas.dc());
    EXPECT_EQ(SetTextColor(canvas.dc(), red), black);
    SetBkMode(canvas.dc(), TRANSPARENT);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    SelectObject(canvas.dc(), pen);
    ASSERT_TRUE(RestoreDC(canvas.dc(), saved));
    EXPECT_EQ(GetTextColor(canvas.dc()), black);
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));  // no longer selected
    EXPECT_FALSE(RestoreDC(canvas.dc(), saved));
    // A layout value that is not accepted gives GDI_ERROR in place of the former layout.
    EXPECT_EQ(SetLayout(canvas.dc(), 0x40), GDI_ERROR);
}

}  // namespace
