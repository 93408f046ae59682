// The drawing paths a dialog's paint and a printed page go through: copies with the monochrome
// rules, the transparent draw of a picture, text, and a metafile played onto a printer-sized page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "win/gdi32/emf.h"
#include "win/gdi32/gdi.h"

namespace {

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;
    Canvas(int w, int h, UINT bits = 32) : bitmap(CreateBitmap(w, h, 1, bits, nullptr)), previous(SelectObject(dc, bitmap)) {}
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void BM_CopyColour(benchmark::State& state) {
    Canvas source(256, 256), dest(256, 256);
    for (auto _ : state) BitBlt(dest.dc, 0, 0, 256, 256, source.dc, 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_CopyColour);

// The reference for the copy: memcpy of the same bytes, a row at a time, between two buffers of
// the same size (one memcpy of the whole block is slower on some machines, not faster).
void BM_CopyColourReferenceMemcpy(benchmark::State& state) {
    std::vector<std::uint32_t> source(256 * 256, 0x00336699), dest(256 * 256);
    for (auto _ : state) {
        for (std::size_t row = 0; row < 256; ++row)
            std::memcpy(dest.data() + row * 256, source.data() + row * 256, 256 * sizeof source[0]);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_CopyColourReferenceMemcpy);

// Mask from the corner colour, then invert, and, invert over a copy of the background.
void BM_TransparentPicture(benchmark::State& state) {
    Canvas picture(64, 64), mask(64, 64, 1), work(64, 64), screen(640, 480);
    for (auto _ : state) {
        SetBkColor(picture.dc, GetPixel(picture.dc, 0, 0));
        BitBlt(mask.dc, 0, 0, 64, 64, picture.dc, 0, 0, SRCCOPY);
        BitBlt(work.dc, 0, 0, 64, 64, screen.dc, 100, 100, SRCCOPY);
        BitBlt(work.dc, 0, 0, 64, 64, picture.dc, 0, 0, SRCINVERT);
        BitBlt(work.dc, 0, 0, 64, 64, mask.dc, 0, 0, SRCAND);
        BitBlt(work.dc, 0, 0, 64, 64, picture.dc, 0, 0, SRCINVERT);
        BitBlt(screen.dc, 100, 100, 64, 64, work.dc, 0, 0, SRCCOPY);
    }
}
BENCHMARK(BM_TransparentPicture);

void BM_DrawTextParagraph(benchmark::State& state) {
    Canvas canvas(400, 200);
    const char text[] = "Make sure the printer is on and has paper. Press Print to print the "
                        "alignment page, then pick the best row of each group.";
    for (auto _ : state) {
        RECT r{10, 10, 390, 190};
        DrawTextA(canvas.dc, text, -1, &r, DT_WORDBREAK);
    }
}
BENCHMARK(BM_DrawTextParagraph);

// A page of a 150 dots-per-inch printer, with a stretched picture, a frame and a line of text.
void BM_PlayMetafileOnAPage(benchmark::State& state) {
    std::vector<BYTE> bytes(sizeof(ENHMETAHEADER));
    ENHMETAHEADER h{};
    h.iType = EMR_HEADER;
    h.nSize = sizeof h;
    h.rclFrame = RECTL{0, 0, 21000, 29700};
    h.dSignature = ENHMETA_SIGNATURE;
    h.nHandles = 2;
    h.szlDevice = SIZEL{1240, 1754};
    h.szlMillimeters = SIZEL{210, 297};
    auto add = [&](std::vector<DWORD> fields) {
        for (DWORD f : fields) {
            const BYTE* p = reinterpret_cast<const BYTE*>(&f);
            bytes.insert(bytes.end(), p, p + 4);
        }
    };
    // A 2 x 2 picture over the top half, a rectangle, text, the end.
    add({EMR_STRETCHDIBITS, 8 + 72 + 40 + 16, 0, 0, 1240, 877, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16,
         DIB_RGB_COLORS, SRCCOPY, 1240, 877});
    add({40, 2, 2, 0x00180001, 0, 16, 0, 0, 0, 0});
    add({0x0000FF00, 0x00FF0000, 0x000000FF, 0x00FFFFFF});
    add({EMR_CREATEBRUSHINDIRECT, 24, 1, BS_SOLID, 0x00C0C0C0, 0});
    add({EMR_SELECTOBJECT, 12, 1});
    add({EMR_RECTANGLE, 24, 100, 950, 1140, 1650});
    add({EMR_EXTTEXTOUTA, 8 + 68 + 4, 0, 0, 0, 0, 1, 0, 0, 200, 1000, 4, 76, 0, 0, 0, 0, 0, 0, 0x54534554});
    add({EMR_EOF, 20, 0, 16, 20});
    h.nBytes = static_cast<DWORD>(bytes.size());
    h.nRecords = 7;
    std::memcpy(bytes.data(), &h, sizeof h);
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    Canvas page(1240, 1754, 24);
    const RECT target{0, 0, 1240, 1754};
    for (auto _ : state) PlayEnhMetaFile(page.dc, emf, &target);
    DeleteEnhMetaFile(emf);
}
BENCHMARK(BM_PlayMetafileOnAPage)->Unit(benchmark::kMillisecond);

}  // namespace
