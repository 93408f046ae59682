// The framework's objects of windows, kept in the windows' records.
#include "win/user32/window_objects.h"

#include "win/user32/window_system.h"

namespace win {

// Ties a framework's objects to a window's record, reaching it through with_window and so under
// the window system's lock. The attached pointer is borrowed and not deleted here, while the
// temporary object is owned by the record and kept independently of the attached one.
bool attach_window_object(HWND window, void* object) {
    return ui::with_window(window, false, [&](ui::Window& w) {
        if (w.framework_object || !object) return false;
        w.framework_object = object;
        return true;
    });
}

void detach_window_object(HWND window, const void* object) {
    ui::with_window(window, 0, [&](ui::Window& w) {
        if (w.framework_object == object) w.framework_object = nullptr;
        return 0;
    });
}

void* window_object(HWND window) {
    return ui::with_window(window, static_cast<void*>(nullptr),
                           [](ui::Window& w) { return w.framework_object; });
}

void* temporary_window_object(HWND window, const std::function<std::shared_ptr<void>()>& make) {
    return ui::with_window(window, static_cast<void*>(nullptr), [&](ui::Window& w) {
        // `make` runs under the lock; if it returns null, nothing is kept and the next call tries
        // again.
        if (!w.framework_temporary) w.framework_temporary = make();
        return w.framework_temporary.get();
    });
}

}  // namespace win
