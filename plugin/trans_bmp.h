// A bitmap that draws itself plainly, or with the colour of its pixel (0, 0) transparent.
#pragma once

#include "fw/gdi.h"

class CTransBmp : public CBitmap {
public:
    CTransBmp() = default;
    ~CTransBmp() override;

    // The picture's size, read from the bitmap while either is still 0.
    int GetWidth();
    int GetHeight();
    // Makes the mask: white where the picture has the colour of its pixel (0, 0), else black.
    void CreateMask(HDC dc);
    void Draw(HDC dc, int x, int y);
    void DrawTrans(HDC dc, int x, int y);
    // Draws transparently, centred in a rectangle whose origin is taken as (0, 0).
    void DrawTransCentred(HDC dc, const RECT* rect);
    void Draw(CDC* dc, int x, int y) { Draw(handle_of(dc), x, y); }
    void DrawTrans(CDC* dc, int x, int y) { DrawTrans(handle_of(dc), x, y); }
    void DrawTransCentred(CDC* dc, const RECT* rect) { DrawTransCentred(handle_of(dc), rect); }

private:
    static HDC handle_of(CDC* dc) { return dc != nullptr ? dc->GetSafeHdc() : nullptr; }
    void read_size();

    int width_ = 0;
    int height_ = 0;
    HBITMAP mask_ = nullptr;
};
