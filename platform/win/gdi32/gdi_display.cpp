// The machine's screen, screen and window contexts.
#include "win/gdi32/gdi_display.h"

#include "machine/machine.h"
#include "machine/system.h"
#include "win/error.h"

namespace win::gdi {

// Keeps one screen surface and a callback that turns a window into a drawing area, and opens
// device contexts over either. GetDC and GetWindowDC share one path: a null window gets the whole
// screen, while another handle goes through the callback given to set_window_area_source, and
// fails until one is set. The lock guards the surface and the callback; the capabilities are
// filled in here and read without it.
Display::Display(machine::Machine& m) {
    // The screen's size comes from the machine's system settings; it shows 96 dots per inch in
    // 32-bit colour.
    const machine::System& system = m.part<machine::System>();
    caps_.horz_res = system.screen_width();
    caps_.vert_res = system.screen_height();
    caps_.horz_size_mm = caps_.horz_res * 254 / (caps_.logpixels_x * 10);
    caps_.vert_size_mm = caps_.vert_res * 254 / (caps_.logpixels_y * 10);
}

std::shared_ptr<Surface> Display::screen() {
    std::lock_guard guard(lock_);
    if (!screen_) {
        // A failed make leaves screen_ null, so the next call tries again.
        screen_ = Surface::make(caps_.horz_res, caps_.vert_res, caps_.bits_pixel);
        if (screen_) screen_->fill(RGB(0, 128, 128));  // the desktop
    }
    return screen_;
}

void Display::set_window_area_source(WindowAreaSource source) {
    std::lock_guard guard(lock_);
    source_ = std::move(source);
}

bool Display::window_area(HWND window, bool whole_window, WindowArea& out) const {
    WindowAreaSource source;
    {
        std::lock_guard guard(lock_);
        // The callback is copied and run outside the lock, because it may call back into this
        // object and std::mutex is not recursive.
        source = source_;
    }
    return source && source(window, whole_window, out);
}

Display& display() { return machine::current().part<Display>(); }

}  // namespace win::gdi

using namespace win::gdi;

namespace {

HDC open_window_dc(HWND window, bool whole_window) {
    Display& d = display();
    if (!window) {
        auto screen = d.screen();
        if (!screen) return nullptr;
        return open_surface_dc(DcKind::display, d.caps(),
                               DcTarget{screen, RECT{0, 0, screen->width(), screen->height()}});
    }
    WindowArea area;
    if (!d.window_area(window, whole_window, area)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HDC dc = open_surface_dc(DcKind::window, d.caps(), std::move(area.target));
    SetLayout(dc, area.layout);
    return dc;
}

}  // namespace

HDC GetDC(HWND window) { return open_window_dc(window, false); }

HDC GetWindowDC(HWND window) { return open_window_dc(window, true); }

int ReleaseDC(HWND, HDC dc) {
    auto context = find_dc(dc);
    // Contexts of the memory kind are refused and stay open.
    if (!context || context->kind == DcKind::memory) return 0;
    return close_dc(dc) ? 1 : 0;
}
