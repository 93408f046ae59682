// The window system's tables: windows, classes and threads.
#include "win/user32/window_system.h"

#include <algorithm>

#include "machine/machine.h"
#include "machine/system.h"
#include "win/comctl32/common_controls.h"
#include "win/kernel32/text.h"
#include "win/user32/controls.h"

namespace win::ui {

namespace {
// Keeps the tables that turn handles into window records, names or atoms into classes and thread
// ids into thread states, and derives frame and client geometry from a window's rectangle and
// styles. The lock is recursive, so methods that take it can be called by code already holding it.
// `get` and `siblings_of` do not take it: their callers hold it for as long as they use the
// result.
constexpr ATOM kFirstAtom = 0xC000;
}

// The built-in classes go through the same registration as any other, so they take the first atoms
// and a later class of the same name is refused.
WindowSystem::WindowSystem(machine::Machine& machine) {
    connect_display(machine, *this);
    struct Predefined {
        const char* name;
        WNDPROC procedure;
    };
    const Predefined predefined[] = {
        {WC_BUTTONA, button_procedure},      {WC_STATICA, static_procedure},
        {WC_EDITA, edit_procedure},          {WC_COMBOBOXA, combo_box_procedure},
        {UPDOWN_CLASSA, up_down_procedure},  {PROGRESS_CLASSA, progress_procedure},
        {WC_LISTVIEWA, list_view_procedure}, {WC_DIALOGA, dialog_procedure}};
    for (const auto& control : predefined) {
        WindowClass window_class;
        window_class.name = control.name;
        window_class.procedure = control.procedure;
        register_class(std::move(window_class));
    }
}

Window* WindowSystem::get(HWND handle) {
    const auto found = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == windows_.end() ? nullptr : found->second.get();
}

// Shares ownership, so the record stays alive for the caller even if it is removed from the table
// meanwhile.
std::shared_ptr<Window> WindowSystem::find(HWND handle) {
    std::lock_guard guard(lock_);
    const auto found = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == windows_.end() ? nullptr : found->second;
}

HWND WindowSystem::add(std::shared_ptr<Window> window) {
    std::lock_guard guard(lock_);
    // Handles are never reused, so a stale handle is unknown rather than another window.
    const auto key = next_handle_;
    // The first window gets 0x10010, the next 0x10014.
    next_handle_ += 4;
    window->handle = reinterpret_cast<HWND>(key);
    windows_[key] = std::move(window);
    return reinterpret_cast<HWND>(key);
}

void WindowSystem::remove(HWND handle) {
    std::lock_guard guard(lock_);
    const auto found = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == windows_.end()) return;
    // The record goes after it left the table: what it holds may ask the table while it goes.
    const auto record = std::move(found->second);
    windows_.erase(found);
}

ATOM WindowSystem::register_class(WindowClass window_class) {
    std::lock_guard guard(lock_);
    for (const auto& known : classes_)
        if (mb_compare_no_case(known->name, window_class.name) == 0) return 0;
    // Classes are only ever added, so the count gives the next free atom: with eight registered it
    // is 0xC008.
    window_class.atom = static_cast<ATOM>(kFirstAtom + classes_.size());
    classes_.push_back(std::make_shared<const WindowClass>(std::move(window_class)));
    return classes_.back()->atom;
}

std::shared_ptr<const WindowClass> WindowSystem::find_class(LPCSTR name_or_atom) const {
    if (!name_or_atom) return nullptr;
    std::lock_guard guard(const_cast<std::recursive_mutex&>(lock_));
    for (const auto& known : classes_) {
        // An atom arrives as a small number in place of a pointer, so this test must come before
        // the value is read as a string.
        if (IS_INTRESOURCE(name_or_atom)) {
            if (known->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name_or_atom)))
                return known;
        } else if (mb_compare_no_case(known->name, name_or_atom) == 0) {
            return known;
        }
    }
    return nullptr;
}

ThreadState& WindowSystem::thread_state(std::thread::id thread) {
    std::lock_guard guard(lock_);
    // The entry stays in the table, so the returned reference remains valid after the lock is
    // released.
    auto& slot = threads_[thread];
    if (!slot) slot = std::make_shared<ThreadState>();
    return *slot;
}

std::vector<HWND>& WindowSystem::siblings_of(Window& window) {
    if (window.parent) {
        // A parent that is no longer known falls through to the top-level list.
        if (Window* parent = get(window.parent)) return parent->children;
    }
    return top_levels_;
}

RECT WindowSystem::screen() const {
    const auto& system = machine::current().part<machine::System>();
    return RECT{0, 0, system.screen_width(), system.screen_height()};
}

WindowSystem& windows() { return machine::current().part<WindowSystem>(); }

void put_first(std::vector<HWND>& order, HWND window) {
    // Erasing first keeps the handle from appearing twice. Appending and rotating then brings it
    // to the front: {A, B, C} with C becomes {C, A, B}.
    std::erase(order, window);
    order.push_back(window);
    std::rotate(order.begin(), order.end() - 1, order.end());
}

RECT frame_insets(DWORD style, DWORD ex_style) {
    int frame = 0;
    // The widest frame style wins and the edge styles add to it: WS_THICKFRAME with
    // WS_EX_CLIENTEDGE gives 4 + 2 = 6.
    if (style & WS_THICKFRAME)
        frame = 4;
    else if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME))
        frame = 3;
    else if (style & WS_BORDER)
        frame = 1;
    if (ex_style & WS_EX_CLIENTEDGE)
        frame += 2;
    else if (ex_style & WS_EX_STATICEDGE)
        frame += 1;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; either alone is
    // just a frame.
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? 18 : 0;
    return RECT{frame, frame + caption, frame, frame};
}

SIZE client_size(const Window& window) {
    const RECT insets = frame_insets(window.style, window.ex_style);
    // A 200 by 100 window with a thick frame and a caption leaves 192 by 74: 4 off each side, 22
    // off the top and 4 off the bottom.
    const LONG width = window.rect.right - window.rect.left - insets.left - insets.right;
    const LONG height = window.rect.bottom - window.rect.top - insets.top - insets.bottom;
    return SIZE{width > 0 ? width : 0, height > 0 ? height : 0};
}

POINT client_origin(WindowSystem& system, const Window& window) {
    const RECT insets = frame_insets(window.style, window.ex_style);
    POINT origin{window.rect.left + insets.left, window.rect.top + insets.top};
    if (window.parent) {
        if (Window* parent = system.get(window.parent)) {
            // A child's rectangle counts from its parent's client area, so the parents' origins
            // are added up to the top-level window.
            const POINT parent_origin = client_origin(system, *parent);
            origin.x += parent_origin.x;
            origin.y += parent_origin.y;
        }
    }
    return origin;
}

void hook_next_window(std::function<void(HWND)> hook) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    // One hook is kept per thread: setting another replaces it, and CreateWindowExA takes it out
    // when it uses it.
    system.current_thread().creation_hook = std::move(hook);
}

}  // namespace win::ui
