// Image lists: copies of pictures of one size, kept by index and drawn on request.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "win/comctl32/common_controls.h"
#include "win/comctl32/handle_table.h"
#include "win/error.h"
#include "win/gdi32/gdi.h"

namespace win::ui {

namespace {

// Keeps equally sized bitmaps behind a handle and copies them to a device context by index.
// ImageList_Create registers an empty list in the machine's handle table, ImageList_Add appends
// copies cut from a caller's bitmap, and ImageList_Draw blits one of them. The list owns its
// copies until ImageList_Destroy deletes them; the caller keeps the bitmap it passed in.
struct ImageList {
    int width = 0;
    int height = 0;
    COLORREF background = CLR_NONE;
    std::vector<HBITMAP> images;
};

// The machine's image lists by handle.
using ImageLists = HandleTable<HIMAGELIST, ImageList, 0x30010>;

ImageLists& image_lists() { return machine::current().part<ImageLists>(); }

std::shared_ptr<ImageList> find_or_fail(HIMAGELIST handle) {
    auto list = image_lists().find(handle);
    if (!list) SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

}  // namespace

}  // namespace win::ui

using win::ui::find_or_fail;
using win::ui::image_lists;

HIMAGELIST ImageList_Create(int width, int height, UINT, int, int) {
    // ImageList_Add divides by the width, so a list of zero width must not come into being.
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<win::ui::ImageList>();
    list->width = width;
    list->height = height;
    return image_lists().add(std::move(list));
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    // Taking the list out of the table first makes the handle unknown to later calls before its
    // bitmaps are deleted.
    auto list = image_lists().take(handle);
    if (!list) return FALSE;
    for (HBITMAP image : list->images) DeleteObject(image);
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP) {
    auto list = find_or_fail(handle);
    BITMAP picture{};
    if (!list || !image || !GetObjectA(image, sizeof picture, &picture)) return -1;
    const HDC screen = GetDC(nullptr);
    const HDC source = CreateCompatibleDC(screen);
    const HDC target = CreateCompatibleDC(screen);
    const HGDIOBJ old_source = SelectObject(source, image);
    int first = -1;
    if (old_source) {
        // A picture wider than the list's size holds several images side by side.
        const int count = std::max(1, static_cast<int>(picture.bmWidth) / list->width);
        // With a list width of 16, a picture 50 wide gives 50 / 16 = 3 images, cut at 0, 16 and
        // 32; the last 2 columns are dropped.
        for (int i = 0; i < count; ++i) {
            // Made from the screen's context, because a new memory context holds a monochrome
            // bitmap and would give a monochrome copy.
            const HBITMAP copy = CreateCompatibleBitmap(screen, list->width, list->height);
            if (!copy) break;
            const HGDIOBJ old_target = SelectObject(target, copy);
            BitBlt(target, 0, 0, list->width, list->height, source, i * list->width, 0, SRCCOPY);
            // A bitmap can be selected into one context at a time, so the copy is released here
            // for ImageList_Draw to select later.
            SelectObject(target, old_target);
            if (first < 0) first = static_cast<int>(list->images.size());
            list->images.push_back(copy);
        }
        SelectObject(source, old_source);
    }
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);
    // The index of the first new image, or -1 when none was added; if a later copy fails, the
    // earlier ones stay in the list.
    return first;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = find_or_fail(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    auto list = find_or_fail(handle);
    if (!list || !width || !height) return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    auto list = find_or_fail(handle);
    if (!list) return CLR_NONE;
    return std::exchange(list->background, color);
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    auto list = find_or_fail(handle);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT) {
    auto list = find_or_fail(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, list->images[static_cast<std::size_t>(index)]);
    const BOOL drawn = BitBlt(dc, x, y, list->width, list->height, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return drawn;
}
