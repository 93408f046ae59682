// Windows in their tree: classes, creation and destruction, relations, window values and text.
#include <algorithm>
#include <cstring>

#include "win/error.h"
#include "win/user32/window_system.h"

using win::ui::Window;
using win::ui::windows;
using win::ui::WindowSystem;

namespace win::ui {

// Implements the window functions over the shared tables: classes are registered, windows are
// created into a tree of parents and children, queried, changed and destroyed. Records are read
// and changed under the window system's lock, but messages, hooks and callbacks run after the
// function's own guard has ended. Code that continues after such a call therefore looks the handle
// up again, because the window may be gone. Parent and owner are separate links: a child has a
// parent, while a top-level window may have an owner.
HWND root_of(WindowSystem& system, HWND window) {
    Window* current = system.get(window);
    while (current && current->parent) {
        Window* parent = system.get(current->parent);
        // A parent missing from the table ends the climb, and the last known window counts as the
        // root.
        if (!parent) break;
        current = parent;
    }
    return current ? current->handle : nullptr;
}

// Climbs from `window` by its parent links, so depth doesn't matter and a window is not its own
// descendant. Owner links are not followed.
bool is_descendant(WindowSystem& system, HWND ancestor, HWND window) {
    Window* current = system.get(window);
    while (current && current->parent) {
        if (current->parent == ancestor) return true;
        current = system.get(current->parent);
    }
    return false;
}

void collect_descendants(WindowSystem& system, HWND window, std::vector<HWND>& out) {
    Window* current = system.get(window);
    if (!current) return;
    for (HWND child : current->children) {
        // Each child is followed by its own subtree: for children B and C, with D inside B, the
        // result is B, D, C.
        out.push_back(child);
        collect_descendants(system, child, out);
    }
}

void mark_for_paint(WindowSystem& system, HWND window, bool erase) {
    Window* current = system.get(window);
    if (!current) return;
    current->needs_paint = true;
    // An erase already pending survives a later mark that asks for none.
    current->needs_erase = current->needs_erase || erase;
    // A parent paints over its children's places, so they are painted after it again.
    for (HWND child : current->children) mark_for_paint(system, child, true);
}

// With siblings A (WS_GROUP), B, C and D (WS_GROUP), the group of C is A, B, C. If nothing before
// the control has WS_GROUP, the group starts at the first sibling. An unknown control gives an
// empty group.
std::vector<HWND> group_of(WindowSystem& system, HWND control) {
    Window* window = system.get(control);
    if (!window) return {};
    const auto& siblings = system.siblings_of(*window);
    auto place = std::find(siblings.begin(), siblings.end(), control);
    if (place == siblings.end()) return {};
    auto has_group = [&](HWND sibling) {
        Window* w = system.get(sibling);
        return w && (w->style & WS_GROUP);
    };
    auto first = place;
    while (first != siblings.begin() && !has_group(*first)) --first;
    // The search starts after the control, so its own WS_GROUP does not end the group it opens.
    auto last = place + 1;
    while (last != siblings.end() && !has_group(*last)) ++last;
    return std::vector<HWND>(first, last);
}

bool keep_font(HWND window, UINT message, WPARAM wparam, LRESULT& result) {
    if (message == WM_SETFONT) {
        with_window(window, 0, [&](Window& w) {
            w.font = reinterpret_cast<HFONT>(wparam);
            return 0;
        });
        // The repaint is requested after with_window has released the lock. It happens whatever
        // redraw flag the message carried, as `lparam` is not passed in.
        InvalidateRect(window, nullptr, TRUE);
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(
            with_window(window, HFONT{nullptr}, [](Window& w) { return w.font; }));
        return true;
    }
    return false;
}

// GetParent answers the owner for a top-level window, so such a control notifies its owner, with
// id 0. The message is sent rather than posted, so the parent has handled it when this returns.
void notify_parent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace win::ui

namespace {

bool fail(DWORD error) {
    SetLastError(error);
    return false;
}

}  // namespace

// The name is copied into the class record, so the caller's structure and string need not outlive
// the call.
ATOM RegisterClassA(const WNDCLASSA* window_class) {
    if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    win::ui::WindowClass registered;
    registered.name = window_class->lpszClassName;
    registered.procedure = window_class->lpfnWndProc;
    registered.style = window_class->style;
    registered.background = window_class->hbrBackground;
    registered.instance = window_class->hInstance;
    const ATOM atom = windows().register_class(std::move(registered));
    // Zero comes back just when the name is taken, compared without regard to case.
    if (!atom) SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    return win::ui::with_window(window, 0, [&](Window& w) {
        const auto& name = w.window_class->name;
        // One byte is kept for the terminator: "Button" into a buffer of 4 gives "But" and the
        // answer 3.
        const int length = std::min<int>(static_cast<int>(name.size()), size - 1);
        std::memcpy(buffer, name.data(), static_cast<std::size_t>(length));
        buffer[length] = '\0';
        return length;
    });
}

// Works in two stages. Under the lock it checks the parent, fills the record and enters it in the
// table and the tree. With the lock released it runs the hook and sends the creation messages,
// since these may run other code. The handle therefore already resolves when WM_NCCREATE arrives,
// and a procedure can use it in window functions. A refused creation has to be undone through
// DestroyWindow.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID create_params) {
    auto& system = windows();
    auto window_class = system.find_class(class_name);
    if (!window_class) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    HWND handle = nullptr;
    std::function<void(HWND)> hook;
    {
        std::lock_guard guard(system.mutex());
        if (style & WS_CHILD) {
            if (!system.get(parent)) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            window->parent = parent;
            // A child has no menu; the parameter carries its control id instead.
            window->id = reinterpret_cast<UINT_PTR>(menu);
        } else if (parent) {
            if (!system.get(parent)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // An owner is stored as a top-level window: naming a button as the parent of a popup
            // makes the button's root window the owner.
            window->owner = win::ui::root_of(system, parent);
        }
        if (!(style & WS_CHILD)) {
            const RECT screen = system.screen();
            // The defaults must be replaced before the rectangle is computed, as CW_USEDEFAULT is
            // a marker and no coordinate. A default x also overrides y, and a default width
            // overrides height: on a 1024 by 768 screen the window becomes 512 by 384 at 0, 0.
            // Children keep the values they are given.
            if (x == CW_USEDEFAULT) x = y = 0;
            if (width == CW_USEDEFAULT) {
                width = (screen.right - screen.left) / 2;
                height = (screen.bottom - screen.top) / 2;
            }
        }
        window->rect = RECT{x, y, x + width, y + height};
        window->window_class = window_class;
        window->procedure = window_class->procedure;
        window->instance = instance;
        window->style = style;
        window->ex_style = ex_style;
        window->thread = std::this_thread::get_id();
        // The parent link is set by now, and siblings_of uses it to choose the list the new handle
        // goes into.
        handle = system.add(window);
        auto& siblings = system.siblings_of(*window);
        if (window->parent)
            siblings.push_back(handle);  // children are made in window order
        else
            win::ui::put_first(siblings, handle);
        // The hook is taken out before it is called, so windows made from inside it or later do
        // not run it again. The explicit clearing is needed because a moved-from std::function has
        // no specified content.
        hook = std::move(system.current_thread().creation_hook);
        system.current_thread().creation_hook = nullptr;
    }
    if (hook) hook(handle);
    // CREATESTRUCTA lists height before width and y before x. The values are those after the
    // defaults were filled in, so the procedure sees the real size and place.
    CREATESTRUCTA create{
        create_params, instance,   menu,    parent, height, width, y, x, static_cast<LONG>(style),
        text,          class_name, ex_style};
    // A procedure refuses with 0 from WM_NCCREATE or with -1 from WM_CREATE. After the first
    // refusal WM_CREATE is not sent.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        // Set after DestroyWindow, whose messages and calls may leave another error code.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The procedure may have destroyed the window during its creation messages, so it is checked
    // again before it is activated.
    if ((style & WS_VISIBLE) && !(style & WS_CHILD) && IsWindow(handle)) SetActiveWindow(handle);
    return handle;
}

// Destruction runs in a fixed order: owned windows, focus and activation, WM_DESTROY, children,
// WM_NCDESTROY, and last the removal from the tree and the table. A parent thus gets WM_DESTROY
// while its children still exist, and WM_NCDESTROY after they are gone. The handle stays valid
// through both messages.
BOOL DestroyWindow(HWND handle) {
    auto& system = windows();
    std::vector<HWND> owned;
    HWND parent = nullptr;
    {
        std::lock_guard guard(system.mutex());
        Window* window = system.get(handle);
        if (!window) return fail(ERROR_INVALID_WINDOW_HANDLE);
        // A procedure that calls DestroyWindow again from one of these messages gets TRUE and
        // starts no second round.
        if (window->destroying) return TRUE;
        window->destroying = true;
        parent = window->parent;
        // The owned windows are gathered first, because destroying them changes the list being
        // walked.
        for (HWND top : system.top_levels()) {
            Window* candidate = system.get(top);
            if (candidate && candidate->owner == handle) owned.push_back(top);
        }
    }
    for (HWND window : owned) DestroyWindow(window);

    // The focus and the activation leave the window first.
    const HWND focus = GetFocus();
    if (focus && (focus == handle || IsChild(handle, focus))) SetFocus(nullptr);
    if (GetActiveWindow() == handle) {
        // The owner is activated just when it is enabled and visible; otherwise no window is
        // active.
        const HWND owner = GetWindow(handle, GW_OWNER);
        SetActiveWindow(owner && IsWindowEnabled(owner) && IsWindowVisible(owner) ? owner
                                                                                  : nullptr);
    }
    SendMessageA(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard guard(system.mutex());
        // Read after WM_DESTROY, whose handler may have added or destroyed children. It is a copy
        // because each destroyed child erases itself from the parent's own list.
        if (Window* window = system.get(handle)) children = window->children;
    }
    for (HWND child : children) DestroyWindow(child);
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard guard(system.mutex());
        // The lock was released for the messages, so the pointer from the start cannot be relied
        // on and the record is fetched again.
        if (Window* window = system.get(handle)) {
            auto& siblings = system.siblings_of(*window);
            siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
            // Visibility is read before the removal, which may free the record behind `window`.
            const bool was_visible = window->visible();
            system.remove(handle);
            // What the child covered must be drawn again by the parent; marking it also marks its
            // remaining children.
            if (parent && was_visible) win::ui::mark_for_paint(system, parent, true);
        }
    }
    return TRUE;
}

// A window under destruction still counts as a window until its record is removed, after
// WM_NCDESTROY.
BOOL IsWindow(HWND window) {
    return win::ui::with_window(window, FALSE, [](Window&) { return TRUE; });
}

HWND GetParent(HWND window) {
    // A child answers its parent, an owned top-level window its owner, and any other window null.
    return win::ui::with_window(window, static_cast<HWND>(nullptr),
                                [](Window& w) { return w.parent ? w.parent : w.owner; });
}

HWND GetWindow(HWND window, UINT relation) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    Window* w = system.get(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // These two relations come from the record itself; the others depend on the window's place
    // among its siblings.
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    // Null for a child, where GetParent would answer the parent.
    if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
    const auto& siblings = system.siblings_of(*w);
    const auto place = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            // The last sibling has no next window and the first no previous one; both answer null.
            return place + 1 < siblings.end() ? *(place + 1) : nullptr;
        case GW_HWNDPREV:
            return place > siblings.begin() ? *(place - 1) : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetAncestor(HWND window, UINT kind) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    Window* w = system.get(window);
    if (!w) return nullptr;
    switch (kind) {
        case GA_PARENT:
            // Just the parent link: an owned top-level window gives null here, unlike in
            // GetParent.
            return w->parent;
        case GA_ROOT:
            return win::ui::root_of(system, window);
        case GA_ROOTOWNER: {
            HWND root = win::ui::root_of(system, window);
            // Goes from owner to owner until a window has none. For a button in a dialog owned by
            // a main window, GA_ROOT gives the dialog and GA_ROOTOWNER the main window.
            while (Window* top = system.get(root)) {
                if (!top->owner) break;
                root = top->owner;
            }
            return root;
        }
        default:
            return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND window) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    return win::ui::is_descendant(system, parent, window);
}

HWND GetDlgItem(HWND dialog, int id) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    Window* w = system.get(dialog);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Looks at direct children alone, in window order, so the first one wins when ids repeat.
    for (HWND child : w->children) {
        Window* control = system.get(child);
        // The id is narrowed to int, so a child with id -1 is found by -1 although the stored
        // field is unsigned and may be wider.
        if (control && static_cast<int>(control->id) == id) return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// 0 also stands for a top-level window and for an unknown handle.
int GetDlgCtrlID(HWND window) {
    return win::ui::with_window(window, 0,
                                [](Window& w) { return w.parent ? static_cast<int>(w.id) : 0; });
}

// Lists the handles under the lock and calls back without it, so the callback may create or
// destroy windows. Those created meanwhile are not visited.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lparam) {
    if (!callback) return FALSE;
    std::vector<HWND> all;
    {
        auto& system = windows();
        std::lock_guard guard(system.mutex());
        // Without a parent: the top-level windows, as EnumWindows lists them.
        if (parent)
            win::ui::collect_descendants(system, parent, all);
        else
            all = system.top_levels();
    }
    for (HWND window : all) {
        if (!IsWindow(window)) continue;  // gone meanwhile
        // A callback that returns FALSE ends the walk, yet the function still answers TRUE.
        if (!callback(window, lparam)) break;
    }
    return TRUE;
}

HWND GetLastActivePopup(HWND window) {
    const HWND popup = win::ui::with_window(window, static_cast<HWND>(nullptr),
                                            [](Window& w) { return w.last_active_popup; });
    // Falls back to the window itself when no popup is recorded or the recorded one is gone or
    // hidden. An unknown handle comes back unchanged.
    return popup && IsWindow(popup) && IsWindowVisible(popup) ? popup : window;
}

// 0 is both a possible value and the answer for an unknown window or index; just the unknown index
// sets an error here.
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    return win::ui::with_window(window, LONG_PTR{0}, [&](Window& w) -> LONG_PTR {
        switch (index) {
            case GWLP_WNDPROC:
                return reinterpret_cast<LONG_PTR>(w.procedure);
            case GWLP_HINSTANCE:
                return reinterpret_cast<LONG_PTR>(w.instance);
            case GWLP_HWNDPARENT:
                return reinterpret_cast<LONG_PTR>(w.parent ? w.parent : w.owner);
            case GWLP_ID:
                return static_cast<LONG_PTR>(w.id);
            case GWL_STYLE:
                // Passing through LONG extends the sign, so WS_POPUP (0x80000000) gives a negative
                // number also where LONG_PTR has 64 bits.
                return static_cast<LONG_PTR>(static_cast<LONG>(w.style));
            case GWL_EXSTYLE:
                return static_cast<LONG_PTR>(static_cast<LONG>(w.ex_style));
            case GWLP_USERDATA:
                return w.user_data;
            case DWLP_MSGRESULT:
                return w.dialog_words[0];
            case DWLP_DLGPROC:
                return w.dialog_words[1];
            case DWLP_USER:
                return w.dialog_words[2];
            default:
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
        }
    });
}

// Stores the new value and answers the old one in a single step under the lock. Changing a style
// alters just the bits: no message is sent and no repaint requested from here.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return win::ui::with_window(window, LONG_PTR{0}, [&](Window& w) -> LONG_PTR {
        LONG_PTR previous = 0;
        // Serves the integer fields; pointers and styles need casts of their own and are written
        // out below.
        auto exchange = [&](auto& field, auto next) {
            previous = static_cast<LONG_PTR>(field);
            field = next;
        };
        switch (index) {
            case GWLP_WNDPROC:
                // The former procedure is returned so that a replacement can pass messages on to
                // it.
                previous = reinterpret_cast<LONG_PTR>(w.procedure);
                w.procedure = reinterpret_cast<WNDPROC>(value);
                break;
            case GWLP_HINSTANCE:
                previous = reinterpret_cast<LONG_PTR>(w.instance);
                w.instance = reinterpret_cast<HINSTANCE>(value);
                break;
            case GWLP_ID:
                exchange(w.id, static_cast<UINT_PTR>(value));
                break;
            case GWL_STYLE:
                previous = static_cast<LONG>(w.style);
                w.style = static_cast<DWORD>(value);
                break;
            case GWL_EXSTYLE:
                previous = static_cast<LONG>(w.ex_style);
                w.ex_style = static_cast<DWORD>(value);
                break;
            case GWLP_USERDATA:
                exchange(w.user_data, value);
                break;
            case DWLP_MSGRESULT:
                exchange(w.dialog_words[0], value);
                break;
            case DWLP_DLGPROC:
                exchange(w.dialog_words[1], value);
                break;
            case DWLP_USER:
                exchange(w.dialog_words[2], value);
                break;
            default:
                SetLastError(ERROR_INVALID_INDEX);
                break;
        }
        return previous;
    });
}

LONG GetWindowLongA(HWND window, int index) {
    // Keeps the low 32 bits, enough for styles; where pointers are wider, a procedure or instance
    // needs the LONG_PTR form.
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!IsWindow(window)) return fail(ERROR_INVALID_WINDOW_HANDLE);
    // The text goes through the window's procedure, which may handle or refuse it, and its answer
    // decides the result.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Cleared first, so the caller has an empty string even if nothing answers WM_GETTEXT. The
    // size passed on includes the terminator.
    buffer[0] = '\0';
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
    // The length leaves out the terminator, so a buffer for GetWindowTextA needs one byte more.
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}
