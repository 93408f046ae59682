// Fonts, text metrics and drawing through the dialog faces.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/machine.h"
#include "machine/system.h"
#include "platform/gdi_canvas.h"
#include "win/gdi32/gdi.h"

namespace {

using namespace gdi_test;

// The dialog face at a height, selected into a context for the object's life.
class SelectedFont {
  public:
    explicit SelectedFont(HDC dc, LONG height = -11) : dc_(dc) {
        LOGFONTA f{};
        f.lfHeight = height;
        f.lfWeight = FW_NORMAL;
        std::strcpy(f.lfFaceName, "MS Shell Dlg");
        font_ = CreateFontIndirectA(&f);
        previous_ = SelectObject(dc_, font_);
    }
    ~SelectedFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    HFONT font() const { return font_; }

  private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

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

SIZE extent_of(HDC dc, const char* text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size));
    return size;
}

// The pixels of a text drawn alone, black on white, at the canvas's corner.
std::vector<std::string> drawn(const char* text) {
    Canvas canvas(40, 20);
    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const SelectedFont font(canvas.dc());
    TextOutA(canvas.dc(), 0, 0, text, static_cast<int>(std::strlen(text)));
    return canvas.picture({{'#', black}, {'.', white}});
}

// The dialog face's strikes serve 8, 10 and 12 points with Windows' metrics; other heights scale.
TEST(Fonts, DescriptionRoundTripsAndMetricsFollowTheHeight) {
    struct Case {
        LONG height;
        LONG cell, ascent, base_width;  // 0: whatever the scaled face gives
    } cases[] = {{-11, 13, 11, 6}, {0, 13, 11, 6}, {13, 13, 11, 6}, {-13, 16, 13, 8}, {-16, 20, 16, 9}, {-22, 0, 0, 0}};
    Canvas canvas(1, 1);
    for (const Case& c : cases) {
        const SelectedFont font(canvas.dc(), c.height);
        LOGFONTA back{};
        ASSERT_EQ(GetObjectA(font.font(), sizeof back, &back), static_cast<int>(sizeof back));
        EXPECT_EQ(back.lfHeight, c.height);
        EXPECT_STREQ(back.lfFaceName, "MS Shell Dlg");
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        if (c.cell) {
            EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
            EXPECT_EQ(tm.tmAscent, c.ascent) << c.height;
            EXPECT_EQ(tm.tmAveCharWidth, c.base_width) << c.height;
        } else {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);  // the character height asked
        }
        // Widths add up character by character, and narrow letters are narrower.
        EXPECT_EQ(extent_of(canvas.dc(), "Print").cx,
                  extent_of(canvas.dc(), "Pr").cx + extent_of(canvas.dc(), "int").cx);
        EXPECT_LT(extent_of(canvas.dc(), "iiii").cx, extent_of(canvas.dc(), "WWWW").cx);
        EXPECT_EQ(extent_of(canvas.dc(), "Print").cy, tm.tmHeight);
    }
}

TEST(Text, DrawsInkOfTheTextColourInsideItsCell) {
    Canvas canvas(30, 16);
    canvas.fill(white);
    const SelectedFont font(canvas.dc());
    SetTextColor(canvas.dc(), blue);
    SetBkColor(canvas.dc(), green);
    ASSERT_TRUE(TextOutA(canvas.dc(), 2, 1, "Hi", 2));
    const RECT ink = ink_bounds(canvas, blue);
    const RECT paper = ink_bounds(canvas, green);
    // The opaque background covers the text's extent; the capitals stand on the baseline.
    EXPECT_EQ(paper.left, 2);
    EXPECT_EQ(paper.top, 1);
    EXPECT_EQ(paper.right, 2 + extent_of(canvas.dc(), "Hi").cx);
    EXPECT_EQ(paper.bottom, 1 + 13);
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, paper.right);
    EXPECT_EQ(ink.bottom, 1 + 11);
    EXPECT_GT(ink.top, 1);

    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutA(canvas.dc(), 0, 0, "Hi", 2);
    EXPECT_EQ(ink_bounds(canvas, green).right, -1);  // no background drawn
}

// Every character of the code page is drawn through its UTF-16 form: the accented letters of
// 1252 show their own glyph, and only a byte that stands for no character shows the face's box.
TEST(Text, CodePageLettersHaveGlyphsOfTheirOwn) {
    const auto box = drawn("\x81");
    EXPECT_NE(drawn("\xE9"), drawn("e"));    // é
    EXPECT_NE(drawn("\xE9"), box);
    EXPECT_NE(drawn("\xC4"), drawn("A"));    // Ä
    EXPECT_NE(drawn("\x80"), box);           // the euro sign
    EXPECT_NE(drawn("\x80"), drawn(" "));
}

TEST(Text, BaselineAlignment) {
    Canvas canvas(20, 30);
    canvas.fill(white);
    const SelectedFont font(canvas.dc());
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutA(canvas.dc(), 0, 20, "H", 1);
    EXPECT_EQ(ink_bounds(canvas, black).bottom, 20);  // the capital ends on the baseline
}

// In a double-byte code page a lead and trail byte are one character, which the CJK face draws.
TEST(Text, DoubleByteCharactersComeFromTheCjkFace) {
    machine::install(std::make_unique<machine::Machine>());
    ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(932));
    const char ideograph[] = "\x88\xA0";
    Canvas canvas(1, 1);
    const SelectedFont font(canvas.dc());
    EXPECT_GT(extent_of(canvas.dc(), ideograph).cx, extent_of(canvas.dc(), "A").cx);
    // Lines break between double-byte characters, which run without blanks.
    {
        Canvas measuring(1, 1);
        const SelectedFont narrow(measuring.dc());
        const char four[] = "\x88\xA0\x88\xA1\x88\xA2\x88\xA3";
        RECT two{0, 0, extent_of(measuring.dc(), "\x88\xA0\x88\xA1").cx, 0};
        EXPECT_EQ(DrawTextA(measuring.dc(), four, -1, &two, DT_WORDBREAK | DT_CALCRECT), 2 * 13);
        EXPECT_EQ(two.right, extent_of(measuring.dc(), "\x88\xA0\x88\xA1").cx);
    }
    const auto picture = drawn(ideograph);
    EXPECT_NE(picture, drawn("\x88\xA1"));  // a character of its own
    EXPECT_NE(picture, drawn("\x80"));      // not the box of a byte without character
    machine::install(std::make_unique<machine::Machine>());
}

TEST(DrawText, MeasuresWrapsAndAligns) {
    Canvas canvas(60, 40);
    const SelectedFont font(canvas.dc());
    const int three = extent_of(canvas.dc(), "three").cx;
    RECT r{0, 0, extent_of(canvas.dc(), "one two").cx - 1, 0};
    EXPECT_EQ(DrawTextA(canvas.dc(), "one two three", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * 13);
    EXPECT_EQ(r.right, three);  // "three" is the widest line
    EXPECT_EQ(r.bottom, 39);
    RECT two_lines{0, 0, extent_of(canvas.dc(), "one two").cx, 0};
    EXPECT_EQ(DrawTextA(canvas.dc(), "one two three", -1, &two_lines, DT_WORDBREAK | DT_CALCRECT), 2 * 13);

    RECT single{0, 0, 0, 0};
    DrawTextA(canvas.dc(), "&Print && go", -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.right, extent_of(canvas.dc(), "Print & go").cx);
    RECT raw{0, 0, 0, 0};
    DrawTextA(canvas.dc(), "&Print", -1, &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(raw.right, extent_of(canvas.dc(), "&Print").cx);

    canvas.fill(white);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box{0, 0, 60, 40};
    DrawTextA(canvas.dc(), "OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT ink = ink_bounds(canvas, black);
    const int left = (60 - extent_of(canvas.dc(), "OK").cx) / 2;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.left, left + 1);
    EXPECT_EQ(ink.bottom, (40 - 13) / 2 + 11);  // centred cell, capitals on its baseline
}

TEST(DrawText, EndEllipsisCutsWhatPassesTheRectangle) {
    Canvas canvas(100, 13);
    const SelectedFont font(canvas.dc());
    const int width = extent_of(canvas.dc(), "Print a...").cx;
    const auto ink_right = [&](const char* text, int room) {
        canvas.fill(white);
        SetBkMode(canvas.dc(), TRANSPARENT);
        RECT box{0, 0, room, 13};
        DrawTextA(canvas.dc(), text, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
        return ink_bounds(canvas, black).right;
    };
    EXPECT_LE(ink_right("Print a Configuration Page", width), width);
    EXPECT_GT(ink_right("Print a Configuration Page", width), width - extent_of(canvas.dc(), ".").cx);
    EXPECT_EQ(ink_right("Print", width), ink_right("Print", 100));  // what fits stays whole
}

TEST(DrawText, PrefixUnderlinesAndClipsToTheRectangle) {
    Canvas canvas(30, 20);
    canvas.fill(white);
    const SelectedFont font(canvas.dc());
    SetBkMode(canvas.dc(), TRANSPARENT);
    const int a = extent_of(canvas.dc(), "a").cx;
    RECT box{0, 0, a + 2, 20};
    DrawTextA(canvas.dc(), "&ab", -1, &box, DT_SINGLELINE);
    const RECT ink = ink_bounds(canvas, black);
    EXPECT_LE(ink.right, a + 2);          // clipped
    EXPECT_EQ(ink.bottom, 11 + 1 + 1);    // the underline the row below the baseline
    EXPECT_EQ(canvas.at(0, 12), black);   // under the first character
    EXPECT_EQ(canvas.at(a + 1, 12), white);  // not under the second
}

}  // namespace
