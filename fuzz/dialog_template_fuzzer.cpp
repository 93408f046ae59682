// Dialog templates as a resource module carries them: a dialog made from the bytes, drawn whole
// and destroyed again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "win/gdi32/gdi.h"
#include "win/user32/dialog_manager.h"

namespace {

INT_PTR CALLBACK quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const HWND dialog =
        win::ui::create_dialog(nullptr, std::span<const BYTE>(data, size), nullptr, quiet, 0);
    if (!dialog) return 0;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP picture = CreateBitmap(320, 240, 1, 32, nullptr);
    const HGDIOBJ kept = SelectObject(dc, picture);
    SendMessageA(dialog, WM_PRINT, reinterpret_cast<WPARAM>(dc), 0x1E);
    SelectObject(dc, kept);
    DeleteObject(picture);
    DeleteDC(dc);
    DestroyWindow(dialog);
    return 0;
}
