// Result pages from print data stored as resources: PCL or VRY data sent to the printer as a raw
// job, or an enhanced metafile played on the printer's device context at its physical size.
#pragma once

#include "win/gdi32/emf.h"
#include "win/types.h"

class AWorkbayHost;

// Prints print data `id` for the host's printer. The data come from the module at `modulePath`
// (opened as data only, never run) when that is given and opens, else from `ownModule`: first as
// "VRYDATA" (when `vry`) or "PCLDATA", sent unchanged as one raw job; when there is none of that
// type, as "EMFDATA", played with PlayEmfOnPrinter. False when neither is there or printing fails.
bool PrintDataResourceFrom(AWorkbayHost* host, const char* section, HMODULE ownModule,
                           const char* modulePath, int id, bool vry);

// Plays a metafile on one page of a document for the host's printer, in the printer's settings
// with the print quality of `section`'s "EMFPrintQuality" (-4 by default) and media type 2, at the
// top left of the printable area in its own physical size. True only when the document and page
// started and the picture played.
bool PlayEmfOnPrinter(AWorkbayHost* host, const char* section, const BYTE* bytes, UINT size,
                      const char* documentName);

// Where a metafile's frame (0.01 mm) lands on a page of `horzRes` x `vertRes` dots measuring
// `horzSize` x `vertSize` mm: from (0, 0), each side to the nearest dot. The sizes must be above 0.
RECT EmfTargetRect(const RECTL& frame, int horzRes, int vertRes, int horzSize, int vertSize);
