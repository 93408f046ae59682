// Framework windows: the handle maps, message routing and the framework's window procedure.
#include "fw/wnd.h"

#include <memory>

#include "fw/app.h"
#include "fw/dialog.h"
#include "fw/exception.h"
#include "fw/gdi.h"
#include "win/user32/controls.h"
#include "win/user32/window_objects.h"

namespace {

// Takes over the caught exception and frees it, so the caller must not touch it afterwards. The
// message is copied first, at most 511 characters; an exception without one shows an empty box.
void show_exception(CException* exception) {
    char text[512] = "";
    if (!exception->GetErrorMessage(text, sizeof text)) text[0] = '\0';
    AfxMessageBox(text, MB_ICONSTOP);
    exception->Delete();
}

}  // namespace

// The root of the map chain: the null base ends the walk in DispatchMessageMap, and the single
// entry with a null handler ends the scan of this map.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // The base is linked by function rather than by address, so each map is built when it is first
    // asked for.
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CWnd::~CWnd() {
    if (m_hWnd != nullptr) {
        // The old window procedure must go back while the handle is still known. UnsubclassWindow
        // detaches too, which makes the Detach below a harmless second call; that one serves
        // windows that were attached but not subclassed.
        if (m_pfnSuper != nullptr) UnsubclassWindow();
        Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    return static_cast<CWnd*>(win::window_object(window));
}

// Prefers the object attached to the window and otherwise answers a temporary one. Callers must
// not delete the result or keep it beyond the window's life.
CWnd* CWnd::FromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    if (CWnd* attached = FromHandlePermanent(window)) return attached;
    // The window's own record keeps the object, so it goes with the window; it lets go of the
    // handle first, as the window is gone by then.
    return static_cast<CWnd*>(win::temporary_window_object(window, [window] {
        auto* object = new CWnd;
        // The handle is set directly, not through Attach, so the temporary is not registered as
        // the window's attached object and a real one can still be attached.
        object->m_hWnd = window;
        return std::shared_ptr<void>(object, [](void* p) {
            auto* temporary = static_cast<CWnd*>(p);
            temporary->m_hWnd = nullptr;
            delete temporary;
        });
    }));
}

// m_hWnd is set only after the registration succeeds, so a refused attach leaves the object empty.
// One object holds one window at a time.
BOOL CWnd::Attach(HWND window) {
    if (window == nullptr || m_hWnd != nullptr) return FALSE;
    if (!win::attach_window_object(window, this)) return FALSE;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window != nullptr) win::detach_window_object(window, this);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    // Registered before the procedure is switched, so that AfxWndProc finds the object from the
    // first message it receives.
    if (!Attach(window)) return FALSE;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // A missing control gives a null handle, which Attach refuses, so the answer is FALSE.
    return parent != nullptr && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

// Restores the procedure only if the window still exists, then forgets it, so that DefWindowProc
// no longer calls it. Detach comes last because it clears the handle used above.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper != nullptr && IsWindow(m_hWnd))
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    // A subclassed window keeps its original behaviour this way: what the maps leave unhandled
    // goes to the procedure that was there before.
    if (m_pfnSuper != nullptr) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wparam, lparam);
    return ::DefWindowProcA(m_hWnd, message, wparam, lparam);
}

// Passes on the message now being handled with the parameters it arrived with, whatever the
// handler did to its own copies. It has meaning only inside a handler that WindowProc called.
LRESULT CWnd::Default() {
    return DefWindowProc(current_.message, current_.wparam, current_.lparam);
}

// Searches from the most derived map to the base, and the first match wins, so a derived class's
// entry hides its base's. Command and notify entries must also match the code and the id range:
// first_id 100 and last_id 109 take id 105 but not 110. Other messages match on the number alone.
// result is written only on a match.
bool CWnd::DispatchMessageMap(UINT message, UINT code, UINT id, WPARAM wparam, LPARAM lparam,
                              LRESULT& result) {
    const bool by_id = message == WM_COMMAND || message == WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->base ? map->base() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->entries; e->handler != nullptr; ++e) {
            if (e->message != message) continue;
            if (by_id && (e->code != code || id < e->first_id || id > e->last_id)) continue;
            result = e->handler(this, id, wparam, lparam);
            return true;
        }
    }
    return false;
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // The notification code is in the high word and the control id in the low one: 0x00010064 is
    // code 1 from control 100. The handler's own result is dropped, so WindowProc answers 0 for a
    // handled command.
    return DispatchMessageMap(WM_COMMAND, HIWORD(wparam), LOWORD(wparam), wparam, lparam, result)
               ? TRUE
               : FALSE;
}

BOOL CWnd::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    if (header == nullptr) return FALSE;
    LRESULT answer = 0;
    if (!DispatchMessageMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wparam,
                            lparam, answer))
        return FALSE;
    if (result != nullptr) *result = answer;
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    // A handler can cause another message to reach this same object before it returns. The outer
    // message is kept here and put back below, so a later Default() in the outer handler passes on
    // the right one.
    const CurrentMessage outer = current_;
    current_ = {message, wparam, lparam};
    LRESULT result = 0;
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = OnCommand(wparam, lparam) != FALSE;
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wparam, lparam, &result) != FALSE;
    } else {
        handled = DispatchMessageMap(message, 0, 0, wparam, lparam, result);
    }
    // Reached when no map entry took the message, or when an OnCommand or OnNotify override
    // answered FALSE.
    if (!handled) result = DefWindowProc(message, wparam, lparam);
    current_ = outer;
    return result;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    // The default answer to a colour message is itself a brush handle.
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::DispatchCtlColor(CWnd* window, UINT, WPARAM wparam, LPARAM lparam) {
    // The colour messages and the control kinds run in the same order, so the distance from the
    // first gives the kind: WM_CTLCOLORSTATIC, 0x0138, less 0x0132 is 6, CTLCOLOR_STATIC. The
    // number is read from current_ because a map handler is not given it.
    const UINT kind = window->current_.message - WM_CTLCOLORMSGBOX + CTLCOLOR_MSGBOX;
    CDC dc;
    dc.Attach(reinterpret_cast<HDC>(wparam));
    HBRUSH brush = window->OnCtlColor(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(lparam)), kind);
    // The context came with the message and is only borrowed for the call.
    dc.Detach();
    return reinterpret_cast<LRESULT>(brush);
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    // m_hWnd is not cleared here; for a window that runs AfxWndProc this happens when WM_NCDESTROY
    // arrives.
    return ::DestroyWindow(m_hWnd);
}

// DoDataExchange stops an exchange by throwing a CException; the user is shown its message and the
// caller gets FALSE. Values moved before the throw stay moved.
BOOL CWnd::UpdateData(BOOL save) {
    CDataExchange exchange(this, save);
    try {
        DoDataExchange(&exchange);
    } catch (CException* e) {
        show_exception(e);
        return FALSE;
    }
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

int CWnd::GetDlgItemText(int id, CString& text) const {
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) {
        text = CString();
        return 0;
    }
    control->GetWindowText(text);
    return text.GetLength();
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    // Zero stands for no checked button; last itself is included in the search.
    return 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
    const DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 5 with 4 removed and 2 added
    // becomes 3. If nothing changes, the window is not touched and the answer is FALSE.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    return TRUE;
}

// Picks the owner for a dialog or box: the given parent or else the main window, moved up past
// child windows. When top is given, the owner's enabled root window may also be disabled and
// stored there, and the caller must enable it again. A null there means nothing was disabled.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* top) {
    HWND window = parent != nullptr ? parent->m_hWnd : nullptr;
    if (window == nullptr) {
        CWnd* main = AfxGetMainWnd();
        window = main != nullptr ? main->m_hWnd : nullptr;
    }
    // A popup cannot belong to a child window.
    while (window != nullptr && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0)
        window = ::GetParent(window);
    const HWND top_level = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    // Without an explicit parent the owner becomes the most recently active popup, so the new box
    // belongs to the dialog the user is in. The root was taken before this, and it can now differ
    // from the owner.
    if (parent == nullptr && window != nullptr) window = GetLastActivePopup(window);
    if (top != nullptr) {
        *top = nullptr;
        // A root that is itself the owner is left alone, and one already disabled is not reported,
        // so the caller will not enable a window that someone else disabled.
        if (top_level != nullptr && top_level != window && ::IsWindowEnabled(top_level)) {
            *top = top_level;
            ::EnableWindow(top_level, FALSE);
        }
    }
    return FromHandle(window);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wparam, LPARAM lparam, BOOL deep) const {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wparam, lparam);
        // A child gets the message before its own descendants. FromHandle also yields an object
        // for children with none attached, so the walk does not stop at them.
        if (deep) FromHandle(child)->SendMessageToDescendants(message, wparam, lparam, TRUE);
    }
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // A null font sends a null handle, which asks the control to use the system font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(handle_of(font)), redraw);
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    // The reported length can be larger than the text really is, so the buffer is cut at the first
    // NUL.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    text = CString(buffer);
}

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }

void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::CenterWindow(CWnd* alternate_owner) {
    HWND owner = alternate_owner != nullptr ? alternate_owner->m_hWnd : ::GetParent(m_hWnd);
    RECT mine{};
    RECT around{};
    ::GetWindowRect(m_hWnd, &mine);
    if (owner != nullptr) {
        ::GetWindowRect(owner, &around);
    } else {
        // With no owner or parent the window is centred on the primary screen.
        around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    const int width = mine.right - mine.left;
    const int height = mine.bottom - mine.top;
    // Adding both edges handles surroundings that do not start at 0: an owner from 100 to 900 and
    // a width of 400 give (100 + 900 - 400) / 2 = 300, leaving 200 on each side.
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    // The position so far is in screen coordinates, but a child window is placed relative to its
    // parent's client area.
    if (::GetParent(m_hWnd) != nullptr && (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        POINT origin{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &origin);
        x = origin.x;
        y = origin.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(m_hWnd, text, caption != nullptr ? caption : AfxGetAppName(), type);
}

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Only an attached object receives messages; temporary ones are not looked up here.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object == nullptr) return ::DefWindowProcA(window, message, wparam, lparam);
    LRESULT result = 0;
    try {
        result = object->WindowProc(message, wparam, lparam);
    } catch (CException* e) {
        show_exception(e);
    }
    // This is a window's last message, handled after WindowProc has passed it on through
    // m_pfnSuper. Clearing that and the handle leaves the object's destructor nothing to undo.
    // PostNcDestroy comes last, and the object is not used after it, so an override may delete the
    // object.
    if (message == WM_NCDESTROY) {
        object->m_pfnSuper = nullptr;
        object->Detach();
        object->PostNcDestroy();
    }
    return result;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    // Before there is a main window, the calling thread's active window owns the box.
    HWND owner = main != nullptr ? main->m_hWnd : GetActiveWindow();
    return ::MessageBoxA(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT text_id, UINT type, UINT help_id) {
    CString text;
    // An id that is not found leaves the text empty, and the box is still shown.
    text.LoadString(text_id);
    return AfxMessageBox(text, type, help_id);
}
