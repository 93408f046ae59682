// The framework's window: an object that wraps a window handle and routes the window's messages
// to its handlers through message maps, tables of entries that each class declares.
#pragma once

#include "fw/string.h"
#include "win/user32/controls.h"
#include "win/user32/dialog.h"
#include "win/user32/message_box.h"
#include "win/user32/window.h"

class CWnd;
class CDC;
class CFont;

// One entry of a message map: a message (with a notification code and a range of control ids
// for WM_COMMAND and WM_NOTIFY) and the handler that takes it.
struct AFX_MSGMAP_ENTRY {
    UINT message;
    UINT code;
    UINT first_id;
    UINT last_id;
    // Calls the handler on the window; answers the message's result.
    LRESULT (*handler)(CWnd* window, UINT id, WPARAM wparam, LPARAM lparam);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();
    const AFX_MSGMAP_ENTRY* entries;  // ends with an entry whose handler is null
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
        using ThisClass = theClass;                                              \
        using TheBaseClass = baseClass;                                          \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                        \
    {0, 0, 0, 0, nullptr}};                                                      \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                             \
    }

// Entries. Handlers are members of the class whose map it is.
#define ON_MESSAGE(message, member)                                                         \
    {message, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {                 \
         return static_cast<ThisClass*>(w)->member(wp, lp);                                 \
     }},
#define ON_COMMAND(id, member)                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),               \
     [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT {                             \
         static_cast<ThisClass*>(w)->member();                                  \
         return 1;                                                              \
     }},
#define ON_COMMAND_RANGE(first, last, member)                                   \
    {WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last),          \
     [](CWnd* w, UINT id, WPARAM, LPARAM) -> LRESULT {                          \
         static_cast<ThisClass*>(w)->member(id);                                \
         return 1;                                                              \
     }},
#define ON_CONTROL(code, id, member)                                            \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT {                             \
         static_cast<ThisClass*>(w)->member();                                  \
         return 1;                                                              \
     }},
#define ON_CONTROL_RANGE(code, first, last, member)                             \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CWnd* w, UINT id, WPARAM, LPARAM) -> LRESULT {                          \
         static_cast<ThisClass*>(w)->member(id);                                \
         return 1;                                                              \
     }},
#define ON_BN_CLICKED(id, member) ON_CONTROL(BN_CLICKED, id, member)
#define ON_EN_CHANGE(id, member) ON_CONTROL(EN_CHANGE, id, member)
#define ON_CBN_SELCHANGE(id, member) ON_CONTROL(CBN_SELCHANGE, id, member)
#define ON_STN_CLICKED(id, member) ON_CONTROL(STN_CLICKED, id, member)
#define ON_NOTIFY(code, id, member)                                             \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT {                          \
         LRESULT result = 0;                                                    \
         static_cast<ThisClass*>(w)->member(reinterpret_cast<NMHDR*>(lp), &result); \
         return result;                                                         \
     }},
#define ON_NOTIFY_RANGE(code, first, last, member)                              \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CWnd* w, UINT id, WPARAM, LPARAM lp) -> LRESULT {                       \
         LRESULT result = 0;                                                    \
         static_cast<ThisClass*>(w)->member(id, reinterpret_cast<NMHDR*>(lp), &result); \
         return result;                                                         \
     }},
#define ON_WM_DRAWITEM()                                                        \
    {WM_DRAWITEM, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
         static_cast<ThisClass*>(w)->OnDrawItem(static_cast<int>(wp),           \
                                                reinterpret_cast<LPDRAWITEMSTRUCT>(lp)); \
         return TRUE;                                                           \
     }},
#define ON_WM_DESTROY()                                                         \
    {WM_DESTROY, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT {        \
         static_cast<ThisClass*>(w)->OnDestroy();                               \
         return 0;                                                              \
     }},
#define ON_WM_PAINT()                                                           \
    {WM_PAINT, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT {          \
         static_cast<ThisClass*>(w)->OnPaint();                                 \
         return 0;                                                              \
     }},
#define ON_WM_CTLCOLOR()                                                        \
    {WM_CTLCOLORMSGBOX, 0, 0, 0, &CWnd::DispatchCtlColor},                      \
    {WM_CTLCOLOREDIT, 0, 0, 0, &CWnd::DispatchCtlColor},                        \
    {WM_CTLCOLORLISTBOX, 0, 0, 0, &CWnd::DispatchCtlColor},                     \
    {WM_CTLCOLORBTN, 0, 0, 0, &CWnd::DispatchCtlColor},                         \
    {WM_CTLCOLORDLG, 0, 0, 0, &CWnd::DispatchCtlColor},                         \
    {WM_CTLCOLORSCROLLBAR, 0, 0, 0, &CWnd::DispatchCtlColor},                   \
    {WM_CTLCOLORSTATIC, 0, 0, 0, &CWnd::DispatchCtlColor},

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }  // NOLINT: converts like the framework's
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object of a window: the one attached to it, else a temporary object that the window
    // keeps until it is destroyed. Null for a null handle.
    static CWnd* FromHandle(HWND window);
    // The object attached to a window, or null.
    static CWnd* FromHandlePermanent(HWND window);

    BOOL Attach(HWND window);
    HWND Detach();
    // Attaches the object and routes the window's messages through it; its former window
    // procedure does what no handler does.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // The window's message handling: virtual handlers, then the message map, then the default.
    virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
    virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual void PostNcDestroy() {}
    virtual BOOL DestroyWindow();
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    virtual void DoDataExchange(class CDataExchange*) {}
    BOOL UpdateData(BOOL save = TRUE);

    // Handlers the message-map entries name.
    void OnPaint() { Default(); }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
    void OnDestroy() { Default(); }
    LRESULT Default();

    CWnd* GetDlgItem(int id) const;
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    // The id of the checked button among first to last, or 0.
    int GetCheckedRadioButton(int first, int last) const;
    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // Takes styles away and adds others; FALSE when nothing changed.
    BOOL ModifyStyle(DWORD remove, DWORD add);
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags) {
        return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, width,
                              height, flags);
    }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    CWnd* GetTopLevelParent() const { return FromHandle(GetAncestor(m_hWnd, GA_ROOT)); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    // The window a popup of `parent` belongs to: the parent's top-level window, or with no
    // parent the main window's last active popup. With `top`, its top-level window is disabled
    // (when it was enabled and is another window) and returned there, else null.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* top = nullptr);
    // Sends the message to every child, and with `deep` to their children too.
    void SendMessageToDescendants(UINT message, WPARAM wparam = 0, LPARAM lparam = 0,
                                  BOOL deep = TRUE) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CWnd* GetParent() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetDlgItemText(int id, LPCSTR text);
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   repaint);
    }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPRECT rect) const;
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return ::SendMessageA(m_hWnd, message, wparam, lparam);
    }
    BOOL PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return ::PostMessageA(m_hWnd, message, wparam, lparam);
    }
    void CenterWindow(CWnd* alternate_owner = nullptr);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);

    // The entry a message map offers for WM_CTLCOLOR* messages.
    static LRESULT DispatchCtlColor(CWnd* window, UINT id, WPARAM wparam, LPARAM lparam);
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    // Looks the message up in the maps from this class to its bases; true when an entry took it.
    bool DispatchMessageMap(UINT message, UINT code, UINT id, WPARAM wparam, LPARAM lparam,
                            LRESULT& result);
    // The message being handled, for Default().
    struct CurrentMessage {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    };
    CurrentMessage current_{0, 0, 0};
    WNDPROC m_pfnSuper = nullptr;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

// The window procedure of every window a framework object is attached to. A framework
// exception that escapes a handler is shown in an error box with a stop icon and deleted.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The framework's message boxes: the application's name as caption; owner the thread's main
// window, else the active window.
int AfxMessageBox(LPCSTR text, UINT type = 0, UINT help_id = 0);
int AfxMessageBox(UINT text_id, UINT type = 0, UINT help_id = 0);
