// Metafile bytes from print-data modules: validated, described and played into a small page.
#include <cstddef>
#include <cstdint>

#include "win/gdi32/emf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(size), data);
    // Bytes refused as a metafile give no handle, so there is nothing to play or delete.
    if (!h) return 0;
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(h, sizeof header, &header);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP page = CreateBitmap(24, 24, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, page);
    const RECT target{0, 0, 24, 24};
    PlayEnhMetaFile(dc, h, &target);
    // The page must leave the device context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(page);
    DeleteDC(dc);
    DeleteEnhMetaFile(h);
    return 0;
}
