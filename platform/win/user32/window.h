// Windows and their messages: creation, the tree of windows, text, geometry, visibility, focus,
// sending and posting messages, the per-thread message queues, and the paint cycle.
//
// Windows belong to the thread that made them; each thread has its own queue, focus and active
// window. PostMessageA is thread-safe and may be called from any thread; a message posted to a
// window that is gone fails quietly. SendMessageA calls the window's procedure on the calling
// thread. Window rectangles are kept relative to the parent's client area (the screen for
// top-level windows); the frame around a client area is 18 pixels of caption, 3 of dialog frame,
// 4 of sizing frame, 1 of border, 2 of client edge and 1 of static edge. WS_EX_LAYOUTRTL mirrors
// what a window draws (its contexts), not where its children are.
#pragma once

#include "win/types.h"
#include "win/user32/window_messages.h"
#include "win/user32/window_styles.h"

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Classes: the predefined control classes ("Button", "Static", "Edit", "ComboBox",
// "msctls_updown32", "msctls_progress32", "SysListView32", the dialog class "#32770") exist
// from the start; a program may register its own. Class names match without regard to case.
ATOM RegisterClassA(const WNDCLASSA* window_class);
int GetClassNameA(HWND window, LPSTR buffer, int size);

// A position or size of CW_USEDEFAULT puts a top-level window at the screen's corner with half
// the screen's size.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// A child (WS_CHILD) needs a parent and takes `menu` as its control id; for any other window
// `parent` names the owner (its top-level window). WM_NCCREATE and WM_CREATE are sent; an answer
// of FALSE or -1 destroys the window again and gives null.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID create_params);
// Destroys the window's owned windows, then the window (WM_DESTROY), its children, and last
// WM_NCDESTROY; its handle is unknown from then on.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// The tree. GetParent answers the parent of a child and the owner of any other window.
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
HWND GetAncestor(HWND window, UINT kind);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// Calls `callback` for every descendant, children of children included, in window order, until
// it answers FALSE; for a null parent, for every top-level window.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lparam);
// The owned popup that was active last, or the window itself.
HWND GetLastActivePopup(HWND window);

LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);

BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most size - 1 characters and a NUL; answers the characters copied.
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);

// Answers whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Whether the window and all its parents are visible.
BOOL IsWindowVisible(HWND window);
// Answers whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);
// The window's rectangle, frame included, in screen coordinates.
BOOL GetWindowRect(HWND window, LPRECT rect);
// The client area: (0, 0) to its width and height.
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);
// Converts points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The window rectangle that has the given client rectangle, for a style.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);

// Keyboard focus and activation, per thread.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Null posts to the calling thread's own queue.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);
// Takes a message of the calling thread (for `window` and its children, or any window of the
// thread when null, in the range min..max, or any when both are 0). Posted messages come first,
// then WM_PAINT for a window that needs painting.
BOOL PeekMessageA(LPMSG message, HWND window, UINT min, UINT max, UINT remove);
// Waits for a message; FALSE for WM_QUIT.
BOOL GetMessageA(LPMSG message, HWND window, UINT min, UINT max);
// Posts WM_CHAR for a WM_KEYDOWN of a key that types a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The paint cycle. A window that needs painting gets WM_PAINT from the queue or UpdateWindow;
// BeginPaint erases it (WM_ERASEBKGND) when asked and validates it.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);

// The system's colours (Windows' classic scheme).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
DWORD GetSysColor(int index);
// A brush of the colour that is never deleted (DeleteObject leaves it).
HBRUSH GetSysColorBrush(int index);

#define CreateWindowEx CreateWindowExA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define DefWindowProc DefWindowProcA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
