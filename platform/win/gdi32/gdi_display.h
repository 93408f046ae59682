// The machine's screen and the window system's way of giving window areas to device contexts
// (for the platform layer's units).
#pragma once

#include <mutex>

#include "win/gdi32/gdi_dc.h"

namespace machine {
class Machine;
}

namespace win::gdi {

// The screen of the machine (its size from the machine's system settings), and how window
// contexts are had: the window system gives the surface and area of a window.
struct WindowArea {
    DcTarget target;
    DWORD layout = 0;
};
using WindowAreaSource = std::function<bool(HWND window, bool whole_window, WindowArea& out)>;

class Display {
public:
    explicit Display(machine::Machine& m);
    const DeviceCaps& caps() const { return caps_; }
    // The screen's pixels, made on first use.
    std::shared_ptr<Surface> screen();
    void set_window_area_source(WindowAreaSource source);
    bool window_area(HWND window, bool whole_window, WindowArea& out) const;

private:
    DeviceCaps caps_;
    std::shared_ptr<Surface> screen_;
    mutable std::mutex lock_;
    WindowAreaSource source_;
};

Display& display();

}  // namespace win::gdi
