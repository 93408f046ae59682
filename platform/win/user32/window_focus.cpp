// Keyboard focus and the active window, each thread its own.
#include "win/error.h"
#include "win/user32/window_system.h"

using win::ui::Window;
using win::ui::windows;

namespace {

// The thread's window if it is still there.
HWND alive(HWND window) { return window && IsWindow(window) ? window : nullptr; }

}  // namespace

HWND SetFocus(HWND window) {
    auto& system = windows();
    auto& thread = system.current_thread();
    // Null skips the checks and the activation and just takes the focus away.
    if (window) {
        HWND root = nullptr;
        {
            std::lock_guard guard(system.mutex());
            Window* w = system.get(window);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // Focus is kept per thread, so a window of another thread cannot be recorded in this
            // one's state.
            if (w->thread != std::this_thread::get_id()) {
                SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
                return nullptr;
            }
            root = win::ui::root_of(system, window);
        }
        // Activation comes before the old focus is read, because WM_ACTIVATE may itself move the
        // focus through DefWindowProcA. It runs outside the lock since it calls window procedures.
        if (GetActiveWindow() != root) SetActiveWindow(root);
    }
    HWND previous = nullptr;
    {
        std::lock_guard guard(system.mutex());
        previous = thread.focus;
        if (previous == window) return previous;
        // The new focus is stored before any message goes out, so a handler that calls GetFocus
        // already sees it.
        thread.focus = window;
    }
    if (alive(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    // Checked again because either handler may have destroyed the previous window.
    return alive(previous);
}

HWND GetFocus() {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    const HWND focus = system.current_thread().focus;
    // The stored handle can outlive its window; a stale one is answered as null.
    return system.get(focus) ? focus : nullptr;
}

HWND SetActiveWindow(HWND window) {
    auto& system = windows();
    auto& thread = system.current_thread();
    HWND previous = nullptr;
    {
        std::lock_guard guard(system.mutex());
        if (window) {
            // A child stands for its top-level window, as only those become active.
            window = win::ui::root_of(system, window);
            Window* w = system.get(window);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // Raising happens before the test for an unchanged window, so activating the active
            // window again still brings it to the front, without messages.
            win::ui::put_first(system.top_levels(), window);
            // Every owner up the line remembers its popup that was active last.
            for (Window* owner = system.get(w->owner); owner; owner = system.get(owner->owner))
                owner->last_active_popup = window;
        }
        previous = thread.active;
        if (previous == window) return previous;
        thread.active = window;
    }
    // The old window hears of its loss before the new one is told, and both after the state has
    // changed and the lock is released.
    if (alive(previous))
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(window));
    if (window)
        SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
                     reinterpret_cast<LPARAM>(alive(previous)));
    return alive(previous);
}

HWND GetActiveWindow() {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    const HWND active = system.current_thread().active;
    return system.get(active) ? active : nullptr;
}
