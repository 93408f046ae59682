// Resources of a module (a loaded library, the main program, or a file opened as data): finding
// them by type and name, their bytes, and strings.
//
// What each type holds (the resource compiler writes these):
//   RT_STRING      blocks of 16 strings (win/resource_table.h); read them with LoadStringA
//   RT_DIALOG      an extended dialog template (win/dialog_template.h)
//   RT_BITMAP      a BMP file without its 14-byte file header: BITMAPINFOHEADER, colour table, bits
//   RT_GROUP_ICON  an icon's directory: the ICO file's ICONDIR and its entries, each entry's last
//                  field the RT_ICON ordinal of its image in place of the image's offset
//   RT_ICON        one image of an icon, as the ICO file holds it
//   RT_HTML, RT_RCDATA and named types ("PCLDATA"): the file's bytes unchanged
#pragma once

#include "win/types.h"

#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_HTML MAKEINTRESOURCEA(23)

// `name` and `type` are MAKEINTRESOURCE(id), "#id" or a name (case ignored). Null module: the
// main program. Fails with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's bytes, valid while the module stays loaded.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Nothing to free: resources live as long as their module (answers FALSE, as on Windows).
BOOL FreeResource(HGLOBAL data);

// String `id` in the system code page, cut to size - 1 bytes (never inside a character) and
// NUL-terminated; answers the bytes stored. A missing string answers 0 and an empty text.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
