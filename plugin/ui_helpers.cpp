// The message box of every tool, splitting lists and mirroring pictures.
#include "plugin/ui_helpers.h"

#include "fw/app.h"
#include "fw/wnd.h"
#include "plugin/trans_bmp.h"
#include "res/resource.h"
#include "win/comdlg32/print_dialog.h"
#include "win/kernel32/global_memory.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/text.h"
#include "win/user32/message_box.h"
#include "win/user32/window.h"

namespace {

// A string of the resource module, else of the library itself; empty when neither has it.
CString load_from_resource_chain(UINT id) {
    char text[1024] = "";
    // The second lookup runs only when the first finds nothing and the two modules differ. If both
    // fail, the buffer keeps its initial empty string.
    if (LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) == 0 &&
        AfxGetResourceHandle() != AfxGetInstanceHandle())
        LoadStringA(AfxGetInstanceHandle(), id, text, sizeof text);
    return text;
}

}  // namespace

int ShowMessage(CWnd* owner, const char* text, const char* caption, UINT type) {
    // The resource string is looked up afresh for each box, and the reading-order flags are added
    // to whatever buttons and icon the caller chose.
    if (load_from_resource_chain(IDS_READING_ORDER).CompareNoCase("RTOL") == 0)
        type |= MB_RTLREADING | MB_RIGHT;
    if (caption == nullptr) caption = AfxGetAppName();
    HWND owner_window = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    // An owner object whose window does not exist falls back to the main window just as a null
    // owner does.
    if (owner_window == nullptr) {
        CWinThread* thread = AfxGetThread();
        CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
        if (main != nullptr) owner_window = main->GetSafeHwnd();
    }
    return MessageBoxA(owner_window, text, caption, type);
}

int ShowMessage(CWnd* owner, UINT textId, const char* caption, UINT type) {
    // The temporary string lives until the whole return expression is done, so its text stays
    // valid while the box is open.
    return ShowMessage(owner, load_from_resource_chain(textId), caption, type);
}

int SplitString(CString text, CStringArray* out, CString delimiter, bool removeSpaces) {
    if (out != nullptr) out->RemoveAll();
    // Blanks go before the empty test, so a text of blanks alone gives 0 parts. The delimiter is
    // not stripped: with a blank as delimiter nothing is left to cut at, and the text comes back
    // as one part.
    if (removeSpaces) text.Remove(' ');
    if (delimiter.IsEmpty() || text.IsEmpty() || out == nullptr) return 0;
    int parts = 0;
    // Each round takes one part off the front. With "," as delimiter, "a,,b," gives "a", "" and
    // "b"; the text is then empty, so the loop ends with 3 and adds nothing for the trailing
    // delimiter.
    while (!text.IsEmpty()) {
        const int position = text.Find(delimiter);
        if (position < 0) {
            out->Add(text);
            ++parts;
            break;
        }
        out->Add(text.Left(position));
        ++parts;
        // Only the delimiter's first character is passed over; every caller passes one.
        const int next = position + static_cast<int>(win::mb_char_length(text.str(),
                                                                          static_cast<std::size_t>(position)));
        text = text.Mid(next);
    }
    return parts;
}

HBITMAP MirrorBitmap(HBITMAP source) {
    BITMAP size{};
    if (source == nullptr || GetObject(source, sizeof size, &size) == 0) return nullptr;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return nullptr;
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // Compatible with the screen, not with the new memory DC: that one still holds its default
    // monochrome bitmap and would yield a black-and-white copy.
    HBITMAP mirrored = CreateCompatibleBitmap(screen, size.bmWidth, size.bmHeight);
    if (from != nullptr && to != nullptr && mirrored != nullptr) {
        HGDIOBJ old_from = SelectObject(from, source);
        HGDIOBJ old_to = SelectObject(to, mirrored);
        // Only the target counts x from its right edge, so the copy puts the source's column 0
        // into the last column. Giving both DCs this layout would cancel the mirroring.
        SetLayout(to, LAYOUT_RTL);
        BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
        // Both bitmaps must leave their DCs before these are deleted, since a bitmap can be
        // selected into only one DC at a time and the caller goes on using both.
        SelectObject(from, old_from);
        SelectObject(to, old_to);
    }
    if (from != nullptr) DeleteDC(from);
    if (to != nullptr) DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return mirrored;
}

HICON MirrorIcon(HICON icon) {
    ICONINFO parts{};
    BITMAP size{};
    if (icon == nullptr || !GetIconInfo(icon, &parts)) return nullptr;
    const bool sized = parts.hbmColor != nullptr &&
                       GetObject(parts.hbmColor, sizeof size, &size) != 0;
    // GetIconInfo hands out copies of the icon's bitmaps that the caller must delete. Only the
    // size was needed, so they go before the early return; an icon without a colour bitmap ends
    // there with null.
    if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
    if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
    if (!sized) return nullptr;

    HDC screen = GetDC(nullptr);
    HDC image_dc = CreateCompatibleDC(screen);
    HDC mask_dc = CreateCompatibleDC(screen);
    HBITMAP image = CreateCompatibleBitmap(screen, size.bmWidth, size.bmHeight);
    HBITMAP mask = CreateBitmap(size.bmWidth, size.bmHeight, 1, 1, nullptr);
    HICON mirrored = nullptr;
    if (image_dc != nullptr && mask_dc != nullptr && image != nullptr && mask != nullptr) {
        // Image and mask need the same layout, or the transparent area would no longer match the
        // picture.
        SetLayout(image_dc, LAYOUT_RTL);
        SetLayout(mask_dc, LAYOUT_RTL);
        HGDIOBJ old_image = SelectObject(image_dc, image);
        HGDIOBJ old_mask = SelectObject(mask_dc, mask);
        DrawIconEx(image_dc, 0, 0, icon, size.bmWidth, size.bmHeight, 0, nullptr, DI_IMAGE);
        DrawIconEx(mask_dc, 0, 0, icon, size.bmWidth, size.bmHeight, 0, nullptr, DI_MASK);
        SelectObject(image_dc, old_image);
        SelectObject(mask_dc, old_mask);
        ICONINFO made{};
        made.fIcon = TRUE;
        made.hbmColor = image;
        made.hbmMask = mask;
        // CreateIconIndirect copies both bitmaps, so the originals are deleted below whether or
        // not it succeeds. The caller destroys the icon.
        mirrored = CreateIconIndirect(&made);
    }
    if (image != nullptr) DeleteObject(image);
    if (mask != nullptr) DeleteObject(mask);
    if (image_dc != nullptr) DeleteDC(image_dc);
    if (mask_dc != nullptr) DeleteDC(mask_dc);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return mirrored;
}

RECT PrintImagePlacement(int pageWidth, int pageHeight, int width, int height) {
    // 64-bit products: a page and a window of a few thousand pixels overflow 32 bits.
    const long long H = pageWidth, V = pageHeight, w = width, h = height;
    long long x = 0, y = 0, imageWidth = 0, imageHeight = 0;
    // Compares h / w with V / H without dividing; when true, the width is the limiting side. A
    // page of 4800 x 6400 and an image of 800 x 600 give 2880000 < 5120000, so x = 600, the width
    // is 3600, the height 2700 and y = 1850. Equal proportions take the other branch. Both image
    // sides must be positive.
    if (H * h < V * w) {
        x = H / 8;
        imageWidth = 6 * x;
        imageHeight = (h * imageWidth) / w;
        y = (V - imageHeight) / 2;
    } else {
        y = V / 8;
        imageHeight = 6 * y;
        imageWidth = (w * imageHeight) / h;
        x = (H - imageWidth) / 2;
    }
    return RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + imageWidth),
                static_cast<LONG>(y + imageHeight)};
}

void PrintWindowImage(HWND window, const char* docName) {
    if (window == nullptr) return;
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDC | PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION |
                   PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIES;
    // Zero means the dialog was cancelled or failed, and printing ends here.
    if (!PrintDlgA(&dialog)) return;
    // The settings and names the dialog answers in blocks of its own are ours to free.
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    if (dialog.hDC == nullptr) return;
    HDC printer = dialog.hDC;
    HCURSOR before = SetCursor(LoadCursorA(nullptr, IDC_WAIT));

    // The DC of the whole window, frame included, matches the size from GetWindowRect and the
    // non-client part requested from WM_PRINT.
    HDC window_dc = GetWindowDC(window);
    RECT frame{};
    GetWindowRect(window, &frame);
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    // A window without an area has no image to print (and would divide by zero).
    HDC memory = w > 0 && h > 0 && window_dc != nullptr ? CreateCompatibleDC(window_dc) : nullptr;
    HBITMAP image = memory != nullptr ? CreateCompatibleBitmap(window_dc, w, h) : nullptr;
    if (image != nullptr) {
        HGDIOBJ old = SelectObject(memory, image);
        // SendMessageA returns only after the window has handled the message, so the picture is
        // drawn before it is stretched onto the page.
        SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(memory),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        DOCINFOA document{};
        document.cbSize = sizeof document;
        document.lpszDocName = docName;
        // EndDoc and EndPage are called only for a document and a page that did start.
        if (StartDocA(printer, &document) > 0) {
            if (StartPage(printer) > 0) {
                const RECT place = PrintImagePlacement(GetDeviceCaps(printer, HORZRES),
                                                       GetDeviceCaps(printer, VERTRES), w, h);
                StretchBlt(printer, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, memory, 0, 0, w, h, SRCCOPY);
                EndPage(printer);
            }
            EndDoc(printer);
        }
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
        DeleteObject(image);
    }
    if (memory != nullptr) DeleteDC(memory);
    if (window_dc != nullptr) ReleaseDC(window, window_dc);
    SetCursor(before);
    DeleteDC(printer);
}

void DrawItemBitmap(DRAWITEMSTRUCT* item, HBITMAP bitmap) {
    if (item == nullptr || bitmap == nullptr) return;
    HDC memory = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Only the size of the rectangle is used. The bitmap is not scaled, so a larger one is cut off
    // at the right and bottom.
    const RECT& r = item->rcItem;
    BitBlt(item->hDC, 0, 0, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void DrawItemBitmapTrans(DRAWITEMSTRUCT* item, HBITMAP bitmap) {
    if (item == nullptr) return;
    CTransBmp picture;
    picture.Attach(bitmap);
    picture.DrawTransCentred(item->hDC, &item->rcItem);
    // Gives the handle back before the local object is destroyed, so the bitmap remains the
    // caller's.
    picture.Detach();
}
