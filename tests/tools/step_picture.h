// Which picture a step dialog shows, read from the dialog as the screen shows it: the bitmap
// whose pixels, but those of its corner colour, sit centred in the picture control.
#pragma once

#include "fw/gdi.h"
#include "res/tools_resource.h"
#include "window_pixels.h"

namespace tools_test {

// Whether `picture` shows bitmap `id` centred in `place`.
inline bool ShowsBitmap(const WindowPixels& picture, const RECT& place, UINT id) {
    CBitmap bitmap;
    BITMAP size{};
    if (!bitmap.LoadBitmap(id) || bitmap.GetBitmap(&size) == 0) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.GetSafeHandle());
    const COLORREF transparent = GetPixel(dc, 0, 0);
    const int left = place.left + (place.right - place.left - size.bmWidth) / 2;
    const int top = place.top + (place.bottom - place.top - size.bmHeight) / 2;
    bool same = true;
    for (int y = 0; same && y < size.bmHeight; ++y)
        for (int x = 0; same && x < size.bmWidth; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            same = pixel == transparent || picture.at(left + x, top + y) == pixel;
        }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return same;
}

// The step dialog's picture among those the services show: its bitmap id, 0 for a blank picture
// control, -1 for anything else.
inline int ShownPicture(HWND dialog) {
    const WindowPixels picture(dialog);
    const RECT place = picture.place_of(IDC_STEP_PICTURE);
    const COLORREF corner = picture.at(place.left, place.top);
    if (picture.count(place, corner) == (place.right - place.left) * (place.bottom - place.top)) return 0;
    for (UINT id : {IDB_CLEAN_START, IDB_CLEAN_RESULT, IDB_WIRELESS_TEST_PAGE, IDB_CONFIGURATION_PAGE,
                    IDB_PQ_DIAGNOSTIC_PAGE})
        if (ShowsBitmap(picture, place, id)) return static_cast<int>(id);
    return -1;
}

}  // namespace tools_test
