// Messages: sending, posting, the per-thread queues, and taking messages out of them.
#include "win/error.h"
#include "win/kernel32/time.h"
#include "win/user32/window_system.h"

using win::ui::ThreadState;
using win::ui::Window;
using win::ui::windows;

namespace {

// Delivers messages in two ways: a send calls the window's procedure at once on the calling
// thread, a post appends to the queue of the window's thread and wakes it. PeekMessageA looks at
// posted messages first, then at the quit flag, then makes up a WM_PAINT from the windows that
// need painting. GetMessageA repeats that until something fits and sleeps on the thread's post
// counter in between. Where both locks are held, the window system's mutex is taken before the
// queue's.
bool in_range(UINT message, UINT min, UINT max) {
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

// The message and the counter change under one lock, so a waiter that sees the new count also
// finds the message. The notify comes after the unlock, so the woken thread need not wait for this
// one to let go.
void post_to(ThreadState& thread, const MSG& message) {
    {
        std::lock_guard guard(thread.queue_lock);
        thread.posted.push_back(message);
        ++thread.posts;
    }
    thread.arrived.notify_all();
}

// The first window of the thread that needs painting, parents before children, among `filter`
// and what lies below it (any of the thread's windows for null).
HWND window_to_paint(win::ui::WindowSystem& system, HWND filter) {
    std::vector<HWND> candidates;
    if (filter) {
        candidates.push_back(filter);
        win::ui::collect_descendants(system, filter, candidates);
    } else {
        for (HWND top : system.top_levels()) {
            candidates.push_back(top);
            win::ui::collect_descendants(system, top, candidates);
        }
    }
    const auto self = std::this_thread::get_id();
    for (HWND candidate : candidates) {
        Window* w = system.get(candidate);
        if (!w || w->thread != self || !w->needs_paint) continue;
        bool shown = true;
        // A hidden ancestor hides everything below it: a visible button in a hidden dialog is
        // passed over, and its needs_paint is left set for a later search.
        for (Window* up = w; up && shown; up = up->parent ? system.get(up->parent) : nullptr)
            shown = up->visible();
        if (shown) return candidate;
    }
    return nullptr;
}

}  // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The procedure is copied out first and called after the lookup has ended. A null stands for a
    // missing window as well as for one without a procedure.
    const WNDPROC procedure =
        win::ui::with_window(window, WNDPROC{nullptr}, [](Window& w) { return w.procedure; });
    if (!procedure) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return procedure(window, message, wparam, lparam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                        LPARAM lparam) {
    return procedure ? procedure(window, message, wparam, lparam) : 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& system = windows();
    ThreadState* thread = nullptr;
    {
        std::lock_guard guard(system.mutex());
        if (!window) {
            // Without a window the message goes to the caller's own queue; DispatchMessageA
            // ignores such messages, so the loop must handle them itself.
            thread = &system.current_thread();
        } else {
            Window* w = system.get(window);
            if (!w || w->destroying) {
                // The window is gone: the message is dropped, the caller learns it from FALSE.
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            thread = &system.thread_state(w->thread);
        }
    }
    // The system mutex is released by now, so the window may go away before the message is queued;
    // PeekMessageA drops it then.
    post_to(*thread, MSG{window, message, wparam, lparam, GetTickCount(), POINT{0, 0}});
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    auto& thread = windows().current_thread();
    {
        std::lock_guard guard(thread.queue_lock);
        // Quit is a flag and not a queue entry, so posted messages that fit are taken before it. A
        // second call before it is taken replaces the exit code.
        thread.quit = true;
        thread.quit_code = exit_code;
        ++thread.posts;
    }
    thread.arrived.notify_all();
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT min, UINT max, UINT remove) {
    if (!message) return FALSE;
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    if (window && !system.get(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto& thread = system.current_thread();
    {
        std::lock_guard queue_guard(thread.queue_lock);
        // The step forward is at the end of the body, because erasing already yields the next
        // entry.
        for (auto it = thread.posted.begin(); it != thread.posted.end();) {
            if (it->hwnd && !system.get(it->hwnd)) {
                it = thread.posted.erase(it);  // for a window that is gone
                continue;
            }
            const bool for_window =
                !window || it->hwnd == window || win::ui::is_descendant(system, window, it->hwnd);
            if (for_window && in_range(it->message, min, max)) {
                *message = *it;
                // Without PM_REMOVE the message stays in place and the next matching peek finds it
                // again.
                if (remove & PM_REMOVE) thread.posted.erase(it);
                return TRUE;
            }
            ++it;
        }
        // A peek limited to one window does not see the quit; it stays pending until an unfiltered
        // call takes it.
        if (thread.quit && !window && in_range(WM_QUIT, min, max)) {
            *message = MSG{nullptr, WM_QUIT,        static_cast<WPARAM>(thread.quit_code),
                           0,       GetTickCount(), POINT{0, 0}};
            if (remove & PM_REMOVE) thread.quit = false;
            return TRUE;
        }
    }
    if (in_range(WM_PAINT, min, max)) {
        // The system mutex is still held, so the handle found here can be looked up again below
        // without a null check.
        if (const HWND painted = window_to_paint(system, window)) {
            *message = MSG{painted, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
            // Taking WM_PAINT counts as handling it, so a handler that does not validate its
            // window cannot keep the queue busy for ever; BeginPaint still knows to erase.
            if (remove & PM_REMOVE) system.get(painted)->needs_paint = false;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT min, UINT max) {
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        // This makes three outcomes: a loop that tests only for nonzero goes on after this error.
        return -1;
    }
    auto& thread = windows().current_thread();
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard guard(thread.queue_lock);
            // The count is read before the peek so that no post is missed: if it is 5 here and a
            // message arrives just after the peek, it is 6 and the wait below ends at once.
            seen = thread.posts;
        }
        if (PeekMessageA(message, window, min, max, PM_REMOVE))
            return message->message == WM_QUIT ? FALSE : TRUE;
        // Nothing for us yet: wait until another thread posts.
        std::unique_lock lock(thread.queue_lock);
        thread.arrived.wait(lock, [&] { return thread.posts != seen; });
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    const WPARAM key = message->wParam;
    WPARAM character = 0;
    // Letters come out in lower case, so key 65 gives character 97, and no shift state is looked
    // at. Other keys post nothing, though the answer is still TRUE. The WM_CHAR joins the end of
    // the queue, behind what is already posted.
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE ||
        key == VK_SPACE || (key >= '0' && key <= '9'))
        character = key;
    else if (key >= 'A' && key <= 'Z')
        character = key - 'A' + 'a';
    if (character) PostMessageA(message->hwnd, WM_CHAR, character, message->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (!message || !message->hwnd) return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}
