// The framework's window: an object that wraps a window handle and routes the window's messages
// to its handlers through message maps, tables of entries that each class declares.
#pragma once

#include "fw/string.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/window.h"

class CWnd;
class CDC;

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

    // The object of a window: the one attached to it, else a temporary object of the calling
    // thread (kept until the window is destroyed). Null for a null handle.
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
    LRESULT Default();

    CWnd* GetDlgItem(int id) const;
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
