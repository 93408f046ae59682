// Helpers that the pages, the dialog base and every tool share: the message box all messages go
// through, the splitter of the configuration's lists, mirroring of pictures for right-to-left
// layouts, printing a window's image, and drawing bitmaps into owner-drawn items.
#pragma once

#include "fw/array.h"
#include "fw/string.h"
#include "win/gdi32/gdi.h"
#include "win/types.h"
#include "win/user32/icon.h"
#include "win/user32/window_messages.h"

class CWnd;

// Shows a message box and answers the button pressed. Boxes read right to left when string 2222
// of the resource chain is "RTOL" in any case; a null caption is the application's name; with no
// owner the box belongs to the thread's main window, if it has one.
int ShowMessage(CWnd* owner, const char* text, const char* caption, UINT type);
// The same with a text of the resource chain (empty when missing).
int ShowMessage(CWnd* owner, UINT textId, const char* caption, UINT type);

// Cuts `text` at `delimiter` into `out` (emptied first); with `removeSpaces` every blank is
// removed first. Inner and leading empty parts are kept, nothing follows a trailing delimiter.
// Answers the number of parts; 0 for an empty text or delimiter, or no list.
int SplitString(CString text, CStringArray* out, CString delimiter, bool removeSpaces);

// A new, left-right mirrored copy of a bitmap (the caller owns both), or null.
HBITMAP MirrorBitmap(HBITMAP source);
// A new, left-right mirrored copy of an icon, or null.
HICON MirrorIcon(HICON icon);

// Where a window's image of width x height lands on a page of H x V pixels: three quarters of the
// limiting side, an eighth as margin, centred on the other side.
RECT PrintImagePlacement(int pageWidth, int pageHeight, int width, int height);
// Lets the user choose a printer and prints the window's whole image on one page.
void PrintWindowImage(HWND window, const char* docName);

// Copies a bitmap into an owner-drawn item at (0, 0), in the size of the item's rectangle.
void DrawItemBitmap(DRAWITEMSTRUCT* item, HBITMAP bitmap);
// Draws a bitmap transparently, centred in the item; the caller keeps the bitmap.
void DrawItemBitmapTrans(DRAWITEMSTRUCT* item, HBITMAP bitmap);
