// Fonts, text metrics and drawing with the built-in bitmap font.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_canvas.h"
#include "machine/machine.h"
#include "machine/system.h"
#include "win/gdi.h"

namespace {

using namespace gdi_test;

HFONT make_font(LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    std::strcpy(f.lfFaceName, "MS Shell Dlg");
    return CreateFontIndirectA(&f);
}

// The columns and rows that hold ink of a colour.
RECT ink_bounds(const Canvas& c, COLORREF color) {
    RECT r{c.width(), c.height(), -1, -1};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) == color) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

TEST(Fonts, DescriptionRoundTripsAndMetricsFollowTheHeight) {
    struct Case {
        LONG height;
        LONG cell, width;
    } cases[] = {{-11, 13, 6}, {0, 13, 6}, {13, 13, 6}, {-22, 26, 12}, {-50, 65, 30}};
    Canvas canvas(1, 1);
    for (const Case& c : cases) {
        HFONT font = make_font(c.height);
        LOGFONTA back{};
        ASSERT_EQ(GetObjectA(font, sizeof back, &back), static_cast<int>(sizeof back));
        EXPECT_EQ(back.lfHeight, c.height);
        EXPECT_STREQ(back.lfFaceName, "MS Shell Dlg");
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
        EXPECT_EQ(tm.tmAveCharWidth, c.width);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Print", 5, &extent));
        EXPECT_EQ(extent.cx, 5 * c.width);
        EXPECT_EQ(extent.cy, c.cell);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

TEST(Text, DrawsInkOfTheTextColourInsideItsCell) {
    Canvas canvas(20, 15);
    canvas.fill(white);
    SetTextColor(canvas.dc(), blue);
    SetBkColor(canvas.dc(), green);
    ASSERT_TRUE(TextOutA(canvas.dc(), 2, 1, "Hi", 2));
    const RECT ink = ink_bounds(canvas, blue);
    const RECT paper = ink_bounds(canvas, green);
    // The opaque background covers the two cells; the capitals stand on the baseline.
    EXPECT_EQ(paper.left, 2);
    EXPECT_EQ(paper.top, 1);
    EXPECT_EQ(ink.right, 2 + 6 + 4);  // the foot of the 'i' ends in its fourth column
    EXPECT_EQ(ink.bottom, 1 + 10);
    EXPECT_GE(ink.top, 1);

    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutA(canvas.dc(), 0, 0, "Hi", 2);
    EXPECT_EQ(ink_bounds(canvas, green).right, -1);  // no background drawn
}

TEST(Text, BaselineAlignmentAndCharactersOutsideTheFont) {
    Canvas canvas(10, 20);
    canvas.fill(white);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const char box[] = "\x81";
    TextOutA(canvas.dc(), 0, 15, box, 1);
    const RECT ink = ink_bounds(canvas, black);
    EXPECT_EQ(ink.bottom, 15);  // the box ends on the baseline
    EXPECT_EQ(ink.right - ink.left, 5);
    EXPECT_EQ(ink.bottom - ink.top, 7);
    EXPECT_EQ(canvas.at(2, 12), white);  // hollow inside
}

// In a double-byte code page a lead and trail byte are one character: one box, two cells wide.
TEST(Text, DoubleByteCharactersAreOneBoxOfTwoCells) {
    machine::install(std::make_unique<machine::Machine>());
    ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(932));
    Canvas canvas(30, 13);
    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const char text[] = "\x82\xA0" "A";
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc(), text, 3, &extent);
    EXPECT_EQ(extent.cx, 18);
    TextOutA(canvas.dc(), 0, 0, text, 3);
    const RECT ink = ink_bounds(canvas, black);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(canvas.at(2, 6), white);  // the box is hollow
    EXPECT_EQ(canvas.at(6, 6), white);  // and the second cell empty, up to the 'A'
    EXPECT_EQ(canvas.at(12, 6), black);
    machine::install(std::make_unique<machine::Machine>());
}

TEST(DrawText, MeasuresWrapsAndAligns) {
    Canvas canvas(60, 40);
    RECT r{0, 0, 40, 0};
    EXPECT_EQ(DrawTextA(canvas.dc(), "one two three", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * 13);
    EXPECT_EQ(r.right, 30);  // "three" is the widest line
    EXPECT_EQ(r.bottom, 39);

    RECT single{0, 0, 0, 0};
    DrawTextA(canvas.dc(), "&Print && go", -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.right, 10 * 6);  // "Print & go"
    RECT raw{0, 0, 0, 0};
    DrawTextA(canvas.dc(), "&Print", -1, &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(raw.right, 6 * 6);

    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box{0, 0, 60, 40};
    DrawTextA(canvas.dc(), "OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT ink = ink_bounds(canvas, black);
    EXPECT_EQ(ink.left, 24);  // (60 - 12) / 2
    EXPECT_EQ(ink.top, 13 + 3);  // (40 - 13) / 2, then the rows above the capitals
}

TEST(DrawText, PrefixUnderlinesAndClipsToTheRectangle) {
    Canvas canvas(30, 20);
    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box{0, 0, 8, 20};
    DrawTextA(canvas.dc(), "&ab", -1, &box, DT_SINGLELINE);
    const RECT ink = ink_bounds(canvas, black);
    EXPECT_LE(ink.right, 8);            // clipped
    EXPECT_EQ(ink.bottom, 3 + 8 + 1);   // the underline below the descender rows
    EXPECT_EQ(canvas.at(5, 11), black);  // underline runs under the first cell
    EXPECT_EQ(canvas.at(7, 11), white);  // not under the second
}

}  // namespace
