// Window messages, their structures and the constants that go with them (Windows values).
#pragma once

#include "win/types.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
using DLGPROC = INT_PTR(CALLBACK*)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND window, LPARAM lparam);

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
// An answer of -1 refuses the window and 0 lets creation go on, whereas WM_NCCREATE refuses with
// FALSE.
inline constexpr UINT WM_CREATE = 0x0001;
// The children still exist at this point; they are destroyed after it.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
// The low word of wParam holds a WA_ state, and lParam the other window in the change, which may
// be null.
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
// Sent before the other window's WM_SETFOCUS; wParam names the window gaining the focus, or is
// null.
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
// wParam is the buffer's size with room for the NUL, while the answer leaves the NUL out.
inline constexpr UINT WM_GETTEXT = 0x000D;
// The answer excludes the NUL, so a buffer for WM_GETTEXT needs one more byte.
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
// wParam carries the device context to erase; a nonzero answer says the background is done.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
// lParam points to an NMHDR, often the head of a larger structure.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window gets, so data tied to the window can be released here and not earlier.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
// The seven colour messages run without a gap in the order of the CTLCOLOR_ kinds, so message
// minus WM_CTLCOLORMSGBOX is the kind: 0x0138 - 0x0132 = 6, CTLCOLOR_STATIC. Keep both lists in
// step.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
// Numbers from here belong to the window class, so the same value means different things to
// different classes; DM_GETDEFID is one such number and makes sense only for a dialog.
inline constexpr UINT WM_USER = 0x0400;
// From here on an application can define its own messages without meeting those of a control
// class.
inline constexpr UINT WM_APP = 0x8000;

// Dialog messages and the default-button answer.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Stands in the high word of the DM_GETDEFID answer with the button id in the low word: id 1 gives
// 0x534B0001. It tells a real answer from a plain 0.
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_PRINT drawing flags.
inline constexpr LPARAM PRF_CHECKVISIBLE = 0x00000001;
// The flags are single bits to be combined in the lParam of WM_PRINT: client and children together
// are 0x14.
inline constexpr LPARAM PRF_NONCLIENT = 0x00000002;
inline constexpr LPARAM PRF_CLIENT = 0x00000004;
inline constexpr LPARAM PRF_ERASEBKGND = 0x00000008;
inline constexpr LPARAM PRF_CHILDREN = 0x00000010;
inline constexpr LPARAM PRF_OWNED = 0x00000020;

// WM_SYSCOMMAND: the close box.
inline constexpr WPARAM SC_CLOSE = 0xF060;

// WM_ACTIVATE states.
inline constexpr WORD WA_INACTIVE = 0;
// Testing for anything other than WA_INACTIVE also catches activation by mouse click, which has a
// state of its own.
inline constexpr WORD WA_ACTIVE = 1;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS; the two names cannot be told apart in an answer.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Virtual keys.
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;

// Dialog results and the standard button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
// ShowWindow makes the window visible for every command but SW_HIDE; the choice among the others
// decides whether it is activated.
inline constexpr int SW_SHOWNORMAL = 1;
// Equal to SW_SHOWNORMAL, so a switch cannot have a case for both.
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags and places in the window order.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO flags switch parts off, so flags of 0 move, size, reorder, repaint and, for a visible
// top-level window, activate.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// These are macros because a cast from integer to pointer is not allowed in a constexpr. HWND_TOP
// is null, so a null insert_after means the top and not "leave the order alone".
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<LONG_PTR>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

// GetWindowLong indexes. A dialog keeps its message result, dialog procedure and user value
// at the DWLP offsets.
inline constexpr int GWLP_WNDPROC = -4;
// Negative indexes name the window's built-in values; zero and above are byte offsets into its
// extra bytes.
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWL_ID = GWLP_ID;
inline constexpr int DWLP_MSGRESULT = 0;
// Each offset follows from the size of the entry before it: with 8-byte pointers and results they
// are 0, 8 and 16, with 4-byte ones 0, 4 and 8. Written-out numbers would break on one of the two.
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));

// GetWindow relations and GetAncestor kinds.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
// Goes on from the root through the owners, where GA_ROOT stops at the top of the parent chain.
inline constexpr UINT GA_ROOTOWNER = 3;

// PeekMessage removal.
inline constexpr UINT PM_NOREMOVE = 0x0000;
// A bit to test with &, since PM_NOYIELD may be set beside it.
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Owner-drawn items: kinds, what to draw, their state.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
// Actions say why drawing is asked for, while the ODS_ bits say how the item should look
// afterwards.
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;

// The old WM_CTLCOLOR kinds, as the framework passes them to its colour handler.
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_ENDSCROLL = 8;

// The step through DWORD stops sign extension where WPARAM has 64 bits: a high word of 0x8000
// makes a negative LONG, which would otherwise fill the upper half with ones.
#define MAKEWPARAM(lo, hi) static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)))
#define MAKELPARAM(lo, hi) static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)))
#define MAKELRESULT(lo, hi) static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(lo, hi)))

// A null hwnd marks a message posted to the thread itself, which has no window procedure to go to.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// Reaches the window through the lParam of WM_NCCREATE and WM_CREATE; lpCreateParams carries the
// last argument of CreateWindowExA.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this holds the control id, not a menu.
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, so fill these by name rather than by position.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// BeginPaint fills this in, and the same structure must go to EndPaint to finish the cycle.
struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero means the background was not erased and the painting code has to do it.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Passed by WM_DRAWITEM. CtlType holds one ODT_ value, while itemAction and itemState are sets of
// ODA_ and ODS_ bits to be tested with &.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Must stay the first member of any larger notification structure: the receiver reads code through
// this type, then casts the same pointer to the structure that the code calls for.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;
