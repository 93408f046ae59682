// The shared helpers: list splitting, mirrored pictures and transparent drawing, on real pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "plugin/trans_bmp.h"
#include "plugin/ui_helpers.h"

namespace {

// Checks the helpers by their results: lists cut from text, and pixels read back after drawing.
// The split cases run one parameterised test over a table. The picture tests share a blue 8 by 8
// canvas on a fresh simulated machine, build small bitmaps pixel by pixel in make_picture, and
// compare single points. Three distinct colours tell background, see-through key and ink apart.
struct SplitCase {
    const char* text;
    const char* delimiter;
    bool removeSpaces;
    std::vector<std::string> parts;
};

class SplitStringCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringCases, CutsAsTheListsNeed) {
    const auto& c = GetParam();
    CStringArray out;
    // An entry left from before must be gone afterwards, so SplitString has to empty the list even
    // when the text gives no parts.
    out.Add("stale");
    const int count = SplitString(c.text, &out, c.delimiter, c.removeSpaces);
    std::vector<std::string> parts;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) parts.emplace_back(out[i].GetString());
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(count, static_cast<int>(c.parts.size()));
}

// An empty part counts between or before delimiters but not after the last: "a||b" gives three
// parts, "a|b|" two and "|" one. An empty delimiter gives none, not the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStringCases,
    testing::Values(SplitCase{"a|b|c", "|", false, {"a", "b", "c"}},
                    SplitCase{"a||b", "|", false, {"a", "", "b"}},
                    SplitCase{"a|b|", "|", false, {"a", "b"}},
                    SplitCase{"|a", "|", false, {"", "a"}},
                    SplitCase{"|", "|", false, {""}},
                    SplitCase{"A | B", "|", true, {"A", "B"}},
                    SplitCase{"A | B", "|", false, {"A ", " B"}},
                    SplitCase{"whole", "|", false, {"whole"}},
                    SplitCase{"", "|", false, {}},
                    SplitCase{"   ", "|", true, {}},
                    SplitCase{"a|b", "", false, {}},
                    SplitCase{"en,fr,,de", ",", false, {"en", "fr", "", "de"}}));

TEST(SplitString, NoListGivesNothing) { EXPECT_EQ(SplitString("a|b", nullptr, "|", false), 0); }

// A 24-bit picture from rows of colours, drawn into a memory context.
HBITMAP make_picture(const std::vector<std::vector<COLORREF>>& rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    HDC screen = GetDC(nullptr);
    // Made to match the screen, not the memory context, which starts with a one-bit bitmap and
    // would give a monochrome picture.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(dc, x, y, rows[y][x]);
    // The bitmap must leave this context before it can be selected into another one; the caller
    // then owns it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

class PictureTest : public testing::Test {
protected:
    void SetUp() override {
        machine::install(std::make_unique<machine::Machine>());
        HDC screen = GetDC(nullptr);
        canvas_ = CreateCompatibleBitmap(screen, 8, 8);
        dc_ = CreateCompatibleDC(screen);
        old_ = SelectObject(dc_, canvas_);
        ReleaseDC(nullptr, screen);
        RECT all{0, 0, 8, 8};
        HBRUSH background = CreateSolidBrush(kBackground);
        FillRect(dc_, &all, background);
        DeleteObject(background);
    }
    void TearDown() override {
        // A bitmap still selected into a context cannot be deleted, so the first one goes back
        // before the canvas is freed.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(canvas_);
    }

    static constexpr COLORREF kBackground = RGB(0, 0, 255);
    static constexpr COLORREF kKey = RGB(255, 0, 255);
    static constexpr COLORREF kInk = RGB(200, 10, 10);
    HBITMAP canvas_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(PictureTest, TransparentDrawKeepsTheBackgroundWherePixelZeroZerosColourStands) {
    CTransBmp picture;
    // Pixel (0, 0) is the key colour, so the three key pixels should vanish and the three ink ones
    // stay.
    picture.Attach(make_picture({{kKey, kInk, kKey}, {kInk, kKey, kInk}}));
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetHeight(), 2);
    picture.DrawTrans(dc_, 2, 3);
    const std::vector<std::vector<COLORREF>> expected = {{kBackground, kInk, kBackground},
                                                         {kInk, kBackground, kInk}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(dc_, 2 + x, 3 + y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(GetPixel(dc_, 1, 3), kBackground);
    // The plain draw copies the key colour too.
    picture.Draw(dc_, 0, 0);
    EXPECT_EQ(GetPixel(dc_, 0, 0), kKey);
}

TEST_F(PictureTest, CentredDrawIgnoresTheRectanglesOriginAndNeverGoesNegative) {
    CTransBmp picture;
    std::vector<std::vector<COLORREF>> rows(4, std::vector<COLORREF>(4, kInk));
    rows[0][0] = kKey;
    picture.Attach(make_picture(rows));
    const RECT narrow{5, 5, 8, 15};  // 3 wide, 10 high: x raised to 0, y = (10 - 4) / 2 = 3
    picture.DrawTransCentred(dc_, &narrow);
    EXPECT_EQ(GetPixel(dc_, 0, 3), kBackground);  // the key pixel
    EXPECT_EQ(GetPixel(dc_, 1, 3), kInk);
    EXPECT_EQ(GetPixel(dc_, 0, 2), kBackground);
    // The last picture pixel: 4 by 4 from (0, 3) ends at (3, 6). Had the rectangle's origin
    // counted, the picture would begin at (5, 8).
    EXPECT_EQ(GetPixel(dc_, 3, 6), kInk);
    EXPECT_EQ(GetPixel(dc_, 4, 6), kBackground);
}

TEST_F(PictureTest, EmptyPictureHasNoSize) {
    CTransBmp picture;
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
}

TEST_F(PictureTest, MirroredBitmapIsANewLeftRightCopy) {
    // Three different colours in a row make the flip visible: x goes to 2 - x, so the ends swap
    // and the ink stays.
    HBITMAP source = make_picture({{kKey, kInk, kBackground}});
    HBITMAP mirrored = MirrorBitmap(source);
    ASSERT_NE(mirrored, nullptr);
    ASSERT_NE(mirrored, source);
    HDC dc = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(dc, mirrored);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBackground);
    EXPECT_EQ(GetPixel(dc, 1, 0), kInk);
    EXPECT_EQ(GetPixel(dc, 2, 0), kKey);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mirrored);
    DeleteObject(source);
    EXPECT_EQ(MirrorBitmap(nullptr), nullptr);
    EXPECT_EQ(MirrorIcon(nullptr), nullptr);
}

}  // namespace
