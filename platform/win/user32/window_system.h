// The window system behind the window functions: the machine's windows and classes, and each
// thread's message queue, focus and active window (for the platform layer's units).
//
// One lock guards the tables and every window's fields. It is never held while a window
// procedure runs, so a procedure may wait for a thread that posts to it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "win/gdi32/gdi_surface.h"
#include "win/user32/window.h"

namespace machine {
class Machine;
}

namespace win::ui {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HINSTANCE instance = nullptr;
};

// What a class procedure keeps for each of its windows (a button's check, a combo box's list).
class ClassData {
  public:
    virtual ~ClassData() = default;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> window_class;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD ex_style = 0;
    UINT_PTR id = 0;
    RECT rect{};                 // relative to the parent's client area; the screen's at the top
    HWND parent = nullptr;       // children only
    HWND owner = nullptr;        // top-level windows only
    std::vector<HWND> children;  // window order, top first: the order they were made in
    std::thread::id thread;
    LONG_PTR user_data = 0;
    LONG_PTR dialog_words[3] = {0, 0, 0};  // DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER
    HFONT font = nullptr;                  // the font a class keeps from WM_SETFONT
    std::shared_ptr<ClassData> class_data;
    HWND last_active_popup = nullptr;
    bool needs_paint = true;
    bool needs_erase = true;
    bool destroying = false;
    // The picture a top-level window is painted on, as large as the window.
    std::shared_ptr<gdi::Surface> surface;
    // The framework's object for the window: its own (attached) and one made on demand.
    void* framework_object = nullptr;
    std::shared_ptr<void> framework_temporary;

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool is_child() const { return (style & WS_CHILD) != 0; }
    template <class T>
    T* data() const {
        return dynamic_cast<T*>(class_data.get());
    }
};

// What each thread of the window system has.
struct ThreadState {
    std::mutex queue_lock;
    std::condition_variable arrived;
    std::deque<MSG> posted;
    std::uint64_t posts = 0;  // counts every post, so a waiting thread sees that one came
    bool quit = false;
    int quit_code = 0;
    // Guarded by the window system's lock:
    HWND focus = nullptr;
    HWND active = nullptr;
    std::function<void(HWND)> creation_hook;
};

class WindowSystem {
  public:
    explicit WindowSystem(machine::Machine& machine);
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    std::recursive_mutex& mutex() { return lock_; }

    // The window behind a handle, or null. Hold the lock while using the pointer.
    Window* get(HWND handle);
    std::shared_ptr<Window> find(HWND handle);
    // Gives the window its handle and adds it to the table (not yet to the tree).
    HWND add(std::shared_ptr<Window> window);
    void remove(HWND handle);

    ATOM register_class(WindowClass window_class);
    std::shared_ptr<const WindowClass> find_class(LPCSTR name_or_atom) const;

    ThreadState& thread_state(std::thread::id thread);
    ThreadState& current_thread() { return thread_state(std::this_thread::get_id()); }

    // Top-level windows, top first.
    std::vector<HWND>& top_levels() { return top_levels_; }
    // Children of a window, or the top-level windows for null.
    std::vector<HWND>& siblings_of(Window& window);

    RECT screen() const;

    // The screen's cursor; null until one is set (the arrow).
    HCURSOR cursor = nullptr;
    // Brushes of the system colours, made on first use.
    HBRUSH system_brushes[25] = {};

  private:
    std::recursive_mutex lock_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows_;
    std::uintptr_t next_handle_ = 0x10010;
    std::vector<std::shared_ptr<const WindowClass>> classes_;
    std::unordered_map<std::thread::id, std::shared_ptr<ThreadState>> threads_;
    std::vector<HWND> top_levels_;
};

// The window system of the current machine.
WindowSystem& windows();

// Runs `f(window)` under the lock when the handle is known; answers its result, or `otherwise`.
template <class F, class R>
R with_window(HWND handle, R otherwise, F&& f) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    Window* window = system.get(handle);
    if (!window) return otherwise;
    return f(*window);
}

// Puts a window at the top of a window order.
void put_first(std::vector<HWND>& order, HWND window);

// The frame around a client area for a style: left, top, right and bottom widths.
RECT frame_insets(DWORD style, DWORD ex_style);
// The client area's top left corner in screen coordinates (under the lock).
POINT client_origin(WindowSystem& system, const Window& window);
// The client area's size (under the lock).
SIZE client_size(const Window& window);

// Under the lock: the top-level window a window belongs to; whether `window` lies below
// `ancestor` in the tree; every window below one, in window order (parents before children);
// a window and everything below it to be painted again.
HWND root_of(WindowSystem& system, HWND window);
bool is_descendant(WindowSystem& system, HWND ancestor, HWND window);
void collect_descendants(WindowSystem& system, HWND window, std::vector<HWND>& out);
void mark_for_paint(WindowSystem& system, HWND window, bool erase);

// The class procedures of the predefined controls and of dialogs.
LRESULT CALLBACK button_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK static_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK edit_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK combo_box_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK up_down_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK progress_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK list_view_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK dialog_procedure(HWND, UINT, WPARAM, LPARAM);

// The state of a class's window, made on first use; null for an unknown window or one whose
// state is of another kind. A control's state is its own thread's business, as its messages are.
template <class T>
std::shared_ptr<T> class_data_of(HWND handle) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    Window* window = system.get(handle);
    if (!window) return nullptr;
    if (!window->class_data) window->class_data = std::make_shared<T>();
    return std::dynamic_pointer_cast<T>(window->class_data);
}

// The controls of a dialog group: the run of siblings from the one with WS_GROUP at or before
// `control` to the one before the next WS_GROUP (under the lock).
std::vector<HWND> group_of(WindowSystem& system, HWND control);

// WM_SETFONT and WM_GETFONT for classes that keep their font; false for other messages.
bool keep_font(HWND window, UINT message, WPARAM wparam, LRESULT& result);

// Gives the machine's display the areas of windows, for their device contexts.
void connect_display(machine::Machine& machine, WindowSystem& system);

// Painting defaults (window_paint.cpp): the class background for WM_ERASEBKGND, the system
// colours for WM_CTLCOLOR*, and WM_PRINT's rendering of a window into a context.
LRESULT erase_with_class_background(HWND window, HDC dc);
LRESULT default_control_colors(UINT message, HDC dc);
void print_window(HWND window, HDC dc, LPARAM flags);

// A window's style bits (GWL_STYLE).
inline DWORD style_of(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
// A window's text (WM_GETTEXT), its first 1023 bytes.
inline std::string window_text(HWND window) {
    char buffer[1024];
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// Sends a notification to a control's parent: WM_COMMAND with the control's id and `code`.
void notify_parent(HWND control, WORD code);

// Calls `hook` with the next window the calling thread makes, before its first message (the
// framework attaches its object there).
void hook_next_window(std::function<void(HWND)> hook);

}  // namespace win::ui
