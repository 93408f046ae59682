// Writes enhanced metafiles with an independent metafile writer (Debian's libEMF), so that the
// platform's metafile reader is tested against files it did not write itself. This program
// never links the platform library: both export the same Windows names. (The writer records no
// pictures, so the picture records are tested with metafiles the tests build byte by byte.)
//
// Usage: emf_fixture_writer <folder>   writes <folder>/shapes.emf and <folder>/text.emf
#include <libEMF/emf.h>

#include <cstdio>
#include <string>

namespace {

// 100 mm square frame, in 0.01 mm.
const RECT frame = {0, 0, 10000, 10000};

// Pixels per 100 mm of the writer's reference device.
int frame_pixels(HDC dc) { return GetDeviceCaps(dc, HORZRES) * 100 / GetDeviceCaps(dc, HORZSIZE); }

bool write_shapes(const std::string& path) {
    HDC dc = CreateEnhMetaFileA(0, path.c_str(), &frame, "fixture\0shapes\0");
    if (!dc) return false;
    const int w = frame_pixels(dc);
    // Left half: a red rectangle with a black frame.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old_brush = SelectObject(dc, red);
    Rectangle(dc, 0, 0, w / 2, w);
    SelectObject(dc, old_brush);
    DeleteObject(red);
    // A blue line across the right half at three quarters down, two pixels wide.
    HPEN blue = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    HGDIOBJ old_pen = SelectObject(dc, blue);
    MoveToEx(dc, w / 2, w * 3 / 4, nullptr);
    LineTo(dc, w, w * 3 / 4);
    SelectObject(dc, old_pen);
    DeleteObject(blue);
    // A green polyline down the right edge region.
    HPEN green = CreatePen(PS_SOLID, 2, RGB(0, 255, 0));
    SelectObject(dc, green);
    POINT points[] = {{w * 5 / 8, w / 2}, {w * 7 / 8, w / 2}, {w * 7 / 8, w * 5 / 8}};
    Polyline(dc, points, 3);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(green);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return false;
    DeleteEnhMetaFile(emf);
    return true;
}

bool write_text(const std::string& path) {
    HDC dc = CreateEnhMetaFileA(0, path.c_str(), &frame, "fixture\0text\0");
    if (!dc) return false;
    const int w = frame_pixels(dc);
    HFONT font = CreateFontA(-w / 10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old_font = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, w / 10, w / 10, "HELLO", 5);
    SelectObject(dc, old_font);
    DeleteObject(font);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return false;
    DeleteEnhMetaFile(emf);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: emf_fixture_writer <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!write_shapes(folder + "/shapes.emf") || !write_text(folder + "/text.emf")) {
        std::fprintf(stderr, "emf_fixture_writer: could not write the metafiles in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
