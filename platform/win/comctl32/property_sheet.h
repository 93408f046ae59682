// Property-sheet pages: a page made from its description, and the sheet that a host shows its
// pages in (the host makes the page windows through it and destroys them again).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win/user32/window.h"

struct PROPSHEETPAGEA;
using LPFNPSPCALLBACKA = UINT(CALLBACK*)(HWND window, UINT message, PROPSHEETPAGEA* page);

// The page description, second version. dwSize tells which fields a caller filled; bytes a
// caller adds after the structure are kept with the page.
struct PROPSHEETPAGEA {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCSTR pszTemplate;
        const void* pResource;
    };
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKA pfnCallback;
    UINT* pcRefParent;
    LPCSTR pszHeaderTitle;
    LPCSTR pszHeaderSubTitle;
};
using LPPROPSHEETPAGEA = PROPSHEETPAGEA*;
using LPCPROPSHEETPAGEA = const PROPSHEETPAGEA*;

inline constexpr DWORD PROPSHEETPAGEA_V1_SIZE = offsetof(PROPSHEETPAGEA, pszHeaderTitle);
inline constexpr DWORD PROPSHEETPAGEA_V2_SIZE = sizeof(PROPSHEETPAGEA);

inline constexpr DWORD PSP_DEFAULT = 0x00000000;
inline constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
inline constexpr DWORD PSP_USEHICON = 0x00000002;
inline constexpr DWORD PSP_USEICONID = 0x00000004;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr DWORD PSP_RTLREADING = 0x00000010;
inline constexpr DWORD PSP_HASHELP = 0x00000020;
inline constexpr DWORD PSP_USEREFPARENT = 0x00000040;
inline constexpr DWORD PSP_USECALLBACK = 0x00000080;

// A page from its description (copied); null, with ERROR_INVALID_PARAMETER, for a description
// shorter than the first version or without a dialog procedure. A page with PSP_DLGINDIRECT
// is not offered: its template's length is not known.
HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
#define CreatePropertySheetPage CreatePropertySheetPageA

namespace win {

// A host's property sheet: a top-level window with a caption that shows one page at a time,
// as large as its largest page.
class PropertySheet {
  public:
    PropertySheet(HWND owner, const std::string& caption);
    // Destroys the page windows, the sheet window and the pages it holds.
    ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    HWND window() const { return window_; }
    // Adds a page; the sheet destroys it at the end. Answers its index.
    int add_page(HPROPSHEETPAGE page);
    int page_count() const { return static_cast<int>(pages_.size()); }

    // Makes the page's window from the template in the description's module, a child of the
    // sheet window, and sends WM_INITDIALOG to the page's procedure with the sheet's copy of the
    // description (its lParam as the caller set it). Null when the template is missing; the
    // window that is there already when it exists.
    HWND open_page(int index);
    HWND page_window(int index) const;
    // Destroys the page's window; the page can be opened again.
    void close_page(int index);

    // The tab's text: the description's title with PSP_USETITLE (a text or a string id of its
    // module), else the template's caption.
    std::string title(int index) const;
    // The tab's icon: with PSP_USEICONID the icon resource of the description's module, with
    // PSP_USEHICON the icon given, else none. The sheet destroys the icons it loaded.
    HICON icon(int index);

  private:
    struct Page {
        HPROPSHEETPAGE handle = nullptr;
        HWND window = nullptr;
        HICON loaded_icon = nullptr;
    };
    HWND window_ = nullptr;
    std::vector<Page> pages_;
};

}  // namespace win
