// Printing through a device context: a printer's context made with its settings, and the
// document and pages drawn on it, which the spooler hands to the printer as pictures.
#pragma once

#include "win/gdi32/devmode.h"
#include "win/types.h"

struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFOA = DOCINFOA*;

inline constexpr int SP_ERROR = -1;

// A printer's context ("WINSPOOL" or no driver, the queue name as the device); the settings,
// when given, are a whole DEVMODEA. Drawing lands on the open page's printable area.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* settings);
// A job of the printer's queue: its id, or SP_ERROR. Printing to a file is not offered.
int StartDocA(HDC dc, const DOCINFOA* info);
// A fresh white page; > 0 on success.
int StartPage(HDC dc);
// Ends the page: its picture joins the job; > 0 on success.
int EndPage(HDC dc);
// Ends the document (and a page still open): the printer takes the job.
int EndDoc(HDC dc);
