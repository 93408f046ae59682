// Property-sheet pages and the host's sheet.
#include "win/comctl32/property_sheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "machine/machine.h"
#include "win/comctl32/handle_table.h"
#include "win/error.h"
#include "win/kernel32/resource.h"
#include "win/user32/controls.h"
#include "win/user32/dialog_manager.h"
#include "win/user32/icon.h"
#include "win/user32/load_image.h"

namespace win {

namespace {

// A page: its copy of the description, with whatever the caller placed after the structure.
class PageDescription {
  public:
    // Reserves room for the whole structure even when dwSize is smaller, so fields the caller left
    // out read as zero. The size is rounded up to whole units: with units of 16 bytes, 100 bytes
    // take 7 units. Pointers inside are copied as pointers, so the texts they lead to must outlive
    // the page.
    explicit PageDescription(const PROPSHEETPAGEA& page)
        : storage_((std::max<std::size_t>(page.dwSize, sizeof(PROPSHEETPAGEA)) +
                    sizeof(std::max_align_t) - 1) /
                   sizeof(std::max_align_t)) {
        std::memcpy(storage_.data(), &page, page.dwSize);
    }
    PROPSHEETPAGEA* get() { return reinterpret_cast<PROPSHEETPAGEA*>(storage_.data()); }

  private:
    // Units of max_align_t align the structure for access through get(). The vector is not resized
    // after construction, so that pointer holds as long as the page does.
    std::vector<std::max_align_t> storage_;
};

// The machine's pages by handle.
using PropertyPages = HandleTable<HPROPSHEETPAGE, PageDescription, 0x40010>;

PropertyPages& property_pages() { return machine::current().part<PropertyPages>(); }

// Pages sit this far inside the sheet's client area.
constexpr int kMargin = 7;

}  // namespace

PropertySheet::PropertySheet(HWND owner, const std::string& caption) {
    // Starts with just the two margins as its size; open_page enlarges it. WS_EX_CONTROLPARENT
    // lets keyboard navigation reach the controls inside a page.
    window_ = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, WC_DIALOGA,
                              caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                              0, 2 * kMargin, 2 * kMargin, owner, nullptr, nullptr, nullptr);
}

PropertySheet::~PropertySheet() {
    // Page windows go before the page descriptions, because each page's procedure was given a
    // pointer to its description and may still use it while its window is destroyed.
    for (int i = 0; i < page_count(); ++i) close_page(i);
    if (window_) DestroyWindow(window_);
    for (auto& page : pages_) {
        if (page.loaded_icon) DestroyIcon(page.loaded_icon);
        DestroyPropertySheetPage(page.handle);
    }
}

int PropertySheet::add_page(HPROPSHEETPAGE page) {
    pages_.push_back(Page{page, nullptr, nullptr});
    return page_count() - 1;
}

HWND PropertySheet::open_page(int index) {
    if (index < 0 || index >= page_count()) return nullptr;
    Page& page = pages_[static_cast<std::size_t>(index)];
    // The window may have been destroyed by other means than close_page, so the stored handle is
    // checked and a dead one is replaced by a new window.
    if (page.window && IsWindow(page.window)) return page.window;
    auto description = property_pages().find(page.handle);
    if (!description) return nullptr;
    PROPSHEETPAGEA* copy = description->get();
    const auto bytes = ui::find_dialog_template(copy->hInstance, copy->pszTemplate);
    if (bytes.empty()) return nullptr;
    page.window = ui::create_dialog(copy->hInstance, bytes, window_, copy->pfnDlgProc,
                                    reinterpret_cast<LPARAM>(copy), ui::DialogShape::page);
    if (!page.window) return nullptr;
    RECT size;
    GetWindowRect(page.window, &size);
    MoveWindow(page.window, kMargin, kMargin, size.right - size.left, size.bottom - size.top, TRUE);
    // The sheet grows to its largest page.
    RECT client;
    GetClientRect(window_, &client);
    // For a first page of 200 by 100 in a client area of 14 by 14, this asks for 214 by 114. A
    // smaller page opened later leaves the size as it is.
    RECT wanted{0, 0, std::max<LONG>(client.right, size.right - size.left + 2 * kMargin),
                std::max<LONG>(client.bottom, size.bottom - size.top + 2 * kMargin)};
    // The wanted size is that of the client area, while SetWindowPos takes the outer size, so
    // caption and frame are added.
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE)));
    SetWindowPos(window_, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(page.window, SW_SHOWNA);
    return page.window;
}

HWND PropertySheet::page_window(int index) const {
    if (index < 0 || index >= page_count()) return nullptr;
    const HWND window = pages_[static_cast<std::size_t>(index)].window;
    return window && IsWindow(window) ? window : nullptr;
}

void PropertySheet::close_page(int index) {
    if (const HWND window = page_window(index)) DestroyWindow(window);
    if (index >= 0 && index < page_count())
        pages_[static_cast<std::size_t>(index)].window = nullptr;
}

std::string PropertySheet::title(int index) const {
    if (index < 0 || index >= page_count()) return {};
    auto description = property_pages().find(pages_[static_cast<std::size_t>(index)].handle);
    if (!description) return {};
    const PROPSHEETPAGEA* copy = description->get();
    // With the flag set but a null title, the template's caption is used as well.
    if ((copy->dwFlags & PSP_USETITLE) && copy->pszTitle) {
        // A pointer value that fits in 16 bits is a string id, not an address, and must not be
        // read as text.
        if (!IS_INTRESOURCE(copy->pszTitle)) return copy->pszTitle;
        char text[256];
        const int length = LoadStringA(
            copy->hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(copy->pszTitle)), text,
            sizeof text);
        return std::string(text, static_cast<std::size_t>(length));
    }
    const auto decoded =
        decode_dialog_template(ui::find_dialog_template(copy->hInstance, copy->pszTemplate));
    return decoded ? ui::narrow_text(decoded->title) : std::string();
}

HICON PropertySheet::icon(int index) {
    if (index < 0 || index >= page_count()) return nullptr;
    Page& page = pages_[static_cast<std::size_t>(index)];
    auto description = property_pages().find(page.handle);
    if (!description) return nullptr;
    const PROPSHEETPAGEA* copy = description->get();
    // hIcon and pszIcon share one union, so the flags decide which is valid; PSP_USEHICON wins
    // when both are set.
    if (copy->dwFlags & PSP_USEHICON) return copy->hIcon;
    if (!(copy->dwFlags & PSP_USEICONID)) return nullptr;
    // Kept for later calls; a failed load leaves null and is tried again next time.
    if (!page.loaded_icon) page.loaded_icon = LoadIconA(copy->hInstance, copy->pszIcon);
    return page.loaded_icon;
}

}  // namespace win

HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page) {
    // The size is checked before pfnDlgProc is read, since a shorter description may end ahead of
    // that field.
    if (!page || page->dwSize < PROPSHEETPAGEA_V1_SIZE || !page->pfnDlgProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (page->dwFlags & PSP_DLGINDIRECT) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return win::property_pages().add(std::make_shared<win::PageDescription>(*page));
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    // Drops the table's reference; the description is freed when a call still holding it lets go.
    // Destroying the same handle twice fails, as handles are not reused.
    if (win::property_pages().take(page)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
