// Icons: made from bitmaps, described, drawn through their mask, mirrored.
#include <gtest/gtest.h>

#include "platform/gdi_canvas.h"
#include "win/gdi32/gdi.h"
#include "win/user32/icon.h"

namespace {

using namespace gdi_test;

const std::vector<std::pair<char, COLORREF>> legend = {
    {'r', red}, {'b', blue}, {'g', green}, {'.', white}, {'#', black}};

// A 3 x 2 icon: red and blue where the mask is black, transparent where it is white.
struct TestIcon {
    Canvas color{3, 2};
    Canvas mask{3, 2, 1};
    HICON icon = nullptr;
    TestIcon() {
        color.paint({"rb#", "#rr"}, legend);
        mask.paint({"..#", "#.."}, {{'.', black}, {'#', white}});
        ICONINFO info{TRUE, 0, 0, mask.bitmap(), color.bitmap()};
        icon = CreateIconIndirect(&info);
    }
    ~TestIcon() { DestroyIcon(icon); }
};

TEST(Icons, DrawShowsThePictureWhereTheMaskIsBlack) {
    TestIcon t;
    ASSERT_NE(t.icon, nullptr);
    Canvas screen(4, 3);
    screen.fill(green);
    ASSERT_TRUE(DrawIconEx(screen.dc(), 1, 1, t.icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(screen.picture(legend), (std::vector<std::string>{"gggg", "grbg", "ggrr"}));
}

TEST(Icons, InfoGivesCopiesTheCallerOwns) {
    TestIcon t;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(t.icon, &info));
    EXPECT_TRUE(info.fIcon);
    ASSERT_NE(info.hbmColor, nullptr);
    EXPECT_NE(info.hbmColor, t.color.bitmap());
    BITMAP color{}, mask{};
    GetObjectA(info.hbmColor, sizeof color, &color);
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(color.bmWidth, 3);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    EXPECT_FALSE(DeleteObject(t.icon));  // an icon is destroyed, not deleted
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
}

// The mirror of an icon: its image and its mask drawn alone into right-to-left contexts, then
// made into a new icon.
TEST(Icons, ImageAndMaskDrawnAloneMakeAMirroredIcon) {
    TestIcon t;
    Canvas image(3, 2), mask(3, 2, 1);
    SetLayout(image.dc(), LAYOUT_RTL);
    SetLayout(mask.dc(), LAYOUT_RTL);
    ASSERT_TRUE(DrawIconEx(image.dc(), 0, 0, t.icon, 3, 2, 0, nullptr, DI_IMAGE));
    ASSERT_TRUE(DrawIconEx(mask.dc(), 0, 0, t.icon, 3, 2, 0, nullptr, DI_MASK));
    SetLayout(image.dc(), 0);
    SetLayout(mask.dc(), 0);
    EXPECT_EQ(image.picture(legend), (std::vector<std::string>{"#br", "rr#"}));
    EXPECT_EQ(mask.picture(legend), (std::vector<std::string>{".##", "##."}));

    ICONINFO info{TRUE, 0, 0, mask.bitmap(), image.bitmap()};
    HICON mirrored = CreateIconIndirect(&info);
    Canvas screen(3, 2);
    screen.fill(green);
    DrawIconEx(screen.dc(), 0, 0, mirrored, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(screen.picture(legend), (std::vector<std::string>{"gbr", "rrg"}));
    DestroyIcon(mirrored);
}

}  // namespace
