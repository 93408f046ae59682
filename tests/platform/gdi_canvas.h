// A memory context holding a bitmap of its own, for tests that draw and read pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/gdi32/gdi.h"

namespace gdi_test {

class Canvas {
public:
    Canvas(int width, int height, int bits = 32) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(width, height, 1, static_cast<UINT>(bits), nullptr);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void fill(COLORREF color) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) SetPixel(dc_, x, y, color);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Rows of characters, one per pixel: the character of `legend` whose colour the pixel has
    // ('?' for any other colour).
    std::vector<std::string> picture(const std::vector<std::pair<char, COLORREF>>& legend) const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                char c = '?';
                for (const auto& [mark, color] : legend)
                    if (at(x, y) == color) c = mark;
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Draws rows of characters, one per pixel, with the colours of `legend`.
    void paint(const std::vector<std::string>& rows, const std::vector<std::pair<char, COLORREF>>& legend) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
                for (const auto& [mark, color] : legend)
                    if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == mark)
                        SetPixel(dc_, x, y, color);
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

inline constexpr COLORREF white = RGB(255, 255, 255);
inline constexpr COLORREF black = RGB(0, 0, 0);
inline constexpr COLORREF red = RGB(255, 0, 0);
inline constexpr COLORREF green = RGB(0, 255, 0);
inline constexpr COLORREF blue = RGB(0, 0, 255);
inline constexpr COLORREF magenta = RGB(255, 0, 255);

}  // namespace gdi_test
