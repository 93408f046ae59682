// The framework's objects of windows (for the framework): the object attached to a window, and
// one made on demand for a window that has none, which goes when the window goes.
#pragma once

#include <functional>
#include <memory>

#include "win/types.h"

namespace win {

// False when the window is unknown or has an object attached already.
bool attach_window_object(HWND window, void* object);
// Takes the object off its window (when it is the one attached).
void detach_window_object(HWND window, const void* object);
// The attached object, or null.
void* window_object(HWND window);
// The window's object made on demand by `make`, the same one each time; null for an unknown
// window. It is destroyed with the window.
void* temporary_window_object(HWND window, const std::function<std::shared_ptr<void>()>& make);

}  // namespace win
