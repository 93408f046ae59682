// A module file that the configuration names, whatever its bytes: opened as data (nothing of it
// runs), its print data found, loaded and a metafile among it played, its strings read, freed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi32/emf.h"
#include "win/gdi32/gdi.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"
#include "scratch_file.h"

namespace {

// The resource's bytes copied out as a print job takes them, so that a size beyond them shows.
void copy_out(HMODULE module, HRSRC resource) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    if (bytes != nullptr) std::vector<BYTE> job(bytes, bytes + SizeofResource(module, resource));
}

void play(HMODULE module, HRSRC resource) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    if (bytes == nullptr) return;
    HENHMETAFILE metafile = SetEnhMetaFileBits(SizeofResource(module, resource), bytes);
    if (metafile == nullptr) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP page = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, page);
    const RECT target{0, 0, 16, 16};
    PlayEnhMetaFile(dc, metafile, &target);
    SelectObject(dc, old);
    DeleteObject(page);
    DeleteDC(dc);
    DeleteEnhMetaFile(metafile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::write_scratch("printdata.dll", data, size);
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 0;
    for (const WORD id : {7, 9, 1043, 1047, 1114}) {
        for (const char* type : {"PCLDATA", "VRYDATA"})
            if (HRSRC raw = FindResourceA(module, MAKEINTRESOURCEA(id), type)) copy_out(module, raw);
        if (HRSRC picture = FindResourceA(module, MAKEINTRESOURCEA(id), "EMFDATA")) play(module, picture);
    }
    char text[64];
    for (const UINT id : {1u, 9011u, 7594u}) LoadStringA(module, id, text, sizeof text);
    FreeLibrary(module);
    return 0;
}
