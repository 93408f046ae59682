// Transparent and plain drawing of a bitmap.
#include "plugin/trans_bmp.h"

CTransBmp::~CTransBmp() {
    if (mask_ != nullptr) ::DeleteObject(mask_);
}

void CTransBmp::read_size() {
    // The size is measured once and kept. While either side is 0 the next call asks GDI again, so
    // a bitmap loaded after an early call is still measured.
    if (width_ != 0 && height_ != 0) return;
    BITMAP info{};
    if (m_hObject == nullptr || ::GetObject(m_hObject, sizeof info, &info) == 0) {
        width_ = height_ = 0;
        return;
    }
    width_ = info.bmWidth;
    height_ = info.bmHeight;
}

int CTransBmp::GetWidth() {
    read_size();
    return width_;
}

int CTransBmp::GetHeight() {
    read_size();
    return height_;
}

void CTransBmp::CreateMask(HDC dc) {
    if (mask_ != nullptr) {
        ::DeleteObject(mask_);
        mask_ = nullptr;
    }
    HDC mask_dc = CreateCompatibleDC(dc);
    HDC picture_dc = CreateCompatibleDC(dc);
    mask_ = ::CreateBitmap(GetWidth(), GetHeight(), 1, 1, nullptr);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask_);
    HGDIOBJ old_picture = SelectObject(picture_dc, m_hObject);
    // A blit from colour to monochrome turns pixels of the source's background colour white and
    // the others black. The top left pixel thus names the transparent colour for the whole
    // picture.
    SetBkColor(picture_dc, GetPixel(picture_dc, 0, 0));
    BitBlt(mask_dc, 0, 0, GetWidth(), GetHeight(), picture_dc, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so both are released here for the
    // drawing methods to select.
    SelectObject(mask_dc, old_mask);
    SelectObject(picture_dc, old_picture);
    DeleteDC(mask_dc);
    DeleteDC(picture_dc);
}

void CTransBmp::Draw(HDC dc, int x, int y) {
    HDC picture_dc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(picture_dc, m_hObject);
    BitBlt(dc, x, y, GetWidth(), GetHeight(), picture_dc, 0, 0, SRCCOPY);
    SelectObject(picture_dc, old);
    DeleteDC(picture_dc);
}

void CTransBmp::DrawTrans(HDC dc, int x, int y) {
    if (mask_ == nullptr) CreateMask(dc);
    const int w = GetWidth();
    const int h = GetHeight();
    HDC work_dc = CreateCompatibleDC(dc);
    HBITMAP work = ::CreateBitmap(w, h, static_cast<UINT>(GetDeviceCaps(dc, PLANES)),
                                  static_cast<UINT>(GetDeviceCaps(dc, BITSPIXEL)), nullptr);
    HGDIOBJ old_work = SelectObject(work_dc, work);
    // Starting from a copy of the target lets the steps below run off screen; the target changes
    // once, in the last blit.
    BitBlt(work_dc, 0, 0, w, h, dc, x, y, SRCCOPY);

    HDC picture_dc = CreateCompatibleDC(dc);
    HDC mask_dc = CreateCompatibleDC(dc);
    HGDIOBJ old_picture = SelectObject(picture_dc, m_hObject);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask_);
    // When the monochrome mask is blitted to a colour DC, its white pixels take this background
    // colour and its black ones the text colour, black by default.
    SetBkColor(work_dc, RGB(255, 255, 255));
    // Where the mask is white the background survives the two inversions; elsewhere the
    // background is cleared and the picture shows.
    BitBlt(work_dc, 0, 0, w, h, picture_dc, 0, 0, SRCINVERT);
    // With background 0x0F and picture 0x3C, the first inversion gives 0x33. White mask: 0x33
    // stays and the second inversion gives 0x0F again. Black mask: 0 becomes 0x3C.
    BitBlt(work_dc, 0, 0, w, h, mask_dc, 0, 0, SRCAND);
    BitBlt(work_dc, 0, 0, w, h, picture_dc, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, w, h, work_dc, 0, 0, SRCCOPY);

    // GDI does not delete a bitmap that is still selected, so the old objects go back before
    // anything is destroyed.
    SelectObject(work_dc, old_work);
    SelectObject(picture_dc, old_picture);
    SelectObject(mask_dc, old_mask);
    ::DeleteObject(work);
    DeleteDC(work_dc);
    DeleteDC(picture_dc);
    DeleteDC(mask_dc);
}

void CTransBmp::DrawTransCentred(HDC dc, const RECT* rect) {
    if (mask_ == nullptr) CreateMask(dc);
    int x = (rect->right - rect->left - GetWidth()) / 2;
    int y = (rect->bottom - rect->top - GetHeight()) / 2;
    // In a width of 100, a picture 40 wide starts at 30; one 120 wide would start at -10 and is
    // put at 0, keeping its left edge visible.
    DrawTrans(dc, x < 0 ? 0 : x, y < 0 ? 0 : y);
}
