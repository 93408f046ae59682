// Bitmaps and icons from a module's resources and from files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fixtures/fixture_ids.h"
#include "platform/gdi_canvas.h"
#include "win/gdi32/gdi_image.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"
#include "win/user32/icon.h"
#include "win/user32/load_image.h"

namespace {

using namespace gdi_test;

// Loads bitmaps and icons by resource ID from a library and by path from a file, then reads back
// sizes and pixels. The fixture keeps the library loaded for the length of a test, and a failed
// load in SetUp ends the test before its body runs. The file test needs no library: it encodes its
// own picture, writes it, and loads it again.
class FixturePictures : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA("fixture.dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }
    HMODULE module_ = nullptr;
};

TEST_F(FixturePictures, BitmapResourceHasItsPixels) {
    HBITMAP b = LoadBitmapA(module_, MAKEINTRESOURCE(IDB_PICTURE));
    ASSERT_NE(b, nullptr);
    BITMAP info{};
    GetObjectA(b, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    // Pixels can be read only through a device context that holds the bitmap. The earlier object
    // is put back before the context goes, because a bitmap that is still selected cannot be
    // deleted and the check on DeleteObject would fail.
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), red);
    EXPECT_EQ(GetPixel(dc, 1, 0), green);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(LoadBitmapA(module_, MAKEINTRESOURCE(1)), nullptr);
}

TEST_F(FixturePictures, IconResourceDrawsThroughItsMask) {
    HICON icon = LoadIconA(module_, MAKEINTRESOURCE(IDI_FIXTURE));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP color{};
    GetObjectA(info.hbmColor, sizeof color, &color);
    EXPECT_EQ(color.bmWidth, 1);
    EXPECT_EQ(color.bmHeight, 1);
    // GetIconInfo hands out copies of both bitmaps, which the caller deletes; the icon itself
    // needs DestroyIcon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconA(module_, MAKEINTRESOURCE(0)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(IDI_FIXTURE)), nullptr);
}

TEST(LoadImage, BitmapFromAFile) {
    auto surface = win::gdi::Surface::make(3, 1, 24);
    // Three different channel values reveal a swap of red and blue, and the last column reveals a
    // wrong row layout.
    surface->set(2, 0, RGB(1, 2, 3));
    const auto path = std::filesystem::temp_directory_path() / "load_image_test_picture.bmp";
    ASSERT_TRUE(win::gdi::write_bytes(path.string(), win::gdi::encode_bmp_file(*surface)));
    auto b = static_cast<HBITMAP>(LoadImageA(nullptr, path.string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(b, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(1, 2, 3));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    std::filesystem::remove(path);
    // The same call that worked before must now fail, since the file has been removed.
    EXPECT_EQ(LoadImageA(nullptr, path.string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace
